// Sections swept along two guide curves: the stations along the guides, the copies at each
// station (points where the guides meet, no twist with a guide drawn backwards, stretched or
// scaled copies), closed guides, and the swept surface of kind 23 in its guide sub-mode.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/run_state.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_plane.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "surfaces/guide_sweep.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;

// Entities made through Keep, Line and Across go into the document and are never deleted by the
// tests. GuideStations objects live on the stack instead, so their scope ends the life of what
// they hold, which matters wherever kernel bodies are counted.
class GuideSweep : public GeiTest {
protected:
    template <class T>
    T* Keep(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return Keep(new LineClass(a, b)); }
    // A circle of the radius about c in the plane across the x axis.
    CircleClass* Across(const Pt3D& c, double r) {
        return Keep(new CircleClass(c, r, Pt3D(1, 0, 0)));
    }
    static qenList One(EntData* e) {
        qenList list;
        list.Append(e);
        return list;
    }
    // Copies are kept per station, and a station without any gives null. Callers therefore assert
    // on the result before they cast it.
    static EntData* Copy(const GuideStations& s, int32_t station) {
        return s.copies[station].GetCount() > 0
                   ? static_cast<EntData*>(s.copies[station].GetItem(0))
                   : nullptr;
    }
    // The length is made 1 but the sign is left as the query gives it, so callers compare the
    // absolute value of a dot product or component.
    static Pt3D Normal(EntData* e) {
        qenList list = One(e);
        Pt3D n;
        EXPECT_EQ(CurveList_GetPlaneNormal(&list, &n), 1);
        n.Normalize();
        return n;
    }
};

// The section circle spans y = 0 to 2 at x = 0, exactly the gap between the guide starts. Each end
// copy is then judged by the gap there: 2 for the parallel guides, so the scale is 1, and 0 where
// guide 2 also ends at (10, 0, 0).
TEST_F(GuideSweep, StraightGuidesGiveThreeStationsAndMeetingGuidesAPoint) {
    struct Case {
        const char* name;
        Pt3D guide2End;
        bool meetAtEnd;
    } cases[] = {{"parallel", Pt3D(10, 2, 0), false}, {"meeting at the end", Pt3D(10, 0, 0), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* g1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
        LineClass* g2 = Line(Pt3D(0, 2, 0), c.guide2End);
        qenList sections = One(Across(Pt3D(0, 1, 0), 1.0));
        GuideStations s;
        ASSERT_EQ(GuideSweep_BuildStations(g1, g2, &sections, 0, &s), 1);
        ASSERT_EQ(s.count, 3);
        // Exact comparison is fine here because 0, 0.5 and 1 have exact binary values.
        EXPECT_EQ(s.params[0], 0.0);
        EXPECT_EQ(s.params[1], 0.5);
        EXPECT_EQ(s.params[2], 1.0);
        EXPECT_EQ(s.groups.GetCount(), 3);
        EntData* last = Copy(s, 2);
        ASSERT_NE(last, nullptr);
        // With no gap left a circle would shrink to radius 0, so the station must hold a point
        // entity instead, placed on the shared end.
        if (c.meetAtEnd) {
            ASSERT_TRUE(last->IsType(QEN_POINT));
            Pt3D p;
            last->GetPts(&p, 0);
            EXPECT_LT(Distance(p, Pt3D(10, 0, 0)), 1e-9);
        } else {
            ASSERT_TRUE(last->IsType(QEN_CIRCLE));
            EXPECT_NEAR(static_cast<CircleClass*>(last)->Radius, 1.0, 1e-9);
            EXPECT_LT(Distance(static_cast<CircleClass*>(last)->Center, Pt3D(10, 1, 0)), 1e-9);
        }
    }
}

// Guide 1 runs from (5, 0, 0) to (0, 5, 0), while guide 2 turns about -z from (0, 7, 0) to (7, 0,
// 0). Paired as drawn, the first station would join (5, 0, 0) to (0, 7, 0), a chord of about 8.6.
// With guide 2 reversed it joins (5, 0, 0) to (7, 0, 0), a chord of 2 that fits the section's
// diameter.
TEST_F(GuideSweep, AGuideDrawnBackwardsIsReversedSoTheSectionsDoNotTwist) {
    // An arc guide (so the stations come from its speed) and its partner drawn the other way.
    CircleClass* g1 = Keep(new CircleClass(Pt3D(0, 0, 0), 5.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0));
    CircleClass* g2 = Keep(new CircleClass(Pt3D(0, 0, 0), 7.0, Pt3D(0, 0, -1), Pt3D(0, 1, 0), 0.0, 90.0));
    qenList sections = One(Keep(new CircleClass(Pt3D(6, 0, 0), 1.0, Pt3D(0, 1, 0))));
    GuideStations s;
    ASSERT_EQ(GuideSweep_BuildStations(g1, g2, &sections, 0, &s), 1);
    ASSERT_NE(s.reversedGuide2, nullptr);
    // guide2 points at the reversed curve that the stations object itself holds, so it must not be
    // used after that object is gone.
    EXPECT_EQ(s.guide2, s.reversedGuide2.get());
    // Straight guides get exactly three stations; a curved one must get more for the skin to
    // follow its bend.
    EXPECT_GT(s.count, 3);
    for (int32_t i = 0; i < s.count; ++i) {
        SCOPED_TRACE(s.params[i]);
        auto* copy = static_cast<CircleClass*>(Copy(s, i));
        ASSERT_NE(copy, nullptr);
        // Each copy spans the guides where they are: its centre on the middle arc of radius 6.
        EXPECT_NEAR(Distance(copy->Center, Pt3D(0, 0, 0)), 6.0, 1e-6);
        EXPECT_NEAR(copy->Radius, 1.0, 1e-6);
        Pt3D p, tangent;
        // The station parameters are passed to guide 1 unchanged, so they must be valid in its
        // evaluation mode 1.
        ASSERT_EQ(g1->Evaluate(1, s.params[i], &p, &tangent), 1);
        tangent.Normalize();
        // The normal may point either way along the guide. A value above 0.999 keeps it within
        // about 2.6 degrees of the tangent.
        EXPECT_GT(std::fabs(Normal(copy).Dot(tangent)), 0.999) << "across the guide";
    }
    // The skin through them is the quarter of a torus.
    auto* surface = Keep(new ASurfClass());
    ASSERT_EQ(GuideSweep_SkinStations(surface, &s, 1), 1);
    // The tube's girth 2 pi times a quarter of the path, 3 pi, gives 6 pi squared, about 59.2.
    EXPECT_NEAR(AreaOf(surface), 2.0 * kPi * 1.0 * (2.0 * kPi * 6.0) / 4.0, 0.05);
}

// Guide 1 ends at (0, 5, 0) heading along -x, and guide 2 ends at (-3, 5, 0), so tangent and chord
// are parallel there. A plane square to that tangent could not contain the chord, which is why the
// end tangent cannot orient the section.
TEST_F(GuideSweep, ATangentAlongTheChordIsTakenFurtherInward) {
    // At its end guide 1 runs towards guide 2's end: the station turns on the tangent before.
    CircleClass* g1 = Keep(new CircleClass(Pt3D(0, 0, 0), 5.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0));
    LineClass* g2 = Line(Pt3D(7, 0, 0), Pt3D(-3, 5, 0));
    qenList sections = One(Keep(new CircleClass(Pt3D(6, 0, 0), 1.0, Pt3D(0, 1, 0))));
    GuideStations s;
    ASSERT_EQ(GuideSweep_BuildStations(g1, g2, &sections, 0, &s), 1);
    auto* end = static_cast<CircleClass*>(Copy(s, s.count - 1));
    ASSERT_NE(end, nullptr);
    // The chord has grown from 2 to 3, so the radius goes from 1 to 1.5 and the centre sits
    // halfway along it, at x = -1.5.
    EXPECT_NEAR(end->Radius, 1.5, 1e-6);
    EXPECT_LT(Distance(end->Center, Pt3D(-1.5, 5, 0)), 1e-6);
    EXPECT_LT(std::fabs(Normal(end).x), 0.1) << "the circle stands across the chord";
}

// The gap between the guides grows from 2 at the start to 4 at the end, a factor of 2. The fourth
// argument of GuideSweep_BuildStations decides whether that factor acts on the whole section (0)
// or just across the guides (1).
TEST_F(GuideSweep, TheOptionStretchesAcrossTheGuidesOnlyWhereTheySpread) {
    LineClass* g1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* g2 = Line(Pt3D(0, 2, 0), Pt3D(10, 4, 0));
    qenList sections = One(Across(Pt3D(0, 1, 0), 1.0));
    {
        GuideStations s;
        ASSERT_EQ(GuideSweep_BuildStations(g1, g2, &sections, 0, &s), 1);
        auto* end = static_cast<CircleClass*>(Copy(s, 2));
        ASSERT_TRUE(end != nullptr && end->IsType(QEN_CIRCLE));
        EXPECT_NEAR(end->Radius, 2.0, 1e-9) << "uniformly scaled";
    }
    {
        GuideStations s;
        ASSERT_EQ(GuideSweep_BuildStations(g1, g2, &sections, 1, &s), 1);
        auto* start = Copy(s, 0);
        auto* end = Copy(s, 2);
        ASSERT_TRUE(start != nullptr && end != nullptr && end->IsType(QEN_ELLIPSE));
        // Across the guides the copy spans them; along the other axis it keeps the radius.
        Pt3D a, b;
        // The ellipse must touch guide 2's end at its own parameter 0, which ties the direction of
        // the stretch to the guides and not just its size.
        ASSERT_EQ(static_cast<CurveClass*>(end)->Evaluate(2, 0.0, &a, nullptr), 1);
        EXPECT_LT(Distance(a, Pt3D(10, 4, 0)), 1e-6);
        auto* ellipse = static_cast<EllipseClass*>(end);
        EXPECT_NEAR(ellipse->GetMajorRadius(), 2.0, 1e-9);
        EXPECT_NEAR(ellipse->GetMinorRadius(), 1.0, 1e-9);
        // The start is evaluated as a plain curve since its type is not asserted: at a gap of 2
        // the factor is 1, and either a circle or an ellipse with equal radii would pass.
        ASSERT_EQ(static_cast<CurveClass*>(start)->Evaluate(2, 0.25, &b, nullptr), 1);
        EXPECT_NEAR(Distance(b, Pt3D(0, 1, 0)), 1.0, 1e-6) << "no stretch where they do not spread";
    }
}

TEST_F(GuideSweep, ClosedGuidesDropTheirLastStationAndCloseTheSkin) {
    CircleClass* g1 = Keep(new CircleClass(Pt3D(0, 0, 0), 5.0, Pt3D(0, 0, 1)));
    CircleClass* g2 = Keep(new CircleClass(Pt3D(0, 0, 0), 7.0, Pt3D(0, 0, 1)));
    CircleClass* section = Keep(new CircleClass(Pt3D(6, 0, 0), 1.0, Pt3D(0, 1, 0)));
    auto* surface = Keep(new ASurfClass());
    surface->SetSubType(23);
    surface->OptionValue[0] = 3;
    // The three links share one kind and the same numbers, and are added in the order guide 1,
    // guide 2, section.
    LinkMgr::AddLink(g1, surface, LINK_SWEEP_SURF, 0, 1);
    LinkMgr::AddLink(g2, surface, LINK_SWEEP_SURF, 0, 1);
    // The section comes through a group, which stands for its members.
    qenList members = One(section);
    GroupClass* group = Keep(Group_FromEntities(&members));
    LinkMgr::AddLink(group, surface, LINK_SWEEP_SURF, 0, 1);
    {
        qenList sections = One(section);
        GuideStations s;
        ASSERT_EQ(GuideSweep_BuildStations(g1, g2, &sections, 0, &s), 1);
        EXPECT_TRUE(s.closed);
        // On closed guides the last station falls on the first, so it gets no group; open guides
        // have one group for each station.
        EXPECT_EQ(s.groups.GetCount(), s.count - 1);
    }
    // The count is taken after the stations above have gone out of scope, so their copies cannot
    // blur the comparison after the rebuild.
    const int32_t bodies = KernelLiveBodyCount();
    ASSERT_EQ(surface->Regenerate(), 1);
    EXPECT_EQ(surface->OptionValue[1], 2);
    // A whole torus: 2 pi times 12 pi is about 236.9, four times the quarter built from the arc
    // guides.
    EXPECT_NEAR(AreaOf(surface), 2.0 * kPi * 1.0 * 2.0 * kPi * 6.0, 0.1);
    EXPECT_EQ(KernelLiveBodyCount(), bodies + 1) << "only the surface's new body is left";
}

// The first sweep must succeed so that the surface has a body to keep. The second runs with the
// same input, so the interrupt code alone makes it fail.
TEST_F(GuideSweep, AnInterruptedSweepFailsAndFreesItsCopies) {
    LineClass* g1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* g2 = Line(Pt3D(0, 2, 0), Pt3D(10, 2, 0));
    qenList sections = One(Across(Pt3D(0, 1, 0), 1.0));
    auto* surface = Keep(new ASurfClass());
    ASSERT_EQ(SurfRegen_FromGuideCurves(surface, g1, g2, &sections, 0), 1);
    BodyData* body = surface->Body;
    const int32_t bodies = KernelLiveBodyCount();
    gRunState.interruptCode = 333;
    EXPECT_EQ(SurfRegen_FromGuideCurves(surface, g1, g2, &sections, 0), 0);
    // The run state is global, so the code must be cleared before anything else sweeps. The check
    // above is an EXPECT, which does not leave the test, so this line is reached even when it
    // fails.
    gRunState.interruptCode = 0;
    EXPECT_EQ(surface->Body, body);
    EXPECT_EQ(KernelLiveBodyCount(), bodies);
}

}  // namespace
