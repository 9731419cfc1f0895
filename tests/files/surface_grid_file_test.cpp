// Surface grid files imported into the document: the fitted surface through the points within
// its tolerance in one undo step, damaged files that make nothing and say why at the end, a file
// that cannot be opened, and the open dispatcher's way to the reader for file type 44.
#include "model/model_test_support.h"

#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/istring.h"
#include "common/scripted_alerts.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "files/open_dispatcher.h"
#include "files/surface_grid_file.h"
#include "model/gei_queries.h"
#include "surfaces/asurf_class.h"

namespace {

// A message with no text, or an empty one, yields its number instead, so id 7 would give "Message
// 7" and a failed comparison still shows which message was meant.
std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.HasText() && *text.Text() ? text.Text() : "Message " + std::to_string(id);
}

// Keeps every message-line text.
class MessageLines : public AlertSink {
public:
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    // A null text is kept as an empty entry, so the number of entries still equals the number of
    // calls.
    void ShowMessage(int16_t, const char* text) override { texts.emplace_back(text ? text : ""); }
    std::vector<std::string> texts;
};

// The sink goes in after the base set-up and comes out before the base tear-down. The alerts hold
// a pointer to the member lines_, so the previous sink must be back before the fixture is
// destroyed.
class SurfaceGridFile : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        previous_ = Alerts_Install(&lines_);
    }
    void TearDown() override {
        Alerts_Install(previous_);
        GeiTest::TearDown();
    }
    static FileSpec Fixture(const char* name) {
        return FileSpec((zdtest::SourceDir() + "/tests/fixtures/surface_grid/" + name).c_str());
    }
    // Collects live surfaces in list order. Entities flagged as deleted are skipped, so one that
    // stays listed after an undo does not count. The pointers still belong to the document.
    static std::vector<ASurfClass*> Surfaces() {
        std::vector<ASurfClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* s = dynamic_cast<ASurfClass*>(n->GetEnt()); s && !s->IsDeleted(255))
                out.push_back(s);
        return out;
    }
    MessageLines lines_;
    AlertSink* previous_ = nullptr;
};

TEST_F(SurfaceGridFile, ASixPointGridBecomesOneSurfaceThroughItsPointsInOneUndoStep) {
    ASSERT_EQ(SurfaceGrid_Import(Fixture("bump_2x3.dat")), 1);
    const std::vector<ASurfClass*> made = Surfaces();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    // Two rows of three points, with y running fastest: x is 0 for the first three and 1 for the
    // rest.
    const Pt3D points[6] = {Pt3D(0, 0, 0), Pt3D(0, 1, 0.2), Pt3D(0, 2, 0),
                            Pt3D(1, 0, 0.1), Pt3D(1, 1, 0.4), Pt3D(1, 2, 0.1)};
    for (const Pt3D& p : points) {
        Pt3D on;
        double u = 0, v = 0;
        int32_t face = -1;
        // Stops the test if no closest point is found, since the distance below would then measure
        // an unset point.
        ASSERT_EQ(GEI_EntityClosestPoint(made[0], p, &on, &u, &v, &face), 1);
        // The bound is a 3D distance: for the point (1, 1, 0.4), a closest point at (1, 1, 0.32)
        // is 0.08 away and passes.
        EXPECT_LE(std::hypot(on.x - p.x, on.y - p.y, on.z - p.z), 0.1);
    }
    // Two entries at least, so the first and last checked below are different messages; any
    // between them are left open.
    ASSERT_GE(lines_.texts.size(), 2u);
    EXPECT_EQ(lines_.texts.front(), Text(kSurfaceGridTextReading));
    EXPECT_EQ(lines_.texts.back(), Text(kSurfaceGridTextDone) + ".");
    EXPECT_EQ(DocUndo()->CountUndo(), 1);
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(Surfaces().empty()) << "one undo step takes the surface away";
}

TEST_F(SurfaceGridFile, DamagedOrMissingFilesMakeNothingAndSaySo) {
    struct Case {
        const char* name;
        const char* why;  // what the last message line says after the file name
    };
    const Case cases[] = {
        {"seven_points.dat", "the file holds more points than its counts give"},
        {"one_count.dat", "the first line does not give the two point counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink outlives each case, so without this a silent import would be judged by the
        // previous case's last line.
        lines_.texts.clear();
        EXPECT_EQ(SurfaceGrid_Import(Fixture(c.name)), 0);
        EXPECT_TRUE(Surfaces().empty());
        ASSERT_FALSE(lines_.texts.empty());
        EXPECT_EQ(lines_.texts.back(), Text(kSurfaceGridTextDone) + ": " + c.name + ": " + c.why +
                                           "; no surface made.");
    }
    lines_.texts.clear();
    EXPECT_EQ(SurfaceGrid_Import(Fixture("no_such_grid.dat")), 0);
    ASSERT_EQ(lines_.texts.size(), 2u);
    EXPECT_EQ(lines_.texts.back(), Text(kSurfaceGridTextCannotOpen) + " no_such_grid.dat");
    // Nothing clears the undo list in this test, so zero covers all three failed imports.
    EXPECT_EQ(DocUndo()->CountUndo(), 0);
}

TEST_F(SurfaceGridFile, TheOpenDispatcherReadsFileType44WithItsOwnUndoStep) {
    // A named variable, because the dispatcher takes the file spec by address.
    FileSpec spec = Fixture("bump_2x3.dat");
    ASSERT_EQ(FILE_GetKindHandler(44), 11);
    EXPECT_EQ(FILE_OpenOrImport(&spec, 44, kOpenModeMerge), 1);
    EXPECT_EQ(Surfaces().size(), 1u);
    EXPECT_EQ(DocUndo()->CountUndo(), 1) << "the merge's step holds the surface";
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(Surfaces().empty());
}

}  // namespace
