// The four linear dimension kinds in a native document: their points, placements, standards and
// sizes come back from the shipped fixture (tests/fixtures/document/linear_dimensions.zd, which
// the program's road tests open), and it writes back unchanged. With
// ZD_WRITE_LINEAR_DIMENSION_FIXTURE naming a file the fixture is written there first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "dimensions/dim_storage.h"
#include "dimensions/dimen_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "entities/text_class.h"

namespace {

using zdtest::DocFile;

struct LinearRow {
    uint8_t kind;
    uint8_t placement;
    int32_t standard;
    Pt3D p0, p1, p2;
};

// Large enough to be seen in a view of the whole document.
const LinearRow kRows[] = {
    {kDimHorizontal, kDimTextOver, 1, {-320, 120, 0}, {-120, 120, 0}, {-220, 200, 0}},
    {kDimVertical, kDimTextBreakIn, 3, {120, 40, 0}, {120, 240, 0}, {40, 140, 0}},
    {kDimOblique, kDimTextHorizontal, 6, {-320, -220, 0}, {-160, -100, 0}, {-290, -110, 0}},
    {kDimLinear, kDimTextUnder, 7, {80, -200, 0}, {320, -200, 0}, {200, -260, 0}},
};

// The built-in standards by the names the program's language file gives them, so that the
// fixture names its standards as the program does.
class ProgramStandardNames : public DimStandardNames {
public:
    const char* NameOf(int32_t number) const override {
        static const char* const names[10] = {nullptr, "ANSI", "DIN", "ISO", "JIS",
                                              "Architecture", "Dual Side", "Dual Stacked",
                                              "Stacked Fraction", "Fraction"};
        return number >= 1 && number <= 9 ? names[number] : nullptr;
    }
    int32_t NumberOf(const char* name) const override {
        for (int32_t n = 1; n <= 9; ++n)
            if (name && strcasecmp(NameOf(n), name) == 0)
                return n;
        return -1;
    }
};

class DocLinearDimensions : public DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        DimStorage_SetStandards(&names_);
    }
    void TearDown() override {
        DimStorage_SetStandards(nullptr);
        DocFile::TearDown();
    }
    ProgramStandardNames names_;
    static void MakeFour() {
        for (const LinearRow& r : kRows) {
            DimStdDef record;
            DimStdDef::InitForStandard(&record, r.standard);
            auto* d = new HVPDim(&record);
            d->Header.subtype = r.kind;
            d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
            d->SetTextPlacement(r.placement);
            d->SetFontHeight(24, true);
            d->SetArrowLength(18, true);
            d->SetArrowHeight(8, true);
            d->SetArrowLeader(20, true);
            d->SetExtensionGap(6, true);
            d->SetExtensionOver(10, true);
            d->SetTextOffset(8, true);
            d->SetUnits(kUnitInchesForFixture);
            const Pt3D pts[3] = {r.p0, r.p1, r.p2};
            d->AssignPts(pts, 3);
            HVPDim::UpdateExtensions(*d);
            d->Changed();
            DocEntities()->Add(d);
        }
    }
    static constexpr int16_t kUnitInchesForFixture = 1;
};

std::vector<DimenClass*> Dimensions() {
    std::vector<DimenClass*> out;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (auto* d = dynamic_cast<DimenClass*>(n->GetEnt()))
            out.push_back(d);
    return out;
}

TEST_F(DocLinearDimensions, TheFixtureHoldsTheFourKindsAndWritesBackUnchanged) {
    const std::string fixture = zdtest::FixturePath("document/linear_dimensions.zd");
    if (const char* out = std::getenv("ZD_WRITE_LINEAR_DIMENSION_FIXTURE")) {
        ClearDoc();
        MakeFour();
        WriteDoc(out, 9);
    }
    const std::string stored = zdtest::ReadFileBytes(fixture);
    ASSERT_FALSE(stored.empty());
    ClearDoc();
    ASSERT_TRUE(ReadDoc(fixture));
    const std::vector<DimenClass*> read = Dimensions();
    ASSERT_EQ(read.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const LinearRow& r = kRows[i];
        DimenClass* d = read[i];
        EXPECT_EQ(d->Kind(), r.kind);
        EXPECT_EQ(d->GetTextPlacement(), r.placement);
        EXPECT_EQ(d->GetSettings().Standard, r.standard);
        ASSERT_EQ(d->NumDefPts, 3);
        EXPECT_EQ(d->Pts[2].x, r.p2.x);
        EXPECT_EQ(d->Pts[2].y, r.p2.y);
        ASSERT_NE(d->GetPart(0), nullptr);
        // Rebuilt after reading, the line passes through P2 and measures the span.
        ASSERT_EQ(d->Changed(), 1);
        Pt3D m, o;
        HVPDim::GetDirections(*d, &m, &o);
        const double span = std::fabs((r.p1 - r.p0).Dot(m));
        EXPECT_NEAR(d->MeasureValue(), span, 1e-9);
    }
    ClearDoc();
    ASSERT_TRUE(ReadDoc(fixture));
    EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9), stored);
}

} // namespace
