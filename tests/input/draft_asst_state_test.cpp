// The drafting assistant's record, its snap sets, its settings in the preference files, and the
// snap points of entities.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/memory.h"
#include "common/test_support.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "model/mesh_class.h"
#include "input/draft_asst.h"
#include "prefs/draft_asst_prefs_group.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

class DraftAsstState : public ::testing::Test {
protected:
    void SetUp() override {
        PREFS_DestroyStore();
        DraftAsst::ResetSettings();
    }
    void TearDown() override {
        MemSetFailAfter(-1);
        PREFS_DestroyStore();
        DraftAsst::ResetSettings();
    }
    static std::vector<int> Effective() {
        std::vector<int> on;
        for (int k = 0; k < kSnapKindCount; ++k)
            if (gSCData->effectiveSnap[k])
                on.push_back(k);
        return on;
    }
};

TEST_F(DraftAsstState, ANewRecordHasItsDefaults) {
    ASSERT_NE(gSCData, nullptr);
    for (int k = 0; k < kSnapKindCount; ++k) {
        const int expected = (k == 5 || k == 21) ? 0 : 1;
        EXPECT_EQ(gSCData->userSnap[k], expected) << k;
        EXPECT_EQ(gSCData->effectiveSnap[k], expected) << k;
        EXPECT_EQ(gSCData->savedSnap[k], expected) << k;
    }
    EXPECT_EQ(PREFS_DraftAsstSettings().aperture, 12);
    EXPECT_EQ(PREFS_DraftAsstSettings().alignCount, 2);
    EXPECT_EQ(PREFS_DraftAsstSettings().alignAngles[0], 0.0);
    EXPECT_EQ(PREFS_DraftAsstSettings().alignAngles[1], 90.0);
    EXPECT_EQ(PREFS_DraftAsstSettings().creationCount, 2);
    EXPECT_EQ(PREFS_DraftAsstSettings().creationAngles[0], 45.0);
    EXPECT_EQ(PREFS_DraftAsstSettings().creationAngles[1], -45.0);
    EXPECT_EQ(DraftAsst::GetFlag(0), 1);
    EXPECT_EQ(DraftAsst::GetFlag(1), 1);
    EXPECT_EQ(gSCData->feedback.snapX, -1);
    EXPECT_EQ(PREFS_DraftAsstSettings().percentFraction, 0.0);
}

TEST_F(DraftAsstState, KindsOutsideTheTableAnswerZeroAndChangeNothing) {
    const SCData before = SCData();
    EXPECT_EQ(DraftAsst::IsSnapEnabled(22), 0);
    EXPECT_EQ(DraftAsst::IsSnapEnabled(-22), 0);
    EXPECT_EQ(DraftAsst::SetSnapEnabled(-22, 1, 0), 0);
    EXPECT_EQ(DraftAsst::SetSnapEnabled(22, 0, 0), 0);
    DraftAsst::ToggleSnapKind(22);
    // Unchecked kinds would write past the flags: only 0..21, their negatives and -100 count.
    for (int16_t kind : {22, 40, -22, -99, -101, 200}) {
        DraftAsst::SetSingleSnap(kind, 0);
        EXPECT_EQ(std::vector<uint8_t>(gSCData->userSnap, gSCData->userSnap + kSnapKindCount),
                  std::vector<uint8_t>(before.userSnap, before.userSnap + kSnapKindCount))
            << kind;
        EXPECT_EQ(std::vector<uint8_t>(gSCData->effectiveSnap,
                                       gSCData->effectiveSnap + kSnapKindCount),
                  std::vector<uint8_t>(before.effectiveSnap, before.effectiveSnap + kSnapKindCount))
            << kind;
    }
}

TEST_F(DraftAsstState, NegativeKindsSwitchOnlyTheEffectiveSet) {
    EXPECT_EQ(DraftAsst::SetSnapEnabled(-3, 0, 0), 1);
    EXPECT_EQ(DraftAsst::IsSnapEnabled(3), 1) << "the user flag stays";
    EXPECT_EQ(DraftAsst::IsSnapEnabled(-3), 0);
    EXPECT_EQ(DraftAsst::SetSnapEnabled(8, 1, 0), 1) << "answers the old user flag";
    EXPECT_EQ(DraftAsst::IsSnapEnabled(-3), 1) << "the user set was applied again";

    DraftAsst::SetSingleSnap(-100, 0);
    EXPECT_EQ(Effective(), std::vector<int>{0});
    EXPECT_EQ(DraftAsst::IsSnapEnabled(2), 1);
    DraftAsst::SetSingleSnap(-2, 0);
    EXPECT_EQ(Effective(), std::vector<int>{2});
    DraftAsst::SetSingleSnap(9, 0);
    for (int k = 0; k < kSnapKindCount; ++k)
        EXPECT_EQ(DraftAsst::IsSnapEnabled(static_cast<int16_t>(k)), k == 9 ? 1 : 0) << k;
    EXPECT_EQ(Effective(), std::vector<int>{9});
}

TEST_F(DraftAsstState, TheSnapSetStackRestoresWhatWasPushed) {
    DraftAsst::PopSnapSet();  // empty: nothing happens
    EXPECT_EQ(DraftAsst::IsSnapEnabled(5), 0);
    EXPECT_EQ(DraftAsst::IsSnapEnabled(2), 1);
    DraftAsst::PushSnapSet();
    DraftAsst::DisableAllSnaps();
    DraftAsst::SetSnapEnabled(5, 1, 0);
    DraftAsst::PopSnapSet();
    for (int k = 0; k < kSnapKindCount; ++k)
        EXPECT_EQ(DraftAsst::IsSnapEnabled(static_cast<int16_t>(k)), (k == 5 || k == 21) ? 0 : 1)
            << k;
    EXPECT_EQ(DraftAsst::SnapSetDepth(), 0u);
}

TEST_F(DraftAsstState, TheTrailKeepsTheLastFifteenWhileTrailIsOn) {
    Pt3D points[20];
    for (int i = 0; i < 20; ++i)
        points[i] = Pt3D(i, 0, 0);
    DraftAsst::SetTrail(points, 20);
    ASSERT_EQ(DraftAsst::TrailCount(), 15);
    EXPECT_EQ(gSCData->trail[0].x, 5.0);
    EXPECT_EQ(gSCData->trail[14].x, 19.0);
    gSCData->trailOn = 0;
    DraftAsst::SetTrail(points, 3);
    EXPECT_EQ(DraftAsst::TrailCount(), 15);
    EXPECT_EQ(gSCData->trail[0].x, 5.0);
}

TEST_F(DraftAsstState, ResetModesForgetOrKeepTheState) {
    gSCData->inferenceCount = 3;
    gSCData->centreCount = 2;
    gSCData->alignLineSet = 1;
    gSCData->trailCount = 4;
    gSCData->feedback.snapX = 10;
    DraftAsst::Reset(10);
    EXPECT_EQ(gSCData->inferenceCount, 3);
    DraftAsst::Reset(2);
    EXPECT_EQ(gSCData->inferenceCount, 0);
    EXPECT_EQ(gSCData->centreCount, 0);
    EXPECT_EQ(gSCData->alignLineSet, 0);
    EXPECT_EQ(gSCData->trailCount, 0);
    EXPECT_EQ(gSCData->feedback.snapX, -1);
}

TEST_F(DraftAsstState, SettingsRoundTripThroughThePreferenceFiles) {
    TempDir dir;
    FILE_SetUserRoot(dir.file("user"));
    FILE_SetSharedRoot(dir.file("shared"));
    std::string user;
    FILE_GetIniFilePath(user, 2, 0);
    ASSERT_FALSE(user.empty());
    std::filesystem::create_directories(std::filesystem::path(user).parent_path());
    {
        std::ofstream out(user);
        out << "[Drafting Assistant]\nHitRadius=8\nPercentPoint=25\n"
               "AlignAngle00=0\nAlignAngle01=30\nAlignAngle02=60\nAlignAngle04=90\n";
        for (int i = 0; i < 12; ++i)
            out << "CreationAngle" << (i < 10 ? "0" : "") << i << "=" << i * 5 << "\n";
    }
    PREFS_CreateStore();
    DraftAsst::ResetSettings();
    EXPECT_EQ(PREFS_DraftAsstSettings().aperture, 8);
    EXPECT_DOUBLE_EQ(PREFS_DraftAsstSettings().percentFraction, 0.25);
    ASSERT_EQ(PREFS_DraftAsstSettings().alignCount, 3) << "a missing key ends the list";
    EXPECT_EQ(PREFS_DraftAsstSettings().alignAngles[2], 60.0);
    ASSERT_EQ(PREFS_DraftAsstSettings().creationCount, 10) << "at most ten";
    EXPECT_EQ(PREFS_DraftAsstSettings().creationAngles[9], 45.0);

    PREFS_DraftAsstSettings().alignCount = 1;
    PREFS_DraftAsstSettings().alignAngles[0] = 15.0;
    PREFS_DraftAsstSettings().aperture = 9;
    PREFS_GetDraftAsstGroup()->Save();
    ResetIniFileDocuments();
    PREFS_CreateStore();
    DraftAsst::ResetSettings();
    EXPECT_EQ(PREFS_DraftAsstSettings().aperture, 9);
    ASSERT_EQ(PREFS_DraftAsstSettings().alignCount, 1) << "the keys past the list were emptied";
    EXPECT_EQ(PREFS_DraftAsstSettings().alignAngles[0], 15.0);
    {
        IniFile check(user, false);
        EXPECT_EQ(check.GetDFLOAT("Drafting Assistant", "AlignAngle01", 999.0), 999.0);
        EXPECT_EQ(check.GetDFLOAT("Drafting Assistant", "AlignAngle02", 999.0), 999.0);
    }

    // Without keys the defaults stand.
    ResetIniFileDocuments();
    std::filesystem::remove(user);
    PREFS_CreateStore();
    DraftAsst::ResetSettings();
    EXPECT_EQ(PREFS_DraftAsstSettings().alignCount, 2);
    EXPECT_EQ(PREFS_DraftAsstSettings().creationAngles[1], -45.0);
    PREFS_DestroyStore();
    ResetIniFileDocuments();
    FILE_SetUserRoot("");
    FILE_SetSharedRoot("");
}

// ---- snap points of entities ---------------------------------------------------------------

int32_t GroupCount(EntData* e, int16_t kind) {
    int32_t n = -1;
    if (!DraftAsst::SnapCacheGroup(e->SnapCache, kind, nullptr, &n))
        return -1;
    return n;
}

TEST_F(DraftAsstState, CacheGroupsFollowEachOther) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    SnapPointCache* cache = DraftAsst::GetSnapCache(&line, 1);
    ASSERT_NE(cache, nullptr);
    const Pt3D a[2] = {Pt3D(1, 2, 3), Pt3D(4, 5, 6)};
    const Pt3D b[3] = {Pt3D(7, 0, 0), Pt3D(8, 0, 0), Pt3D(9, 0, 0)};
    int32_t n = 2;
    DraftAsst::SnapCacheGroup(cache, 2, a, &n);
    n = 3;
    DraftAsst::SnapCacheGroup(cache, 13, b, &n);
    EXPECT_EQ(cache->count, 7);
    int32_t count = 0;
    const Pt3D* found = DraftAsst::SnapCacheGroup(cache, 13, nullptr, &count);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found - cache->records, 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(DraftAsst::SnapCacheGroup(cache, 8, nullptr, &count), nullptr);
    EXPECT_EQ(DraftAsst::SnapCacheGroup(nullptr, 2, nullptr, &count), nullptr);
}

TEST_F(DraftAsstState, PercentPointsLieAtMultiplesOfTheFraction) {
    struct Case {
        double fraction;
        std::vector<double> at;
    } cases[] = {{0.25, {2, 4, 6}}, {0.3, {2.4, 4.8, 7.2}}, {0.0, {}}, {1.0, {}}};
    for (const Case& c : cases) {
        PREFS_DraftAsstSettings().percentFraction = c.fraction;
        LineClass line(Pt3D(0, 0, 0), Pt3D(8, 0, 0));
        DraftAsst::BuildSnapPoints(&line);
        int32_t n = 0;
        const Pt3D* p = DraftAsst::SnapCacheGroup(line.SnapCache, SNAP_PERCENT, nullptr, &n);
        if (c.fraction <= 0.0) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr) << c.fraction;
        ASSERT_EQ(n, static_cast<int32_t>(c.at.size())) << c.fraction;
        for (int32_t i = 0; i < n; ++i)
            EXPECT_NEAR(p[i].x, c.at[i], 1e-9) << c.fraction;
        EXPECT_EQ(GroupCount(&line, SNAP_MIDPOINT), 1);
        EXPECT_EQ(GroupCount(&line, SNAP_END), 2);
    }
}

TEST_F(DraftAsstState, FullCirclesAndEllipsesHaveNoEndPoints) {
    CircleClass circle(Pt3D(1, 1, 0), 2.0);
    circle.Changed();
    DraftAsst::BuildSnapPoints(&circle);
    EXPECT_EQ(GroupCount(&circle, SNAP_END), -1);
    EXPECT_EQ(GroupCount(&circle, SNAP_CENTRE), 1);
    EXPECT_GE(GroupCount(&circle, SNAP_QUADRANT), 4);

    CircleClass arc(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    arc.Changed();
    DraftAsst::BuildSnapPoints(&arc);
    EXPECT_EQ(GroupCount(&arc, SNAP_END), 2);

    EllipseClass ellipse;
    DraftAsst::BuildSnapPoints(&ellipse);
    EXPECT_EQ(GroupCount(&ellipse, SNAP_END), -1);
    EXPECT_EQ(GroupCount(&ellipse, SNAP_CENTRE), 1);
}

TEST_F(DraftAsstState, EntitiesThatKeepNoSnapPoints) {
    LineClass member(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    member.Header.consumed = 1;
    DraftAsst::BuildSnapPoints(&member);
    EXPECT_EQ(member.SnapCache, nullptr) << "group state 1";
    member.Header.consumed = 2;
    DraftAsst::BuildSnapPoints(&member);
    EXPECT_EQ(GroupCount(&member, SNAP_END), 2) << "a group member keeps its points";

    for (int32_t vertices : {74, 75}) {
        std::vector<Pt3D> pts;
        for (int32_t i = 0; i < vertices; ++i)
            pts.emplace_back(std::cos(i * 0.08), std::sin(i * 0.08), 0);
        PolyClass polygon(pts.data(), vertices, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        polygon.AssignDPts(pts.data(), 1, vertices);
        DraftAsst::BuildSnapPoints(&polygon);
        if (vertices == 75) {
            ASSERT_NE(polygon.SnapCache, nullptr);
            EXPECT_EQ(polygon.SnapCache->count, 0) << "75 display vertices";
        } else {
            EXPECT_EQ(GroupCount(&polygon, SNAP_MIDPOINT), 73);
        }
    }

    PREFS_DraftAsstSettings().percentFraction = 0.25;
    for (int32_t n : {3, 5}) {
        BSplClass spline;
        std::vector<Pt3D> pts;
        for (int32_t i = 0; i < n; ++i)
            pts.emplace_back(i, i % 2, 0);
        spline.AssignPts(pts.data(), n);
        spline.SetSubType(3);
        DraftAsst::BuildSnapPoints(&spline);
        ASSERT_NE(spline.SnapCache, nullptr);
        if (n == 3)
            EXPECT_EQ(spline.SnapCache->count, 0);
        else
            EXPECT_EQ(GroupCount(&spline, SNAP_END), 2);
    }
}

std::vector<Pt3D> GroupPoints(EntData* e, int16_t kind) {
    int32_t n = 0;
    const Pt3D* p = DraftAsst::SnapCacheGroup(e->SnapCache, kind, nullptr, &n);
    return p ? std::vector<Pt3D>(p, p + n) : std::vector<Pt3D>();
}

void ExpectPoints(const std::vector<Pt3D>& got, const std::vector<Pt3D>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_LT((got[i] - want[i]).Length(), 1e-9) << what << " " << i;
}

TEST_F(DraftAsstState, TextsMeshesGroupsAndSolidsGiveTheirPoints) {
    // A text: the corners of its box (kind 2) and the middles of its sides (kind 1). Two
    // characters of the stroke font without its glyph file: two spaces, 1.4 heights wide.
    TextClass text(Pt3D(0, 0, 0));
    text.SetFontId(kFontPlotterId);
    text.style.height = 2.0f;
    text.SetText("ab");
    DraftAsst::BuildSnapPoints(&text);
    ExpectPoints(GroupPoints(&text, SNAP_END),
                 {Pt3D(0, 0, 0), Pt3D(0, 2, 0), Pt3D(2.8, 2, 0), Pt3D(2.8, 0, 0)}, "text corners");
    ExpectPoints(GroupPoints(&text, SNAP_MIDPOINT),
                 {Pt3D(0, 1, 0), Pt3D(1.4, 2, 0), Pt3D(2.8, 1, 0), Pt3D(1.4, 0, 0)}, "text sides");
    // An empty text's box is 0.0001 wide.
    TextClass bare(Pt3D(7, 8, 0));
    bare.SetFontId(kFontPlotterId);
    bare.style.height = 1.0f;
    DraftAsst::BuildSnapPoints(&bare);
    ExpectPoints(GroupPoints(&bare, SNAP_END),
                 {Pt3D(7, 8, 0), Pt3D(7, 9, 0), Pt3D(7.0001, 9, 0), Pt3D(7.0001, 8, 0)}, "bare");

    // A mesh: its vertices (kind 13), from single precision.
    MeshClass mesh;
    const Pt3D vertices[3] = {Pt3D(0, 0, 0), Pt3D(1.5, 0, 0), Pt3D(0, 2.25, 1)};
    mesh.SetVertices(vertices, 3);
    DraftAsst::BuildSnapPoints(&mesh);
    ExpectPoints(GroupPoints(&mesh, SNAP_VERTEX), {vertices[0], vertices[1], vertices[2]}, "mesh");
    MeshClass empty;
    DraftAsst::BuildSnapPoints(&empty);
    ASSERT_NE(empty.SnapCache, nullptr);
    EXPECT_EQ(empty.SnapCache->count, 0);

    // A group builds its members (which the document-wide rebuild leaves out); its own
    // points only while it shows them.
    auto* member = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    member->Header.consumed = 2;
    GroupClass group;
    const Pt3D at(4, 4, 0);
    group.AssignPts(&at, 1);
    LinkMgr::AddLink(member, &group, LINK_GROUP, 0, 1);
    DraftAsst::BuildSnapPoints(&group);
    ExpectPoints(GroupPoints(member, SNAP_END), {Pt3D(0, 0, 0), Pt3D(2, 0, 0)}, "member");
    ASSERT_NE(group.SnapCache, nullptr);
    EXPECT_EQ(group.SnapCache->count, 0) << "points not shown";
    group.Header.displayFlags |= 1;
    DraftAsst::BuildSnapPoints(&group);
    ExpectPoints(GroupPoints(&group, SNAP_VERTEX), {at}, "shown");
    delete member;

    // A solid builds the caches of its edge curves.
    SolidClass solid;
    auto* edge = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    solid.EdgeCurves.Append(edge);
    DraftAsst::BuildSnapPoints(&solid);
    ExpectPoints(GroupPoints(edge, SNAP_MIDPOINT), {Pt3D(0, 1.5, 0)}, "edge");
}

TEST_F(DraftAsstState, DroppedPointsAreMadeAgainFromTheChangedShapeWhenNextAsked) {
    // A solid drops its edge curves' points with its own, and a look-up makes each again from
    // the shape as it is then, not as it was when first made.
    SolidClass solid;
    auto* edge = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    solid.EdgeCurves.Append(edge);
    DraftAsst::BuildSnapPoints(&solid);
    ASSERT_NE(edge->SnapCache, nullptr);
    DraftAsst::DropSnapPoints(&solid);
    EXPECT_EQ(solid.SnapCache, nullptr);
    EXPECT_EQ(edge->SnapCache, nullptr);
    edge->SetPts(1, Pt3D(0, 5, 0));
    ASSERT_NE(DraftAsst::GetSnapCache(edge, 0), nullptr);
    ExpectPoints(GroupPoints(edge, SNAP_MIDPOINT), {Pt3D(0, 2.5, 0)}, "edge after the change");
    DraftAsst::DropSnapPoints(nullptr);  // nothing
}

TEST_F(DraftAsstState, ACacheThatCannotGrowIsEmptyNotPartial) {
    for (int allowed : {0, 1, 2, 3}) {
        LineClass line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
        MemSetFailAfter(allowed);
        DraftAsst::BuildSnapPoints(&line);
        MemSetFailAfter(-1);
        if (line.SnapCache && line.SnapCache->count > 0) {
            EXPECT_EQ(GroupCount(&line, SNAP_END), 2) << allowed;
            EXPECT_EQ(GroupCount(&line, SNAP_MIDPOINT), 1) << allowed;
        }
    }
}

}  // namespace
}  // namespace zdtest
