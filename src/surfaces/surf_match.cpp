// G1/G2 matching of a spline surface to a neighbour: the side of the picked edge, its clamping,
// the collocation of the cross-boundary derivatives at the Greville points (an unpivoted
// Householder solve), the checks with their alternating scans and the knot refinement.
#include "surfaces/surf_match.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/alert_sink.h"
#include "base/progress_sink.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "document/links/link_mgr.h"
#include "kernel/spline_surf_data.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "surfaces/face_nurbs_data.h"
#include "surfaces/spline_edits.h"
#include "surfaces/surf_regen.h"

namespace {

// Denominators in this file are kept at least this far from zero, so a vanishing weight, length or
// determinant gives a large finite quotient and not a division by zero.
constexpr double kFloor = kSplineFloor;
constexpr double kDegenerate = 1e-6;

// Meant for quantities that cannot be negative, such as lengths and knot intervals: a negative
// argument also comes back as the floor. Signed weights go through WeightOf.
double AtLeastFloor(double d) { return std::max(d, kFloor); }

// A control point, surface point or derivative in homogeneous form: x, y and z already multiplied
// by the weight w. The solve works on these four components together, so the weights are matched
// along with the positions.
struct H4 {
    double x = 0, y = 0, z = 0, w = 0;
};
H4 FromArray(const double a[4]) { return H4{a[0], a[1], a[2], a[3]}; }
H4 operator+(const H4& a, const H4& b) { return H4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
H4 operator-(const H4& a, const H4& b) { return H4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
H4 operator*(double f, const H4& a) { return H4{f * a.x, f * a.y, f * a.z, f * a.w}; }

double Dot(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Pt3D Cross(const Pt3D& a, const Pt3D& b) {
    return Pt3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Len(const Pt3D& a) { return std::sqrt(Dot(a, a)); }

// The Euclidean derivative of the point P / w from the homogeneous point and its homogeneous
// first derivative: (D - D.w p) / w, the weight at least the floor. For polynomial data (w 1,
// D.w 0) this is D itself.
double WeightOf(const H4& point) {
    // The floor applies to the magnitude and the sign is put back, so a weight of -2 stays -2,
    // while a weight of exactly 0 becomes the positive floor.
    return AtLeastFloor(std::fabs(point.w)) * (point.w < 0 ? -1.0 : 1.0);
}
Pt3D Euclid(const H4& point) {
    const double w = WeightOf(point);
    return Pt3D(point.x / w, point.y / w, point.z / w);
}
Pt3D Direction(const H4& point, const H4& deriv) {
    const double w = WeightOf(point);
    const Pt3D p = Euclid(point);
    return Pt3D((deriv.x - deriv.w * p.x) / w, (deriv.y - deriv.w * p.y) / w,
                (deriv.z - deriv.w * p.z) / w);
}
// The Euclidean second derivative along a and b from the homogeneous point, its first
// derivatives along a and b and the mixed one: (Dab - Da.w pb - Db.w pa - Dab.w p) / w.
Pt3D SecondDirection(const H4& point, const H4& da, const H4& db, const H4& dab) {
    // This is the quotient rule applied twice. For the second derivative along one direction the
    // callers pass the same first derivative as da and db, so the two middle terms become twice
    // Da.w pa.
    const double w = WeightOf(point);
    const Pt3D p = Euclid(point), pa = Direction(point, da), pb = Direction(point, db);
    return Pt3D((dab.x - da.w * pb.x - db.w * pa.x - dab.w * p.x) / w,
                (dab.y - da.w * pb.y - db.w * pa.y - dab.w * p.y) / w,
                (dab.z - da.w * pb.z - db.w * pa.z - dab.w * p.z) / w);
}

// Least-squares coefficients of d on the pair (a, b) by the 2 x 2 normal equations.
void ProjectOntoPair(const Pt3D& d, const Pt3D& a, const Pt3D& b, double* x, double* y) {
    // The result is the pair x, y that brings x a + y b closest to d. With a = (1,0,0), b =
    // (1,1,0) and d = (3,2,0): aa 1, ab 1, bb 2, ad 3, bd 5, so det is 1, x = 2*3 - 1*5 = 1 and y
    // = 1*5 - 1*3 = 2, and a + 2b gives d back.
    const double aa = Dot(a, a), ab = Dot(a, b), bb = Dot(b, b);
    const double ad = Dot(a, d), bd = Dot(b, d);
    // The determinant vanishes when a and b are parallel or one of them has no length; the floor
    // then keeps the division finite.
    double det = aa * bb - ab * ab;
    if (std::fabs(det) < kFloor)
        det = kFloor;
    *x = (bb * ad - ab * bd) / det;
    *y = (aa * bd - ab * ad) / det;
}

// ---- sides ---------------------------------------------------------------------------------

bool AlongU(int16_t side) { return side <= 1; }
// The side codes are 0 for the start of v, 1 for the end of v, 2 for the start of u and 3 for the
// end of u. On sides 0 and 1 the edge runs along u, on 2 and 3 along v.
bool AtStart(int16_t side) { return side == 0 || side == 2; }

// Knots are in short form here: n + p - 1 values, without the extra knot at either end. The range
// then runs from index p - 1 to n - 1. A cubic with 4 points has 0 0 0 1 1 1 and runs from k[2] =
// 0 to k[3] = 1.
double RangeStart(const std::vector<double>& k, int32_t p) { return k[static_cast<size_t>(p - 1)]; }
double RangeEnd(const std::vector<double>& k, int32_t n) { return k[static_cast<size_t>(n - 1)]; }

// The (u, v) of an along-edge value on the matched side of the record.
void SideParam(const SurfSplineRec& r, int16_t side, double g, double* u, double* v) {
    // One parameter is the running value g and the other is pinned to the range limit of the side,
    // so the point lies exactly on the boundary.
    if (AlongU(side)) {
        *u = g;
        *v = AtStart(side) ? RangeStart(r.vKnots, r.vDegree) : RangeEnd(r.vKnots, r.vCount);
    } else {
        *u = AtStart(side) ? RangeStart(r.uKnots, r.uDegree) : RangeEnd(r.uKnots, r.uCount);
        *v = g;
    }
}

// The cross-boundary derivative orders of a side, of the first or second order.
void CrossOrders(int16_t side, int32_t order, int32_t* ou, int32_t* ov) {
    *ou = AlongU(side) ? 0 : order;
    *ov = AlongU(side) ? order : 0;
}

// Control point j of row r counted from the side.
void RowIndex(const SurfSplineRec& r, int16_t side, int32_t row, int32_t j, int32_t* i0,
              int32_t* j0) {
    // Row 0 is the boundary row itself and higher rows go inwards, whichever end the side is at.
    // On side 1 with vCount 6, row 2 is column 6 - 1 - 2 = 3. The derivative formulas in Step rely
    // on this inward counting.
    if (AlongU(side)) {
        *i0 = j;
        *j0 = AtStart(side) ? row : r.vCount - 1 - row;
    } else {
        *i0 = AtStart(side) ? row : r.uCount - 1 - row;
        *j0 = j;
    }
}

// The number of control points in a row parallel to the edge, which is also the number of unknowns
// in the collocation solve.
int32_t AlongCount(const SurfSplineRec& r, int16_t side) { return AlongU(side) ? r.uCount : r.vCount; }

// The record stores Euclidean points beside their weights, so the multiplication by w happens here
// and StoreRow divides it out again. A record not marked rational counts as weight 1, whatever its
// weights array holds.
std::vector<H4> HomogeneousRow(const SurfSplineRec& r, int16_t side, int32_t row) {
    std::vector<H4> out;
    const int32_t n = AlongCount(r, side);
    for (int32_t j = 0; j < n; ++j) {
        int32_t a = 0, b = 0;
        RowIndex(r, side, row, j, &a, &b);
        const Pt3D& p = r.points[static_cast<size_t>(a)][static_cast<size_t>(b)];
        const double w = r.rational ? r.weights[static_cast<size_t>(a)][static_cast<size_t>(b)] : 1.0;
        out.push_back(H4{p.x * w, p.y * w, p.z * w, w});
    }
    return out;
}

// Row `row` from the side takes the homogeneous points; 4 when a weight was below the floor
// (replaced by it) or negative (kept), else 0. A rational target makes the result rational.
int16_t StoreRow(SurfSplineRec* r, int16_t side, int32_t row, const std::vector<H4>& pts,
                 bool targetRational) {
    // The flag covers the whole record: once it is set, the stored weights of the other rows count
    // as well when they are read.
    if (targetRational && !r->rational)
        r->rational = 1;
    // A bad weight does not stop the loop. The whole row is written before 4 is returned, and the
    // caller ends the matching on that code.
    bool bad = false;
    for (size_t j = 0; j < pts.size(); ++j) {
        double w = pts[j].w;
        if (std::fabs(w) < kFloor) {
            w = kFloor;
            bad = true;
        } else if (w <= -kFloor) {
            bad = true;
        }
        int32_t a = 0, b = 0;
        RowIndex(*r, side, row, static_cast<int32_t>(j), &a, &b);
        r->points[static_cast<size_t>(a)][static_cast<size_t>(b)] =
            Pt3D(pts[j].x / w, pts[j].y / w, pts[j].z / w);
        // A record that is not rational keeps weights of exactly 1, so no rounding left over from
        // the solve gets into them.
        r->weights[static_cast<size_t>(a)][static_cast<size_t>(b)] = r->rational ? w : 1.0;
    }
    return bad ? 4 : 0;
}

// ---- the knots along the edge --------------------------------------------------------------

struct EdgeKnotRec {
    std::vector<double> knots;  // short form
    // Parallel to knots: the first index of a group of equal knots holds the size of the group and
    // the others hold 0. LongEnoughSpan finds the group ends by this.
    std::vector<int32_t> mult;
    int32_t degree = 0;
    int32_t count = 0;
    // One abscissa per control point along the edge. Empty after EdgeKnots until Greville has
    // filled it.
    std::vector<double> greville;
};

// Works on a copy of the record's knots, so the surface itself is not changed. The copy goes stale
// once a knot is inserted along the edge; Step then has to rebuild it.
void EdgeKnots(const SurfSplineRec& r, int16_t side, EdgeKnotRec* e) {
    e->knots = AlongU(side) ? r.uKnots : r.vKnots;
    e->degree = AlongU(side) ? r.uDegree : r.vDegree;
    e->count = AlongCount(r, side);
    int32_t changed = 0;
    Knots_ToShortForm(e->degree, e->count, &e->knots, &e->mult, &changed);
    // Marked again on the final short-form list, so that mult has the length of knots and matches
    // them index by index.
    Knots_MarkMultiplicity(e->knots, kKnotTolerance, &e->mult);
    e->greville.clear();
}

// 0, or 2 when the degree along the edge gives no abscissae.
int16_t Greville(EdgeKnotRec* e) {
    // Abscissa i is the mean of the p short-form knots from index i on. A cubic with knots 0 0 0 1
    // 1 1 gives 0, 1/3, 2/3 and 1, so a clamped edge has its two ends among the abscissae.
    const int32_t p = e->degree;
    if (p <= 0)
        return kMatchNoGreville;
    // The last mean reads knot count + p - 2, so a shorter list would be read past its end.
    if (static_cast<int32_t>(e->knots.size()) < e->count + p - 1)
        return kMatchFailed;
    e->greville.assign(static_cast<size_t>(e->count), 0.0);
    for (int32_t i = 0; i < e->count; ++i) {
        double s = 0.0;
        for (int32_t k = i; k < i + p; ++k)
            s += e->knots[static_cast<size_t>(k)];
        e->greville[static_cast<size_t>(i)] = s / p;
    }
    return 0;
}

int16_t BuildEdge(const SurfSplineRec& r, int16_t side, EdgeKnotRec* e) {
    EdgeKnots(r, side, e);
    return Greville(e);
}

// ---- the collocation solve -----------------------------------------------------------------

// The n basis values of degree p at t over the short-form knots (Cox-de Boor; terms of knot
// differences below 1e-8 dropped; the last span closed on the right).
std::vector<double> BSplineBasis(const std::vector<double>& shortKnots, int32_t p, int32_t n,
                                 double t) {
    // The first and last knot are doubled to get the full n + p + 1 knots the recursion expects.
    // For degree 1 with knots 0 1 the list becomes 0 0 1 1, and t = 0.25 gives the two values 0.75
    // and 0.25.
    std::vector<double> L;
    L.push_back(shortKnots.front());
    L.insert(L.end(), shortKnots.begin(), shortKnots.end());
    L.push_back(shortKnots.back());
    const int32_t m = static_cast<int32_t>(L.size());
    std::vector<double> N(static_cast<size_t>(m - 1), 0.0);
    // The last non-empty span of the range takes its right end (and a little beyond).
    int32_t last = -1;
    // With i < n the search stops at the end of the parameter range. Without a closed last span
    // the basis would be zero at the right end, and the last row of the collocation matrix would
    // be empty.
    for (int32_t i = 0; i + 1 < m; ++i)
        if (L[static_cast<size_t>(i + 1)] - L[static_cast<size_t>(i)] >= 1e-8 && i < n)
            last = i;
    for (int32_t i = 0; i + 1 < m; ++i) {
        const double a = L[static_cast<size_t>(i)], b = L[static_cast<size_t>(i + 1)];
        if (b - a < 1e-8)
            continue;
        // Spans are half open, so a parameter on an interior knot belongs to the span on its right
        // and is not counted twice.
        if ((t >= a && t < b) || (i == last && t >= a && t <= b + 5e-6))
            N[static_cast<size_t>(i)] = 1.0;
    }
    // The values are raised one degree at a time in place. Going up in i is essential: N[i + 1]
    // must still hold its value of the lower degree when N[i] is computed.
    for (int32_t d = 1; d <= p; ++d)
        for (int32_t i = 0; i + d + 1 < m; ++i) {
            double v = 0.0;
            const double d1 = L[static_cast<size_t>(i + d)] - L[static_cast<size_t>(i)];
            const double d2 = L[static_cast<size_t>(i + d + 1)] - L[static_cast<size_t>(i + 1)];
            if (d1 >= 1e-8)
                v += (t - L[static_cast<size_t>(i)]) / d1 * N[static_cast<size_t>(i)];
            if (d2 >= 1e-8)
                v += (L[static_cast<size_t>(i + d + 1)] - t) / d2 * N[static_cast<size_t>(i + 1)];
            N[static_cast<size_t>(i)] = v;
        }
    // Each degree uses up one entry at the end. Of the n + p starting values the first n are the
    // finished basis functions, and the rest are leftovers.
    N.resize(static_cast<size_t>(n));
    return N;
}

using Matrix = std::vector<std::vector<double>>;

// Householder reduction without pivoting of the rows x cols matrix and its four right-hand
// sides (one H4 per row).
void HouseholderReduce(int32_t rows, int32_t cols, Matrix* A, std::vector<H4>* rhs) {
    // Brings the matrix to upper triangular form by one reflection per column, applied to the
    // right-hand sides too. Columns are never exchanged, so unknown j stays the value for control
    // point j.
    Matrix& a = *A;
    for (int32_t i = 0; i < cols && i < rows; ++i) {
        double s = 0.0;
        for (int32_t r = i; r < rows; ++r) {
            const double e = a[static_cast<size_t>(r)][static_cast<size_t>(i)];
            if (std::fabs(e) > 5e-7)
                s += e * e;
        }
        double& diag = a[static_cast<size_t>(i)][static_cast<size_t>(i)];
        // The new diagonal gets the sign opposite to the old one, so that diag - d adds magnitudes
        // and loses no digits. For a column (3, 4): s = 25, d = -5, h = 25 + 15 = 40, and the
        // reflector is (8, 4), whose squared length 80 is twice h.
        const double d = diag >= 0.0 ? -std::sqrt(s) : std::sqrt(s);
        double h = s - d * diag;
        if (std::fabs(h) < 5e-6)
            h = 5e-6;
        // From here to the end of the pass the column holds the reflector and not matrix values;
        // both updates below read it from there.
        diag -= d;
        for (int32_t c = i + 1; c < cols; ++c) {
            double dot = 0.0;
            for (int32_t r = i; r < rows; ++r)
                dot += a[static_cast<size_t>(r)][static_cast<size_t>(i)] *
                       a[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const double f = dot / h;
            for (int32_t r = i; r < rows; ++r)
                a[static_cast<size_t>(r)][static_cast<size_t>(c)] -=
                    f * a[static_cast<size_t>(r)][static_cast<size_t>(i)];
        }
        // The right-hand sides need the same reflection as the columns, or the triangular system
        // would have another solution than the original one.
        H4 dot;
        for (int32_t r = i; r < rows; ++r)
            dot = dot + a[static_cast<size_t>(r)][static_cast<size_t>(i)] * (*rhs)[static_cast<size_t>(r)];
        const H4 f = (1.0 / h) * dot;
        for (int32_t r = i; r < rows; ++r) {
            const double v = a[static_cast<size_t>(r)][static_cast<size_t>(i)];
            H4& b = (*rhs)[static_cast<size_t>(r)];
            b = H4{b.x - f.x * v, b.y - f.y * v, b.z - f.z * v, b.w - f.w * v};
        }
        // The diagonal gets its final value and the reflector below it is cleared. This must come
        // after the last use of the reflector.
        diag = d;
        for (int32_t r = i + 1; r < rows; ++r)
            a[static_cast<size_t>(r)][static_cast<size_t>(i)] = 0.0;
    }
}

// 0 with the solution in *x, 1 when the system is singular.
int16_t BackSubstitute(int32_t n, const Matrix& a, const std::vector<H4>& rhs, std::vector<H4>* x) {
    // The last pivot is tested before anything is written, so an empty system or a vanishing last
    // pivot leaves *x untouched.
    if (n < 1 || std::fabs(a[static_cast<size_t>(n - 1)][static_cast<size_t>(n - 1)]) < kFloor)
        return 1;
    x->assign(static_cast<size_t>(n), H4{});
    // Goes from the last unknown upwards, because row i needs the unknowns to its right already
    // solved.
    for (int32_t i = n - 1; i >= 0; --i) {
        H4 s = rhs[static_cast<size_t>(i)];
        for (int32_t c = i + 1; c < n; ++c)
            s = s - a[static_cast<size_t>(i)][static_cast<size_t>(c)] * (*x)[static_cast<size_t>(c)];
        const double diag = a[static_cast<size_t>(i)][static_cast<size_t>(i)];
        if (diag == 0.0 || !std::isfinite(diag))
            return 1;
        (*x)[static_cast<size_t>(i)] = (1.0 / diag) * s;
    }
    return 0;
}

// X with N X = T, N the basis values along the edge at its Greville abscissae. 0 or 3.
int16_t SolveCollocation(const EdgeKnotRec& e, std::vector<H4> T, std::vector<H4>* X) {
    // Row i of N holds the basis values at abscissa i, so N X = T says that the spline with
    // control values X takes the value T[i] there. T comes in by value because the reduction
    // overwrites it.
    const int32_t n = e.count;
    Matrix N;
    for (int32_t i = 0; i < n; ++i)
        N.push_back(BSplineBasis(e.knots, e.degree, n, e.greville[static_cast<size_t>(i)]));
    HouseholderReduce(n, n, &N, &T);
    return BackSubstitute(n, N, T, X) ? kMatchSingular : 0;
}

// ---- the target edge -----------------------------------------------------------------------

struct EdgeSample {
    double t = 0;
    double u = 0, v = 0;
    Pt3D p;
};

// The edge is a curve in the target's parameter plane: its point gives u in x and v in y, and the
// surface evaluated there gives the point in space.
bool SampleAt(const SurfSplineRec& target, const CurveSplineRec& edge, double t, EdgeSample* s) {
    Pt3D uv;
    double w = 1.0;
    if (CurveSpline_EvalPoint(edge, t, &uv, &w) != 0)
        return false;
    s->t = t;
    s->u = uv.x;
    s->v = uv.y;
    return SurfSpline_EvalPoint(target, s->u, s->v, &s->p, &w) == 0;
}

// 19 samples in each non-empty span of the edge's parameter curve, 20 in the last one.
bool SampleEdge(const SurfSplineRec& target, const CurveSplineRec& edge,
                std::vector<EdgeSample>* out) {
    out->clear();
    // Short-form knots are expected, as Iterate has prepared them; the spans of the range start at
    // indices p - 1 to n - 2.
    const int32_t p = edge.degree, n = edge.Count();
    if (p < 1 || n < 2 || edge.KnotCount() < n + p - 1)
        return false;
    int32_t lastSpan = -1;
    for (int32_t k = p - 1; k <= n - 2; ++k)
        if (edge.knots[static_cast<size_t>(k + 1)] > edge.knots[static_cast<size_t>(k)])
            lastSpan = k;
    for (int32_t k = p - 1; k <= n - 2; ++k) {
        const double a = edge.knots[static_cast<size_t>(k)], b = edge.knots[static_cast<size_t>(k + 1)];
        if (!(b > a))
            continue;
        // Step 0 to 18 of a span leaves its end to the next span as that one's first sample; the
        // last span adds its own end. Two spans give 19 + 20 = 39 samples, with the span ends at
        // indices 0, 19 and 38. ProjectToTargetEdge relies on this spacing of 19.
        const int32_t steps = k == lastSpan ? 20 : 19;
        for (int32_t j = 0; j < steps; ++j) {
            EdgeSample s;
            if (!SampleAt(target, edge, a + j * ((b - a) / 19.0), &s))
                return false;
            out->push_back(s);
        }
    }
    return !out->empty();
}

// The target's (u, v) nearest to the point along its edge; false when it cannot be had.
bool ProjectToTargetEdge(const SurfSplineRec& target, const CurveSplineRec& edge,
                         const std::vector<EdgeSample>& samples, double tolerance,
                         const Pt3D& q, double* u, double* v) {
    // Searches in three stages: the span ends, then the samples around the best of these, then a
    // bisection between the best sample and its nearer neighbour.
    const int32_t n = static_cast<int32_t>(samples.size());
    if (n == 0)
        return false;
    auto dist = [&](int32_t i) { return Distance(samples[static_cast<size_t>(i)].p, q); };
    int32_t best = 0;
    double bd = dist(0);
    // Strides of 19 land on the span ends, including the very last sample.
    for (int32_t i = 19; i < n; i += 19)
        if (dist(i) < bd) {
            bd = dist(i);
            best = i;
        }
    // The starting index is held fixed while best moves, so both scans below cover the 19 samples
    // on either side of the same span end.
    const int32_t coarse = best;
    for (int32_t k = 1; k <= 19; ++k) {
        const int32_t i = (coarse + k) % n;
        if (dist(i) < bd) {
            bd = dist(i);
            best = i;
        }
    }
    // With 20 samples, a single span, the forward scan has already wrapped round to every other
    // sample, so a backward scan would add nothing.
    if (n > 20)
        for (int32_t k = 1; k <= 19; ++k) {
            const int32_t i = ((coarse - k) % n + n) % n;
            if (dist(i) < bd) {
                bd = dist(i);
                best = i;
            }
        }
    *u = samples[static_cast<size_t>(best)].u;
    *v = samples[static_cast<size_t>(best)].v;
    const double near = tolerance / 10.0;
    if (bd < near)
        return true;
    // The neighbour is taken without wrapping: at the first or last sample there is a single
    // candidate, so the bisection stays inside the parameter range of the edge.
    const bool hasNext = best + 1 < n, hasPrev = best > 0;
    int32_t other = -1;
    if (hasNext && (!hasPrev || dist(best + 1) < dist(best - 1)))
        other = best + 1;
    else if (hasPrev)
        other = best - 1;
    if (other < 0)
        return true;
    // Bisection of the curve parameter between the two samples.
    EdgeSample a = samples[static_cast<size_t>(best)], b = samples[static_cast<size_t>(other)];
    double da = bd, db = dist(other);
    double previous = -1.0;
    EdgeSample mid;
    for (int32_t pass = 0; pass < 200; ++pass) {
        if (!SampleAt(target, edge, 0.5 * (a.t + b.t), &mid))
            return true;  // the best sample stands
        const double dm = Distance(mid.p, q);
        *u = mid.u;
        *v = mid.v;
        // Stops when the midpoint is near enough or when its distance hardly changes any more. The
        // second test matters where the point lies off the target's edge and the distance cannot
        // reach zero.
        if (dm < near || (previous >= 0.0 && std::fabs(dm - previous) < near))
            break;
        previous = dm;
        // The farther of the two ends is replaced by the midpoint, so the interval halves on each
        // pass and keeps the nearer end.
        if (da >= db) {
            a = mid;
            da = dm;
        } else {
            b = mid;
            db = dm;
        }
    }
    return true;
}

// ---- the measures --------------------------------------------------------------------------

struct Ctx {
    MatchRun* run;
    // Side of the result being matched, in the coding of AlongU and AtStart. The evaluator gets it
    // too.
    int16_t side;
    double cosine;
    double gapLimit;
    double tolerance;
    // Changed in place: Step rewrites its inner rows and Loop inserts knots along the edge. The
    // target is only read.
    SurfSplineRec* result;
    const SurfSplineRec* target;
    const CurveSplineRec* targetEdge;
    // Made once before the loops and valid throughout, since the target and its edge do not change
    // during the matching.
    std::vector<EdgeSample> samples;
    // Knots and abscissae of the result along the edge, as of the last BuildEdge. Check reads them
    // without rebuilding, so they must belong to the current knots.
    EdgeKnotRec edge;
    // Written by Check and read by Loop as its reason to go on; Iterate also sets it to force a
    // first G1 step.
    bool notConverged = false;
    // Where the next knot belongs. Meaningful after a Check that left notConverged set; Loop uses
    // the one coordinate that runs along the edge.
    double refineU = 0.0, refineV = 0.0;
};

// Gives the homogeneous derivative of order ou in u and ov in v; orders 0, 0 give the point
// itself. Evaluator answers 0 and 4 both count as usable.
bool Deriv(const Ctx& c, const SurfSplineRec& r, double u, double v, int32_t ou, int32_t ov,
           H4* out) {
    double d[4];
    const int32_t code = SurfSpline_EvalDeriv(c.side, r, u, v, ou, ov, d);
    *out = FromArray(d);
    return code == 0 || code == 4;
}

// The unit normal at (u, v), false when an evaluation failed; *flat when it has no length.
bool UnitNormal(const Ctx& c, const SurfSplineRec& r, double u, double v, Pt3D* n, bool* flat) {
    H4 p, du, dv;
    if (!Deriv(c, r, u, v, 0, 0, &p) || !Deriv(c, r, u, v, 1, 0, &du) ||
        !Deriv(c, r, u, v, 0, 1, &dv))
        return false;
    // The weights have to be divided out before the cross product, since homogeneous derivatives
    // of a rational surface do not lie in its tangent plane.
    const Pt3D cr = Cross(Direction(p, du), Direction(p, dv));
    const double len = AtLeastFloor(Len(cr));
    *n = Pt3D(cr.x / len, cr.y / len, cr.z / len);
    *flat = Len(*n) < kFloor;
    return true;
}

// The sign of the product is dropped, since the two surfaces may be oriented either way: normals
// at 180 degrees count as aligned just like normals at 0.
bool NormalCosine(const Ctx& c, double ru, double rv, double tu, double tv, double* cosine) {
    Pt3D a, b;
    bool flatA = false, flatB = false;
    if (!UnitNormal(c, *c.result, ru, rv, &a, &flatA) ||
        !UnitNormal(c, *c.target, tu, tv, &b, &flatB))
        return false;
    // Where a surface has no normal, as at a collapsed edge, there is nothing to compare. The
    // cosine 1 counts as perfect agreement, so that no refinement is asked for there.
    if (flatA || flatB) {
        *cosine = 1.0;
        return true;
    }
    *cosine = std::fabs(std::clamp(Dot(a, b), -1.0, 1.0));
    return true;
}

// Curvature of a space curve from its first two derivatives. For d1 = (2,0,0) and d2 = (0,4,0) it
// is 8 / 8 = 1. The floor keeps a curve without speed finite.
double Curvature(const Pt3D& d1, const Pt3D& d2) {
    const double l = Len(d1);
    return Len(Cross(d1, d2)) / AtLeastFloor(l * l * l);
}

// Compares the curvature of the result's cross-boundary curve with that of a curve on the target
// that leaves in the same direction. The gap is relative, from 0 to 1: curvatures 3 and 1 give 2 /
// 4 = 0.5.
bool CurvatureGap(const Ctx& c, double ru, double rv, double tu, double tv, double* gap) {
    int32_t o1u = 0, o1v = 0, o2u = 0, o2v = 0;
    CrossOrders(c.side, 1, &o1u, &o1v);
    CrossOrders(c.side, 2, &o2u, &o2v);
    H4 p, d1, d2, t, su, sv, suu, suv, svv;
    const SurfSplineRec& T = *c.target;
    if (!Deriv(c, *c.result, ru, rv, 0, 0, &p) || !Deriv(c, *c.result, ru, rv, o1u, o1v, &d1) ||
        !Deriv(c, *c.result, ru, rv, o2u, o2v, &d2) || !Deriv(c, T, tu, tv, 0, 0, &t) ||
        !Deriv(c, T, tu, tv, 1, 0, &su) || !Deriv(c, T, tu, tv, 0, 1, &sv) ||
        !Deriv(c, T, tu, tv, 2, 0, &suu) || !Deriv(c, T, tu, tv, 1, 1, &suv) ||
        !Deriv(c, T, tu, tv, 0, 2, &svv))
        return false;
    const Pt3D m1 = Direction(p, d1), m2 = SecondDirection(p, d1, d1, d2);
    const Pt3D eu = Direction(t, su), ev = Direction(t, sv);
    double x = 0, y = 0;
    // x and y are the speeds in the target's u and v whose tangent comes closest to the result's
    // own cross-boundary tangent.
    ProjectOntoPair(m1, eu, ev, &x, &y);
    const Pt3D euu = SecondDirection(t, su, su, suu), euv = SecondDirection(t, su, sv, suv),
               evv = SecondDirection(t, sv, sv, svv);
    // The target curve is the surface along a straight parameter line with speeds x and y, so the
    // chain rule gives its second derivative without terms in the first derivatives.
    const Pt3D t1 = eu * x + ev * y;
    const Pt3D t2 = euu * (x * x) + euv * (2 * x * y) + evv * (y * y);
    const double km = Curvature(m1, m2), kt = Curvature(t1, t2);
    const double h = std::fabs(km - kt), s = km + kt;
    *gap = s >= kFloor && h >= kMatchLeastCurvatureGap ? h / s : 0.0;
    return true;
}

// The span to refine from k: the next group end, wrapping to the first span of the range,
// until one of at least kMatchShortestSpan; false when none.
bool LongEnoughSpan(const EdgeKnotRec& e, int32_t* k) {
    // On entry k must be the start of a span inside the range. The search goes round once and
    // changes *k only when it succeeds.
    const int32_t p = e.degree, n = e.count;
    auto spanLen = [&](int32_t s) {
        return e.knots[static_cast<size_t>(s + 1)] - e.knots[static_cast<size_t>(s)];
    };
    // The last knot of a group is the one from which a span of non-zero length starts; the earlier
    // knots of the group start empty spans.
    auto endsGroup = [&](int32_t j) {
        return j + 1 >= static_cast<int32_t>(e.mult.size()) || e.mult[static_cast<size_t>(j + 1)] != 0;
    };
    if (spanLen(*k) >= kMatchShortestSpan)
        return true;
    const int32_t first = *k;
    int32_t s = *k;
    for (int32_t guard = 0; guard <= n + p; ++guard) {
        int32_t j = s + 1;
        while (j <= n - 2 && !endsGroup(j))
            ++j;
        // Past the last span the search starts again at index p - 1. With a cubic, 5 points and
        // knots 0 0 0 .5 1 1 1, the step after span 3 finds j = 4 > 3 and wraps to span 2, which
        // runs from 0 to .5.
        if (j > n - 2) {
            j = p - 1;
            while (j <= n - 2 && !endsGroup(j))
                ++j;
            if (j > n - 2)
                return false;
        }
        // Back at the starting span, already known to be too short, every other span has been
        // tried.
        if (j == first)
            return false;
        s = j;
        if (spanLen(s) >= kMatchShortestSpan) {
            *k = s;
            return true;
        }
    }
    return false;
}

// The G1 (g2 false) or G2 check of the result with the scan direction: sets or clears the
// not-converged flag and the refinement parameter. 0, 1 (an evaluation failed) or 2 (no span).
int16_t Check(Ctx* c, bool g2, int32_t scan) {
    // Measures halfway between neighbouring Greville points. Step fits the derivatives at the
    // points themselves, so what is left of the error shows between them.
    const EdgeKnotRec& e = c->edge;
    std::vector<double> measures, along, mu, mv;
    for (int32_t j = 1; j < e.count; ++j) {
        double ua, va, ub, vb;
        SideParam(*c->result, c->side, e.greville[static_cast<size_t>(j - 1)], &ua, &va);
        SideParam(*c->result, c->side, e.greville[static_cast<size_t>(j)], &ub, &vb);
        const double u = 0.5 * (ua + ub), v = 0.5 * (va + vb);
        Pt3D p;
        double w = 1.0;
        if (SurfSpline_EvalPoint(*c->result, u, v, &p, &w) != 0)
            return 1;
        double tu = 0, tv = 0;
        if (!ProjectToTargetEdge(*c->target, *c->targetEdge, c->samples, c->tolerance, p, &tu, &tv))
            return 1;
        double m = 0.0;
        if (!(g2 ? CurvatureGap(*c, u, v, tu, tv, &m) : NormalCosine(*c, u, v, tu, tv, &m)))
            return 1;
        measures.push_back(m);
        along.push_back(AlongU(c->side) ? u : v);
        mu.push_back(u);
        mv.push_back(v);
    }
    const int32_t worst = MatchSurface_PickWorst(g2, g2 ? c->gapLimit : c->cosine, measures, along,
                                                 scan, c->run->inserted);
    // No index means that no midpoint misses its limit, leaving aside those beside a knot already
    // inserted.
    if (worst < 0) {
        c->notConverged = false;
        return 0;
    }
    int32_t k = Knots_FindSpan(along[static_cast<size_t>(worst)], e.knots, e.mult, e.degree,
                               e.count, nullptr);
    if (!LongEnoughSpan(e, &k))
        return 2;
    // The new knot goes to the middle of the span holding the worst midpoint, or of the span
    // LongEnoughSpan moved on to, and not to the midpoint itself. This avoids slivers of spans
    // next to existing knots.
    const double mid = 0.5 * (e.knots[static_cast<size_t>(k)] + e.knots[static_cast<size_t>(k + 1)]);
    c->refineU = AlongU(c->side) ? mid : mu[static_cast<size_t>(worst)];
    c->refineV = AlongU(c->side) ? mv[static_cast<size_t>(worst)] : mid;
    c->notConverged = true;
    return 0;
}

// The knot interval next to the boundary over the degree, across the edge.
double BoundaryStep(const SurfSplineRec& r, int16_t side) {
    // For a clamped boundary, row 1 minus row 0 equals this step times the derivative there. A
    // cubic whose first span runs from 0 to 0.5 gives 0.5 / 3 = 1/6. ClampSide has to run first
    // for this to hold.
    const std::vector<double>& k = AlongU(side) ? r.vKnots : r.uKnots;
    const int32_t p = AlongU(side) ? r.vDegree : r.uDegree;
    const int32_t m = AlongU(side) ? r.vCount : r.uCount;
    if (AtStart(side))
        return (k[static_cast<size_t>(p)] - k[0]) / p;
    return (k[static_cast<size_t>(m + p - 2)] - k[static_cast<size_t>(m - 2)]) / p;
}

// The result's points at the Greville abscissae and their (u, v) on the target.
bool EdgePoints(Ctx* c, std::vector<double>* ru, std::vector<double>* rv, std::vector<double>* tu,
                std::vector<double>* tv) {
    // The four lists are filled in step with the abscissae, so index i means the same place on
    // both surfaces. They are expected empty.
    for (double g : c->edge.greville) {
        double u, v;
        SideParam(*c->result, c->side, g, &u, &v);
        Pt3D p;
        double w = 1.0;
        if (SurfSpline_EvalPoint(*c->result, u, v, &p, &w) != 0)
            return false;
        double a = 0, b = 0;
        if (!ProjectToTargetEdge(*c->target, *c->targetEdge, c->samples, c->tolerance, p, &a, &b))
            return false;
        ru->push_back(u);
        rv->push_back(v);
        tu->push_back(a);
        tv->push_back(b);
    }
    return true;
}

// One G1 (second false) or G2 step: the first or second inner row from the side solved so that
// the cross-boundary derivatives meet the target's at the Greville points. 0, 1, 2, 3 or 4
// (a bad weight).
int16_t Step(Ctx* c, bool second, bool reuse) {
    // Reuse is for a caller that has just built c->edge and inserted no knot since. After an
    // insertion the count and the abscissae differ, and the solve needs the new ones.
    if (!reuse)
        if (const int16_t code = BuildEdge(*c->result, c->side, &c->edge))
            return code;
    std::vector<double> ru, rv, tu, tv;
    if (!EdgePoints(c, &ru, &rv, &tu, &tv))
        return 1;
    int32_t o1u = 0, o1v = 0;
    CrossOrders(c->side, 1, &o1u, &o1v);
    std::vector<H4> T;
    for (size_t i = 0; i < ru.size(); ++i) {
        H4 t, su, sv, p, d;
        if (!Deriv(*c, *c->target, tu[i], tv[i], 0, 0, &t) ||
            !Deriv(*c, *c->target, tu[i], tv[i], 1, 0, &su) ||
            !Deriv(*c, *c->target, tu[i], tv[i], 0, 1, &sv) ||
            !Deriv(*c, *c->result, ru[i], rv[i], 0, 0, &p) ||
            !Deriv(*c, *c->result, ru[i], rv[i], o1u, o1v, &d))
            return 1;
        double x = 0, y = 0;
        // The result's present cross-boundary derivative chooses the direction and speed, and the
        // target's tangent plane replaces it by its closest vector. The shape of the moving
        // surface is thus kept as far as tangency allows.
        ProjectOntoPair(Direction(p, d), Direction(t, su), Direction(t, sv), &x, &y);
        if (!second) {
            // The combination is taken in homogeneous form, so the change of weight across the
            // edge is carried over too.
            T.push_back(x * su + y * sv);
            continue;
        }
        H4 suu, suv, svv;
        if (!Deriv(*c, *c->target, tu[i], tv[i], 2, 0, &suu) ||
            !Deriv(*c, *c->target, tu[i], tv[i], 1, 1, &suv) ||
            !Deriv(*c, *c->target, tu[i], tv[i], 0, 2, &svv))
            return 1;
        T.push_back((x * x) * suu + (2 * x * y) * suv + (y * y) * svv);
    }
    std::vector<H4> X;
    if (const int16_t code = SolveCollocation(c->edge, T, &X))
        return code;
    // The boundary row is read and never written, so the step does not move the matched edge.
    const std::vector<H4> R0 = HomogeneousRow(*c->result, c->side, 0);
    std::vector<H4> out(R0.size());
    const bool start = AtStart(c->side);
    if (!second) {
        const double a = BoundaryStep(*c->result, c->side);
        // Derivatives are taken in the direction of growing parameter. At the start that points
        // inwards and the term is added; at the end row 1 lies against it, so the term is
        // subtracted.
        for (size_t j = 0; j < R0.size(); ++j)
            out[j] = start ? R0[j] + a * X[j] : R0[j] - a * X[j];
        return StoreRow(c->result, c->side, 1, out, c->target->rational != 0);
    }
    // Row 1 is kept as the G1 loop left it, so solving row 2 does not disturb the tangency.
    const std::vector<H4> R1 = HomogeneousRow(*c->result, c->side, 1);
    const SurfSplineRec& r = *c->result;
    const std::vector<double>& k = AlongU(c->side) ? r.vKnots : r.uKnots;
    const int32_t p = AlongU(c->side) ? r.vDegree : r.uDegree;
    const int32_t m = AlongU(c->side) ? r.vCount : r.uCount;
    auto K = [&](int32_t i) { return k[static_cast<size_t>(i)]; };
    // A second derivative at the boundary involves three rows and a degree of at least 2; the knot
    // indices below also need both.
    if (p < 2 || m < 3)
        return 1;
    // Row 2 follows from solving the end formula of the second derivative for it. For a cubic with
    // knots 0 0 0 1 1 1: f = e = 1/3 and g = 1/2, so ratio is 1 and scale 1/6, and row 2 = 2 R1 -
    // R0 + X / 6.
    double ratio = 0.0, scale = 0.0;
    if (start) {
        const double f = AtLeastFloor((K(p) - K(0)) / p);
        const double g = (K(p) - K(1)) / (p - 1);
        const double e = (K(p + 1) - K(1)) / p;
        ratio = e / f;
        scale = g * e;
    } else {
        const double e = AtLeastFloor((K(m + p - 2) - K(m - 2)) / p);
        const double f = (K(m + p - 3) - K(m - 3)) / p;
        const double g = (K(m + p - 3) - K(m - 2)) / (p - 1);
        ratio = f / e;
        scale = f * g;
    }
    // Unlike in the G1 step, the sign is the same at both ends, since reversing the parameter does
    // not change a second derivative.
    for (size_t j = 0; j < R0.size(); ++j)
        out[j] = R1[j] + ratio * (R1[j] - R0[j]) + scale * X[j];
    return StoreRow(c->result, c->side, 2, out, c->target->rational != 0);
}

// The matched side of the result clamped: its boundary knot across the edge inserted up to the
// degree. False when the boundary knot cannot be found or an insertion runs out of memory.
bool ClampSide(MatchRun* run, SurfSplineRec* r, int16_t side) {
    // The knots inserted are those across the edge: for an edge along u the boundary is a value of
    // v. Step's formulas take row 0 as the edge and rows 1 and 2 as its derivatives, which holds
    // only for a fully clamped boundary.
    const int32_t direction = AlongU(side) ? 1 : 0;
    const std::vector<double>& k = direction == 0 ? r->uKnots : r->vKnots;
    const std::vector<int32_t>& mult = direction == 0 ? r->uMult : r->vMult;
    const int32_t p = direction == 0 ? r->uDegree : r->vDegree;
    const int32_t n = direction == 0 ? r->uCount : r->vCount;
    int32_t index = AtStart(side) ? p - 1 : static_cast<int32_t>(k.size()) - p;
    if (index < 0 || index >= static_cast<int32_t>(mult.size()) || n < 1)
        return false;
    // Where the boundary knot is not the first of its group, the group's size stands at its
    // first index below.
    while (index >= 0 && mult[static_cast<size_t>(index)] == 0)
        --index;
    if (index < 0)
        return false;
    // The value is copied before the loop, because k refers to the record's own knots and the
    // insertions change them.
    const double t = k[static_cast<size_t>(AtStart(side) ? p - 1 : static_cast<int32_t>(k.size()) - p)];
    // A cubic whose boundary knot stands once gets 2 insertions; one that is clamped already gets
    // none.
    const int32_t times = p - mult[static_cast<size_t>(index)];
    for (int32_t i = 0; i < times; ++i)
        if (MatchSurface_InsertKnot(run, direction, r, t) == 1)
            return false;
    return true;
}

void Shift(SurfSplineRec* r, const Pt3D& by) {
    for (auto& row : r->points)
        for (Pt3D& p : row)
            p = p + by;
}

void Announce(const char* format, int32_t pass, int32_t cap) {
    Progress().Advance(kProgressSpinner);
    char text[64];
    // The formats use %ld, so both counts are cast to long to fit.
    std::snprintf(text, sizeof text, format, static_cast<long>(pass), static_cast<long>(cap));
    Alerts().ShowMessage(kMessageProgress, text);
}

// One loop of steps and checks: G1 or G2, up to the cap.
int16_t Loop(Ctx* c, bool g2, bool reuseFirst) {
    MatchRun* run = c->run;
    const int32_t cap = g2 ? run->capG2 : run->capG1;
    // The scan flips before each check, so it starts at +1 and then alternates. As PickWorst keeps
    // the first of equal measures, a symmetric error is refined from both ends in turn.
    int32_t scan = -1;
    const int32_t along = AlongU(c->side) ? 0 : 1;
    // Does nothing when the check before it was already satisfied. A return of 0 means either
    // converged or at the cap; notConverged tells which.
    for (int32_t i = 1; c->notConverged && i <= cap; ++i) {
        Announce(g2 ? "g2 counter (%ld / %ld)\n" : "g1 counter (%ld / %ld)\n", i, cap);
        scan = -scan;
        const int16_t step = Step(c, g2, reuseFirst && i == 1);
        ++(g2 ? run->passesG2 : run->passesG1);
        if (step != 0)
            return step == 4 ? kMatchBadWeight : step;
        const int16_t check = Check(c, g2, scan);
        if (check == 1)
            return kMatchFailed;
        if (check == 2)
            return kMatchNoSpan;
        // No knot is inserted after the last allowed pass, since no step would follow to solve the
        // rows for the new knots.
        if (c->notConverged && i < cap) {
            const double t = along == 0 ? c->refineU : c->refineV;
            if (MatchSurface_InsertKnot(run, along, c->result, t) == 1)
                return kMatchFailed;
        }
    }
    return 0;
}

struct KnotForms {
    // Whether each knot list was changed to short form, so that leave can undo just that: 0 and 1
    // for the moving surface in u and v, 2 for its edge, 3 and 4 for the target, 5 for the
    // target's edge.
    int32_t changed[6] = {0, 0, 0, 0, 0, 0};
};

void ToShort(SurfSplineRec* s, int32_t* cu, int32_t* cv) {
    // A multiplicity list of another length does not belong to these knots and is made anew before
    // the conversion uses it.
    if (s->uMult.size() != s->uKnots.size())
        Knots_MarkMultiplicity(s->uKnots, kKnotReadTolerance, &s->uMult);
    if (s->vMult.size() != s->vKnots.size())
        Knots_MarkMultiplicity(s->vKnots, kKnotReadTolerance, &s->vMult);
    Knots_ToShortForm(s->uDegree, s->uCount, &s->uKnots, &s->uMult, cu);
    Knots_ToShortForm(s->vDegree, s->vCount, &s->vKnots, &s->vMult, cv);
}
void ToShort(CurveSplineRec* c, int32_t* changed) {
    if (c->multiplicity.size() != c->knots.size())
        Knots_MarkMultiplicity(c->knots, kKnotReadTolerance, &c->multiplicity);
    Knots_ToShortForm(c->degree, c->Count(), &c->knots, &c->multiplicity, changed);
}
void ToLong(SurfSplineRec* s, int32_t cu, int32_t cv) {
    Knots_ToLongForm(s->uDegree, s->uCount, &s->uKnots, &s->uMult, cu);
    Knots_ToLongForm(s->vDegree, s->vCount, &s->vKnots, &s->vMult, cv);
}

// The knot test asks for the short-form minimum of count + degree - 1, so records in either form
// pass.
bool UsableSurface(const SurfSplineRec& r) {
    return r.uCount > 0 && r.vCount > 0 && static_cast<int32_t>(r.points.size()) == r.uCount &&
           static_cast<int32_t>(r.weights.size()) == r.uCount && r.uDegree >= 0 &&
           r.vDegree >= 0 &&
           static_cast<int32_t>(r.uKnots.size()) >= r.uCount + r.uDegree - 1 &&
           static_cast<int32_t>(r.vKnots.size()) >= r.vCount + r.vDegree - 1;
}

}  // namespace

int16_t MatchSurface_Cap(int32_t uCount, int32_t vCount) {
    // A surface of 12 by 7 points is allowed 5 * 12 = 60 passes, unless kMatchMostPasses is lower.
    // The product is taken in 64 bits so that a large count cannot overflow.
    const int64_t cap = 5 * static_cast<int64_t>(std::max(uCount, vCount));
    return static_cast<int16_t>(std::clamp<int64_t>(cap, 0, kMatchMostPasses));
}

int32_t MatchSurface_InsertKnot(MatchRun* run, int32_t direction, SurfSplineRec* record,
                                double t) {
    const int32_t code = SurfSpline_InsertKnotAt(direction, record, t);
    // Only successful insertions are noted. PickWorst later leaves out places close to a noted
    // value.
    if (code == 0 && run)
        run->inserted.push_back(t);
    return code;
}

int32_t MatchSurface_PickWorst(bool g2, double limit, const std::vector<double>& measures,
                               const std::vector<double>& along, int32_t scan,
                               const std::vector<double>& inserted) {
    const int32_t n = static_cast<int32_t>(std::min(measures.size(), along.size()));
    int32_t worst = -1;
    for (int32_t step = 0; step < n; ++step) {
        // The comparison below is strict, so of equal measures the first in scan order wins.
        // Cosines 0.5, 0.9, 0.5 under a limit of 0.99 give index 0 scanning up and index 2
        // scanning down.
        const int32_t i = scan >= 0 ? step : n - 1 - step;
        const double m = measures[static_cast<size_t>(i)];
        if (!(g2 ? m > limit : m < limit))
            continue;
        const double a = along[static_cast<size_t>(i)];
        // A place that was refined already is passed over, so the same spot does not draw knot
        // after knot.
        if (std::any_of(inserted.begin(), inserted.end(),
                        [a](double k) { return std::fabs(a - k) < kMatchGapLimit; }))
            continue;
        if (worst < 0 || (g2 ? m > measures[static_cast<size_t>(worst)]
                             : m < measures[static_cast<size_t>(worst)]))
            worst = i;
    }
    return worst;
}

// Takes the middle of the edge's first and last control points in the parameter plane and looks
// for the nearest boundary. The edge needs at least one point, and the knots must be in short
// form.
int16_t MatchSurface_FindSide(const SurfSplineRec& r, const CurveSplineRec& edge) {
    const Pt3D& a = edge.points.front();
    const Pt3D& b = edge.points.back();
    const double mu = 0.5 * (a.x + b.x), mv = 0.5 * (a.y + b.y);
    const double inf = std::numeric_limits<double>::infinity();
    auto nearer = [](const std::vector<double>& k, int32_t p, int32_t n, double m, int16_t startSide,
                     double* d) -> int16_t {
        // A direction without usable knots gets an infinite distance, so the other direction is
        // chosen.
        if (p < 1 || static_cast<int32_t>(k.size()) < n + p - 1 || n < 1) {
            *d = std::numeric_limits<double>::infinity();
            return static_cast<int16_t>(startSide + 1);
        }
        const double lo = k[static_cast<size_t>(p - 1)];
        const double hi = k[static_cast<size_t>(static_cast<int32_t>(k.size()) - p)];
        const double ds = std::fabs(m - lo), de = std::fabs(m - hi);
        // Distances are relative to the range, which makes u and v comparable. With u from 0 to
        // 10, v from 0 to 1 and an edge from (0,1) to (10,1), the middle (5,1) is 0.5 away in u
        // and 0 in v, so the answer is side 1.
        const double range = AtLeastFloor(hi - lo);
        *d = std::min(ds, de) / range;
        return ds < de ? startSide : static_cast<int16_t>(startSide + 1);
    };
    double du = inf, dv = inf;
    const int16_t uSide = nearer(r.uKnots, r.uDegree, r.uCount, mu, 2, &du);
    const int16_t vSide = nearer(r.vKnots, r.vDegree, r.vCount, mv, 0, &dv);
    return du < dv ? uSide : vSide;
}

// Mode 0 matches tangents; mode 1 matches tangents and then curvature. The inputs are converted
// and perhaps shifted while it runs and are put back on leaving; the result keeps its short-form
// knots.
int16_t MatchSurface_Iterate(MatchRun* run, int16_t mode, double tolerance, double cosine,
                             double gapLimit, SurfSplineRec* moving, CurveSplineRec* movingEdge,
                             SurfSplineRec* target, CurveSplineRec* targetEdge,
                             SurfSplineRec* result) {
    if (mode != 0 && mode != 1)
        return kMatchBadMode;
    // A stand-by record for callers that pass none, so the code below can write to run without
    // testing it.
    MatchRun local;
    if (!run)
        run = &local;
    if (!moving || !movingEdge || !target || !targetEdge || !result || !UsableSurface(*moving) ||
        !UsableSurface(*target) || movingEdge->points.empty())
        return kMatchFailed;
    KnotForms forms;
    ToShort(moving, &forms.changed[0], &forms.changed[1]);
    ToShort(movingEdge, &forms.changed[2]);
    ToShort(target, &forms.changed[3], &forms.changed[4]);
    ToShort(targetEdge, &forms.changed[5]);
    // Rational nets are matched about the middle of their common box.
    Pt3D centre;
    // Homogeneous coordinates carry the position times the weight. Far from the origin these
    // products are large and their differences lose digits, so both nets are moved by the same
    // vector first.
    const bool centred = moving->rational || target->rational;
    if (centred) {
        Pt3D lo = moving->points[0][0], hi = lo;
        for (const SurfSplineRec* s : {moving, target})
            for (const auto& row : s->points)
                for (const Pt3D& p : row) {
                    lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                    hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                }
        centre = Pt3D(0.5 * (lo.x + hi.x), 0.5 * (lo.y + hi.y), 0.5 * (lo.z + hi.z));
        Shift(moving, centre * -1.0);
        Shift(target, centre * -1.0);
    }
    bool resultMade = false;
    // The one way out after the conversion. It shifts the nets back before restoring the knot
    // forms, and a direct return from below would leave the caller's records altered.
    auto leave = [&](int16_t code) {
        if (centred) {
            Shift(moving, centre);
            Shift(target, centre);
            if (resultMade)
                Shift(result, centre);
        }
        ToLong(moving, forms.changed[0], forms.changed[1]);
        Knots_ToLongForm(movingEdge->degree, movingEdge->Count(), &movingEdge->knots,
                         &movingEdge->multiplicity, forms.changed[2]);
        ToLong(target, forms.changed[3], forms.changed[4]);
        Knots_ToLongForm(targetEdge->degree, targetEdge->Count(), &targetEdge->knots,
                         &targetEdge->multiplicity, forms.changed[5]);
        run->code = code;
        return code;
    };

    Ctx c{};
    c.run = run;
    c.side = MatchSurface_FindSide(*moving, *movingEdge);
    run->side = c.side;
    c.cosine = cosine;
    c.gapLimit = gapLimit;
    c.tolerance = tolerance;
    c.target = target;
    c.targetEdge = targetEdge;
    *result = *moving;
    resultMade = true;
    c.result = result;
    // Clamping comes before the first check and step, since the boundary formulas depend on it. It
    // inserts across the edge, so the knots along the edge stay the same.
    if (!ClampSide(run, result, c.side))
        return leave(kMatchFailed);
    if (!SampleEdge(*target, *targetEdge, &c.samples))
        return leave(kMatchFailed);

    // G1.
    if (mode == 0) {
        // A pair that already meets the cosine leaves the G1 loop without a single step, and its
        // surface is not reshaped.
        if (const int16_t code = BuildEdge(*result, c.side, &c.edge))
            return leave(code);
        const int16_t check = Check(&c, false, +1);
        if (check == 1)
            return leave(kMatchFailed);
        if (check == 2)
            return leave(kMatchNoSpan);
    } else {
        // For G2 the G1 loop is made to take at least one step, with no check before it, so row 1
        // is fitted to the target before row 2 is built on it.
        c.notConverged = true;
    }
    // In mode 0 the edge data was built just above and can be reused; in mode 1 the first step has
    // to build it.
    if (const int16_t code = Loop(&c, false, mode == 0))
        return leave(code);
    // G2, only after a G1 loop that converged.
    if (mode == 1 && !c.notConverged) {
        if (const int16_t code = BuildEdge(*result, c.side, &c.edge))
            return leave(code);
        const int16_t check = Check(&c, true, +1);
        if (check == 1)
            return leave(kMatchFailed);
        if (check == 2)
            return leave(kMatchNoSpan);
        if (const int16_t code = Loop(&c, true, true))
            return leave(code);
    }
    // When the G1 loop stopped at its cap, the flag is still set and the G2 part was skipped, so
    // this reports the cap as well.
    return leave(c.notConverged ? kMatchAtCap : kMatchConverged);
}

// Fails before the record is touched. Missing weights become 1, so the record always has one
// weight per point.
int16_t CurveSpline_FromCurve(EntData* curve, CurveSplineRec* record) {
    NurbDataClass data;
    if (!curve || !record || !GEI_GetCurveSplineData(curve, &data, true) || data.numCtrlPts <= 0 ||
        !data.ctrlPts || !data.knots)
        return 0;
    *record = CurveSplineRec();
    record->reservedA = data.reservedA;
    record->reservedB = data.reservedB;
    record->degree = data.degree;
    record->rational = data.rational;
    record->points.assign(data.ctrlPts, data.ctrlPts + data.numCtrlPts);
    record->weights.assign(static_cast<size_t>(data.numCtrlPts), 1.0);
    if (data.weights)
        record->weights.assign(data.weights, data.weights + data.numCtrlPts);
    record->knots.assign(data.knots, data.knots + data.numKnots);
    Knots_MarkMultiplicity(record->knots, kKnotReadTolerance, &record->multiplicity);
    return 1;
}

int16_t SurfSpline_FromSurface(EntData* surface, int32_t edgeId, SurfSplineRec* record,
                               CurveSplineRec* edge, int16_t forms[2], int16_t poles[2]) {
    SplineSurfData read;
    EntData* curve = nullptr;
    // An edge id of -1 or a null edge asks for the surface alone. Otherwise the call succeeds only
    // if the edge's curve was read too, though the surface record is filled by then.
    const bool wantCurve = edgeId != -1 && edge != nullptr;
    if (!surface || !record ||
        !GEI_SurfaceToNurbs(surface, &read, edgeId, wantCurve ? &curve : nullptr) || read.Empty())
        return 0;
    forms[0] = read.formU;
    forms[1] = read.formV;
    poles[0] = read.poleU;
    poles[1] = read.poleV;
    SurfSpline_FromNurbs(read, record);
    Knots_MarkMultiplicity(record->uKnots, kKnotReadTolerance, &record->uMult);
    Knots_MarkMultiplicity(record->vKnots, kKnotReadTolerance, &record->vMult);
    if (!wantCurve)
        return 1;
    // The edge's curve is a temporary entity: read and deleted here.
    const int16_t got = curve ? CurveSpline_FromCurve(curve, edge) : 0;
    delete curve;
    return got;
}

// Gives the id of the target's edge that runs closest to the picked edge of the moving surface, or
// 0 when there is none. The measure is a sum over ten points along the picked edge.
int32_t MatchSurface_CheckPair(EntData* target, EntData* moving, int32_t edgeId) {
    auto* m = dynamic_cast<ASurfClass*>(moving);
    auto* t = dynamic_cast<ASurfClass*>(target);
    if (!m || !t)
        return 0;
    CurveClass* picked = nullptr;
    for (int32_t i = 0; i < m->EdgeCurves.GetCount(); ++i)
        if (auto* c = static_cast<CurveClass*>(m->EdgeCurves.GetItem(i)); c && c->GetEdgeId() == edgeId)
            picked = c;
    if (!picked)
        return 0;
    Pt3D along[10];
    for (int32_t k = 0; k <= 9; ++k)
        if (!picked->Evaluate(0, k / 9.0, &along[k], nullptr))
            return 0;
    // The limit applies to the sum of the ten distances and not to one of them: an edge 0.1 away
    // all along scores 1.
    double best = kMatchEdgeSearchLimit;
    int32_t id = 0;
    for (int32_t i = 0; i < t->EdgeCurves.GetCount(); ++i) {
        auto* c = static_cast<CurveClass*>(t->EdgeCurves.GetItem(i));
        if (!c)
            continue;
        double sum = 0.0;
        for (const Pt3D& p : along) {
            // Starting from a value that is not a number makes an untouched result recognisable,
            // whatever the search did to it.
            const double none = std::numeric_limits<double>::quiet_NaN();
            Pt3D nearest(none, none, none), tan;
            double at = 0.0;
            c->ClosestPoint(0, p, &nearest, &tan, &at);
            const double d = Distance(nearest, p);
            sum += std::isfinite(d) ? d : kMatchEdgeSearchLimit;  // no point: never taken
        }
        if (sum < best) {
            best = sum;
            id = c->GetEdgeId();
        }
    }
    return id;
}

// On success *result is a new entity that the caller has to delete. The report, when wanted, is
// filled on the failing paths below as well.
int16_t MatchSurface_Apply(EntData* target, EntData* moving, int32_t edgeId, int16_t mode,
                           EntData** result, MatchRun* report) {
    if (result)
        *result = nullptr;
    if (!result)
        return 0;
    MatchRun run;
    auto done = [&](int16_t code) {
        if (report)
            *report = run;
        return code;
    };
    const int32_t targetEdge = MatchSurface_CheckPair(target, moving, edgeId);
    if (targetEdge == 0)
        return done(0);
    SurfSplineRec movingRec, targetRec, resultRec;
    CurveSplineRec movingCurve, targetCurve;
    int16_t forms[2] = {0, 0}, poles[2] = {0, 0}, targetForms[2], targetPoles[2];
    if (!SurfSpline_FromSurface(moving, edgeId, &movingRec, &movingCurve, forms, poles) ||
        !SurfSpline_FromSurface(target, targetEdge, &targetRec, &targetCurve, targetForms,
                                targetPoles))
        return done(0);
    // The cap comes from the counts as read, before the raise to cubic.
    run.capG1 = run.capG2 = MatchSurface_Cap(movingRec.uCount, movingRec.vCount);
    // A clamped cubic has at least four rows across, so rows 1 and 2 can be solved while the
    // boundary row on the far side stays as it is.
    if (movingRec.uDegree < 3 || movingRec.vDegree < 3)
        SurfSpline_RaiseToCubic(&movingRec);
    const int16_t code = MatchSurface_Iterate(&run, mode, kMatchTolerance, kMatchCosine,
                                              kMatchGapLimit, &movingRec, &movingCurve, &targetRec,
                                              &targetCurve, &resultRec);
    // Reaching the cap still gives a usable surface, matched as far as the passes allowed, so it
    // goes on to be built.
    if (code != kMatchConverged && code != kMatchAtCap)
        return done(0);
    // The matching leaves the result in short form, and the flag 1 asks for the long form in both
    // directions.
    Knots_ToLongForm(resultRec.uDegree, resultRec.uCount, &resultRec.uKnots, &resultRec.uMult, 1);
    Knots_ToLongForm(resultRec.vDegree, resultRec.vCount, &resultRec.vKnots, &resultRec.vMult, 1);
    EntData* made = nullptr;
    if (!MatchSurface_MakeResult(resultRec, forms, poles, &made) || !made)
        return done(code == kMatchAtCap ? kMatchAtCap : 0);
    made->SetSubType(ASURF_KIND_SPLINE_DATA);
    made->Changed();
    *result = made;
    return done(1);
}

// The first link is the surface to be reshaped and the second its neighbour. Both stay as they
// are; the new shape goes into s.
int16_t SurfRegen_Match(ASurfClass* s) {
    if (!s)
        return 0;
    EntData* first = nullptr;
    EntData* second = nullptr;
    LINK_GetPLink(s->Links, LINK_SURFACE_MATCH, 1, &first);
    LINK_GetPLink(s->Links, LINK_SURFACE_MATCH, 2, &second);
    auto* moving = dynamic_cast<ASurfClass*>(first);
    auto* target = dynamic_cast<ASurfClass*>(second);
    if (!moving || !target)
        return 0;
    // CheckPair searches the edge curves of both surfaces, so a surface without any is tessellated
    // first.
    for (ASurfClass* parent : {target, moving})
        if (parent->EdgeCurves.GetCount() == 0)
            parent->Tessellate(1, 0, 0);
    const double id = s->Dimension[0];
    // Converting a double outside the int range is undefined, so the value is clamped before the
    // cast; infinity and not-a-number become 0.
    const int32_t edgeId = std::isfinite(id) ? static_cast<int32_t>(std::clamp(id, -2e9, 2e9)) : 0;
    EntData* made = nullptr;
    MatchSurface_Apply(target, moving, edgeId, s->OptionValue[0], &made);
    if (!made)
        return 0;
    // The body pointer from before tells whether the copy really stored a new body; with the old
    // one still in place the answer is 0.
    const BodyData* before = GEI_GetEntity(s);
    GEI_CopyEntity(made, s, 0);
    delete made;
    const BodyData* after = GEI_GetEntity(s);
    return after && after != before ? 1 : 0;
}
