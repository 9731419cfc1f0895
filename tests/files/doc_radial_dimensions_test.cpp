// A native document with a circle and its radius, diameter and centre mark, and two lines with
// their angular dimension: the shipped fixture (tests/fixtures/document/radial_dimensions.zd,
// which the program's road tests open) reads back with their points and sizes, rebuilds to the
// same geometry and writes back unchanged. With ZD_WRITE_RADIAL_DIMENSION_FIXTURE naming a file
// the fixture is written there first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "doc_test_support.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"

namespace {

using zdtest::DocFile;

// Builds a small drawing of a circle and two lines with four dimensions, and checks that a stored
// copy of it survives reading, rebuilding and writing. The builder runs only when an environment
// variable asks for a new file; otherwise the test works from the stored bytes alone. The
// dimensions are found by their order in the entity list, so the order in which the builder adds
// them and the order of the expected kinds must stay in step. The document is read twice, once to
// rebuild and measure and once to write back untouched.
constexpr uint8_t kLinkDimension = 11;

class DocRadialDimensions : public DocFile {
protected:
    // Returns the pointer in its own type, so a new dimension can be made and sized in one
    // expression while its class's own setters stay reachable.
    template <typename T>
    static T* Sized(T* d) {
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetFontHeight(24, true);
        d->SetArrowLength(18, true);
        d->SetArrowHeight(8, true);
        d->SetExtensionGap(6, true);
        d->SetExtensionOver(10, true);
        d->SetTextOffset(8, true);
        d->SetUnits(1);
        return d;
    }
    // Made as the tools make them: linked to their curves for the first rebuild, the links then
    // cut as between commands.
    static void MakeAll() {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1);
        auto* circle = new CircleClass(Pt3D(-200, 60, 0), 120.0);
        circle->Changed();
        DocEntities()->Add(circle);
        // Remembers each parent and child pair so that exactly the links made here are cut at the
        // end.
        std::vector<std::pair<EntData*, EntData*>> links;
        auto link = [&](EntData* parent, DimenClass* d) {
            LinkMgr::AddLink(parent, d, kLinkDimension, 0, 1);
            links.push_back({parent, d});
        };
        auto* radius = Sized(new RadialDimen(&record));
        radius->SetFirstOffset(40, true);
        radius->SetNextOffset(40, true);
        radius->SetTextPlacement(kDimTextHorizontal);
        radius->SetTextString("R #");
        // The point on the circle at 45 degrees: 120/√2 is about 84.85, which gives (-115.15,
        // 144.85).
        const Pt3D pick(-200 + 120 / std::sqrt(2.0), 60 + 120 / std::sqrt(2.0), 0);
        radius->AssignPts(&pick, 1);
        link(circle, radius);
        radius->Changed();
        auto* diameter = Sized(new RadialDimen(&record));
        // The same class serves both dimensions; with this subtype the measured value is 240
        // rather than the radius 120.
        diameter->Header.subtype = 95;
        diameter->SetFirstOffset(40, true);
        diameter->SetNextOffset(40, true);
        diameter->SetTextPlacement(kDimTextHorizontal);
        // The hex escape takes in every hex digit that follows it, so a text starting with 0-9 or
        // A-F here would change the character.
        diameter->SetTextString("\xD8#");
        const Pt3D low(-200 - 120 / std::sqrt(2.0), 60 - 120 / std::sqrt(2.0), 0);
        diameter->AssignPts(&low, 1);
        link(circle, diameter);
        diameter->Changed();
        auto* mark = Sized(new CenterMark(&record));
        mark->SetMarkSize(20, true);
        const Pt3D centre(-200, 60, 0);
        mark->AssignPts(&centre, 1);
        link(circle, mark);
        mark->Changed();
        auto* a = new LineClass(Pt3D(100, -200, 0), Pt3D(360, -200, 0));
        auto* b = new LineClass(Pt3D(100, -200, 0), Pt3D(300, 0, 0));
        a->Changed();
        b->Changed();
        DocEntities()->Add(a);
        DocEntities()->Add(b);
        auto* angle = Sized(new AngularDimen(&record));
        angle->SetTextPlacement(kDimTextBreakIn);
        angle->SetDecimals(0);
        // Both ends of each line, then one location given twice. The lines leave (100, -200) along
        // (260, 0) and (200, 200), so the angle is 45 degrees.
        const Pt3D six[6] = {a->Pts[0], a->Pts[1], b->Pts[0], b->Pts[1], {300, -110, 0},
                             {300, -110, 0}};
        angle->AssignPts(six, 6);
        link(a, angle);
        link(b, angle);
        angle->Changed();
        AngularDimen::SetSidePointFromArc(*angle);
        for (auto& [parent, child] : links)
            LinkMgr::Unlink(parent, child);
        // This order fixes the indexes 0 to 3 that the test uses.
        for (DimenClass* d : std::initializer_list<DimenClass*>{radius, diameter, mark, angle})
            DocEntities()->Add(d);
    }
};

// Keeps list order and skips the circle and the lines. The pointers still belong to the document,
// so don't use them after ClearDoc.
std::vector<DimenClass*> Dimensions() {
    std::vector<DimenClass*> out;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (auto* d = dynamic_cast<DimenClass*>(n->GetEnt()))
            out.push_back(d);
    return out;
}

TEST_F(DocRadialDimensions, TheFixtureHoldsTheFourAndRebuildsToTheSameGeometry) {
    const std::string fixture = zdtest::FixturePath("document/radial_dimensions.zd");
    // The checks below read the fixture path, so new output is tested only if the variable names
    // that same file.
    if (const char* out = std::getenv("ZD_WRITE_RADIAL_DIMENSION_FIXTURE")) {
        ClearDoc();
        MakeAll();
        WriteDoc(out, 9);
    }
    const std::string stored = zdtest::ReadFileBytes(fixture);
    ASSERT_FALSE(stored.empty());
    ClearDoc();
    ASSERT_TRUE(ReadDoc(fixture));
    const std::vector<DimenClass*> read = Dimensions();
    ASSERT_EQ(read.size(), 4u);
    const uint8_t kinds[4] = {92, 95, 82, 83};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        DimenClass* d = read[i];
        EXPECT_EQ(d->Kind(), kinds[i]);
        // The links were cut before saving, so this rebuild has to work from the stored points and
        // sizes.
        ASSERT_EQ(d->Changed(), 1);
        ASSERT_GT(d->NumDPts, 0);
    }
    EXPECT_NEAR(read[0]->MeasureValue(), 120.0, 1e-9);
    EXPECT_NEAR(read[1]->MeasureValue(), 240.0, 1e-9);
    EXPECT_NEAR(read[2]->GetFirstOffset(true), 120.0, 1e-9) << "the mark keeps its radius";
    // The 20 given to SetMarkSize comes back as NextOffset.
    EXPECT_NEAR(read[2]->GetSettings().NextOffset, 20.0, 1e-9);
    EXPECT_NEAR(read[3]->MeasureValue(), 45.0, 1e-9);
    ASSERT_EQ(read[0]->NumDefPts, 3);
    // From the centre, 120 and then the first offset 40 run along the 45 degree direction, and the
    // next offset 40 runs level: -200 + 84.85 + 28.28 + 40 is about -46.86.
    EXPECT_NEAR(read[0]->Pts[2].x, -200 + 120 / std::sqrt(2.0) + 40 / std::sqrt(2.0) + 40, 1e-9);
    // Read afresh, so that the bytes compared come from the stored data and not from the rebuilt
    // dimensions.
    ClearDoc();
    ASSERT_TRUE(ReadDoc(fixture));
    EXPECT_EQ(WriteDoc(dir_.file("again.zd"), 9), stored);
}

}  // namespace
