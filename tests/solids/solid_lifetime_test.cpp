// What a solid leaves behind when it is destroyed: the kept bytes of a body that could not be
// read are keyed by the solid's address and must go with it.
#include <string>
#include <vector>

#include "document/stream/document_stream.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "kernel/sat/sat_tokens.h"
#include "solids/solid_class.h"
#include "common/test_support.h"

namespace {

class SolidLifetime : public GeiTest {
protected:
    void TearDown() override {
        GEI_ResetRawAcisData();
        GeiTest::TearDown();
    }
};

TEST_F(SolidLifetime, KeptBodyBytesGoWithTheSolid) {
    auto text = zdtest::ReadFileBytes(zdtest::FixturePath("sat/unknown_surface_v7.sat"));
    SatFile f;
    std::string err;
    ASSERT_TRUE(SatParseText(text.data(), text.size(), f, err)) << err;
    const std::vector<uint8_t> sab = SatWriteBinary(f);
    zdtest::TempDir dir;
    const std::string path = dir.path().string() + "/body.bin";
    DocumentStream* s = STRM_OpenFile(2, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    STRM_WriteHexBytes(s, 2, sab.data(), static_cast<int32_t>(sab.size()));
    STRM_CloseFile(s, 2);

    auto* solid = new SolidClass();
    s = STRM_OpenFile(2, STRM_MODE_READ, path.c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GEI_ReadAcisData(solid, s), 0);
    STRM_CloseFile(s, 2);
    ASSERT_NE(GEI_GetRawAcisData(solid), nullptr);

    EntData* const key = solid;
    delete solid;
    // A new entity that happens to get the same address must not inherit the old bytes.
    EXPECT_EQ(GEI_GetRawAcisData(key), nullptr);
}

}  // namespace
