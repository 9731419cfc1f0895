// NURBS from Hermite data: cubic Hermite pieces raised to degree 5, their inner control points
// moved so that neighbouring pieces share one second derivative at every inner point.
#include "curves/splines/hermite_nurbs.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/log.h"

namespace {

// The six Bezier points of the cubic Hermite piece from a to b raised to degree 5.
struct Quintic {
    // q[0] and q[1] fix the position and first derivative at the start, q[4] and q[5] those at the
    // end. That leaves q[2] and q[3] free to set the second derivatives.
    Pt3D q[6];
};

// The inner cubic points lie a third of the derivative from the ends, because a cubic Bezier
// leaves its start with 3 * (b1 - b0). The weights of each raised point add up to 1, and 5 * (q[1]
// - q[0]) still gives da.
Quintic MakePiece(const Pt3D& pa, const Pt3D& da, const Pt3D& pb, const Pt3D& db) {
    const Pt3D b0 = pa;
    const Pt3D b1 = pa + da * (1.0 / 3.0);
    const Pt3D b2 = pb - db * (1.0 / 3.0);
    const Pt3D b3 = pb;
    Quintic r;
    r.q[0] = b0;
    r.q[1] = b0 * 0.4 + b1 * 0.6;
    r.q[2] = b0 * 0.1 + b1 * 0.6 + b2 * 0.3;
    r.q[3] = b1 * 0.3 + b2 * 0.6 + b3 * 0.1;
    r.q[4] = b2 * 0.6 + b3 * 0.4;
    r.q[5] = b3;
    return r;
}

// 1 + the cosine of the angle at k1 between the legs to k0 and k2: 0 for a straight polygon,
// 2 for a folded one.
double BendWeight(const Pt3D& k0, const Pt3D& k1, const Pt3D& k2, double tolerance) {
    const Pt3D u = k0 - k1;
    const Pt3D w = k2 - k1;
    // The floor on the product keeps coincident points from dividing by zero: their dot product is
    // 0, so the weight becomes 1.
    const double lengths = std::max(u.Length() * w.Length(), tolerance);
    return 1.0 + u.Dot(w) / lengths;
}

} // namespace

int16_t NURBS_FromHermite(const Pt3D* points, const Pt3D* derivatives, int32_t n,
                          HermiteNurbs* result) {
    // The upper bound on n keeps 3n + 4 well inside 32 bits.
    if (result == nullptr || points == nullptr || derivatives == nullptr || n < 2 ||
        n > (1 << 24))
        return 0;
    const int32_t count = 3 * n;
    const int32_t knotCount = 3 * n + 4;
    auto* knots = new (std::nothrow) double[static_cast<size_t>(knotCount)];
    if (knots == nullptr) {
        LOGGER_Error("data->knots not allocated", __FILE__, __LINE__);
        return 0;
    }
    auto* ctrl = new (std::nothrow) Pt3D[static_cast<size_t>(count)];
    if (ctrl == nullptr) {
        delete[] knots;
        LOGGER_Error("data->cntrl not allocated", __FILE__, __LINE__);
        return 0;
    }
    const double tol = result->pointTolerance;

    int32_t k = 0;
    for (int j = 0; j < 5; ++j)
        knots[k++] = 0.0;
    for (int32_t s = 1; s <= n - 2; ++s)
        for (int j = 0; j < 3; ++j)
            knots[k++] = static_cast<double>(s);
    for (int j = 0; j < 5; ++j)
        knots[k++] = static_cast<double>(n - 1);

    // With n = 2 the loop below does not run, and this single piece supplies all six control
    // points.
    Quintic left = MakePiece(points[0], derivatives[0], points[1], derivatives[1]);
    ctrl[0] = left.q[0];
    ctrl[1] = left.q[1];
    ctrl[2] = left.q[2];
    for (int32_t s = 1; s <= n - 2; ++s) {
        Quintic right = MakePiece(points[s], derivatives[s], points[s + 1], derivatives[s + 1]);
        // The second derivative of a quintic Bezier at its end is 5 * 4 times the second
        // difference of its last three points; b is the same at the start of the right piece.
        const Pt3D a = (left.q[5] - left.q[4] * 2.0 + left.q[3]) * 20.0;
        const Pt3D b = (right.q[2] - right.q[1] * 2.0 + right.q[0]) * 20.0;
        const double wl = BendWeight(left.q[3], left.q[4], left.q[5], tol);
        const double wr = BendWeight(right.q[0], right.q[1], right.q[2], tol);
        const double sum = wl + wr;
        // Each side is weighted by the bend of the other, so the straighter side prevails: wl = 0
        // and wr = 1 give m = a. When both are straight the sum nears 0 and the plain mean avoids
        // the division.
        const Pt3D m = sum >= tol ? (b * wl + a * wr) * (1.0 / sum) : (a + b) * 0.5;
        // Solves the second difference for the one free point on each side, so position and first
        // derivative stay as given. Neighbouring joints read neither of these two points, so the
        // joints can be treated one after another.
        left.q[3] = m * (1.0 / 20.0) - left.q[5] + left.q[4] * 2.0;
        right.q[2] = m * (1.0 / 20.0) - right.q[0] + right.q[1] * 2.0;
        ctrl[3 * s] = left.q[3];
        // An inner knot counts three times, so the joint itself is no control point. The middle
        // one of its three extends the left leg to twice its length.
        ctrl[3 * s + 1] = left.q[4] * 2.0 - left.q[3];
        ctrl[3 * s + 2] = right.q[2];
        left = right;
    }
    ctrl[count - 3] = left.q[3];
    ctrl[count - 2] = left.q[4];
    ctrl[count - 1] = left.q[5];

    result->degree = 5;
    result->rational = 0;
    result->reserved1 = 0;
    result->reserved2 = 0;
    result->numCtrlPts = count;
    result->ctrlPts = ctrl;
    result->weights = nullptr;
    result->numKnots = knotCount;
    result->knots = knots;
    result->knotTolerance = 5e-6;
    return 1;
}
