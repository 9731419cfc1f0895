// Kernel data in entity records: save versions by document format, selection modes, the SAB
// data of a solid through binary and ASCII streams, kept bytes of unreadable data, failed
// writes.
#include "model/model_test_support.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "curves/acurve_class.h"
#include "curves/curve_class.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/links/link_mgr.h"
#include "entities/generic_class.h"
#include "entities/group_class.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/queries/body_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_file_info.h"
#include "kernel/sat/sat_tokens.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "prefs/file_prefs_group.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

class AcisDataTest : public GeiTest {
protected:
    void TearDown() override {
        GEI_ResetRawAcisData();
        GEI_SetSaveSelection(1);
        GeiTest::TearDown();
    }
    std::string Path() const { return Temp().path().string() + "/data.bin"; }
};

}  // namespace

TEST(AcisDataVersions, SaveVersionByFormat) {
    const struct { int16_t format, major; } table[] = {{0, 4}, {1, 5}, {2, 5}, {5, 6}, {6, 7},
                                                       {7, 8}, {8, 12}, {9, 7}, {12, 7}, {3, 7}};
    for (const auto& row : table) {
        int16_t major = -1, minor = -1;
        EXPECT_DOUBLE_EQ(GEI_SaveVersionForFormat(row.format, &major, &minor), row.major) << row.format;
        EXPECT_EQ(major, row.major);
        EXPECT_EQ(minor, 0);
    }
    EXPECT_DOUBLE_EQ(GEI_SaveVersionForFormat(8, nullptr, nullptr), 12.0);
    GEI_SetSatFileInfo();
    EXPECT_EQ(GEI_GetSatProductId(), "Zandor v8.0.824");
    EXPECT_DOUBLE_EQ(GEI_GetSatUnits(), 25.4);
}

TEST_F(AcisDataTest, SelectionModesAndKinds) {
    SolidClass solid;
    ASurfClass surface;
    ACurveClass curve;
    EXPECT_EQ(GEI_IsSavable(nullptr, 1), 0);
    EXPECT_EQ(GEI_IsSavable(&solid, 1), 1);
    EXPECT_EQ(GEI_IsSavable(&solid, 3), 0);
    solid.SetHighlighted(1);
    EXPECT_EQ(GEI_IsSavable(&solid, 3), 1);
    solid.SetDeleted(1);
    EXPECT_EQ(GEI_IsSavable(&solid, 3), 0);
    EXPECT_EQ(GEI_IsSavable(&solid, 5), 1);
    solid.Header.consumed = 1;
    EXPECT_EQ(GEI_IsSavable(&solid, 5), 0);
    EXPECT_EQ(GEI_HasAcisData(&solid), 1);
    EXPECT_EQ(GEI_HasAcisData(&surface), 1);
    EXPECT_EQ(GEI_HasAcisData(&curve), 1);
    curve.SetSubType(1);
    curve.S4 = 1;
    EXPECT_EQ(GEI_HasAcisData(&curve), 0);
    EXPECT_EQ(GEI_HasAcisData(nullptr), 0);
}

TEST_F(AcisDataTest, SolidDataRoundTripsThroughBothStreamKinds) {
    for (uint8_t type : {uint8_t(2), uint8_t(1)}) {
        SCOPED_TRACE(int(type));
        GEI_ResetIdCounter();
        SolidClass solid;
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 4), 2.0, 2.0, &body).ok());
        GEI_SetEntity(&solid, body, 1);
        const double volume = [&] { double v = 0; GEI_BodyMassProps(body, &v); return v; }();
        std::vector<int32_t> ids(64);
        int32_t n = KernelCollectIds(body, 1, ids.data(), 64);
        n += KernelCollectIds(body, 2, ids.data() + n, 64 - n);
        ids.resize(static_cast<size_t>(n));
        std::sort(ids.begin(), ids.end());
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        STRM_WriteShort(s, type, 1);
        EXPECT_EQ(GEI_WriteAcisData(&solid, s), 1);
        STRM_WriteLong(s, type, 777);
        STRM_CloseFile(s, type);

        GEI_ResetIdCounter();
        SolidClass back;
        s = STRM_OpenFile(type, STRM_MODE_READ, Path().c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(STRM_ReadShort(s, type), 1);
        EXPECT_EQ(GEI_ReadAcisData(&back, s), 1);
        EXPECT_EQ(STRM_ReadLong(s, type), 777);  // the reader stops right behind the data
        STRM_CloseFile(s, type);
        BodyData* got = GEI_GetEntity(&back);
        ASSERT_NE(got, nullptr);
        double v = 0;
        GEI_BodyMassProps(got, &v);
        EXPECT_NEAR(v, volume, 1e-9 * volume);
        std::vector<int32_t> ids2(64);
        int32_t n2 = KernelCollectIds(got, 1, ids2.data(), 64);
        n2 += KernelCollectIds(got, 2, ids2.data() + n2, 64 - n2);
        ids2.resize(static_cast<size_t>(n2));
        std::sort(ids2.begin(), ids2.end());
        // The cylinder has no degenerate edges: every id comes back.
        EXPECT_EQ(ids2, ids);
        EXPECT_GT(GEI_GetIdCounter(), ids.back());
    }
}

// The byte count of kernel data in an ASCII stream is bounded by what the file still holds
// (two digits a byte): a count of a gigabyte in a file of a few bytes is damage, refused
// before anything is allocated for it. The read runs in a child whose address space leaves
// no room for such a block.
TEST_F(AcisDataTest, AsciiByteCountBeyondTheFileIsRefused) {
    if (!zdtest::CanCapAddressSpace())
        GTEST_SKIP() << "the sanitizers reserve their shadow memory as address space";
    const uint8_t type = 1;
    DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
    ASSERT_NE(out, nullptr);
    STRM_WriteLong(out, type, (1 << 30) - 1);
    const uint8_t bytes[4] = {0x41, 0x43, 0x49, 0x53};
    STRM_WriteHexBytes(out, type, bytes, 4);
    STRM_CloseFile(out, type);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!zdtest::CapAddressSpace(size_t(512) << 20))
                std::_Exit(2);
            SolidClass solid;
            DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, Path().c_str(), nullptr, 0);
            const int16_t r = s ? GEI_ReadAcisData(&solid, s) : 1;
            std::_Exit(r == -1 && GEI_GetEntity(&solid) == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Bodies encoded ahead, several at a time, give the records exactly the bytes the records
// make on their own; a body changed after the preparation, and one body listed by two solids,
// are encoded by their records.
TEST_F(AcisDataTest, BodiesPreparedAheadWriteTheSameBytes) {
    constexpr int kCount = 12;
    std::vector<std::unique_ptr<SolidClass>> solids;
    for (int i = 0; i < kCount; ++i) {
        auto solid = std::make_unique<SolidClass>();
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(3.0 * i, 0, 0), Pt3D(3.0 * i, 0, 1 + i), 1.0 + 0.1 * i,
                                           i % 3 == 0 ? 0.5 : 1.0 + 0.1 * i, &body)
                        .ok());
        if (i % 4 == 1) {
            BodyData* tool = nullptr;
            ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(3.0 * i, 0, -1), Pt3D(3.0 * i, 0, 2 + i), 0.3, 0.3, &tool).ok());
            ASSERT_TRUE(KernelBooleanInto(2, body, tool, 1e-6).ok());
            GEI_DeleteAcisEntity(tool);
        }
        GEI_SetEntity(solid.get(), body, 1);
        solids.push_back(std::move(solid));
    }
    std::vector<EntData*> all;
    for (auto& s : solids)
        all.push_back(s.get());
    const uint8_t type = 2;
    int32_t prepared = 0;
    auto writeAll = [&](bool prepare, const std::function<void()>& between) {
        if (prepare)
            prepared = GEI_PrepareBodiesForWrite(all);
        if (between)
            between();
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
        EXPECT_NE(s, nullptr);
        if (!s)
            return std::string();
        for (EntData* e : all) {
            STRM_WriteShort(s, type, 1);
            EXPECT_EQ(GEI_WriteAcisData(e, s), 1);
        }
        STRM_CloseFile(s, type);
        GEI_DropPreparedBodies();
        return zdtest::ReadFileBytes(Path());
    };
    const std::string serial = writeAll(false, nullptr);
    ASSERT_GT(serial.size(), static_cast<size_t>(kCount) * 100);
    EXPECT_EQ(writeAll(true, nullptr), serial);
    EXPECT_EQ(prepared, kCount);

    // A body replaced after the preparation: the record writes the new body.
    BodyData* other = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 5, 0), Pt3D(0, 5, 7), 2.0, 2.0, &other).ok());
    const std::string replacedPrepared = writeAll(true, [&] { GEI_SetEntity(solids[4].get(), other, 1); });
    EXPECT_EQ(replacedPrepared, writeAll(false, nullptr));
    EXPECT_NE(replacedPrepared, serial);

    // One body listed by two solids.
    BodyData* own = GEI_GetEntity(solids[7].get());
    GEI_StoreEntity(solids[7].get(), GEI_GetEntity(solids[6].get()));
    const std::string shared = writeAll(false, nullptr);
    EXPECT_EQ(writeAll(true, nullptr), shared);
    EXPECT_EQ(prepared, kCount - 2);
    GEI_StoreEntity(solids[7].get(), own);
}

TEST_F(AcisDataTest, UnreadableDataIsKeptAndWrittenBackUnchanged) {
    auto text = zdtest::ReadFileBytes(zdtest::FixturePath("sat/unknown_surface_v7.sat"));
    SatFile f;
    std::string err;
    ASSERT_TRUE(SatParseText(text.data(), text.size(), f, err)) << err;
    std::vector<uint8_t> sab = SatWriteBinary(f);
    const uint8_t type = 2;
    {
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        STRM_WriteHexBytes(s, type, sab.data(), static_cast<int32_t>(sab.size()));
        STRM_WriteLong(s, type, 4242);
        STRM_CloseFile(s, type);
    }
    SolidClass solid;
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, Path().c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GEI_ReadAcisData(&solid, s), 0);
    EXPECT_EQ(STRM_ReadLong(s, type), 4242);
    STRM_CloseFile(s, type);
    EXPECT_EQ(GEI_GetEntity(&solid), nullptr);
    const std::vector<uint8_t>* kept = GEI_GetRawAcisData(&solid);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, sab);

    std::string second = Temp().path().string() + "/again.bin";
    s = STRM_OpenFile(type, STRM_MODE_WRITE, second.c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GEI_WriteAcisData(&solid, s), 1);
    STRM_CloseFile(s, type);
    auto again = zdtest::ReadFileBytes(second);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()), sab);
}

TEST_F(AcisDataTest, NothingToWriteAndFailedWrite) {
    SolidClass empty;
    DocumentStream* s = STRM_OpenFile(2, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GEI_WriteAcisData(&empty, s), 0);
    // A body the format cannot hold (an edge without a curve: a pole of a sphere) fails the
    // write instead of passing silently.
    SolidClass point;
    BodyData* sphere = nullptr;
    ASSERT_TRUE(KernelMakeSphere(Pt3D(), 1.0, &sphere).ok());
    BodyData* body = nullptr;
    for (int32_t i = 1; i <= KernelCount(sphere, KernelKind::Edge) && body == nullptr; ++i) {
        if (KernelCurveType(KernelRef{sphere, KernelKind::Edge, i}) == KCURVE_NONE) {
            ASSERT_TRUE(KernelCopyEntity(KernelRef{sphere, KernelKind::Edge, i}, &body).ok());
        }
    }
    GEI_DeleteAcisEntity(sphere);
    ASSERT_NE(body, nullptr);
    GEI_StoreEntity(&point, body);
    GEI_SetErrorReporting(0);
    EXPECT_EQ(GEI_WriteAcisData(&point, s), -1);
    GEI_SetErrorReporting(1);
    // The selection decides too.
    GEI_SetSaveSelection(3);
    EXPECT_EQ(GEI_WriteAcisData(&point, s), 0);
    STRM_CloseFile(s, 2);
}

// The SAT text block of old formats: every savable body of the document in one block, handed
// back in order to the entities that hold kernel data.
TEST_F(AcisDataTest, SatBlockOfTheDocument) {
    for (uint8_t type : {uint8_t(2), uint8_t(1)}) {
        SCOPED_TRACE(int(type));
        FreeEntList(DocEntities());
        GEI_ResetIdCounter();
        auto* a = new SolidClass();
        auto* b = new SolidClass();
        DocEntities()->Add(a);
        DocEntities()->Add(b);
        BodyData* ba = nullptr;
        BodyData* bb = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3), &ba).ok());
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(5, 5, 5), Pt3D(5, 5, 7), 1.0, 1.0, &bb).ok());
        GEI_SetEntity(a, ba, 1);
        GEI_SetEntity(b, bb, 1);
        const int32_t counter = GEI_GetIdCounter();
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GEI_SaveSolidsSat(s, 4, 0, 1), 1);
        STRM_WriteLong(s, type, 99);
        STRM_CloseFile(s, type);

        // Reading: the entities hold stand-in bodies until the block hands out the real ones.
        GEI_ResetIdCounter();
        GEI_DeleteAcisEntity(GEI_GetEntity(a));
        GEI_DeleteAcisEntity(GEI_GetEntity(b));
        BodyData* standIn = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &standIn).ok());
        GEI_StoreEntity(a, standIn);
        standIn = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &standIn).ok());
        GEI_StoreEntity(b, standIn);
        s = STRM_OpenFile(type, STRM_MODE_READ, Path().c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GEI_ImportSatBlock(s, a), 1);
        EXPECT_EQ(STRM_ReadLong(s, type), 99);
        STRM_CloseFile(s, type);
        double va = 0, vb = 0;
        GEI_BodyMassProps(GEI_GetEntity(a), &va);
        GEI_BodyMassProps(GEI_GetEntity(b), &vb);
        EXPECT_NEAR(va, 6.0, 1e-9);
        EXPECT_NEAR(vb, 2.0 * M_PI, 1e-9);
        int32_t highest = -1;
        for (SolidClass* e : {a, b}) {
            std::vector<int32_t> ids(64);
            int32_t n = KernelCollectIds(GEI_GetEntity(e), 1, ids.data(), 32);
            n += KernelCollectIds(GEI_GetEntity(e), 2, ids.data() + n, 32);
            for (int32_t k = 0; k < n; ++k) highest = std::max(highest, ids[static_cast<size_t>(k)]);
        }
        EXPECT_EQ(highest, counter - 1);   // the ids written came back
        EXPECT_GT(GEI_GetIdCounter(), highest);  // and the counter goes on above them
    }
}

// Bodies in records: a member solid is written when its links reach an entity in use, a group
// writes its members' bodies, subtype 53 and unreachable members write nothing; generic
// entities standing for kernel types count as holding kernel data.
TEST_F(AcisDataTest, WhichBodiesAreWritten) {
    auto body = [](double x) {
        BodyData* b = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(x, 0, 0), Pt3D(x + 1, 1, 1), &b).ok());
        return b;
    };
    SolidClass live, member, lonely, special, nested;
    GEI_SetEntity(&live, body(0), 1);
    GEI_SetEntity(&member, body(2), 1);
    GEI_SetEntity(&lonely, body(4), 1);
    GEI_SetEntity(&special, body(6), 1);
    GEI_SetEntity(&nested, body(8), 1);
    GroupClass group, inner;
    // Members as the importers make them: linked to the group, marked with its kind, consumed.
    auto addToGroup = [](EntData* m, EntData* g) {
        LinkMgr::AddLink(m, g, LINK_GROUP, 0, 1);
        m->Header.groupKind = static_cast<uint8_t>(g->IsSubType(255));
        m->Header.consumed = 1;
    };
    addToGroup(&member, &group);
    addToGroup(&inner, &group);
    addToGroup(&nested, &inner);
    lonely.Header.consumed = 1;
    special.SetSubType(53);
    GenericClass generic;
    generic.SetType(QEN_GENERIC);

    const struct { EntData* entity; bool write; size_t bodies; } cases[] = {
        {&live, true, 1}, {&member, true, 1}, {&nested, true, 1}, {&lonely, false, 0},
        {&special, false, 0}, {&group, true, 2}, {&inner, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity->GetId());
        EXPECT_EQ(GEI_ShouldWriteBody(c.entity), c.write);
        DocumentStream* s = STRM_OpenFile(2, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GEI_WriteAcisData(c.entity, s), c.bodies ? 1 : 0);
        STRM_CloseFile(s, 2);
        auto bytes = zdtest::ReadFileBytes(Path());
        if (!c.bodies) {
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        std::vector<SatReadBody> back;
        std::string err;
        ASSERT_TRUE(SatLoadBodies(bytes.data(), bytes.size(), back, err)) << err;
        EXPECT_EQ(back.size(), c.bodies);
        for (SatReadBody& one : back) GEI_DeleteAcisEntity(one.body);
    }
    for (uint8_t stored : {uint8_t(4), uint8_t(15), uint8_t(16), uint8_t(9)}) {
        generic.storedType = stored;
        EXPECT_EQ(GEI_HasAcisData(&generic), stored != 9 ? 1 : 0) << int(stored);
    }
    // A generic entity has no body slot: data read for it stays as bytes, nothing leaks.
    generic.storedType = 4;
    DocumentStream* s = STRM_OpenFile(2, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(GEI_WriteAcisData(&live, s), 1);
    STRM_CloseFile(s, 2);
    s = STRM_OpenFile(2, STRM_MODE_READ, Path().c_str(), nullptr, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(GEI_ReadAcisData(&generic, s), 0);
    STRM_CloseFile(s, 2);
    EXPECT_NE(GEI_GetRawAcisData(&generic), nullptr);
    GEI_ForgetRawAcisData(&generic);
    for (EntData* e : std::vector<EntData*>{&live, &member, &lonely, &special, &nested, &group, &inner})
        LinkMgr::FreeChain(e->Links), e->Links = nullptr;
}

// With the check on open, a body that fails the kernel check is kept as it was read (raw data,
// written back unchanged) instead of being dropped; a sound body passes.
TEST_F(AcisDataTest, CheckOnOpenKeepsFailingBodies) {
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2), &a).ok());
    ASSERT_TRUE(KernelMakeBlock(Pt3D(1, 1, 1), Pt3D(3, 3, 3), &b).ok());
    BodyData* overlapping = nullptr;  // two lumps through each other
    ASSERT_TRUE(KernelCombine(a, b, &overlapping).ok());
    GEI_DeleteAcisEntity(a);
    GEI_DeleteAcisEntity(b);
    BodyData* sound = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &sound).ok());
    PREFS_FilePrefs().SetAcisCheckOnOpen(true);
    for (BodyData* body : {overlapping, sound}) {
        const bool bad = body == overlapping;
        SCOPED_TRACE(bad);
        SolidClass solid;
        GEI_SetEntity(&solid, body, 1);
        DocumentStream* s = STRM_OpenFile(2, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(GEI_WriteAcisData(&solid, s), 1);
        STRM_CloseFile(s, 2);
        auto written = zdtest::ReadFileBytes(Path());
        SolidClass back;
        s = STRM_OpenFile(2, STRM_MODE_READ, Path().c_str(), nullptr, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(GEI_ReadAcisData(&back, s), bad ? 0 : 1);
        STRM_CloseFile(s, 2);
        EXPECT_EQ(GEI_GetEntity(&back) == nullptr, bad);
        EXPECT_EQ(GEI_GetRawAcisData(&back) != nullptr, bad);
        if (bad) {
            s = STRM_OpenFile(2, STRM_MODE_WRITE, Path().c_str(), nullptr, 0);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(GEI_WriteAcisData(&back, s), 1);
            STRM_CloseFile(s, 2);
            auto again = zdtest::ReadFileBytes(Path());
            EXPECT_EQ(again, written);
        }
        GEI_ForgetRawAcisData(&back);
    }
    PREFS_DestroyStore();
}
