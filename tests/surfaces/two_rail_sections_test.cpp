// A profile carried between two rails: the rail check and its flags, the sections where the
// rails meet, circles spanning the rails, the oriented walk along a reversed rail, the ruled
// loft of a straight profile and the refusal of rails that miss the profile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/scripted_alerts.h"
#include "base/istring.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"
#include "surfaces/sweep_sections.h"
#include "surfaces/two_rail_sections.h"

namespace {

using namespace surftest;

// Exercises the two-rail section makers, the rail check and full surface regeneration on small
// line and circle layouts whose answers can be worked out by hand. Some tests fill a
// SectionContext and ask for single sections, others link the same three parents to an ASurfClass
// and regenerate it. Both routes rely on one parent order: rail 1, rail 2, profile. Entities built
// through the fixture are handed to the document, while sections returned by the makers belong to
// the test.
class TwoRail : public GeiTest {
protected:
    // Returns the same pointer with its concrete type, so a construction can be wrapped in place.
    // The tests never delete what goes through here, because the document's entity list holds it.
    template <class T>
    T* Keep(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) { return Keep(new LineClass(a, b)); }
    // A two-rail surface of the sub-mode.
    ASurfClass* Surface(EntData* rail1, EntData* rail2, EntData* profile, int16_t subMode) {
        auto* s = Keep(new ASurfClass());
        s->SetSubType(23);
        s->OptionValue[0] = subMode;
        // The link order gives the parents their roles, so it must stay rail 1, rail 2, profile,
        // as in the slots that Context fills.
        for (EntData* p : {rail1, rail2, profile})
            LinkMgr::AddLink(p, s, LINK_SWEEP_SURF, 0, 1);
        return s;
    }
    // Leaves value[] alone; a test of the oriented maker must set the flag of a reversed rail
    // itself.
    static SectionContext Context(EntData* rail1, EntData* rail2, EntData* profile) {
        SectionContext c;
        c.parent[0] = rail1;
        c.parent[1] = rail2;
        c.parent[2] = profile;
        c.tolerance = kSectionTolerance;
        return c;
    }
    // The cast is unchecked, so the caller must pass something that can be evaluated as a curve. A
    // failed evaluation is reported, but the point is still returned.
    static Pt3D At(EntData* e, double t) {
        Pt3D p;
        EXPECT_EQ(static_cast<CurveClass*>(e)->Evaluate(2, t, &p, nullptr), 1);
        return p;
    }
};

// The rails leave the origin together and are 4 apart at x = 10, where the profile sits. The
// sections at 0.5 and 1 are still the point at the origin, not segments between the rails.
TEST_F(TwoRail, RailsFromOnePointGiveAPointAtEverySection) {
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 0, 0), Pt3D(10, 4, 0));
    LineClass* profile = Line(Pt3D(10, 0, 0), Pt3D(10, 4, 0));
    SectionContext c = Context(rail1, rail2, profile);
    for (double t : {0.0, 0.5, 1.0}) {
        // The maker hands over an entity that is not in the document, so the unique_ptr has to
        // delete it.
        std::unique_ptr<EntData> section(TwoRailSection_At(t, &c));
        ASSERT_TRUE(section);
        ASSERT_TRUE(section->IsType(QEN_POINT));
        EXPECT_LT(Distance(At(section.get(), 0.0), Pt3D(0, 0, 0)), 1e-12);
    }
}

TEST_F(TwoRail, TheRailCheckAndItsFlags) {
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 3, 0), Pt3D(10, 3, 0));
    // Rail 1 drawn towards the profile: the profile sits at its end.
    LineClass* backwards = Line(Pt3D(10, 0, 0), Pt3D(0, 0, 0));
    LineClass* profile = Line(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    // Far from both rails on purpose: a full circle is accepted without its position being
    // compared.
    CircleClass* away = Keep(new CircleClass(Pt3D(50, 50, 50), 1.0, Pt3D(1, 0, 0)));
    LineClass* missing = Line(Pt3D(0, 0, 5), Pt3D(0, 3, 5));
    struct Case {
        const char* name;
        EntData* rail1;
        EntData* profile;
        int16_t result, flag1, flag2;
    } cases[] = {
        {"rails at the profile's ends", rail1, profile, 1, 0, 0},
        {"rail 1 from the far end", backwards, profile, 1, 1, 0},
        {"a full circle passes at once", rail1, away, 1, 0, 0},
        {"a profile the rails miss", rail1, missing, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from -1 shows that the check writes both flags in each case, the refused one
        // included.
        int16_t f1 = -1, f2 = -1;
        EXPECT_EQ(TwoRail_CheckRails(c.rail1, rail2, c.profile, &f1, &f2), c.result);
        EXPECT_EQ(f1, c.flag1);
        EXPECT_EQ(f2, c.flag2);
    }
    // The oriented maker walks a flagged rail from its end: at 0 the section starts where the
    // profile is.
    SectionContext oriented = Context(backwards, rail2, profile);
    // Stands for the flag that the check returned for this rail in the second case above.
    oriented.value[0] = 1.0;
    std::unique_ptr<EntData> first(TwoRailSection_OrientedAt(0.0, &oriented));
    ASSERT_TRUE(first);
    // Rail 1 has (10, 0, 0) at its own parameter 0, so a start at the origin proves that it is
    // walked from its end.
    EXPECT_LT(Distance(At(first.get(), 0.0), Pt3D(0, 0, 0)), 1e-6);
    std::unique_ptr<EntData> last(TwoRailSection_OrientedAt(1.0, &oriented));
    ASSERT_TRUE(last);
    EXPECT_LT(Distance(At(last.get(), 0.0), Pt3D(10, 0, 0)), 1e-6);
    EXPECT_LT(Distance(At(last.get(), 1.0), Pt3D(10, 3, 0)), 1e-6);
}

// The profile circle touches the rails at (0, 0, 0) and (0, 2, 0). Rail 2 then climbs to y = 4, so
// the sections have to grow along the way.
TEST_F(TwoRail, AFullCircleBecomesCirclesSpanningTheRails) {
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 2, 0), Pt3D(10, 4, 0));
    CircleClass* profile = Keep(new CircleClass(Pt3D(0, 1, 0), 1.0, Pt3D(1, 0, 0)));
    SectionContext c = Context(rail1, rail2, profile);
    for (double t : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        std::unique_ptr<EntData> section(TwoRailSection_At(t, &c));
        ASSERT_TRUE(section && section->IsType(QEN_CIRCLE));
        const Pt3D r1(10 * t, 0, 0);
        Pt3D r2, tangent;
        double u = 0.0;
        // The partner point is the closest one on rail 2, not the one at equal t. At t = 0.5, r1
        // is (5, 0, 0) and the closest point is about (4.42, 2.88), which gives a radius near
        // 1.47; pairing with (5, 3, 0) would give 1.5.
        rail2->ClosestPoint(0, r1, &r2, &tangent, &u);
        auto* circle = static_cast<CircleClass*>(section.get());
        EXPECT_NEAR(circle->Radius, Distance(r1, r2) / 2.0, 1e-9);
        // Parameter 0 lies on rail 1 and half a turn later on rail 2, so the segment between the
        // rails is a diameter.
        EXPECT_LT(Distance(At(circle, 0.0), r1), 1e-6);
        EXPECT_LT(Distance(At(circle, 0.5), r2), 1e-6);
    }
    // The surface through them rebuilds.
    ASurfClass* s = Surface(rail1, rail2, profile, 0);
    EXPECT_EQ(s->Regenerate(), 1);
}

TEST_F(TwoRail, AStraightProfileInTheOrientedModeIsTheRuledLoft) {
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 3, 0), Pt3D(10, 3, 0));
    LineClass* profile = Line(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    ASurfClass* s = Surface(rail1, rail2, profile, 1);
    ASSERT_EQ(s->Regenerate(), 1);
    // The rails are 10 long and stay 3 apart, hence 30.
    EXPECT_NEAR(AreaOf(s), 30.0, 1e-6);
    EXPECT_EQ(s->Dimension[2], 0.0) << "no net was needed";
}

TEST_F(TwoRail, RailsThatMissTheProfileAreRefusedWithTheirMessage) {
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 3, 0), Pt3D(10, 3, 0));
    LineClass* profile = Line(Pt3D(0, 0, 5), Pt3D(0, 3, 5));
    ASurfClass* s = Surface(rail1, rail2, profile, 0);
    // Clears earlier boxes, so the count of one below belongs to this regeneration alone.
    MessageBox_Reset();
    EXPECT_EQ(s->Regenerate(), 0);
    EXPECT_EQ(s->Body, nullptr);
    EXPECT_EQ(s->State, ASURF_STATE_FAILED);
    ASSERT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), IStringRef(kRailCheckFailedText).Text());
    EXPECT_EQ(MessageBox_LastTitle(), IStringRef(kRailCheckFailedTitle).Text());
}

}  // namespace
