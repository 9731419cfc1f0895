// Pipes of solids along curve entities: the path chained from several curves, the bore and
// its reported fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "common/outline_stand_in.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_plane.h"
#include "curves/line_class.h"
#include "curves/profile_placement.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/features/sweep_regen.h"
#include "surfaces/asurf_class.h"
#include "surfaces/guide_sweep.h"
#include "surfaces/surface_kernel.h"

namespace {

constexpr double kPiT = 3.14159265358979323846;

// The fixture's helpers that make an entity add it to DocEntities() and return the bare pointer,
// and the tests never delete those. Copies and wires handed back by the functions under test are
// another matter: the tests delete them themselves.
class SweepRegen : public GeiTest {
protected:
    // The kind is left unset on purpose of use: GEI_MakePipe only needs the two radii, outer in
    // Dim[0] and bore in Dim[1], while the Regen_ functions answer -1 for such a solid, which
    // several tests rely on.
    SolidClass* NewSolid(double outer, double inner) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->Dim[0] = outer;
        solid->Dim[1] = inner;
        return solid;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        return line;
    }
    CircleClass* Circle(const Pt3D& c, double r, const Pt3D& n = Pt3D(0, 0, 1)) {
        auto* circle = new CircleClass(c, r, n);
        DocEntities()->Add(circle);
        return circle;
    }
    // A sweep solid with its twist and draft (degrees) and options 1 and 2.
    SolidClass* SweepSolid(double twist = 0, double draft = 0, int16_t s1 = 0, int16_t s2 = 0) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->SetKind(SOLID_KIND_SWEEP);
        solid->Dim[0] = twist;
        solid->Dim[1] = draft;
        // The values the tests use are 2 in S1 for a rigid sweep, and in S2 0 for the whole path,
        // 2 for up to a body and 3 for the portion between two definition points.
        solid->S1 = s1;
        solid->S2 = s2;
        return solid;
    }
    SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        BodyData* body = nullptr;
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions can only stand in
        // functions that return void, and this one returns the solid.
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(solid, body, 0);
        return solid;
    }
    static double Volume(SolidClass* s) {
        // Starting at -1 keeps a failed query from passing as a real volume: the checks on the
        // result expect a positive number.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
};

}  // namespace

TEST_F(SweepRegen, PipeVolumesAlongChainedCurves) {
    struct Case {
        const char* name;
        int pieces;
        double outer, inner, volume;
        int32_t messages;
    };
    // The volumes are pi * (outer² - inner²) * length: with 1.0, 0.5 and 10 that is pi * 0.75 * 10
    // = 7.5 pi. In the last row the wall would have no thickness, so the expected volume is that
    // of the solid rod, 10 pi, together with one message.
    const Case cases[] = {
        {"bored along one line", 1, 1.0, 0.5, 7.5 * kPiT, 0},
        {"solid along one line", 1, 1.0, 0.0, 10 * kPiT, 0},
        {"bored along two chained lines", 2, 1.0, 0.5, 7.5 * kPiT, 0},
        {"bore as wide as the pipe: unbored, reported once", 1, 1.0, 1.0, 10 * kPiT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message count runs on from case to case, so without this reset the last row's single
        // message could not be told from earlier ones.
        MessageBox_Reset();
        qenList path;
        if (c.pieces == 1) {
            path.Append(Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
        } else {
            // The pieces share the point (4, 0, 0) and measure 4 and 6, so the chain is as long as
            // the single line and must give the same volume, with nothing counted twice at the
            // joint.
            path.Append(Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
            path.Append(Line(Pt3D(4, 0, 0), Pt3D(10, 0, 0)));
        }
        SolidClass* solid = NewSolid(c.outer, c.inner);
        ASSERT_EQ(GEI_MakePipe(&path, solid), 1);
        // The tolerance is relative: a billionth of the expected volume.
        EXPECT_NEAR(Volume(solid), c.volume, 1e-9 * c.volume);
        EXPECT_EQ(MessageBox_Count(), c.messages);
    }
}

TEST_F(SweepRegen, PolylinePathGivesEveryEdgeOfItsWire) {
    // Three points make two edges, and the line appended below starts at the polyline's end and
    // adds a third. A path reader that took one edge per list entry would count 2 here.
    const Pt3D points[] = {Pt3D(0, 0, 0), Pt3D(5, 0, 0), Pt3D(5, 5, 0)};
    auto* polyline = new LineClass(points, 3);
    DocEntities()->Add(polyline);
    qenList path;
    path.Append(polyline);
    path.Append(Line(Pt3D(5, 5, 0), Pt3D(5, 5, 4)));
    BodyData* wire = nullptr;
    ASSERT_TRUE(GEI_PathWireOfCurves(&path, &wire));
    EXPECT_EQ(KernelCount(wire, KernelKind::Edge), 3);
    // The wire is the caller's to delete. The pipe below is made from the curve list, not from
    // this wire, so it can go first.
    GEI_DeleteAcisEntity(wire);
    SolidClass* pipe = NewSolid(0.5, 0.0);
    ASSERT_EQ(GEI_MakePipe(&path, pipe), 1);
    EXPECT_GT(Volume(pipe), 0.0);
}

TEST_F(SweepRegen, PipeWithoutAPathOrRadiusStoresNothing) {
    qenList empty;
    SolidClass* solid = NewSolid(1.0, 0.0);
    // A refused pipe must answer 0 and leave Body null, so that no half-made body hangs on the
    // solid.
    EXPECT_EQ(GEI_MakePipe(&empty, solid), 0);
    EXPECT_EQ(solid->Body, nullptr);
    qenList path;
    path.Append(Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    SolidClass* flat = NewSolid(0.0, 0.0);
    // The reset comes after the call with the empty path, so the count of 1 below covers the zero
    // radius alone.
    MessageBox_Reset();
    EXPECT_EQ(GEI_MakePipe(&path, flat), 0);
    EXPECT_EQ(flat->Body, nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
}

namespace {

// A quarter arc of radius 5 about (0, 0, 0) in the XZ plane, from (5, 0, 0) to (0, 0, 5).
CircleClass* NewArcOnXZ() {
    // The normal is -y so that the arc climbs: with the start direction x, the 90 degree direction
    // is (0, -1, 0) x (1, 0, 0) = (0, 0, 1). With +y it would run down to (0, 0, -5). The arc is
    // not in the document yet; the caller adds it.
    return new CircleClass(Pt3D(0, 0, 0), 5.0, Pt3D(0, -1, 0), Pt3D(1, 0, 0), 0.0, 90.0);
}

// Collects a body's ids for comparing two rebuilds; kind 1 asks for faces and 2 for edges.
std::vector<int32_t> IdsOf(SolidClass* solid, int16_t kind) {
    qenList ids(sizeof(int32_t), 16);
    GEI_GetEntityIds(solid, kind, &ids);
    std::vector<int32_t> out;
    // This list holds the integers themselves, so GetItem gives the address of an element. In the
    // entity lists of the other tests GetItem gives the entity pointer directly.
    for (int32_t i = 0; i < ids.GetCount(); ++i)
        out.push_back(*static_cast<int32_t*>(ids.GetItem(i)));
    // Sorted so that two rebuilds compare equal when they have the same ids, in whatever order the
    // body lists them.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(SweepRegen, PipeRowChainsAGroupAndACurveAndKeepsItsIds) {
    // Registration must come before the handler lookup. Tests that only call a Regen_ function
    // directly do without it.
    SweepRegen_EnsureRegistered();
    ASSERT_NE(SolidRegen_GetHandler(SOLID_KIND_PIPE), nullptr);
    auto* group = new GroupClass();
    DocEntities()->Add(group);
    LinkMgr::AddLink(Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0)), group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(Line(Pt3D(3, 0, 0), Pt3D(6, 0, 0)), group, LINK_GROUP, 0, 1);
    LineClass* last = Line(Pt3D(6, 0, 0), Pt3D(10, 0, 0));
    SolidClass* pipe = NewSolid(1.0, 0.5);
    pipe->SetKind(SOLID_KIND_PIPE);
    LinkMgr::AddLink(group, pipe, LINK_SOLID_PIPE_PATH, 0, 1);
    LinkMgr::AddLink(last, pipe, LINK_SOLID_PIPE_PATH, 0, 1);
    ASSERT_EQ(Regen_Pipe(pipe), 1);
    EXPECT_NEAR(Volume(pipe), 7.5 * kPiT, 1e-9 * 7.5 * kPiT);
    // The ids are taken before the second rebuild and must be non-empty, since two empty lists
    // would compare equal and prove nothing.
    const std::vector<int32_t> faces = IdsOf(pipe, 1);
    const std::vector<int32_t> edges = IdsOf(pipe, 2);
    ASSERT_FALSE(faces.empty());
    ASSERT_FALSE(edges.empty());
    ASSERT_EQ(Regen_Pipe(pipe), 1);
    EXPECT_EQ(IdsOf(pipe, 1), faces);
    EXPECT_EQ(IdsOf(pipe, 2), edges);
    // Another kind is not the pipe row's.
    SolidClass* other = NewSolid(1.0, 0.0);
    // The result has three values: 1 for built, 0 for failed and -1 for a solid of a kind this
    // function does not handle.
    EXPECT_EQ(Regen_Pipe(other), -1);
}

// ---- sweeps along paths -----------------------------------------------------------------------

namespace {

void BodyBox(SolidClass* s, Pt3D* lo, Pt3D* hi) {
    // ASSERT_EQ leaves only this helper when it fails, not the calling test, which goes on with
    // the corners as they are.
    ASSERT_EQ(KernelBodyBox(s->Body, lo, hi), 1);
}

}  // namespace

TEST_F(SweepRegen, SweepAlongPathVolumesAndTheSweepChosen) {
    struct Case {
        const char* name;
        double radius;
        bool arc;           // a quarter arc of radius 5, else a line 10 long along x
        double twist, draft;
        int16_t s1;
        double volume, tolerance;
        int chain, general;  // which sweeps ran
    };
    const double pi = kPiT;
    // The arc is 5 * pi / 2 long, so Pappus gives pi * 2.5 pi = 2.5 pi². The drafted rod narrows
    // from radius 2 to 2 - 10 * tan 5° = 1.1251, a cone frustum of 10 pi / 3 * (4 + 2.2502 +
    // 1.2659) = 78.7085. A volume of -1 means that no exact value is expected, only a positive
    // one.
    const Case cases[] = {
        {"circle along a line: the chain sweep", 1.0, false, 0, 0, 0, 10 * pi, 1e-6, 1, 0},
        {"circle along a quarter arc (Pappus)", 1.0, true, 0, 0, 0, 2.5 * pi * pi, 1e-6, 1, 0},
        {"twist of one degree takes the general sweep", 1.0, false, 1, 0, 0, 10 * pi, 1e-3, 0, 1},
        {"draft of 5 degrees", 2.0, false, 0, 5, 0, 78.708486, 1e-4, 0, 1},
        {"rigid along the arc", 1.0, true, 0, 0, 2, -1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox_Reset();
        // The counters are reset through the reference the function returns. They add up over
        // calls, so each case has to start from zero for its 1 and 0 to mean anything.
        SweepAlongPath_Counts() = {};
        qenList path;
        if (c.arc) {
            CircleClass* arc = NewArcOnXZ();
            DocEntities()->Add(arc);
            path.Append(arc);
        }
        else
            path.Append(Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
        // Drawn away from the path, facing z: placed at the start facing the path.
        CircleClass* profile = Circle(Pt3D(0, 7, 3), c.radius);
        SolidClass* solid = SweepSolid(c.twist, c.draft, c.s1);
        ASSERT_EQ(GEI_SweepAlongPath(profile, &path, solid, nullptr, nullptr), 1);
        if (c.volume > 0)
            EXPECT_NEAR(Volume(solid), c.volume, c.tolerance * c.volume);
        else
            EXPECT_GT(Volume(solid), 0.0);
        // The volume alone cannot tell which sweep ran, as a circle twisted by one degree has the
        // same volume as an untwisted one. The counters decide it, and also show that the other
        // sweep was not tried first.
        EXPECT_EQ(SweepAlongPath_Counts().chain, c.chain);
        EXPECT_EQ(SweepAlongPath_Counts().general, c.general);
        EXPECT_EQ(MessageBox_Count(), 0);
        // Only straight sweeps of constant radius fit this box, so the arcs and the drafted case
        // are left out. The twisted circle stays in, because turning it about its own axis does
        // not change its extent.
        if (!c.arc && c.s1 == 0 && c.draft == 0) {
            // The profile was moved onto the path: the body spans x 0..10 about the x axis.
            Pt3D lo, hi;
            BodyBox(solid, &lo, &hi);
            EXPECT_NEAR(lo.x, 0.0, 1e-6);
            EXPECT_NEAR(hi.x, 10.0, 1e-6);
            EXPECT_NEAR(lo.y, -c.radius, 1e-3);
            EXPECT_NEAR(hi.z, c.radius, 1e-3);
        }
    }
}

TEST_F(SweepRegen, ProfilePlacementOnThePathStart) {
    const Pt3D start(5, 5, 5);
    const Pt3D tangent(1, 0, 0);
    struct Case {
        const char* name;
        int16_t mode;
        Pt3D normal;
        bool origin;
        Pt3D expectCentre;
    };
    // A circle of radius 1 about (0, 0, 0); its own centre is the extents centre.
    const Case cases[] = {
        {"the extents centre onto the start", 0, Pt3D(0, 0, 1), false, Pt3D(5, 5, 5)},
        {"a normal against the tangent is turned to follow it", 0, Pt3D(-1, 0, 0), false,
         Pt3D(5, 5, 5)},
        {"the origin marker, not the centre, onto the start", 0, Pt3D(0, 0, 1), true,
         Pt3D(5, 5, 5) - Pt3D(0, 0, 0)},
        {"mode 1 leaves it where it was drawn", 1, Pt3D(0, 0, 1), false, Pt3D(0, 0, 0)},
        {"mode 2 as well", 2, Pt3D(0, 0, 1), true, Pt3D(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleClass* profile = Circle(Pt3D(0, 0, 0), 1.0, c.normal);
        const Pt3D marker(0, 1, 0);  // on the circle's rim when it faces z
        qenList placed;
        Matrix3D m;
        // The call gives back both the placed copies and the matrix that moved them. The checks
        // below use the matrix for points that are not on the copy, such as the marker.
        ASSERT_EQ(GEI_PlaceProfileOnPath(c.mode, profile, start, tangent,
                                         c.origin ? &marker : nullptr, &placed, &m),
                  1);
        ASSERT_EQ(placed.GetCount(), 1);
        auto* copy = dynamic_cast<CircleClass*>(static_cast<EntData*>(placed.GetItem(0)));
        ASSERT_NE(copy, nullptr);
        Pt3D n;
        ASSERT_TRUE(GetEntityNormal(copy, &n));
        if (c.mode == 0) {
            // The copy's normal lies along the tangent; one drawn against it is only moved
            // (its face is covered facing the tangent), not turned half round.
            EXPECT_NEAR(std::fabs(n.x), 1.0, 1e-9);
            // The probe point (0, 1, 1) must land on (5, 6, 6), as a plain move puts it. A half
            // turn about y or z would send it to (5, 6, 4) or (5, 4, 6), which the circle's centre
            // alone would not reveal.
            if (c.normal.x < 0) {
                const Pt3D off(0, 1, 1);
                const Pt3D at = TransformPoint(&off, &m);
                EXPECT_NEAR(Pt3DDistance(at, start + off), 0.0, 1e-9);
            }
            if (c.origin) {
                // The marker lands on the start; the centre is one unit beside it.
                const Pt3D at = TransformPoint(&marker, &m);
                EXPECT_NEAR(Pt3DDistance(&at, &start), 0.0, 1e-9);
                Pt3D centre;
                copy->GetPts(&centre, 0);
                EXPECT_NEAR(Pt3DDistance(&centre, &start), 1.0, 1e-9);
            } else {
                Pt3D centre;
                copy->GetPts(&centre, 0);
                EXPECT_NEAR(Pt3DDistance(&centre, &c.expectCentre), 0.0, 1e-9);
            }
        } else {
            // In modes 1 and 2 a copy is still made but not moved, not even when a marker is
            // given, as in the mode 2 case. Hence the much tighter tolerance than for the turned
            // copies.
            Pt3D centre;
            copy->GetPts(&centre, 0);
            EXPECT_NEAR(Pt3DDistance(&centre, &c.expectCentre), 0.0, 1e-12);
        }
        // The placed copies are the caller's. The drawn profile is not in this list and is left
        // alone.
        for (int32_t i = 0; i < placed.GetCount(); ++i)
            delete static_cast<EntData*>(placed.GetItem(i));
    }
}

TEST_F(SweepRegen, CompoundProfileIsCopiedWithItsMembersAndSwept) {
    // A square outline of four lines, members of a compound polygon by link 27.
    const Pt3D corners[] = {Pt3D(-0.5, -0.5, 0), Pt3D(0.5, -0.5, 0), Pt3D(0.5, 0.5, 0),
                            Pt3D(-0.5, 0.5, 0)};
    auto* compound = new PolyClass(nullptr, 0, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    compound->SetSubType(POLY_SUBTYPE_COMPOUND);
    DocEntities()->Add(compound);
    // The remainder closes the outline: the fourth line runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        LinkMgr::AddLink(Line(corners[i], corners[(i + 1) % 4]), compound, LINK_COMPOUND_MEMBER,
                         0, 1);
    Matrix3D shift;
    shift.Translate(0, 0, 2);
    qenList copies;
    PolyClass* copy = GEI_CloneCompoundProfile(compound, shift, &copies);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsSubType(POLY_SUBTYPE_COMPOUND));
    ASSERT_EQ(copies.GetCount(), 4);
    EntData* member = nullptr;
    // The link's position counts from 1 and the list's index from 0, so member 4 is item 3. Equal
    // pointers show that the copied compound is linked to the new lines, in the old order, and not
    // to the originals.
    ASSERT_TRUE(LINK_GetPLink(copy->Links, LINK_COMPOUND_MEMBER, 4, &member));
    EXPECT_EQ(member, copies.GetItem(3));
    Pt3D p;
    member->GetPts(&p, 0);
    // The lines are drawn at z = 0, so a z of 2 shows that the shift reached the members and not
    // just the compound.
    EXPECT_NEAR(p.z, 2.0, 1e-12);
    for (int32_t i = 0; i < copies.GetCount(); ++i)
        delete static_cast<EntData*>(copies.GetItem(i));
    // The list holds the four members only, so the compound's copy needs its own delete.
    delete copy;

    // Swept along a line 10 long: a 1 x 1 x 10 bar.
    qenList path;
    path.Append(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 10)));
    SolidClass* solid = SweepSolid();
    ASSERT_EQ(GEI_SweepAlongPath(compound, &path, solid, nullptr, nullptr), 1);
    EXPECT_NEAR(Volume(solid), 10.0, 1e-9);
    // A circle of radius 0.25 inside the square is a hole, in the chain sweep and in the
    // general one (a twist of 1 degree).
    LinkMgr::AddLink(Circle(Pt3D(0, 0, 0), 0.25), compound, LINK_COMPOUND_MEMBER, 0, 1);
    // The hole's area is pi * 0.25² = 0.0625 pi, leaving 0.80365 of the unit square and a volume
    // of about 8.0365. The hole is centred on the path, so the twist leaves the volume as it is
    // and both sweeps can share this value.
    const double holed = 10.0 * (1.0 - kPiT * 0.0625);
    for (double twist : {0.0, 1.0}) {
        SCOPED_TRACE(twist);
        SolidClass* bored = SweepSolid(twist);
        ASSERT_EQ(GEI_SweepAlongPath(compound, &path, bored, nullptr, nullptr), 1);
        EXPECT_NEAR(Volume(bored), holed, 1e-4 * holed);
    }
}

TEST_F(SweepRegen, SweepUpToABodyAndAlongAPortion) {
    MessageBox_Reset();
    // The block's lower face lies at z = 5, across a path that runs on to z = 20. The sweep must
    // stop there, giving pi * 1² * 5, and not pass through to the block's top at 8.
    SolidClass* block = Block(Pt3D(-5, -5, 5), Pt3D(5, 5, 8));
    qenList up;
    up.Append(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 20)));
    SolidClass* toBody = SweepSolid(0, 0, 0, 2);
    ASSERT_EQ(GEI_SweepAlongPath(Circle(Pt3D(0, 0, 0), 1.0), &up, toBody, nullptr, block), 1);
    EXPECT_NEAR(Volume(toBody), 5 * kPiT, 1e-6 * 5 * kPiT);

    qenList along;
    along.Append(Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    SolidClass* portion = SweepSolid(0, 0, 0, 3);
    // Both points lie on the path, so the portion runs from x = 2 to x = 7 and is 5 long. They
    // have to be assigned before the sweep, which reads them from the solid.
    const Pt3D points[] = {Pt3D(2, 0, 0), Pt3D(7, 0, 0)};
    portion->AssignPts(points, 2);
    ASSERT_EQ(GEI_SweepAlongPath(Circle(Pt3D(0, 0, 0), 1.0), &along, portion, nullptr, nullptr),
              1);
    EXPECT_NEAR(Volume(portion), 5 * kPiT, 1e-6 * 5 * kPiT);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(SweepRegen, UpToATargetWithoutABodyFailsOnceAndKeepsTheBody) {
    qenList up;
    up.Append(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 20)));
    SolidClass* solid = SweepSolid();
    ASSERT_EQ(GEI_SweepAlongPath(Circle(Pt3D(0, 0, 0), 1.0), &up, solid, nullptr, nullptr), 1);
    // The body from the successful whole-path sweep. Comparing pointers later shows that the
    // failed attempt did not replace it, not even with an equal one.
    BodyData* before = solid->Body;
    solid->S2 = 2;
    auto* point = new LineClass(Pt3D(30, 0, 0), Pt3D(31, 0, 0));  // no body to sweep up to
    DocEntities()->Add(point);
    MessageBox_Reset();
    EXPECT_EQ(GEI_SweepAlongPath(Circle(Pt3D(0, 0, 0), 1.0), &up, solid, nullptr, point), 0);
    EXPECT_EQ(solid->Body, before);
    EXPECT_EQ(MessageBox_Count(), 1);
}

TEST_F(SweepRegen, SweepRowGathersItsPathAndRebuildsWithTheSameIds) {
    SweepRegen_EnsureRegistered();
    ASSERT_NE(SolidRegen_GetHandler(SOLID_KIND_SWEEP), nullptr);
    // Path: a group of two lines (and a nested group whose line would lengthen it), then a
    // separate line; a block is the last non-curve input (the body to sweep up to).
    auto* group = new GroupClass();
    DocEntities()->Add(group);
    LinkMgr::AddLink(Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0)), group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(Line(Pt3D(3, 0, 0), Pt3D(6, 0, 0)), group, LINK_GROUP, 0, 1);
    auto* nested = new GroupClass();
    DocEntities()->Add(nested);
    // This line ends where the path begins, so it would chain without trouble and make the path 14
    // long. The expected 10 pi therefore shows that a group inside a group is not gathered for a
    // sweep.
    LinkMgr::AddLink(Line(Pt3D(-4, 0, 0), Pt3D(0, 0, 0)), nested, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(nested, group, LINK_GROUP, 0, 1);
    LineClass* last = Line(Pt3D(10, 0, 0), Pt3D(6, 0, 0));  // drawn backwards: oriented
    // The block reaches across the path's end, from x = 8 to 12. It is linked from the start but
    // must have no effect while S2 is 0.
    SolidClass* block = Block(Pt3D(8, -5, -5), Pt3D(12, 5, 5));
    SolidClass* sweep = SweepSolid(0, 0, 0, 0);
    // Profile, path and target all share one link kind. The profile is linked first and the path
    // curves follow in the order they chain.
    LinkMgr::AddLink(Circle(Pt3D(0, 0, 0), 1.0), sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    LinkMgr::AddLink(group, sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    LinkMgr::AddLink(last, sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    LinkMgr::AddLink(block, sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    ASSERT_EQ(Regen_Sweep(sweep), 1);
    EXPECT_NEAR(Volume(sweep), 10 * kPiT, 1e-6 * 10 * kPiT);
    const std::vector<int32_t> faces = IdsOf(sweep, 1);
    const std::vector<int32_t> edges = IdsOf(sweep, 2);
    ASSERT_FALSE(faces.empty());
    ASSERT_EQ(Regen_Sweep(sweep), 1);
    EXPECT_EQ(IdsOf(sweep, 1), faces);
    EXPECT_EQ(IdsOf(sweep, 2), edges);
    // Up to the block (option 2 = 2): the sweep stops at x = 8.
    sweep->S2 = 2;
    ASSERT_EQ(Regen_Sweep(sweep), 1);
    EXPECT_NEAR(Volume(sweep), 8 * kPiT, 1e-6 * 8 * kPiT);
    // A partial sweep's two definition points follow the first path curve.
    sweep->S2 = 3;
    const Pt3D old[] = {Pt3D(100, 0, 0), Pt3D(200, 0, 0)};
    sweep->AssignPts(old, 2);
    // Dim[5] and Dim[6] are fractions of the first path curve, which is the group's first line
    // from x = 0 to 3, not the whole path. So 0.2 gives 0.6 and 0.7 gives 2.1, and the far-off old
    // points are overwritten. The swept length is 2.1 - 0.6 = 1.5.
    sweep->Dim[5] = 0.2;
    sweep->Dim[6] = 0.7;
    ASSERT_EQ(Regen_Sweep(sweep), 1);
    Pt3D a, b;
    sweep->GetPts(&a, 0);
    sweep->GetPts(&b, 1);
    EXPECT_NEAR(a.x, 0.6, 1e-9);
    EXPECT_NEAR(b.x, 2.1, 1e-9);
    EXPECT_NEAR(Volume(sweep), 1.5 * kPiT, 1e-6 * 1.5 * kPiT);
    EXPECT_EQ(Regen_Sweep(NewSolid(1, 0)), -1);
}

TEST_F(SweepRegen, SweepRowTakesASketchPathWithoutItsSkippedCurves) {
    auto* sketch = new SolidClass();
    DocEntities()->Add(sketch);
    sketch->SetKind(SOLID_KIND_SKETCH);
    sketch->S4 = 7;  // the sketch's construction layer
    LineClass* kept1 = Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    LineClass* kept2 = Line(Pt3D(4, 0, 0), Pt3D(10, 0, 0));
    // This line and the two after it start where the kept path ends, so any one wrongly taken
    // would lengthen the sweep past 10 and show in the volume. Each is skipped for its own reason:
    // the sketch's layer, being hidden, being deleted.
    LineClass* onLayer = Line(Pt3D(10, 0, 0), Pt3D(20, 0, 0));
    onLayer->Header.layer = 7;
    LineClass* hidden = Line(Pt3D(10, 0, 0), Pt3D(30, 0, 0));
    hidden->Header.shown = 0;
    LineClass* gone = Line(Pt3D(10, 0, 0), Pt3D(40, 0, 0));
    gone->SetDeleted(2);
    for (LineClass* l : {kept1, kept2, onLayer, hidden, gone})
        LinkMgr::AddLink(l, sketch, LINK_SKETCH, 0, 1);
    SolidClass* sweep = SweepSolid();
    LinkMgr::AddLink(Circle(Pt3D(0, 0, 0), 1.0), sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    LinkMgr::AddLink(sketch, sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    ASSERT_EQ(Regen_Sweep(sweep), 1);
    EXPECT_NEAR(Volume(sweep), 10 * kPiT, 1e-6 * 10 * kPiT);
}

namespace {

// Leaves both lists empty, like a text that has no outline to give.
void NoOutlines(TextClass*, qenList*, qenList*) {}
// One glyph: a disc of radius 1 about the text's point, facing z.
void DiscOutline(TextClass* text, qenList* curves, qenList*) {
    Pt3D at;
    text->GetPts(&at, 0);
    curves->Append(new CircleClass(at, 1.0));
}

}  // namespace

TEST_F(SweepRegen, TextProfileWithoutOutlinesFailsWithoutAKernelCall) {
    zdtest::SetOutlineStandIn(NoOutlines);
    auto* text = new TextClass(Pt3D(0, 0, 0));
    DocEntities()->Add(text);
    SolidClass* sweep = SweepSolid();
    LinkMgr::AddLink(text, sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    LinkMgr::AddLink(Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0)), sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    // Zeroed so that the sum of both counters below proves that neither sweep was started for an
    // empty outline.
    SweepAlongPath_Counts() = {};
    MessageBox_Reset();
    // The answer is 0 and not -1: the solid is a sweep, but it could not be built. It fails
    // without a message.
    EXPECT_EQ(Regen_Sweep(sweep), 0);
    EXPECT_EQ(sweep->Body, nullptr);
    EXPECT_EQ(SweepAlongPath_Counts().chain + SweepAlongPath_Counts().general, 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    // With an outline the text is covered and swept like any profile.
    zdtest::SetOutlineStandIn(DiscOutline);
    ASSERT_EQ(Regen_Sweep(sweep), 1);
    EXPECT_NEAR(Volume(sweep), 10 * kPiT, 1e-6 * 10 * kPiT);
    zdtest::SetOutlineStandIn(nullptr);
}

// A two-rail sweep solid with its rails, its sections and the option.
SolidClass* TwoRailSolid(EntData* rail1, EntData* rail2, std::vector<EntData*> sections,
                         int16_t option) {
    auto* solid = new SolidClass();
    DocEntities()->Add(solid);
    solid->SetKind(SOLID_KIND_TWO_RAIL_SWEEP);
    solid->S2 = option;
    // Rails and sections share one link kind, and a section may itself be a line, so the order
    // tells them apart: the two rails first, then the sections.
    LinkMgr::AddLink(rail1, solid, LINK_SOLID_2RAIL_SWEEP, 0, 1);
    LinkMgr::AddLink(rail2, solid, LINK_SOLID_2RAIL_SWEEP, 0, 1);
    for (EntData* section : sections)
        LinkMgr::AddLink(section, solid, LINK_SOLID_2RAIL_SWEEP, 0, 1);
    return solid;
}

TEST_F(SweepRegen, TwoRailSweepClosesItsSectionsIntoASolid) {
    SweepRegen_EnsureRegistered();
    ASSERT_NE(SolidRegen_GetHandler(SOLID_KIND_TWO_RAIL_SWEEP), nullptr);
    constexpr double L = 10.0;
    // With a spread growing from 2 to 4 the circle's radius grows from 1 to 2, so the volume is pi
    // * L * (1 + 2 + 4) / 3 = 7 pi L / 3. Stretched across the rails only, one semi-axis stays 1
    // and the other averages 1.5, giving 1.5 pi L.
    struct Case {
        const char* name;
        Pt3D rail2End;
        int16_t option;
        double volume;  // the circle of radius 1 grown to the rails' spread
        double tolerance;
    } cases[] = {
        {"parallel rails", Pt3D(L, 2, 0), 0, kPiT * L, 1e-6},
        {"rails spreading from 2 to 4", Pt3D(L, 4, 0), 0, kPiT * 7.0 * L / 3.0, 1e-3},
        // Stretched across the rails only: ellipses of semi-axes 1 and half the spread.
        {"spreading, stretched across them", Pt3D(L, 4, 0), 1, kPiT * 1.5 * L, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(L, 0, 0));
        LineClass* rail2 = Line(Pt3D(0, 2, 0), c.rail2End);
        // The circle stands across the rails with its centre midway between their starts, (0, 0,
        // 0) and (0, 2, 0), so its radius of 1 touches both.
        CircleClass* circle = Circle(Pt3D(0, 1, 0), 1.0, Pt3D(1, 0, 0));
        SolidClass* solid = TwoRailSolid(rail1, rail2, {circle}, c.option);
        MessageBox_Reset();
        ASSERT_EQ(Regen_TwoRailSweep(solid), 1);
        EXPECT_EQ(MessageBox_Count(), 0) << MessageBox_LastTitle() << ": " << MessageBox_LastText();
        ASSERT_NE(solid->Body, nullptr);
        EXPECT_EQ(GEI_CheckEntityOf(solid), 1);
        EXPECT_NEAR(Volume(solid), c.volume, c.volume * c.tolerance);
        if (c.option != 0)
            continue;
        // With the option 0 the end section is the start's grown by the spread.
        qenList sections;
        sections.Append(circle);
        GuideStations stations;
        ASSERT_EQ(GuideSweep_BuildStations(rail1, rail2, &sections, 0, &stations), 1);
        // The last station holds the section at the rails' far end. With option 0 it is still a
        // circle, which the type check confirms before Radius is read: half the spread, so 1 for
        // the parallel rails and 2 for the spreading ones.
        auto* end = static_cast<CircleClass*>(stations.copies[stations.count - 1].GetItem(0));
        ASSERT_TRUE(end->IsType(QEN_CIRCLE));
        EXPECT_NEAR(end->Radius, Distance(c.rail2End, Pt3D(L, 0, 0)) / 2.0, 1e-9);
    }
    EXPECT_EQ(Regen_TwoRailSweep(NewSolid(1, 0)), -1);
}

TEST_F(SweepRegen, ATwoRailSweepFollowsARailThatIsMoved) {
    SweepRegen_EnsureRegistered();
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 2, 0), Pt3D(10, 2, 0));
    SolidClass* solid = TwoRailSolid(rail1, rail2, {Circle(Pt3D(0, 1, 0), 1.0, Pt3D(1, 0, 0))}, 0);
    ASSERT_EQ(solid->Regenerate(), 1);
    EXPECT_NEAR(Volume(solid), 10.0 * kPiT, 1e-5);
    // Rail 2 moved out to 4 apart: the circle now grows to the new spread.
    Matrix3D away;
    away.Translate(0, 2, 0);
    rail2->Transform(XFORM_ALL_POINTS, &away);
    // The test does not rebuild the solid itself; the update has to reach it through its link to
    // the moved rail. The spread is now 4 at both ends, so the radius is 2 throughout and the
    // volume 4 pi * 10.
    ASSERT_EQ(LinkMgr::UpdateAll(0), 1);
    EXPECT_NEAR(Volume(solid), 4.0 * 10.0 * kPiT, 1e-4);
}

TEST_F(SweepRegen, ATwoRailSweepThatCannotBeCappedFailsAndLeavesNothingBehind) {
    SweepRegen_EnsureRegistered();
    LineClass* rail1 = Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass* rail2 = Line(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    // Open sections (through a group and a group inside it, and a lone one) skin, but their
    // ends cannot be covered.
    auto* group = new GroupClass();
    DocEntities()->Add(group);
    auto* nested = new GroupClass();
    DocEntities()->Add(nested);
    // With the lone line linked below, the sections chain from (0, 0, 0) over (0, 2, 1) and (0, 4,
    // 1) to (0, 5, 0), from one rail to the other without closing. Unlike the sweep's path, the
    // sections here include a line from a group inside a group.
    LinkMgr::AddLink(Line(Pt3D(0, 0, 0), Pt3D(0, 2, 1)), group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(Line(Pt3D(0, 2, 1), Pt3D(0, 4, 1)), nested, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(nested, group, LINK_GROUP, 0, 1);
    SolidClass* solid = TwoRailSolid(rail1, rail2, {group, Line(Pt3D(0, 4, 1), Pt3D(0, 5, 0))}, 1);
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &block).ok());
    // The solid gets a body beforehand, so that the failure has something to keep.
    GEI_SetEntity(solid, block, 0);
    BodyData* kept = solid->Body;
    // A first rebuild gives the inputs their cached edges; the second must leave no more.
    EXPECT_EQ(Regen_TwoRailSweep(solid), 0);
    // Counted between the two rebuilds, so the count already includes whatever the first one
    // cached, and an equal count afterwards means the second left nothing over.
    const int32_t bodies = KernelLiveBodyCount();
    MessageBox_Reset();
    EXPECT_EQ(Regen_TwoRailSweep(solid), 0);
    // Fatal, because the next two checks read entry 0 of the message list, which must exist.
    ASSERT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MSGBOX_Questions()[0].text, IStringRef(kTwoRailSolidFailedText).Text());
    EXPECT_EQ(MSGBOX_Questions()[0].title, IStringRef(kTwoRailSolidFailedTitle).Text());
    EXPECT_EQ(solid->Body, kept) << "the last body stays";
    EXPECT_EQ(KernelLiveBodyCount(), bodies) << "every temporary surface and copy is gone";
    // Through the solid's own rebuild the failure is its state.
    EXPECT_EQ(solid->Regenerate(), 0);
    EXPECT_EQ(solid->FeatureState, SOLID_FEATURE_FAILED);
    EXPECT_EQ(solid->Body, kept);
}

TEST_F(SweepRegen, SurfaceProfileAnswersItsFaceNormalAndIsPlacedByIt) {
    // A disc covered in the XZ plane: its face's normal is along y.
    qenList curves;
    curves.Append(Circle(Pt3D(0, 0, 0), 1.0, Pt3D(0, 1, 0)));
    auto* surface = new ASurfClass();
    surface->SetType(QEN_ASURFACE);
    DocEntities()->Add(surface);
    ASSERT_GT(GEI_CoverPlanarCurves(&curves, surface), 0);
    Pt3D n;
    ASSERT_EQ(GetEntityNormal(surface, &n), 1);
    // Only the direction is checked; whether the face looks along +y or -y is left open.
    EXPECT_NEAR(std::fabs(n.y), 1.0, 1e-9);
    // Swept along x from (20, 0, 0): the disc is turned onto the path.
    qenList path;
    path.Append(Line(Pt3D(20, 0, 0), Pt3D(30, 0, 0)));
    SolidClass* solid = SweepSolid();
    ASSERT_EQ(GEI_SweepAlongPath(surface, &path, solid, nullptr, nullptr), 1);
    EXPECT_NEAR(Volume(solid), 10 * kPiT, 1e-6 * 10 * kPiT);
    Pt3D lo, hi;
    // The disc was covered at the origin, so a box from x = 20 to 30 shows that it was moved to
    // the path's start and not swept where it was drawn.
    BodyBox(solid, &lo, &hi);
    EXPECT_NEAR(lo.x, 20.0, 1e-6);
    EXPECT_NEAR(hi.x, 30.0, 1e-6);
}

TEST_F(SweepRegen, RegenerateRebuildsASweepAndMarksAFailedOne) {
    SweepRegen_EnsureRegistered();
    SolidClass* sweep = SweepSolid();
    LinkMgr::AddLink(Circle(Pt3D(0, 0, 0), 1.0), sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    LinkMgr::AddLink(Line(Pt3D(0, 0, 0), Pt3D(0, 0, 10)), sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    ASSERT_EQ(sweep->Regenerate(), 1);
    ASSERT_NE(sweep->Body, nullptr);
    EXPECT_NEAR(Volume(sweep), 10 * kPiT, 1e-6 * 10 * kPiT);
    // An origin marker on the circle's rim puts the rim, not the centre, on the path start.
    LinkMgr::AddLink(Line(Pt3D(0, 1, 0), Pt3D(0, 2, 0)), sweep, LINK_ORIGIN_MARKER, 0, 1);
    ASSERT_EQ(sweep->Regenerate(), 1);
    Pt3D lo, hi;
    BodyBox(sweep, &lo, &hi);
    // The marker's first point, (0, 1, 0), is moved to the path start at (0, 0, 0). The whole
    // circle moves down by 1 with it, so its span in y changes from -1..1 to -2..0.
    EXPECT_NEAR(lo.y, -2.0, 1e-3);
    EXPECT_NEAR(hi.y, 0.0, 1e-3);
    // Up to an input without a body: the rebuild fails once, visibly, and keeps the body.
    auto* stray = new TextClass(Pt3D(20, 0, 0));  // neither a curve, a group nor a sketch
    DocEntities()->Add(stray);
    LinkMgr::AddLink(stray, sweep, LINK_SOLID_SWEEP_PATH, 0, 1);
    sweep->S2 = 2;
    // Taken after the marker rebuild, so this is the latest good body, the one that must survive
    // the failure.
    BodyData* before = sweep->Body;
    MessageBox_Reset();
    EXPECT_EQ(sweep->Regenerate(), 0);
    EXPECT_EQ(sweep->Body, before);
    EXPECT_EQ(sweep->FeatureState, SOLID_FEATURE_FAILED);
    EXPECT_EQ(MessageBox_Count(), 1);
}
