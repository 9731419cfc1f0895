// Values at the edges of the modelling range: each family's entry (sizes, radii, spacings,
// scale factors, offsets, thicknesses) driven with 0, -1, NaN, both infinities, 1e300 and
// 1e-300. A value whose result would leave the range (beyond about 1e100, or below the
// kernel's resolution) is refused with that entry's failure answer and makes nothing; a value
// that is accepted gives a valid body with finite geometry. A hang shows as the test's timeout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/ops/body_blend.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_local_ops.h"
#include "kernel/ops/body_path_sweep.h"
#include "kernel/ops/body_patterns.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_sweep.h"
#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_test_support.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/prim_bodies.h"
#include "kernel/sat/sat_body.h"

namespace {

const double kInf = INFINITY;
// The order is a contract: the main test walks this array by index, using the same index into
// kValueNames and into each family's expect string. A value added, removed or moved here needs the
// same change in both.
const double kValues[] = {0.0, -1.0, NAN, kInf, -kInf, 1e300, 1e-300};
const char* const kValueNames[] = {"0", "-1", "NaN", "+inf", "-inf", "1e300", "1e-300"};

// What an entry does with a value.
enum Expect : char {
    // The enumerators are the letters themselves and the enum is unscoped, so R compares directly
    // with a character of Family::expect.
    R = 'R',  // refused: the entry's failure answer, nothing made
    A = 'A',  // accepted: a valid body with finite geometry
};

// What an entry gave: whether it answered success, and the body it made (owned here), or the
// body it changed in place.
struct Outcome {
    bool ok = false;
    BodyPtr made;
    // Not owned. It points at the body held by a static in Scaled or Moved, so it is good only
    // until the next call of that same function.
    BodyData* changed = nullptr;
};

// One entry under test. run builds fresh inputs for every value, so a refusal or a damaged body
// cannot carry over to the next value. In expect, "RARRRRR" means that only -1 is accepted.
struct Family {
    const char* name;
    std::function<Outcome(double)> run;
    // Per value of kValues: 0, -1, NaN, +inf, -inf, 1e300, 1e-300.
    const char* expect;
};

// What a maker answered and handed out (the reference is read here, after the call).
Outcome Made(const KernelResult& r, BodyData*& out) {
    // C++ leaves the evaluation order of arguments open. With out passed by value, its null could
    // be copied before the maker call in the other argument had filled it in.
    Outcome o;
    o.ok = r.ok();
    // Taken over even when the call failed: a body handed out along with a refusal then shows up
    // in the test's null check, and is freed.
    o.made.reset(out);
    return o;
}

// The EXPECT form is needed in these helpers because gtest's fatal ASSERT macros work only in
// functions returning void. After a failure the caller still gets whatever b holds.
BodyPtr NewBlock() {
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 8, 6), &b).ok());
    return BodyPtr(b);
}

BodyPtr NewDisk() {
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakePlanarDisk(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1.0, &b).ok());
    return BodyPtr(b);
}

BodyPtr NewLine() {
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakeStraightWire(Pt3D(0, 0, 0), Pt3D(4, 0, 0), &b).ok());
    return BodyPtr(b);
}

// The block's first edge in kernel order, for the blends.
std::vector<KernelBlendEdge> FirstEdge(BodyData* body, double value1, double value2) {
    KernelBlendEdge e;
    e.edge = KernelRef{body, KernelKind::Edge, 1};
    e.value1 = value1;
    e.value2 = value2;
    return {e};
}

Outcome Blend(KernelBlendForm form, double value1, double value2,
              std::vector<std::pair<double, double>> law = {}) {
    // The edges refer to this block by raw pointer, so it has to outlive the blend call. It is
    // dropped on return, while the result lives on in the Outcome.
    BodyPtr block = NewBlock();
    std::vector<KernelBlendEdge> edges = FirstEdge(block.get(), value1, value2);
    // Empty except for the RoundLaw families, which pass (position, radius) pairs here and leave
    // both plain values at 0.
    edges[0].law = std::move(law);
    BodyData* out = nullptr;
    return Made(KernelBlendEdges(block.get(), form, edges, &out), out);
}

Outcome Scaled(double sx, double sy, double sz) {
    // Static because the Outcome carries only a raw pointer to the body, which must survive the
    // return. Each call replaces it with a new block, so scale factors never accumulate from one
    // value to the next.
    static BodyPtr held;
    held = NewBlock();
    Outcome o;
    o.ok = KernelScaleBody(held.get(), sx, sy, sz, Pt3D(1, 1, 1)).ok();
    o.changed = held.get();
    return o;
}

Outcome Moved(double d) {
    // Separate from the one in Scaled, with the same lifetime: the body stays until the next call
    // of Moved.
    static BodyPtr held;
    held = NewBlock();
    Outcome o;
    o.ok = KernelTranslateBody(held.get(), Pt3D(d, 0, 0)).ok();
    o.changed = held.get();
    return o;
}

// The expect strings fall into a few patterns. NaN, the infinities and 1e300 are refused
// throughout. Signed lengths also refuse 0 and 1e-300 but take -1 ("RARRRRR"). Positions and
// shifts take 0, -1 and 1e-300 ("AARRRRA"). Radii, the ellipse ratio, the chamfer distance and the
// import scale refuse all seven values.
std::vector<Family> Families() {
    // Captured by copy in the lambdas below, since they outlive this function inside the returned
    // vector.
    const KernelLopOptions lop;
    return {
        {"primitive block size",
         [](double v) {
             BodyData* out = nullptr;
             return Made(KernelMakePrimBlock(PrimFrame(), v, 8, 6, &out), out);
         },
         "RARRRRR"},
        {"slab thickness",
         [](double v) {
             const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0)};
             BodyData* out = nullptr;
             return Made(KernelMakeSlab(pts, 4, Pt3D(0, 0, v), 0.0, &out), out);
         },
         "RARRRRR"},
        {"polygon sheet position",
         [](double v) {
             // v moves a unit square along x without resizing it. At 1e-300, v + 1 rounds to
             // exactly 1 and the square is ordinary; at 1e300, v + 1 equals v and its width
             // vanishes.
             const Pt3D pts[] = {Pt3D(v, 0, 0), Pt3D(v + 1, 0, 0), Pt3D(v + 1, 1, 0),
                                 Pt3D(v, 1, 0)};
             BodyData* out = nullptr;
             return Made(KernelMakePolygonSheet(pts, 4, &out), out);
         },
         "AARRRRA"},
        {"polyline position",
         [](double v) {
             // The last point differs from the second by 1 in z whatever v is, so 0 and 1e-300
             // still leave a second segment of length 1.
             const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, v, 1)};
             BodyData* out = nullptr;
             return Made(KernelMakePolylineWire(pts, 3, false, &out), out);
         },
         "AARRRRA"},
        {"sphere radius",
         [](double v) {
             BodyData* out = nullptr;
             return Made(KernelMakeSphere(Pt3D(1, 2, 3), v, &out), out);
         },
         "RRRRRRR"},
        {"circle wire radius",
         [](double v) {
             BodyData* out = nullptr;
             Outcome o;
             // This entry answers with an int, 1 for success, instead of a KernelResult, so the
             // Outcome is filled in by hand.
             o.ok = GEI_MakeCircleWire(Pt3D(1, 2, 3), Pt3D(0, 0, 1), v, &out) == 1;
             o.made.reset(out);
             return o;
         },
         "RRRRRRR"},
        {"planar disk radius",
         [](double v) {
             BodyData* out = nullptr;
             return Made(KernelMakePlanarDisk(Pt3D(1, 2, 3), Pt3D(0, 1, 0), v, &out), out);
         },
         "RRRRRRR"},
        {"ellipse ratio",
         [](double v) {
             BodyData* out = nullptr;
             return Made(KernelMakeEllipseEdge(Pt3D(), Pt3D(0, 0, 1), Pt3D(2, 0, 0), v, 0.0,
                                               2.0 * 3.141592653589793, &out),
                         out);
         },
         "RRRRRRR"},
        {"ellipse major axis",
         [](double v) {
             BodyData* out = nullptr;
             // Here v sets the axis vector, not a bare length: -1 gives (-1, 0, 0), which still
             // has length 1 and is accepted, unlike a radius of -1.
             return Made(KernelMakeEllipseEdge(Pt3D(), Pt3D(0, 0, 1), Pt3D(v, 0, 0), 0.5, 0.0,
                                               1.0, &out),
                         out);
         },
         "RARRRRR"},
        {"pipe radius",
         [](double v) {
             BodyPtr path = NewLine();
             BodyData* out = nullptr;
             return Made(KernelMakePipe(path.get(), v, 0.0, &out, nullptr), out);
         },
         "RRRRRRR"},
        {"round radius",
         [](double v) { return Blend(KernelBlendForm::Round, v, 0.0); },
         "RRRRRRR"},
        {"round end radius",
         [](double v) { return Blend(KernelBlendForm::RoundTwoEnds, 0.5, v); },
         "RRRRRRR"},
        {"round law radius",
         [](double v) {
             // Only the middle radius varies; both ends stay at a workable 0.5, so a refusal comes
             // from v alone.
             return Blend(KernelBlendForm::RoundLaw, 0, 0, {{0.0, 0.5}, {0.5, v}, {1.0, 0.5}});
         },
         "RRRRRRR"},
        {"round law position",
         [](double v) {
             // v is the position of the middle entry between 0.0 and 1.0. At 0 it coincides with
             // the first entry and is still accepted, as is 1e-300; -1 and 1e300 lie outside the
             // span.
             return Blend(KernelBlendForm::RoundLaw, 0, 0, {{0.0, 0.5}, {v, 0.7}, {1.0, 0.5}});
         },
         "ARRRRRA"},
        {"chamfer distance",
         [](double v) { return Blend(KernelBlendForm::ChamferDistances, v, 0.5); },
         "RRRRRRR"},
        {"extrusion length",
         [](double v) {
             BodyPtr disk = NewDisk();
             BodyData* out = nullptr;
             return Made(KernelExtrudeFace(disk.get(), Pt3D(0, 0, v), 0.0, &out), out);
         },
         "RARRRRR"},
        {"extrusion distance",
         [](double v) {
             BodyPtr disk = NewDisk();
             BodyData* out = nullptr;
             return Made(KernelSweepByDistance(disk.get(), v, 0.0, &out), out);
         },
         "RARRRRR"},
        {"closed shell thickness",
         [lop](double v) {
             BodyPtr block = NewBlock();
             BodyData* out = nullptr;
             // The empty list opens no face, which is what sets this case apart from the open
             // shell below.
             return Made(KernelHollowBody(block.get(), {}, v, lop, &out), out);
         },
         "RARRRRR"},
        {"open shell thickness",
         [lop](double v) {
             BodyPtr block = NewBlock();
             BodyData* out = nullptr;
             const KernelRef face{block.get(), KernelKind::Face, 1};
             return Made(KernelHollowBody(block.get(), {face}, v, lop, &out), out);
         },
         "RARRRRR"},
        {"face offset",
         [lop](double v) {
             BodyPtr block = NewBlock();
             BodyData* out = nullptr;
             const KernelRef face{block.get(), KernelKind::Face, 2};
             return Made(KernelOffsetFaces(block.get(), {face}, v, lop, &out), out);
         },
         "RARRRRR"},
        {"body offset",
         [lop](double v) {
             BodyPtr block = NewBlock();
             BodyData* out = nullptr;
             return Made(KernelOffsetBody(block.get(), v, lop, &out), out);
         },
         "RARRRRR"},
        {"sheet thickness",
         [lop](double v) {
             BodyPtr disk = NewDisk();
             BodyData* out = nullptr;
             return Made(KernelSheetThicken(disk.get(), v, false, lop, &out), out);
         },
         "RARRRRR"},
        {"edge offset",
         [](double v) {
             BodyPtr line = NewLine();
             Outcome o;
             o.made.reset(KernelOffsetEdge(KernelRef{line.get(), KernelKind::Edge, 1},
                                           Pt3D(0, 0, 1), v));
             // The entry returns the body itself, so a null pointer is its failure answer.
             o.ok = o.made != nullptr;
             return o;
         },
         "AARRRRA"},
        {"uniform scale factor", [](double v) { return Scaled(v, v, v); }, "RARRRRR"},
        {"scale factor along one axis", [](double v) { return Scaled(1, v, 1); }, "RARRRRR"},
        {"translation", [](double v) { return Moved(v); }, "AARRRRA"},
        {"pattern spacing",
         [](double v) {
             BodyPtr block = NewBlock();
             Matrix3D placement;
             // The spacing goes into row 3, column 0, the x shift. A spacing of 0 is accepted and
             // gives a copy in place.
             placement.m[3][0] = v;
             BodyData* out = nullptr;
             return Made(KernelTransformedCopy(block.get(), placement, &out), out);
         },
         "AARRRRA"},
        {"units scale of a SAT import",
         [](double v) {
             BodyPtr block = NewBlock();
             Outcome o;
             o.made.reset(SatScaledCopy(block.get(), v));
             o.ok = o.made != nullptr;
             return o;
         },
         "RRRRRRR"},
    };
}

}  // namespace

TEST_F(KernelTest, ValuesOutsideTheModellingRangeAreRefusedByEveryFamily) {
    for (const Family& family : Families()) {
        // Guards the indexing below: a string of the wrong length stops the test here, naming the
        // family, before expect[k] can pair letters with the wrong values or run past the end.
        ASSERT_EQ(std::string(family.expect).size(), std::size(kValues)) << family.name;
        for (size_t k = 0; k < std::size(kValues); ++k) {
            SCOPED_TRACE(std::string(family.name) + " of " + kValueNames[k]);
            const Outcome o = family.run(kValues[k]);
            // Makers fill made, in-place operations fill changed; the accepted branch checks
            // either one the same way.
            BodyData* body = o.made ? o.made.get() : o.changed;
            if (family.expect[k] == R) {
                EXPECT_FALSE(o.ok);
                EXPECT_EQ(o.made, nullptr);
                continue;
            }
            // Fatal, because the checks below need a body. It ends the whole test, whereas the
            // refusal checks above only record a failure and go on.
            ASSERT_TRUE(o.ok);
            ASSERT_NE(body, nullptr);
            Pt3D low, high;
            ASSERT_EQ(KernelBodyBox(body, &low, &high), 1);
            for (double c : {low.x, low.y, low.z, high.x, high.y, high.z})
                EXPECT_TRUE(std::isfinite(c) && std::fabs(c) < 1e100) << c;
            EXPECT_EQ(GEI_CheckEntity(body), 1);
        }
    }
}

// The values within the range still work at both ends of it, so the refusals above are not
// simply a narrower range.
TEST_F(KernelTest, ValuesInsideTheModellingRangeStillWork) {
    BodyPtr block = NewBlock();
    // Up then down: the 10 long side becomes 1e5, then 1e5 * 1e-6 = 0.1, the extent checked below.
    // Both the large and the small factor must therefore be accepted and applied.
    ASSERT_TRUE(KernelScaleBody(block.get(), 1e4, 1e4, 1e4, Pt3D()).ok());
    ASSERT_TRUE(KernelScaleBody(block.get(), 1e-6, 1e-6, 1e-6, Pt3D()).ok());
    Pt3D low, high;
    ASSERT_EQ(KernelBodyBox(block.get(), &low, &high), 1);
    EXPECT_NEAR(high.x - low.x, 0.1, 1e-9);
    BodyData* out = nullptr;
    Matrix3D far;
    far.m[3][0] = 1e6;
    ASSERT_TRUE(KernelTransformedCopy(block.get(), far, &out).ok());
    BodyPtr copy(out);
    EXPECT_EQ(GEI_CheckEntity(copy.get()), 1);
    // The previous body already belongs to copy, so the pointer is cleared before being used for
    // the next result.
    out = nullptr;
    // Ten orders of magnitude between two sides of one block: small and large sizes have to work
    // together, not just separately.
    ASSERT_TRUE(KernelMakePrimBlock(PrimFrame(), 1e-5, 1e5, 1, &out).ok());
    BodyPtr thin(out);
    ASSERT_TRUE(Blend(KernelBlendForm::Round, 1e-3, 0).ok);
}
