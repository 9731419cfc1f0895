// Sections sampled for swept surfaces: the seeds, the adaptive refinement against the rails,
// uniform sampling and its limits, the revolved sections about an axis curve, the pipe that
// never samples, and an interrupt in the middle of a refinement.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/progress_sink.h"
#include "base/run_state.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"
#include "surfaces/sweep_sections.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;

class SweepSections : public GeiTest {
protected:
    void TearDown() override {
        gRunState.interruptCode = 0;
        Progress_Install(nullptr);
        GeiTest::TearDown();
    }
    template <class T>
    T* Keep(T* e) {
        DocEntities()->Add(e);
        return e;
    }
    // A kind-24 surface revolving the profile about the axis by the angle.
    ASurfClass* Revolution(EntData* profile, EntData* axis, double angle) {
        auto* s = Keep(new ASurfClass());
        s->SetSubType(24);
        s->Dimension[0] = angle;
        LinkMgr::AddLink(profile, s, LINK_SOR_SURF, 0, 1);
        LinkMgr::AddLink(axis, s, LINK_SOR_SURF, 0, 1);
        return s;
    }
    static double Radius(EntData* e) { return static_cast<CircleClass*>(e)->Radius; }
    static Pt3D PointAt(EntData* e, double t) {
        Pt3D p;
        EXPECT_EQ(static_cast<CurveClass*>(e)->Evaluate(2, t, &p, nullptr), 1);
        return p;
    }
    static double RailDistance(BSplClass* rail, const Pt3D& p) {
        Pt3D near, tangent;
        double t = 0.0;
        rail->ClosestPoint(0, p, &near, &tangent, &t);
        return Distance(p, near);
    }
};

// A maker whose sections zigzag so that every refinement strays from the rails.
EntData* Zigzag(double t, SectionContext*) {
    const double y = std::sin(400.0 * t);
    return new LineClass(Pt3D(t * 10.0, y, 0), Pt3D(t * 10.0, y, 1));
}

// A straight maker: every section lies on the rails through the seeds.
EntData* Straight(double t, SectionContext*) {
    return new LineClass(Pt3D(t, 0, 0), Pt3D(t, 1, 0));
}

int gMade = 0;
// Zigzag sections that set the interrupt code after a few.
EntData* InterruptingZigzag(double t, SectionContext* c) {
    if (++gMade == 12)
        gRunState.interruptCode = kInterruptCode;
    return Zigzag(t, c);
}

TEST_F(SweepSections, TheSamplerTakesSectionsWhereTheyStrayFromTheRails) {
    LineClass* axis = Keep(new LineClass(Pt3D(0, 0, -10), Pt3D(0, 0, 10)));
    // A line parallel to the axis: every arc's ends lie on the rails through the seeds.
    LineClass* straight = Keep(new LineClass(Pt3D(2, 0, 0), Pt3D(2, 0, 5)));
    // A quarter arc bulging away from the axis: the rails must be refined.
    CircleClass* arc = Keep(new CircleClass(Pt3D(2, 0, 2), 1.0, Pt3D(0, 1, 0), Pt3D(0, 0, -1),
                                            0.0, 180.0));
    struct Case {
        const char* name;
        EntData* profile;
        bool exactlyThree;
    } cases[] = {{"parallel line", straight, true}, {"arc", arc, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SectionContext context;
        context.parent[0] = c.profile;
        context.parent[1] = axis;
        context.value[0] = 90.0;
        context.tolerance = kSectionTolerance;
        SectionSet set;
        set.context = &context;
        set.maker = RevolveSection_At;
        ASSERT_EQ(SectionSet_Sample(&set), 1);
        if (c.exactlyThree) {
            ASSERT_EQ(set.count, 3);
            EXPECT_EQ(set.parameters[0], 0.0);
            EXPECT_EQ(set.parameters[1], 0.5);
            EXPECT_EQ(set.parameters[2], 1.0);
            continue;
        }
        EXPECT_GT(set.count, 5);
        for (int16_t i = 1; i < set.count; ++i)
            EXPECT_LT(set.parameters[i - 1], set.parameters[i]);
        // Every place the refinement looked at now lies within the tolerance of the rails.
        for (int j = 1; j <= 8; ++j) {
            std::unique_ptr<EntData> probe(RevolveSection_At(0.12 * j, &context));
            ASSERT_TRUE(probe);
            EXPECT_LE(RailDistance(set.rail1, PointAt(probe.get(), 0.0)), kSectionTolerance);
            EXPECT_LE(RailDistance(set.rail2, PointAt(probe.get(), 1.0)), kSectionTolerance);
        }
    }
}

TEST_F(SweepSections, UniformSamplingTheCapAndTheSpacing) {
    {
        SectionSet set;
        set.maker = Straight;
        set.uniform = 1;
        set.uniformCount = kUniformIntervals;
        ASSERT_EQ(SectionSet_Sample(&set), 1);
        EXPECT_EQ(set.count, 51);
        EXPECT_NEAR(set.parameters[25], 0.5, 1e-12);
    }
    {
        // A maker that strays everywhere fills the set to its limit and no further.
        SectionContext context;
        context.tolerance = kSectionTolerance;
        SectionSet set;
        set.context = &context;
        set.maker = Zigzag;
        ASSERT_EQ(SectionSet_Sample(&set), 1);
        EXPECT_EQ(set.count, kMaxSections);
        for (int16_t i = 1; i < set.count; ++i)
            EXPECT_GE(set.parameters[i] - set.parameters[i - 1], kSectionSpacing - 1e-12);
        // Beyond the limit nothing more is taken.
        std::unique_ptr<EntData> extra(Zigzag(0.3333, nullptr));
        EXPECT_EQ(SectionSet_AddAndRefitRails(&set, 0.3333, extra.get()), 0);
    }
    {
        SectionSet set;
        for (double t : {0.0, 0.5, 1.0})
            ASSERT_EQ(SectionSet_Insert(&set, t, Straight(t, nullptr)), 1);
        // A section within 0.001 of one taken is refused; one further away is taken in order.
        std::unique_ptr<EntData> near(Straight(0.5009, nullptr));
        EXPECT_EQ(SectionSet_AddAndRefitRails(&set, 0.5009, near.get()), 0);
        EXPECT_EQ(set.count, 3);
        EXPECT_EQ(SectionSet_AddAndRefitRails(&set, 0.25, Straight(0.25, nullptr)), 1);
        ASSERT_EQ(set.count, 4);
        EXPECT_EQ(set.parameters[1], 0.25);
        ASSERT_NE(set.rail1, nullptr);
        // The seeds go in only as 0, 0.5 and 1, in that order.
        SectionSet seeds;
        std::unique_ptr<EntData> early(Straight(0.5, nullptr));
        EXPECT_EQ(SectionSet_Insert(&seeds, 0.5, early.get()), 0);
    }
}

TEST_F(SweepSections, RevolvedSectionsAboutAnAxisCurve) {
    LineClass* axis = Keep(new LineClass(Pt3D(0, 0, -10), Pt3D(0, 0, 10)));
    LineClass* reversedAxis = Keep(new LineClass(Pt3D(0, 0, 10), Pt3D(0, 0, -10)));
    LineClass* profile = Keep(new LineClass(Pt3D(1, 0, 0), Pt3D(3, 0, 4)));
    // A negative angle turns the other way: the arcs of the reversed axis.
    SectionContext negative, reversed;
    negative.parent[0] = reversed.parent[0] = profile;
    negative.parent[1] = axis;
    reversed.parent[1] = reversedAxis;
    negative.value[0] = -90.0;
    reversed.value[0] = 90.0;
    negative.tolerance = reversed.tolerance = kSectionTolerance;
    for (double t : {0.0, 0.3, 1.0}) {
        std::unique_ptr<EntData> a(RevolveSection_At(t, &negative));
        std::unique_ptr<EntData> b(RevolveSection_At(t, &reversed));
        ASSERT_TRUE(a && b);
        for (double u : {0.0, 0.5, 1.0})
            EXPECT_LT(Distance(PointAt(a.get(), u), PointAt(b.get(), u)), 1e-9);
        // A quarter turn clockwise seen from +z: the end lies at -y.
        EXPECT_LT(PointAt(a.get(), 1.0).y, -0.5);
    }
    // A profile that starts on the axis: the first section is found 0.0005 steps inward, the
    // first point more than the tolerance away from the axis (2 t > 0.005 at t = 0.003).
    LineClass* touching = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 2)));
    SectionContext context;
    context.parent[0] = touching;
    context.parent[1] = axis;
    context.value[0] = 360.0;
    context.tolerance = kSectionTolerance;
    SectionSet set;
    set.context = &context;
    set.maker = RevolveSection_At;
    std::unique_ptr<EntData> first(SectionSet_FindSection(&set, 0.0));
    ASSERT_TRUE(first);
    EXPECT_NEAR(Radius(first.get()), 0.006, 1e-9);
    // On the axis all the way: no section anywhere, and the surface is not made.
    LineClass* onAxis = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 3)));
    ASurfClass* none = Revolution(onAxis, axis, 360.0);
    EXPECT_EQ(none->Regenerate(), 0);
    EXPECT_EQ(none->State, ASURF_STATE_FAILED);
    EXPECT_EQ(none->Body, nullptr);
    // A whole revolution of the parallel line is the cylinder's side.
    ASurfClass* cylinder = Revolution(Keep(new LineClass(Pt3D(1, 0, 0), Pt3D(1, 0, 2))), axis, 360.0);
    ASSERT_EQ(cylinder->Regenerate(), 1);
    EXPECT_NEAR(AreaOf(cylinder), 4.0 * kPi, 4.0 * kPi * 1e-3);
}

TEST_F(SweepSections, ThePipeKindIsSweptByTheKernelWithoutSampling) {
    LineClass* path = Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 5)));
    auto* tube = Keep(new ASurfClass());
    tube->SetSubType(32);
    tube->Dimension[0] = 0.5;
    LinkMgr::AddLink(path, tube, LINK_TUBE_SURF, 0, 1);
    // An interrupt would stop any sampling; the kernel sweep does not sample.
    gRunState.interruptCode = kInterruptCode;
    ASSERT_EQ(tube->Regenerate(), 1);
    EXPECT_NEAR(AreaOf(tube), 2.0 * kPi * 0.5 * 5.0, 1e-3);
}

TEST_F(SweepSections, KindsOfSectionsAlongASpineOrAPath) {
    struct Case {
        const char* name;
        uint8_t kind;
        uint8_t link;
        std::vector<EntData*> parents;
        double area;
    };
    // The ruled sections between two lines across a spine; a circle carried up a path.
    LineClass* spine = Keep(new LineClass(Pt3D(0, 1, 0), Pt3D(10, 1, 0)));
    const Case cases[] = {
        {"ruled along a spine", 65, LINK_POLY_SURF,
         {Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(10, 0, 0))),
          Keep(new LineClass(Pt3D(0, 3, 0), Pt3D(10, 3, 0))), spine, spine},
         30.0},
        {"a profile along a path", 31, LINK_SWEEP_SURF,
         {Keep(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1))),
          Keep(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 0, 5)))},
         2.0 * kPi * 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = Keep(new ASurfClass());
        s->SetSubType(c.kind);
        for (EntData* p : c.parents)
            LinkMgr::AddLink(p, s, c.link, 0, 1);
        ASSERT_EQ(s->Regenerate(), 1);
        EXPECT_NEAR(AreaOf(s), c.area, c.area * 1e-3);
        // Without its last parent the kind cannot be rebuilt.
        auto* missing = Keep(new ASurfClass());
        missing->SetSubType(c.kind);
        for (size_t i = 0; i + 1 < c.parents.size(); ++i)
            LinkMgr::AddLink(c.parents[i], missing, c.link, 0, 1);
        EXPECT_EQ(missing->Regenerate(), 0);
    }
}

// Sets the interrupt code after a number of progress steps.
class InterruptAfter : public ProgressSink {
public:
    explicit InterruptAfter(int steps) : left_(steps) {}
    void Advance(int16_t) override {
        if (--left_ == 0)
            gRunState.interruptCode = kInterruptCode;
    }

private:
    int left_;
};

TEST_F(SweepSections, AnInterruptedRefinementFreesItsSectionsAndStoresNothing) {
    gMade = 0;
    SectionContext context;
    context.tolerance = kSectionTolerance;
    SectionSet set;
    set.context = &context;
    set.maker = InterruptingZigzag;
    EXPECT_EQ(SectionSet_Sample(&set), 0);
    EXPECT_EQ(set.count, 0);
    for (EntData* section : set.sections)
        EXPECT_EQ(section, nullptr);
    // A surface interrupted while it refines keeps its last body and fails.
    gRunState.interruptCode = 0;
    LineClass* axis = Keep(new LineClass(Pt3D(0, 0, -10), Pt3D(0, 0, 10)));
    CircleClass* arc = Keep(new CircleClass(Pt3D(2, 0, 2), 1.0, Pt3D(0, 1, 0), Pt3D(0, 0, -1),
                                            0.0, 180.0));
    ASurfClass* s = Revolution(arc, axis, 180.0);
    ASSERT_EQ(s->Regenerate(), 1);
    BodyData* body = s->Body;
    const int32_t bodies = KernelLiveBodyCount();
    InterruptAfter sink(4);
    Progress_Install(&sink);
    EXPECT_EQ(s->Regenerate(), 0);
    Progress_Install(nullptr);
    EXPECT_EQ(s->Body, body);
    EXPECT_EQ(s->State, ASURF_STATE_FAILED);
    EXPECT_EQ(KernelLiveBodyCount(), bodies) << "no section's edge is left behind";
}

}  // namespace
