// Tests of the section lines: the option, the legs and arrowheads of the two drawing
// conventions with the thick ends, end drags along the cut line, the letters beyond the legs,
// the caption the letters give the linked section view, the explode, the polyline kind and a
// record with too few points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/recording_draw.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "dimensions/section_dimen.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "views/view_class.h"

namespace {

using zdtest::DrawEventKind;
using zdtest::EntityTest;

// Uses EXPECT for each coordinate, so one wrong point does not hide the checks after it.
void ExpectAt(const Pt3D& got, const Pt3D& want, const char* what, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Make returns a rebuilt section line, and Drawn plays it into the recording target to read back
// the events of one kind.
class SectionDimenTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A section line of the kind from (0, 0) to (2, 0) (kind 100: to (0, 2)) with legs of 0.5.
    static std::unique_ptr<SectionDimen> Make(uint8_t kind, int16_t option, int16_t flag,
                                              double textHeight = 0.25) {
        auto d = std::make_unique<SectionDimen>();
        d->SetSubType(kind);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetFirstOffset(0.5, true);
        d->SetFontNumber(kFontPlotterId);
        d->SetFontHeight(textHeight, true);
        SectionDimen::SetOption(*d, option);
        d->SetSectionFlag(flag);
        // The record holds three points: the two ends of the cut line at 0 and 2, and its middle
        // at 1.
        const Pt3D end = kind == 100 ? Pt3D(0, 2, 0) : Pt3D(2, 0, 0);
        const Pt3D points[3] = {Pt3D(0, 0, 0), end * 0.5, end};
        d->AssignPts(points, 3);
        d->SetTextPart(0, "A");
        d->SetTextPart(1, "A");
        // The rebuild comes last, since the display points and the places of the letters depend on
        // the settings made above.
        d->Changed();
        return d;
    }
    // Empties the recording and draws again on every call, so a test can ask for arrowheads and
    // polylines in turn without mixing two drawings.
    static std::vector<zdtest::DrawEvent> Drawn(DimenClass& d, DrawEventKind kind) {
        auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
        out.Reset();
        SectionDimen::Draw(d, 1);
        return zdtest::TestDraw_EventsOf(kind);
    }
};

// The option has no field of its own here: it is read from and written to the tolerance display
// mode, reduced to 0 or 1. The aligned class starts with it set.
TEST_F(SectionDimenTest, TheOptionIsOneForAnyNonZeroMode) {
    SectionDimen d;
    EXPECT_EQ(SectionDimen::GetOption(d), 0);
    SectionDimen::SetOption(d, 5);
    EXPECT_EQ(d.GetTolDisplayMode(), 1);
    d.SetTolDisplayMode(7);
    EXPECT_EQ(SectionDimen::GetOption(d), 1);
    EXPECT_EQ(AlignedSectionDimen().GetTolDisplayMode(), 1);
}

TEST_F(SectionDimenTest, LegsArrowsAndThickEndsOfBothConventions) {
    struct Case {
        int16_t option, flag;
        Pt3D tip0, from0;  // the first arrowhead
        // Flag 0 puts the arrow tips on the cut line and adds a thick piece at either end; flag 1
        // draws no thick pieces.
        int thick;         // width-2 segments
    } cases[] = {
        {0, 0, {0, 0, 0}, {0, 0.5, 0}, 2},
        {1, 0, {0, 0, 0}, {0, -0.5, 0}, 2},   // the option moves the legs across
        {0, 1, {0, -0.5, 0}, {0, 0, 0}, 0},   // arrows away: at the legs' outer ends
        {1, 1, {0, 0.5, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " flag " << c.flag);
        auto d = Make(99, c.option, c.flag);
        ASSERT_EQ(d->NumDPts, 6);
        const auto arrows = Drawn(*d, DrawEventKind::Arrowhead);
        ASSERT_EQ(arrows.size(), 2u);
        ExpectAt(arrows[0].points[0], c.tip0, "tip");
        ExpectAt(arrows[0].points[1], c.from0, "from");
        // Both conventions show the same direction of view.
        const Pt3D view = arrows[0].points[0] - arrows[0].points[1];
        // The option alone decides the sign: -0.5 for option 0 and 0.5 for option 1. The flag
        // moves the arrowhead along Y without turning it.
        EXPECT_NEAR(view.y, c.option ? 0.5 : -0.5, 1e-6);
        const auto lines = Drawn(*d, DrawEventKind::Polyline);
        // The first polyline is the section line itself; the thick pieces follow it.
        ASSERT_EQ(lines.size(), 1u + static_cast<size_t>(c.thick));
        if (c.thick) {
            // The cut line is 2 long and a tenth of that is 0.2, so the piece is centred on the
            // end and runs from -0.1 to 0.1. The piece at the other end starts at 2 + 0.1.
            ExpectAt(lines[1].points[0], Pt3D(-0.1, 0, 0), "thick start");
            ExpectAt(lines[1].points[1], Pt3D(0.1, 0, 0), "a tenth, half outside");
            ExpectAt(lines[2].points[0], Pt3D(2.1, 0, 0), "the other end");
        }
    }
}

// Kind 100 runs along Y from (0, 0) to (0, 2), so a slanted move shows which part of it an end
// accepts.
TEST_F(SectionDimenTest, DraggingAnEndSlidesItAlongTheCutLine) {
    auto d = Make(100, 0, 0);
    Matrix3D move;
    move.Translate(0.3, 0.4, 0);
    const int32_t end = 2;
    d->SetRefs(1, &end, 0);
    d->Transform(XFORM_REFS_ONLY, &move);
    // Of the move (0.3, 0.4) the part along the line is kept, 2 + 0.4, and the part across it is
    // dropped; otherwise the cut line would tilt.
    ExpectAt(d->Pts[2], Pt3D(0, 2.4, 0), "on the cut line");
    ExpectAt(d->Pts[0], Pt3D(0, 0, 0), "the other end stays");
    EXPECT_EQ(d->Header.deleted, 0);
    const int32_t middle = 1;
    // The middle point acts as a handle for the whole line: both ends take the full move, which
    // puts the dragged end at (0.3, 2.4 + 0.4).
    d->SetRefs(1, &middle, 0);
    d->Transform(XFORM_REFS_ONLY, &move);
    ExpectAt(d->Pts[0], Pt3D(0.3, 0.4, 0), "the whole line moves");
    ExpectAt(d->Pts[2], Pt3D(0.3, 2.8, 0), "the whole line moves");
}

// Two text heights, 0.1 and 0.5, give the same distance, which shows that it does not scale with
// the letters.
TEST_F(SectionDimenTest, WithTheOptionTheLettersStandAFixedLengthBeyondTheLegs) {
    for (double height : {0.1, 0.5}) {
        SCOPED_TRACE(height);
        auto d = Make(99, 1, 1, height);
        // The legs end at y = 0.5; the letters' origins 0.224 beyond.
        EXPECT_NEAR(d->GetPart(0)->RefPts(0).y, 0.5 + 0.224, 1e-6);
        EXPECT_NEAR(d->GetPart(1)->RefPts(0).y, 0.5 + 0.224, 1e-6);
        // The letters are as far apart as the ends of the cut line.
        EXPECT_NEAR(d->GetPart(1)->RefPts(0).x - d->GetPart(0)->RefPts(0).x, 2, 1e-6);
    }
}

TEST_F(SectionDimenTest, ShortLettersNameTheLinkedSectionView) {
    // One text of two letters and one of four, on either side of the limit of three.
    for (const char* letters : {"AB", "ABCD"}) {
        SCOPED_TRACE(letters);
        auto d = Make(99, 0, 0);
        AuxViewClass view;
        view.SetSubType(AUXVIEW_SECTION);
        view.SetName("before");
        // The dimension is the parent of the link and the view its child, so the rebuild below can
        // reach the view and rename it.
        LinkMgr::AddLink(d.get(), &view, LINK_AUXVIEW_DIMENSION, 0, 1);
        d->SetTextPart(0, letters);
        d->SetTextPart(1, letters);
        d->Changed();
        char name[64] = {};
        const std::string got = view.GetName(name, sizeof name);
        // Up to three letters the name is made from both texts joined by a hyphen; with four the
        // view keeps the name it had.
        if (std::string(letters).size() <= 3)
            EXPECT_NE(got.find("AB-AB"), std::string::npos) << got;
        else
            EXPECT_EQ(got, "before");
        // Cuts the link while both objects still exist. The checks above are non-fatal, so this
        // line is reached even when one of them misses.
        LinkMgr::Unlink(d.get(), &view);
    }
}

// The exploded lines are expected at the same places for both flags, with the legs on the positive
// Y side.
TEST_F(SectionDimenTest, ExplodeGivesTheLegsOnTheLineAndTheCutLine) {
    for (int16_t flag : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(flag);
        auto d = Make(99, 0, flag);
        std::vector<std::unique_ptr<EntData>> list;
        ASSERT_EQ(d->Explode(&list), 5) << "two letters and three lines";
        std::vector<LineClass*> lines;
        for (auto& e : list)
            if (auto* l = dynamic_cast<LineClass*>(e.get()))
                lines.push_back(l);
        ASSERT_EQ(lines.size(), 3u);
        ExpectAt(lines[0]->Pts[0], Pt3D(0, 0.5, 0), "first leg");
        ExpectAt(lines[0]->Pts[1], Pt3D(0, 0, 0), "first leg");
        ExpectAt(lines[1]->Pts[1], Pt3D(2, 0.5, 0), "second leg");
        ExpectAt(lines[2]->Pts[0], Pt3D(0, 0, 0), "cut line");
        ExpectAt(lines[2]->Pts[1], Pt3D(2, 0, 0), "cut line");
        // The first leg runs towards the cut line and the second away from it, so the arrow is at
        // the end of one and at the start of the other. Both tips therefore lie on the cut line.
        EXPECT_NE(lines[0]->Header.lineStyle.GetArrowEndFlag(), 0);
        EXPECT_NE(lines[1]->Header.lineStyle.GetArrowStartFlag(), 0);
    }
}

TEST_F(SectionDimenTest, TheAlignedKindFollowsItsPolyline) {
    auto d = std::make_unique<SectionDimen>();
    d->SetSubType(kDimAlignedSection);
    d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    d->SetFirstOffset(0.5, true);
    // The last two of the six points are not vertices of the line. Their far-off value of (9, 9)
    // would show up at once if they were drawn or used for a leg.
    const Pt3D points[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {9, 9, 0}, {9, 9, 0}};
    d->AssignPts(points, 6);
    d->Changed();
    ASSERT_EQ(d->NumDPts, 4);
    const auto lines = Drawn(*d, DrawEventKind::Polyline);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].points.size(), 4u) << "through the four vertices";
    ExpectAt(lines[0].points[3], Pt3D(2, 1, 0), "the last vertex");
    ExpectAt(lines[1].points[0], Pt3D(0, 0.5, 0), "the first leg across the first segment");
    // The last segment runs along X at y = 1, so a leg of 0.5 across it ends at 1.5.
    ExpectAt(lines[2].points[1], Pt3D(2, 1.5, 0), "the last leg across the last segment");
    std::vector<std::unique_ptr<EntData>> list;
    // No letters were set, so the result is the two legs and the cut line. The cut line is one
    // straight piece and does not follow the bends.
    ASSERT_EQ(d->Explode(&list), 3);
    auto* cut = dynamic_cast<LineClass*>(list[2].get());
    ASSERT_NE(cut, nullptr);
    ExpectAt(cut->Pts[1], Pt3D(2, 1, 0), "first to last vertex");
}

TEST_F(SectionDimenTest, ARecordWithTooFewPointsKeepsWhatItHas) {
    for (uint8_t kind : {uint8_t(99), uint8_t(101), kDimAlignedSection}) {
        SCOPED_TRACE(int(kind));
        auto d = std::make_unique<SectionDimen>();
        d->SetSubType(kind);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const Pt3D points[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
        // One step below what each kind needs to build: two points for kinds 99 and 101, three for
        // the aligned one.
        d->AssignPts(points, kind == kDimAlignedSection ? 3 : 2);
        d->SetTextPart(0, "A");
        d->SetTextPart(1, "A");
        d->Changed();
        // No display points are built, which is why the drawing below must stay empty.
        EXPECT_EQ(d->NumDPts, 0);
        EXPECT_TRUE(Drawn(*d, DrawEventKind::Polyline).empty());
        Matrix3D move;
        move.Translate(1, 0, 0);
        const int32_t end = 2;
        // Index 2 would normally slide an end along the cut line. Without a complete line there is
        // nothing to slide on, so the move is applied to the whole record.
        d->SetRefs(1, &end, 0);
        d->Transform(XFORM_REFS_ONLY, &move);
        ExpectAt(d->Pts[0], Pt3D(1, 0, 0), "moved whole");
        std::vector<std::unique_ptr<EntData>> list;
        EXPECT_EQ(d->Explode(&list), 2) << "only the letters";
    }
}

// Kind 101 with its arrows on the cut line places its letters on the screen: 15 pixels on from
// the points 60 % along the legs, along the line towards the top of the window. Without a view,
// or with both points on one pixel, they stand as for the other convention.
TEST_F(SectionDimenTest, TheFreeKindsLettersAreSetOnTheScreenOfTheCurrentView) {
    // Builds the same section line for three situations: no view, a normal view and one zoomed far
    // out. The letters are placed in Changed, so the current view has to be set before the call.
    auto make = [] {
        auto d = std::make_unique<SectionDimen>();
        d->SetSubType(101);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        d->SetFirstOffset(0.5, true);
        d->SetFontNumber(kFontPlotterId);
        d->SetFontHeight(0.25, true);
        SectionDimen::SetOption(*d, 0);
        d->SetSectionFlag(0);
        const Pt3D points[3] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 2, 0)};
        d->AssignPts(points, 3);
        d->SetTextPart(0, "A");
        d->SetTextPart(1, "A");
        d->Changed();
        return d;
    };
    auto plane = make();  // no current view
    // These positions are the reference for the zoomed-out case at the end.
    const Pt3D off0 = plane->GetPart(0)->RefPts(0), off1 = plane->GetPart(1)->RefPts(0);

    ViewClass view;
    view.SetStandardOrientation(3, 0);
    view.SetPixelRect(0, 0, 200, 200);
    view.SetViewWindow(-5, -5, -5, 5, 5, 5);  // 20 pixels to the unit
    gCurrentView = &view;
    auto d = make();
    ASSERT_GE(d->NumDPts, 6);
    // The points from which the letters are offset, worked out again from the display points of
    // the two legs.
    const Pt3D a0 = PositionLerp(0.6, Pt3D(&d->DPts[1]), Pt3D(&d->DPts[0]));
    const Pt3D a1 = PositionLerp(0.6, Pt3D(&d->DPts[2]), Pt3D(&d->DPts[3]));
    const Pt3D up = (d->Pts[2] - d->Pts[0]) * (1 / (d->Pts[2] - d->Pts[0]).Length());
    // Distance between the two leg points in pixels. If they are as far apart as the ends of the
    // line, this is 2.83 units or about 56.6 pixels.
    const double pixels = (a1 - a0).Length() * 20;
    // 15 pixels at 20 to the unit are 0.75 units along the line.
    ExpectAt(d->GetPart(0)->RefPts(0), a0 + up * (15.0 / 20), "15 pixels up the line", 1e-6);
    // The second letter moves by the same fraction, 15 / pixels, but of the distance left once the
    // first has moved on by 15. With 56.6 pixels that is 0.265 * 41.6, about 11 pixels or 0.55
    // units.
    ExpectAt(d->GetPart(1)->RefPts(0), a1 + up * (15.0 / pixels * (pixels - 15) / 20),
             "the other on from its leg", 1e-6);

    // Both leg points on one pixel: placed as without a view.
    view.SetViewWindow(-5e6, -5e6, -5e6, 5e6, 5e6, 5e6);
    auto tiny = make();
    ExpectAt(tiny->GetPart(0)->RefPts(0), off0, "as without a view");
    ExpectAt(tiny->GetPart(1)->RefPts(0), off1, "as without a view");
    // The global points at a local view, so it is cleared before that view goes out of scope.
    gCurrentView = nullptr;
}

}  // namespace
