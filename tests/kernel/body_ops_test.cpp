// Body-level operations: covering wires with holes, Booleans into a blank, lumps, the split by
// a plane and its plane tools, cells of a body and a tool, extrusions with draft or up to a
// face, and revolutions.
#include "kernel_test_support.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_cover.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_split.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"

namespace {

constexpr double kPiForTests = 3.14159265358979323846;

// The check on the return value does not stop the test: when it fails, v stays 0.0 and the caller
// compares against that. Tests whose body may end up empty or inside out call GEI_BodyMassProps
// directly instead, since they do not want this extra check.
double Volume(BodyData* body) {
    double v = 0.0;
    EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
    return v;
}

// Works on sheets, whose faces enclose no volume; the solid tests use Volume instead.
double Area(const BodyData* body) {
    return KernelSheetArea(body);
}

// A closed square wire in the plane z = z0.
BodyPtr SquareWire(double x0, double y0, double size, double z0 = 0.0) {
    // The corners run counter-clockwise seen from +z and the first one is not repeated at the end.
    // The flag `true` passed below closes the loop, so the wire has four edges from four points.
    const Pt3D pts[] = {Pt3D(x0, y0, z0), Pt3D(x0 + size, y0, z0),
                        Pt3D(x0 + size, y0 + size, z0), Pt3D(x0, y0 + size, z0)};
    BodyData* w = nullptr;
    EXPECT_TRUE(KernelMakePolylineWire(pts, 4, true, &w).ok());
    return BodyPtr(w);
}

// A square sheet (normal +z) of the given size at the origin.
BodyPtr SquareSheet(double size) {
    const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(size, 0, 0), Pt3D(size, size, 0), Pt3D(0, size, 0)};
    BodyData* s = nullptr;
    EXPECT_TRUE(KernelMakePolygonSheet(pts, 4, &s).ok());
    return BodyPtr(s);
}

// Asks Open CASCADE directly for the centre of the enclosed volume, so the argument has to be a
// solid. The tests use it to tell which half of a cut body is left, which the volume alone cannot
// show when both halves are equal.
Pt3D Centroid(BodyData* body) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(body->Shape(), props);
    const gp_Pnt c = props.CentreOfMass();
    return Pt3D(c.X(), c.Y(), c.Z());
}

// Owns the bodies that the kernel functions append to `items`, and deletes them when the test
// ends, also when a failed ASSERT returns early. Do not copy it: both copies would delete the same
// pointers.
struct Owned {
    std::vector<BodyData*> items;
    ~Owned() {
        for (BodyData* b : items)
            GEI_DeleteAcisEntity(b);
    }
};

}  // namespace

// ---- covers ---------------------------------------------------------------------------------

TEST_F(KernelTest, CoverNestedLoopsAlternateBetweenFaceAndHole) {
    // One row gives the squares that are covered together and the faces and total area that must
    // come out. Nesting alone decides what is a hole.
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> squares;  // x0, y0, size
        int faces;
        double area;
    };
    // Worked areas: the hole row gives 100 - 16 = 84, the island row 100 - 36 + 4 = 68 in two
    // faces, the disjoint row 4 + 9 = 13. The hole row lists the inner square before the outer
    // one, so the result must not depend on the order of the wires.
    const Case cases[] = {
        {"outer only", {{0, 0, 10}}, 1, 100.0},
        {"outer with a hole", {{3, 3, 4}, {0, 0, 10}}, 1, 84.0},
        {"hole with an island", {{0, 0, 10}, {2, 2, 6}, {4, 4, 2}}, 2, 100.0 - 36.0 + 4.0},
        {"two disjoint", {{0, 0, 2}, {5, 0, 3}}, 2, 13.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `wires` keeps the bodies alive while `raw` lends their pointers to the kernel call, so
        // both must live until the wires are united.
        std::vector<BodyPtr> wires;
        std::vector<const BodyData*> raw;
        for (const auto& s : c.squares) {
            wires.push_back(SquareWire(s[0], s[1], s[2]));
            raw.push_back(wires.back().get());
        }
        // KernelCoverWires takes one body, so the separate loops are first gathered into one by
        // KernelUniteWires. Both results are new bodies with their own owner here.
        BodyData* united = nullptr;
        ASSERT_TRUE(KernelUniteWires(raw, &united).ok());
        BodyPtr u(united);
        BodyData* sheet = nullptr;
        const KernelResult r = KernelCoverWires(united, &sheet);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr s(sheet);
        EXPECT_EQ(KernelCount(sheet, KernelKind::Face), c.faces);
        EXPECT_NEAR(Area(sheet), c.area, 1e-9);
        EXPECT_TRUE(KernelIsDoubleSided(sheet));
        EXPECT_EQ(GEI_CheckEntity(sheet), 1);
    }
}

TEST_F(KernelTest, CoverJoinsSeparateSegmentsAndRefusesOpenOrBentBoundaries) {
    // Four separate segments in any order make one closed loop.
    const Pt3D p[] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)};
    std::vector<BodyPtr> segments;
    std::vector<const BodyData*> raw;
    // Segment i runs from p[i] to the next corner, and the modulo makes segment 3 run back from
    // (0, 3, 0) to p[0]. The order 2, 0, 3, 1 places segments that do not touch next to each
    // other, so the cover has to find the chain by itself.
    for (int i : {2, 0, 3, 1}) {
        const Pt3D pair[] = {p[i], p[(i + 1) % 4]};
        BodyData* w = nullptr;
        ASSERT_TRUE(KernelMakePolylineWire(pair, 2, false, &w).ok());
        segments.emplace_back(w);
        raw.push_back(w);
    }
    BodyData* united = nullptr;
    ASSERT_TRUE(KernelUniteWires(raw, &united).ok());
    BodyPtr u(united);
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelCoverWires(united, &sheet).ok());
    BodyPtr s(sheet);
    EXPECT_NEAR(Area(sheet), 12.0, 1e-9);

    // Three of the four segments: open.
    BodyData* open = nullptr;
    // raw follows the shuffled order, so these are segments 2, 0 and 3. The missing one is segment
    // 1, the side from (4, 0, 0) to (4, 3, 0).
    ASSERT_TRUE(KernelUniteWires({raw[0], raw[1], raw[2]}, &open).ok());
    BodyPtr o(open);
    BodyData* none = nullptr;
    EXPECT_FALSE(KernelCoverWires(open, &none).ok());
    EXPECT_EQ(none, nullptr);

    // A closed loop out of its plane.
    const Pt3D bent[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 1), Pt3D(0, 1, 0)};
    // Three corners lie in z = 0 and the third one, (1, 1, 1), is lifted out of it. The loop is
    // closed, so its shape and not a gap is what the cover refuses.
    BodyData* w = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(bent, 4, true, &w).ok());
    BodyPtr bw(w);
    EXPECT_FALSE(KernelCoverWires(w, &none).ok());
    EXPECT_FALSE(KernelUniteWires({}, &none).ok());
}

// The normal (0, 1, 1) is not of unit length, yet the area must be pi times 2 squared: the normal
// gives a direction and must not scale the disk.
TEST_F(KernelTest, PlanarDiskHasItsRadiusAndRefusesBadValues) {
    BodyData* disk = nullptr;
    ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(1, 2, 3), Pt3D(0, 1, 1), 2.0, &disk).ok());
    BodyPtr d(disk);
    EXPECT_NEAR(Area(disk), 4.0 * kPiForTests, 1e-9);
    // `disk` still holds the address of the first disk when these calls start, while `d` owns it.
    // The null check at the end therefore shows that a refused call resets the output instead of
    // leaving an old pointer in it.
    for (double r : {0.0, -1.0, std::nan("")})
        EXPECT_FALSE(KernelMakePlanarDisk(Pt3D(), Pt3D(0, 0, 1), r, &disk).ok()) << r;
    EXPECT_FALSE(KernelMakePlanarDisk(Pt3D(), Pt3D(), 1.0, &disk).ok());
    EXPECT_EQ(disk, nullptr);
}

// ---- Booleans and lumps ---------------------------------------------------------------------

TEST_F(KernelTest, BooleanIntoKeepsBlankIdsAndRestoresResolution) {
    // The cylinder of radius 1 reaches past the plate on both sides (z from -1 to 3 against 0 to
    // 2), so the hole goes right through and no faces coincide. What is removed is pi * 1 * 2,
    // from a plate of 200.
    BodyPtr blank = Block(0, 0, 0, 10, 10, 2);
    GEI_AssignIds(blank.get(), 1);
    const std::vector<int32_t> before = Ids(blank.get(), KernelKind::Face);
    BodyPtr tool = Cylinder(Pt3D(5, 5, -1), Pt3D(5, 5, 3), 1.0);
    // The tool goes in without ids, so the wall of the hole can be recognised in the result by the
    // id -1.
    GEI_RemoveIdAttribs(tool.get());
    // The Boolean is given another tolerance, kRetryResAbs, as its last argument. Reading the
    // global value before and after shows that it does not stay changed for later operations.
    const double resting = KernelOptions_GetResAbs();
    ASSERT_TRUE(KernelBooleanInto(1, blank.get(), tool.get(), kRetryResAbs).ok());
    EXPECT_EQ(KernelOptions_GetResAbs(), resting);
    EXPECT_NEAR(Volume(blank.get()), 200.0 - kPiForTests * 2.0, 1e-6);
    // Every face of the blank keeps its id; the hole's face has none.
    std::vector<int32_t> after = Ids(blank.get(), KernelKind::Face);
    int32_t withoutId = 0;
    for (int32_t id : after)
        withoutId += id == -1;
    EXPECT_EQ(withoutId, 1);
    for (int32_t id : before)
        EXPECT_NE(std::find(after.begin(), after.end(), id), after.end()) << id;

    // A bad kind or a missing body changes nothing.
    EXPECT_FALSE(KernelBooleanInto(7, blank.get(), tool.get(), 0.0).ok());
    EXPECT_FALSE(KernelBooleanInto(0, blank.get(), nullptr, 0.0).ok());
    EXPECT_EQ(Ids(blank.get(), KernelKind::Face), after);
}

// The Booleans run Open CASCADE's parallel mode: a plate with a hundred holes cut in one
// Boolean, and two bodies cut and united, come out as the serial run makes them (volume and
// faces).
TEST_F(KernelTest, ParallelBooleansGiveTheSerialResults) {
    // Counts with Open CASCADE's own explorer and not with KernelCount, so that the shapes of the
    // serial run, which are not bodies of this kernel, can be measured in the same way.
    auto faces = [](const TopoDS_Shape& shape) {
        int n = 0;
        for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
            ++n;
        return n;
    };
    auto volume = [](const TopoDS_Shape& shape) {
        GProp_GProps props;
        BRepGProp::VolumeProperties(shape, props);
        return props.Mass();
    };
    // Takes the operation by its base class, so one helper runs both a cut and a fuse: the derived
    // object passed in already knows which it is. The shape returned stays valid after that
    // temporary object is gone, because a TopoDS_Shape shares its geometry by reference counting.
    auto serial = [](BRepAlgoAPI_BooleanOperation&& algo, const TopoDS_Shape& a,
                     const std::vector<const BodyData*>& tools) {
        TopTools_ListOfShape args, toolShapes;
        args.Append(a);
        for (const BodyData* t : tools)
            toolShapes.Append(t->Shape());
        algo.SetArguments(args);
        algo.SetTools(toolShapes);
        // The mode has to be set before Build, which does the work. This run is the reference, so
        // it must stay serial whatever the kernel uses.
        algo.SetRunParallel(Standard_False);
        algo.Build();
        EXPECT_TRUE(algo.IsDone());
        return algo.Shape();
    };
    BodyPtr plate = Block(0, 0, 0, 20, 20, 1);
    std::vector<BodyPtr> holes;
    std::vector<const BodyData*> tools;
    // Centres lie 2 apart from 1 to 19, and radii grow from 0.5 to 0.5 + 0.002 * 18 = 0.536. The
    // holes therefore touch neither one another nor the rim, and each adds one wall: 6 + 100 = 106
    // faces. The varied radii make a hole that is lost or swapped show in the volume.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            holes.push_back(Cylinder(Pt3D(1 + 2 * i, 1 + 2 * j, -1), Pt3D(1 + 2 * i, 1 + 2 * j, 2),
                                     0.5 + 0.002 * (i + j)));
            tools.push_back(holes.back().get());
        }
    // The reference has to be computed first, because KernelSubtractAll changes the plate itself.
    const TopoDS_Shape expected = serial(BRepAlgoAPI_Cut(), plate->Shape(), tools);
    ASSERT_TRUE(KernelSubtractAll(plate.get(), tools).ok());
    EXPECT_EQ(faces(plate->Shape()), faces(expected));
    EXPECT_EQ(faces(plate->Shape()), 106);
    EXPECT_NEAR(volume(plate->Shape()), volume(expected), 1e-9 * volume(expected));

    BodyPtr a = Block(0, 0, 0, 2, 2, 2);
    // The axis lies in the face x = 2 of the block, so half of the cylinder is inside. Both
    // operations then have real work to do: the cut leaves a groove and the union a half-round
    // rib.
    BodyPtr b = Cylinder(Pt3D(2, 1, -1), Pt3D(2, 1, 3), 0.7);
    struct Case {
        KernelBooleanOp op;
        TopoDS_Shape expected;
    };
    const Case cases[] = {{KernelBooleanOp::Subtract, serial(BRepAlgoAPI_Cut(), a->Shape(), {b.get()})},
                          {KernelBooleanOp::Unite, serial(BRepAlgoAPI_Fuse(), a->Shape(), {b.get()})}};
    for (const Case& c : cases) {
        BodyData* out = nullptr;
        ASSERT_TRUE(KernelBoolean(c.op, a.get(), b.get(), &out).ok());
        BodyPtr result(out);
        EXPECT_NEAR(volume(result->Shape()), volume(c.expected), 1e-9 * volume(c.expected));
        EXPECT_GE(faces(result->Shape()), 1);
        EXPECT_LE(faces(result->Shape()), faces(c.expected));  // the result's faces simplified
    }
}

// The boxes share the unit cube from (1, 1, 1) to (2, 2, 2), so the union is 8 + 8 - 1 = 15 and
// the intersection 1. The ladders store the result in their first argument, which is why `c` is a
// second copy of the first box. The same `b` serves both calls, and so must come through the first
// one usable.
TEST_F(KernelTest, UniteLadderAndIntersectLadderGiveTheirResults) {
    BodyPtr a = Block(0, 0, 0, 2, 2, 2);
    BodyPtr b = Block(1, 1, 1, 3, 3, 3);
    BodyPtr c = Block(0, 0, 0, 2, 2, 2);
    ASSERT_TRUE(KernelUniteLadder(a.get(), b.get()).ok());
    EXPECT_NEAR(Volume(a.get()), 15.0, 1e-9);
    ASSERT_TRUE(KernelIntersectLadder(c.get(), b.get()).ok());
    EXPECT_NEAR(Volume(c.get()), 1.0, 1e-9);
    EXPECT_EQ(KernelOptions_GetResAbs(), kKernelRestingResAbs);
}

TEST_F(KernelTest, OneSidedSheetToolRemovesTheSideBehindItsFaces) {
    // A sheet in z = 1 facing +z: the material side is below it.
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        BodyPtr box = Block(-1, -1, 0, 1, 1, 2);
        // The sheet reaches 5 units out and the box 1, so the plane z = 1 is covered across the
        // whole box and cuts it in two equal halves of volume 4.
        const Pt3D pts[] = {Pt3D(-5, -5, 1), Pt3D(5, -5, 1), Pt3D(5, 5, 1), Pt3D(-5, 5, 1)};
        BodyData* s = nullptr;
        ASSERT_TRUE(KernelMakePolygonSheet(pts, 4, &s).ok());
        BodyPtr sheet(s);
        if (flipped) {
            ASSERT_TRUE(KernelReverseBody(sheet.get()).ok());
        }
        ASSERT_TRUE(KernelMakeOneSidedTool(sheet.get()).ok());
        EXPECT_FALSE(KernelIsDoubleSided(sheet.get()));
        ASSERT_TRUE(KernelBooleanInto(1, box.get(), sheet.get(), 0.0).ok());
        EXPECT_NEAR(Volume(box.get()), 4.0, 1e-9);
        // Equal halves make the volume blind to the side, so the height of the centre decides: 1.5
        // means the lower half was removed, 0.5 the upper one. Reversing the sheet must swap the
        // two.
        EXPECT_NEAR(Centroid(box.get()).z, flipped ? 0.5 : 1.5, 1e-9);
    }
}

// Lumps must come out in the order in which they were combined. Ids are given to the first block
// alone, so finding them on item 0 proves both the order and that ids survive combining and
// separating.
TEST_F(KernelTest, LumpsOfSolidsSheetsAndWires) {
    BodyPtr a = Block(0, 0, 0, 1, 1, 1);
    BodyPtr b = Block(3, 0, 0, 4, 1, 1);
    GEI_AssignIds(a.get(), 1);
    BodyData* both = nullptr;
    ASSERT_TRUE(KernelCombine(a.get(), b.get(), &both).ok());
    BodyPtr ab(both);
    Owned lumps;
    ASSERT_TRUE(KernelSeparateLumps(both, lumps.items).ok());
    ASSERT_EQ(lumps.items.size(), 2u);
    EXPECT_EQ(Ids(lumps.items[0], KernelKind::Face), Ids(a.get(), KernelKind::Face));
    EXPECT_NEAR(Volume(lumps.items[1]), 1.0, 1e-9);

    // Two sheets sharing an edge are one lump; a separate wire is another.
    const Pt3D s1[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    BodyData* sheet = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(s1, 4, &sheet).ok());
    BodyPtr sh(sheet);
    BodyPtr wire = SquareWire(5, 5, 1);
    BodyData* mixed = nullptr;
    ASSERT_TRUE(KernelCombine(sheet, wire.get(), &mixed).ok());
    BodyPtr m(mixed);
    Owned parts;
    ASSERT_TRUE(KernelSeparateLumps(mixed, parts.items).ok());
    ASSERT_EQ(parts.items.size(), 2u);
    // The sheet went in first and the wire second, so the face is expected in the first part and
    // the four edges in the second.
    EXPECT_EQ(KernelCount(parts.items[0], KernelKind::Face), 1);
    EXPECT_EQ(KernelCount(parts.items[1], KernelKind::Edge), 4);
    EXPECT_FALSE(KernelSeparateLumps(nullptr, parts.items).ok());
}

// A count of 0 stands both for bodies that do not meet and for a missing body, so callers cannot
// tell these apart by the number. The block's edges count once each, 12, although each one borders
// two faces.
TEST_F(KernelTest, SliceEdgeCountTellsContact) {
    BodyPtr a = Block(0, 0, 0, 2, 2, 2);
    BodyPtr overlapping = Block(1, 1, 1, 3, 3, 3);
    BodyPtr apart = Block(5, 5, 5, 6, 6, 6);
    EXPECT_GT(GEI_CountSliceEdges(a.get(), overlapping.get()), 0);
    EXPECT_EQ(GEI_CountSliceEdges(a.get(), apart.get()), 0);
    EXPECT_EQ(GEI_CountSliceEdges(a.get(), nullptr), 0);
    EXPECT_EQ(GEI_CountEdges(a.get()), 12);
    EXPECT_EQ(GEI_CountEdges(nullptr), 0);
}

// ---- plane tools and the split by a plane ---------------------------------------------------

TEST_F(KernelTest, HalfSpaceCutBySideAndPlane) {
    // Side 1 keeps the part behind the plane, against the normal, and side 2 the part in front.
    // The result is 1 when the plane has cut the body and 0 otherwise; 0 covers both a body left
    // whole and one emptied, and `volume` (8 or 0) tells these two apart.
    struct Case {
        const char* name;
        Pt3D point, normal;
        int16_t side;
        int16_t result;
        double volume;  // left in the body
    };
    const double r = 1.0 / std::sqrt(2.0);
    // The box has its centre axis on x = y = 0, so a plane through the origin with a normal in the
    // xy plane halves it, whatever the slant: 4 of 8 remains.
    const Case cases[] = {
        {"keep below z=1", Pt3D(0, 0, 1), Pt3D(0, 0, 1), 1, 1, 4.0},
        {"keep above z=1", Pt3D(0, 0, 1), Pt3D(0, 0, 1), 2, 1, 4.0},
        {"slanted normal", Pt3D(0, 0, 0), Pt3D(0.6, 0.8, 0), 1, 1, 4.0},
        {"diagonal keeps half", Pt3D(0, 0, 0), Pt3D(r, r, 0), 2, 1, 4.0},
        {"far side: unchanged", Pt3D(0, 0, 5), Pt3D(0, 0, 1), 1, 0, 8.0},
        {"removes everything", Pt3D(0, 0, -5), Pt3D(0, 0, 1), 1, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyPtr box = Block(-1, -1, 0, 1, 1, 2);
        // Starts out as a failure on purpose. The check after the call can then pass only if the
        // cut itself stored success, also in the rows that return 0.
        KernelResult failure = KernelResult::Failure(KERR_NOT_DONE);
        EXPECT_EQ(KernelCutByHalfSpace(box.get(), c.point, c.normal, c.side, &failure), c.result);
        EXPECT_TRUE(failure.ok()) << failure.Message();
        double v = 0.0;
        // Called without checking its result, because the last row leaves nothing to measure. `v`
        // is set to 0 beforehand, which is the volume expected there.
        GEI_BodyMassProps(box.get(), &v);
        EXPECT_NEAR(v, c.volume, 1e-7);
    }
    // A body without extent cannot be cut, and says why.
    BodyData* point = nullptr;
    ASSERT_TRUE(KernelMakePointBody(Pt3D(1, 1, 1), &point).ok());
    BodyPtr p(point);
    KernelResult failure;
    EXPECT_EQ(KernelCutByHalfSpace(point, Pt3D(), Pt3D(0, 0, 1), 1, &failure), 0);
    EXPECT_EQ(failure.code, KERR_MAKE_SHAPE);
    EXPECT_EQ(KernelCutByHalfSpace(point, Pt3D(), Pt3D(0, 0, 1), 1), 0);  // no failure asked for
    EXPECT_EQ(MessageBox_Count(), 0);  // the kernel reports nothing itself
}

TEST_F(KernelTest, PlaneTestsAndSizeMeasure) {
    BodyPtr box = Block(0, 0, 0, 1, 2, 3);
    // Equals the total edge length plus the total face area of the box: 4 * 6 = 24 and 2 * 11 =
    // 22, together 46. It adds a length to an area, so it is good for comparing sizes and is not a
    // quantity with a unit.
    EXPECT_NEAR(GEI_BodySizeMeasure(box.get()), 4 * (1 + 2 + 3) + 2 * (2 + 3 + 6), 1e-9);
    EXPECT_EQ(GEI_BodySizeMeasure(nullptr), 0.0);
    EXPECT_EQ(GEI_PlaneCutsBody(box.get(), Pt3D(0, 0, 1), Pt3D(0, 0, 1)), 1);
    EXPECT_EQ(GEI_PlaneCutsBody(box.get(), Pt3D(0, 0, 4), Pt3D(0, 0, 1)), 0);
    // 0 means the body lies in front of the plane, on the side of the normal, and 1 that it does
    // not. The plane z = -1 has the box in front of it, the plane z = 5 has it behind.
    EXPECT_EQ(GEI_BodySideOfPlane(box.get(), Pt3D(0, 0, -1), Pt3D(0, 0, 1)), 0);
    EXPECT_EQ(GEI_BodySideOfPlane(box.get(), Pt3D(0, 0, 5), Pt3D(0, 0, 1)), 1);
    // A body exactly centred on the plane is not strictly in front.
    EXPECT_EQ(GEI_BodySideOfPlane(box.get(), Pt3D(0, 0, 1.5), Pt3D(0, 0, 1)), 1);
    Pt3D mid;
    // Relies on face 1 of the block being one that stands across x: its middle is then at y = 2 /
    // 2 and z = 3 / 2. A change in the order of the block's faces would break these two checks.
    GEI_FaceMidPoint(&mid, box.get(), KernelRef{box.get(), KernelKind::Face, 1});
    EXPECT_NEAR(mid.y, 1.0, 1e-12);
    EXPECT_NEAR(mid.z, 1.5, 1e-12);
    // A face number that does not exist yields the zero point, and the output pointer may be null
    // when the return value is used instead.
    const Pt3D none = GEI_FaceMidPoint(nullptr, box.get(), KernelRef{box.get(), KernelKind::Face, 99});
    EXPECT_EQ(none.Length(), 0.0);
}

TEST_F(KernelTest, SplitByPlaneFlagsAndPieceOrder) {
    // `keepBehind` drops the pieces in front of the plane. `cutRequired` decides what a miss
    // means: with 1 the split returns 0 and no pieces, with 0 it succeeds and hands over the whole
    // body as one piece.
    struct Case {
        const char* name;
        double z;
        int16_t keepBehind, cutRequired;
        int16_t result;
        std::vector<double> centreZ;  // of the pieces, in order
    };
    // The box runs from z = 0 to 2. A cut at 1 gives halves centred at 0.5 and 1.5, the one behind
    // the plane first. A plane that just touches the bottom or top face counts as a miss, so no
    // empty or flat piece may appear.
    const Case cases[] = {
        {"through: behind first", 1.0, 0, 1, 1, {0.5, 1.5}},
        {"keep behind", 1.0, 1, 1, 1, {0.5}},
        {"miss, cut required", 5.0, 0, 1, 0, {}},
        {"miss, whole body", 5.0, 0, 0, 1, {1.0}},
        {"miss below, whole body", -5.0, 0, 0, 1, {1.0}},
        {"on the bottom face, whole body", 0.0, 0, 0, 1, {1.0}},
        {"on the top face, whole body", 2.0, 0, 0, 1, {1.0}},
        {"miss below, cut required", -5.0, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyPtr box = Block(0, 0, 0, 1, 1, 2);
        // Ids are assigned so that the check for -1 on the pieces means something: without them
        // the pieces would carry none in any case.
        GEI_AssignIds(box.get(), 1);
        Owned pieces;
        EXPECT_EQ(KernelSplitByPlane(box.get(), Pt3D(0, 0, c.z), Pt3D(0, 0, 1), pieces.items,
                                     c.keepBehind, c.cutRequired, nullptr),
                  c.result);
        // Has to be fatal, because the loop below uses the index of a piece to read centreZ.
        ASSERT_EQ(pieces.items.size(), c.centreZ.size());
        double total = 0.0;
        for (size_t i = 0; i < pieces.items.size(); ++i) {
            EXPECT_NEAR(Centroid(pieces.items[i]).z, c.centreZ[i], 1e-9);
            total += Volume(pieces.items[i]);
            // Pieces carry no program ids; the body is untouched.
            for (int32_t id : Ids(pieces.items[i], KernelKind::Face))
                EXPECT_EQ(id, -1);
        }
        if (!c.keepBehind && c.result) {
            EXPECT_NEAR(total, 2.0, 1e-9);  // nothing of the body is lost
        }
        EXPECT_NEAR(Volume(box.get()), 2.0, 1e-9);
    }
}

TEST_F(KernelTest, SplitByPlaneListsEachLumpOfAHalf) {
    // A U shape cut across its arms: the upper half falls into two lumps.
    BodyPtr base = Block(0, 0, 0, 3, 1, 1);
    // The base has volume 3 and each arm 2. Cut at z = 2, the lower part keeps 3 + 1 + 1 = 5 and
    // the tips of the arms are two separate lumps of 1 each.
    BodyPtr arm1 = Block(0, 0, 1, 1, 1, 3);
    BodyPtr arm2 = Block(2, 0, 1, 3, 1, 3);
    ASSERT_TRUE(KernelUniteLadder(base.get(), arm1.get()).ok());
    ASSERT_TRUE(KernelUniteLadder(base.get(), arm2.get()).ok());
    Owned pieces;
    ASSERT_EQ(KernelSplitByPlane(base.get(), Pt3D(0, 0, 2), Pt3D(0, 0, 1), pieces.items, 0, 1,
                                 nullptr),
              1);
    ASSERT_EQ(pieces.items.size(), 3u);
    // The part behind the plane comes first. The order of the two upper lumps is not fixed by this
    // test, so their volumes are checked as a sum.
    EXPECT_NEAR(Volume(pieces.items[0]), 5.0, 1e-9);
    EXPECT_NEAR(Volume(pieces.items[1]) + Volume(pieces.items[2]), 2.0, 1e-9);
}

TEST_F(KernelTest, CellSplitOfTwoOverlappingBoxesGivesThreeCells) {
    BodyPtr a = Block(0, 0, 0, 2, 2, 2);
    // The boxes overlap between x = 1 and 2, which gives cells from 0 to 1, 1 to 2 and 2 to 3,
    // each 1 * 2 * 2 = 4. Their sum, 12, is the volume of the union, so the overlap is not counted
    // twice.
    BodyPtr b = Block(1, 0, 0, 3, 2, 2);
    GEI_AssignIds(a.get(), 1);
    Owned cells;
    ASSERT_TRUE(KernelCellSplit(a.get(), b.get(), cells.items).ok());
    ASSERT_EQ(cells.items.size(), 3u);
    double total = 0.0;
    for (BodyData* cell : cells.items) {
        EXPECT_NEAR(Volume(cell), 4.0, 1e-9);
        total += Volume(cell);
    }
    EXPECT_NEAR(total, 12.0, 1e-9);
    // The blank's ids reach the cells that keep its faces.
    int32_t carried = 0;
    for (BodyData* cell : cells.items)
        for (int32_t id : Ids(cell, KernelKind::Face))
            carried += id != -1;
    // At least 6 because the first box has six faces with ids. A face that is divided at x = 1 can
    // appear with its id in two cells, so the number may be higher.
    EXPECT_GE(carried, 6);
}

TEST_F(KernelTest, EdgeTouchesBodyWhenOnOrInside) {
    BodyPtr box = Block(0, 0, 0, 2, 2, 2);
    struct Case {
        const char* name;
        Pt3D a, b;
        int16_t related;
    };
    // The whole edge has to lie in the box or on its boundary. The row "in and out" starts at the
    // centre and leaves through x = 2, and gives 0 although part of it is inside.
    const Case cases[] = {
        {"along an edge of the body", Pt3D(0, 0, 0), Pt3D(2, 0, 0), 1},
        {"across a face", Pt3D(0.5, 0.5, 2), Pt3D(1.5, 1.5, 2), 1},
        {"inside", Pt3D(0.5, 0.5, 0.5), Pt3D(1.5, 1.5, 1.5), 1},
        {"in and out", Pt3D(1, 1, 1), Pt3D(5, 1, 1), 0},
        {"outside", Pt3D(3, 3, 3), Pt3D(4, 3, 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pt3D pts[] = {c.a, c.b};
        BodyData* w = nullptr;
        ASSERT_TRUE(KernelMakePolylineWire(pts, 2, false, &w).ok());
        BodyPtr wire(w);
        EXPECT_EQ(KernelEdgeTouchesBody(KernelRef{w, KernelKind::Edge, 1}, box.get()), c.related);
    }
    EXPECT_EQ(KernelEdgeTouchesBody(KernelRef{}, box.get()), 0);
    EXPECT_EQ(KernelEdgeTouchesBody(KernelRef{box.get(), KernelKind::Face, 1}, box.get()), 0);
}

TEST_F(KernelTest, WireSweptBothWaysCutsABlock) {
    const Pt3D line[] = {Pt3D(-1, 1, 0), Pt3D(3, 1, 0)};
    BodyData* w = nullptr;
    ASSERT_TRUE(KernelMakePolylineWire(line, 2, false, &w).ok());
    BodyPtr wire(w);
    // The wire is 4 long and is swept 10 each way, so the sheet is 4 * 20. The vector has length 2
    // and must not scale the distance. The sheet is returned as a plain pointer that the caller
    // owns, and null reports a zero direction or distance.
    BodyData* sheet = KernelSweepWireBothWays(w, Pt3D(0, 0, 2), 10.0);
    ASSERT_NE(sheet, nullptr);
    BodyPtr s(sheet);
    EXPECT_NEAR(Area(sheet), 4.0 * 20.0, 1e-9);
    EXPECT_EQ(KernelSweepWireBothWays(w, Pt3D(), 10.0), nullptr);
    EXPECT_EQ(KernelSweepWireBothWays(w, Pt3D(0, 0, 1), 0.0), nullptr);
}

// ---- extrusions and revolutions -------------------------------------------------------------

TEST_F(KernelTest, ExtrusionVolumesWithDraft) {
    struct Case {
        const char* name;
        Pt3D vector;
        double draftDegrees;
        double volume;
    };
    // With 10 degrees of draft each side moves in by 5 * tan(10) = 0.882, so the far square is
    // 8.237 wide and the frustum holds 5 / 3 * (100 + 67.84 + 82.37) = 417.02. A negative draft
    // widens it to 11.763. The slanted vector has length 5 but rises 4 above the face, hence 100 *
    // 4.
    const Case cases[] = {
        {"straight", Pt3D(0, 0, 5), 0.0, 500.0},
        {"draft 10 inward", Pt3D(0, 0, 5), 10.0, 417.01838},
        {"against the face normal", Pt3D(0, 0, -5), 10.0, 417.01838},
        {"slanted vector", Pt3D(0, 3, 4), 0.0, 400.0},
        {"draft outward", Pt3D(0, 0, 5), -10.0, 5.0 / 3.0 * (100.0 + 11.76326980708465 * 11.76326980708465 +
                                                        10.0 * 11.76326980708465)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyPtr face = SquareSheet(10.0);
        GEI_AssignIds(face.get(), 1);
        BodyData* out = nullptr;
        const KernelResult r =
            KernelExtrudeFace(face.get(), c.vector, KernelRadians(c.draftDegrees), &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(out);
        EXPECT_NEAR(Volume(out), c.volume, 1e-5);
        EXPECT_EQ(GEI_CheckEntity(out), 1);
        // The profile face and its edges keep their ids in the solid.
        const int32_t faceId = GEI_GetEntityId(KernelRef{face.get(), KernelKind::Face, 1});
        EXPECT_FALSE(GEI_FindFace(out, faceId, 0).IsNull());
        for (int32_t id : Ids(face.get(), KernelKind::Edge))
            EXPECT_FALSE(GEI_FindEdge(out, id, 0).IsNull()) << id;
    }
    // A round profile with draft: a frustum, its edge ids carried.
    BodyData* disk = nullptr;
    ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(), Pt3D(0, 0, 1), 5.0, &disk).ok());
    BodyPtr round(disk);
    GEI_AssignIds(disk, 1);
    BodyData* cone = nullptr;
    ASSERT_TRUE(KernelExtrudeFace(disk, Pt3D(0, 0, 5), KernelRadians(10.0), &cone).ok());
    BodyPtr frustum(cone);
    // The radius at the far end, about 4.118, since the wall leans in by the height times the
    // tangent of the draft.
    const double r = 5.0 - 5.0 * std::tan(KernelRadians(10.0));
    EXPECT_NEAR(Volume(cone), kPiForTests * 5.0 / 3.0 * (25.0 + 5.0 * r + r * r), 1e-6);
    for (int32_t id : Ids(disk, KernelKind::Edge))
        EXPECT_FALSE(GEI_FindEdge(cone, id, 0).IsNull()) << id;

    BodyPtr face = SquareSheet(10.0);
    BodyData* out = nullptr;
    EXPECT_FALSE(KernelExtrudeFace(face.get(), Pt3D(), 0.0, &out).ok());
    // At 90 degrees the tangent has no finite value, so there is no side wall to build. The other
    // two calls lack a direction and a profile.
    EXPECT_FALSE(KernelExtrudeFace(face.get(), Pt3D(0, 0, 1), KernelRadians(90.0), &out).ok());
    EXPECT_FALSE(KernelExtrudeFace(nullptr, Pt3D(0, 0, 1), 0.0, &out).ok());
    EXPECT_EQ(out, nullptr);
}

TEST_F(KernelTest, InsideOutBodyIsStoredReversed) {
    BodyPtr box = Block(0, 0, 0, 1, 2, 3);
    ASSERT_TRUE(KernelReverseBody(box.get()).ok());
    double v = 0.0;
    GEI_BodyMassProps(box.get(), &v);
    // Fatal, because the rest of the test means nothing unless reversing the box really made its
    // signed volume negative.
    ASSERT_LT(v, 0.0);
    EXPECT_EQ(KernelFixInsideOut(box.get()), 1);
    EXPECT_NEAR(Volume(box.get()), 6.0, 1e-9);
    // The second call finds a positive volume and reports 0, so the fix can be repeated without
    // turning the body back again.
    EXPECT_EQ(KernelFixInsideOut(box.get()), 0);
    // A sheet has no volume and is left alone.
    BodyPtr sheet = SquareSheet(1.0);
    EXPECT_EQ(KernelFixInsideOut(sheet.get()), 0);
}

TEST_F(KernelTest, ExtrusionUpToAFaceEndsOnItsSurface) {
    // A target whose top face slopes: the extrusion ends on the slanted plane.
    BodyPtr target = Block(-20, -20, 8, 20, 20, 9);
    BodyPtr face = SquareSheet(2.0);
    // The bottom face of the target (z = 8) in kernel order.
    int32_t bottom = 0;
    // Finds the face by its middle point and not by a fixed number. The sides of the target have
    // their middle at 8.5 and its top at 9, so z = 8 picks one face alone. The loop ends as soon
    // as `bottom` is set.
    for (int32_t i = 1; i <= KernelCount(target.get(), KernelKind::Face) && bottom == 0; ++i) {
        Pt3D mid;
        GEI_FaceMidPoint(&mid, target.get(), KernelRef{target.get(), KernelKind::Face, i});
        if (std::fabs(mid.z - 8.0) < 1e-9)
            bottom = i;
    }
    ASSERT_NE(bottom, 0);
    BodyData* out = nullptr;
    const KernelResult r =
        KernelExtrudeToFace(face.get(), Pt3D(0, 0, 1), 0.0, target.get(), bottom, &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr body(out);
    // The profile lies in z = 0 and the face found is in z = 8, so the 2 x 2 square gives 4 * 8 =
    // 32. The vector has length 1, so it serves as a direction and not as the height.
    EXPECT_NEAR(Volume(out), 4.0 * 8.0, 1e-7);
    // A face number out of range fails.
    EXPECT_FALSE(KernelExtrudeToFace(face.get(), Pt3D(0, 0, 1), 0.0, target.get(), 99, &out).ok());
    // Sweeping away from the face never reaches it.
    EXPECT_FALSE(
        KernelExtrudeToFace(face.get(), Pt3D(0, 0, -1), 0.0, target.get(), bottom, &out).ok());
}

TEST_F(KernelTest, RevolutionFullAndPartial) {
    // Compared exactly, without a tolerance: a full turn in degrees must give the double nearest
    // to two pi.
    EXPECT_EQ(KernelRadians(360.0), 6.283185307179586);
    // A 1 x 2 rectangle from x = 1 to 2 turned about the z axis.
    const Pt3D pts[] = {Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 2), Pt3D(1, 0, 2)};
    BodyData* s = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(pts, 4, &s).ok());
    BodyPtr sheet(s);
    GEI_AssignIds(s, 1);
    const int32_t profileFace = GEI_GetEntityId(KernelRef{s, KernelKind::Face, 1});
    const double ring = kPiForTests * (4.0 - 1.0) * 2.0;
    struct Case {
        double degrees;
        double volume;
    };
    // A negative angle turns the other way with the same volume, and 720 degrees must give one
    // ring and not a second turn over the first. The full ring is pi * (4 - 1) * 2, about 18.85.
    for (const Case& c : {Case{360.0, ring}, Case{90.0, ring / 4.0}, Case{-90.0, ring / 4.0},
                          Case{720.0, ring}}) {
        SCOPED_TRACE(c.degrees);
        BodyData* out = nullptr;
        const KernelResult r = KernelRevolve(sheet.get(), Pt3D(), Pt3D(0, 0, 1),
                                             KernelRadians(c.degrees), 0.0, &out);
        ASSERT_TRUE(r.ok()) << r.Message();
        BodyPtr body(out);
        EXPECT_NEAR(Volume(out), c.volume, 1e-6);
        // A partial turn keeps the profile face (and its id) as its start face.
        if (std::fabs(c.degrees) < 360.0) {
            // A full turn closes on itself and has no start face, so the id is looked up for the
            // quarter turns alone.
            EXPECT_FALSE(GEI_FindFace(out, profileFace, 0).IsNull());
        }
    }
    BodyData* out = nullptr;
    EXPECT_FALSE(KernelRevolve(sheet.get(), Pt3D(), Pt3D(), 1.0, 0.0, &out).ok());
    EXPECT_FALSE(KernelRevolve(sheet.get(), Pt3D(), Pt3D(0, 0, 1), 0.0, 0.0, &out).ok());
    EXPECT_EQ(out, nullptr);
}

// A drafted revolution offsets the profile in its plane as it turns: at angle t its sides
// have moved inward by r t tan(draft), r the distance of the profile's centre from the axis,
// holes outward. The volumes are Pappus's integrals of the shrinking areas about that centre.
TEST_F(KernelTest, DraftedRevolutionOffsetsTheProfileAsItTurns) {
    const Pt3D axis(0, 0, 1);
    // The 1 x 2 rectangle from x = 1 to 2 (centre 1.5 from the axis).
    const Pt3D rect[] = {Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 2), Pt3D(1, 0, 2)};
    BodyData* s = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(rect, 4, &s).ok());
    BodyPtr rectangle(s);
    // A 2 x 2 square from x = 1 to 3 with a 1 x 1 hole in its middle (centre 2 from the axis).
    const Pt3D outerPts[] = {Pt3D(1, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 0, 2), Pt3D(1, 0, 2)};
    const Pt3D holePts[] = {Pt3D(1.5, 0, 0.5), Pt3D(2.5, 0, 0.5), Pt3D(2.5, 0, 1.5), Pt3D(1.5, 0, 1.5)};
    BodyData* ow = nullptr;
    BodyData* hw = nullptr;
    // The profile with a hole is made as in the cover tests: two closed wires, united into one
    // body and then covered, where nesting makes the inner one a hole. The outer wire is used
    // again below as a profile that is not a face.
    ASSERT_TRUE(KernelMakePolylineWire(outerPts, 4, true, &ow).ok());
    ASSERT_TRUE(KernelMakePolylineWire(holePts, 4, true, &hw).ok());
    BodyPtr outerWire(ow), holeWire(hw);
    BodyData* both = nullptr;
    ASSERT_TRUE(KernelUniteWires({ow, hw}, &both).ok());
    BodyPtr wires(both);
    BodyData* r = nullptr;
    ASSERT_TRUE(KernelCoverWires(both, &r).ok());
    BodyPtr ring(r);
    // A disk of radius 0.5, 3 from the axis: one closed edge.
    BodyData* d = nullptr;
    ASSERT_TRUE(KernelMakePlanarDisk(Pt3D(3, 0, 1), Pt3D(0, 1, 0), 0.5, &d).ok());
    BodyPtr disk(d);

    const double deg = kPiForTests / 180.0;
    // Pappus for a w x h rectangle at centre distance c shrinking by k per radian (k = c tan).
    auto box = [](double w, double h, double c, double k, double t) {
        // Each side has moved in by k * t at angle t, so the area is (w - 2kt)(h - 2kt). Its
        // integral over the turn, times the centre distance c, is this formula. For w = 1, h = 2,
        // c = 1.5, 2 degrees and a quarter turn, k is 0.0524 and the volume about 4.152, against
        // 4.712 without draft.
        return c * (w * h * t - (w + h) * k * t * t + 4.0 / 3.0 * k * k * t * t * t);
    };
    struct Case {
        const char* name;
        const BodyData* profile;
        double degrees, draft, volume;
    };
    // Shrink per radian for the rectangle, the growing rectangle and the square with a hole. `kg`
    // is negative because its draft is. The hole's own volume is computed with -kh, since a hole
    // grows while the outline shrinks.
    const double kr = 1.5 * std::tan(2 * deg), kg = 1.5 * std::tan(-3 * deg), kh = 2 * std::tan(2 * deg);
    const double t90 = 90 * deg, t180 = 180 * deg, kd = 3 * std::tan(2 * deg);
    // The profiles are borrowed pointers, so their owners above must outlive this table. The turn
    // of 359.9 degrees stands in for the full one, which is refused with a draft. In the disk row
    // the radius falls from 0.5 to about 0.171 over half a turn, and the integral of its square
    // gives the difference of cubes.
    const Case cases[] = {
        {"rectangle, a quarter turn", rectangle.get(), 90, 2, box(1, 2, 1.5, kr, t90)},
        {"rectangle, the other way", rectangle.get(), -90, 2, box(1, 2, 1.5, kr, t90)},
        {"rectangle, growing", rectangle.get(), 90, -3, box(1, 2, 1.5, kg, t90)},
        {"rectangle, nearly a full turn", rectangle.get(), 359.9, 2, box(1, 2, 1.5, kr, 359.9 * deg)},
        {"square with a hole", ring.get(), 90, 2, box(2, 2, 2, kh, t90) - box(1, 1, 2, -kh, t90)},
        {"disk", disk.get(), 180, 2,
         3 * kPiForTests * (std::pow(0.5, 3) - std::pow(0.5 - kd * t180, 3)) / (3 * kd)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* out = nullptr;
        const KernelResult result = KernelRevolve(c.profile, Pt3D(), axis, c.degrees * deg,
                                                  c.draft * deg, &out);
        ASSERT_TRUE(result.ok()) << result.Message();
        BodyPtr body(out);
        EXPECT_NEAR(Volume(out), c.volume, 1e-5 * c.volume);
        EXPECT_EQ(GEI_CheckEntity(out), 1);
    }

    // A full turn cannot be drafted, a profile that is not one face cannot either, and a
    // draft that closes the profile before the end of the turn fails; nothing is handed out.
    BodyData* out = nullptr;
    const KernelResult full = KernelRevolve(rectangle.get(), Pt3D(), axis, 2 * kPiForTests, 2 * deg, &out);
    EXPECT_EQ(full.code, KERR_BAD_ARGUMENT);
    const KernelResult wire = KernelRevolve(outerWire.get(), Pt3D(), axis, t90, 2 * deg, &out);
    EXPECT_EQ(wire.code, KERR_BAD_ARGUMENT);
    // At 40 degrees the sides move in by 1.5 * tan(40) = 1.259 per radian, so the half width of
    // 0.5 is used up after some 23 of the 90 degrees. The arguments are acceptable one by one,
    // which is why the code is KERR_MAKE_SHAPE and not KERR_BAD_ARGUMENT.
    const KernelResult closes = KernelRevolve(rectangle.get(), Pt3D(), axis, t90, 40 * deg, &out);
    EXPECT_EQ(closes.code, KERR_MAKE_SHAPE);
    for (double bad : {90.0, -95.0, std::nan("")})
        EXPECT_EQ(KernelRevolve(rectangle.get(), Pt3D(), axis, t90, bad * deg, &out).code,
                  KERR_BAD_ARGUMENT);
    EXPECT_EQ(out, nullptr);
}

// Sweeps given values that are not numbers, or lie past the kernel's range, fail cleanly.
TEST_F(KernelTest, SweepsRefuseUnusableVectorsAndAxes) {
    const double nan = std::nan("");
    const Pt3D pts[] = {Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 0, 2), Pt3D(1, 0, 2)};
    BodyData* s = nullptr;
    ASSERT_TRUE(KernelMakePolygonSheet(pts, 4, &s).ok());
    BodyPtr sheet(s);
    BodyPtr target = Block(-5, 3, -5, 5, 4, 5);
    // The third vector is finite, so a test for NaN and infinity does not catch it; it has to be
    // refused for its size. The last one has no direction.
    const Pt3D bad[] = {Pt3D(nan, 1, 0), Pt3D(0, HUGE_VAL, 0), Pt3D(0, 1e300, 0), Pt3D()};
    for (const Pt3D& v : bad) {
        SCOPED_TRACE(testing::Message() << v.x << " " << v.y << " " << v.z);
        BodyData* out = nullptr;
        EXPECT_FALSE(KernelExtrudeFace(sheet.get(), v, 0.0, &out).ok());
        // Face 1 exists in the target, so a refusal here is due to the vector and not to the face
        // number.
        EXPECT_FALSE(KernelExtrudeToFace(sheet.get(), v, 0.0, target.get(), 1, &out).ok());
        EXPECT_FALSE(KernelRevolve(sheet.get(), Pt3D(), v, 1.0, 0.0, &out).ok());
        if (v.Length() != 0.0) {  // the origin is a fine axis point
            EXPECT_FALSE(KernelRevolve(sheet.get(), v, Pt3D(0, 0, 1), 1.0, 0.0, &out).ok());
        }
        EXPECT_EQ(out, nullptr);
    }
}

// Plane tools given a plane that is not a plane fail cleanly and leave the body as it was.
TEST_F(KernelTest, PlaneToolsRefuseUnusablePlanes) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        Pt3D point, normal;
    };
    const Case cases[] = {
        {"NaN point", Pt3D(nan, 0, 0), Pt3D(0, 0, 1)},
        {"NaN normal", Pt3D(0, 0, 1), Pt3D(0, nan, 1)},
        {"infinite point", Pt3D(0, 0, HUGE_VAL), Pt3D(0, 0, 1)},
        {"point past the kernel's range", Pt3D(0, 0, 1e300), Pt3D(0, 0, 1)},
        {"zero normal", Pt3D(0, 0, 1), Pt3D()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BodyPtr block = Block(0, 0, 0, 2, 2, 2);
        KernelResult failure;
        // A plane that misses the body also returns 0, so the failure code is what separates a
        // refused plane from a miss.
        EXPECT_EQ(KernelCutByHalfSpace(block.get(), c.point, c.normal, 1, &failure), 0);
        EXPECT_EQ(failure.code, KERR_BAD_ARGUMENT);
        EXPECT_NEAR(Volume(block.get()), 8.0, 1e-9);
        std::vector<BodyData*> pieces;
        // The split reports through two outputs. A plane that cannot be used leaves the first one
        // at success and puts its code in the second, so a caller that passes the first alone sees
        // just the 0 and no pieces.
        KernelResult splitFailure, cutFailure;
        EXPECT_EQ(KernelSplitByPlane(block.get(), c.point, c.normal, pieces, 0, 1, &splitFailure,
                                     &cutFailure),
                  0);
        EXPECT_TRUE(pieces.empty());
        EXPECT_TRUE(splitFailure.ok());
        EXPECT_EQ(cutFailure.code, KERR_BAD_ARGUMENT);  // the failed cut, for the caller
        BodyData* disk = nullptr;
        EXPECT_FALSE(KernelMakePlanarDisk(c.point, c.normal, 5.0, &disk).ok());
        EXPECT_EQ(disk, nullptr);
    }
}
