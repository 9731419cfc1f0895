// The interpolation of a spline's fit points (the global interpolation with end derivatives of
// Piegl and Tiller's NURBS book, 9.2.2).
#include "files/dwgdxf/spline_fit_points.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDegree = 3;

bool Finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The span s of u (knots[s] <= u < knots[s + 1], the last span for the end) among the spans of
// n + 1 control points.
int SpanOf(const std::vector<double>& knots, int n, double u) {
    if (u >= knots[static_cast<size_t>(n + 1)])
        return n;
    int lo = kDegree, hi = n + 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (u < knots[static_cast<size_t>(mid)])
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

// The four non-zero cubic basis functions at u in span s: N[s-3] .. N[s].
void Basis(const std::vector<double>& knots, int s, double u, double* N) {
    double left[kDegree + 1], right[kDegree + 1];
    N[0] = 1.0;
    for (int j = 1; j <= kDegree; ++j) {
        left[j] = u - knots[static_cast<size_t>(s + 1 - j)];
        right[j] = knots[static_cast<size_t>(s + j)] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double denominator = right[r + 1] + left[j - r];
            const double t = denominator != 0.0 ? N[r] / denominator : 0.0;
            N[r] = saved + right[r + 1] * t;
            saved = left[j - r] * t;
        }
        N[j] = saved;
    }
}

// The tangent direction at the first (last) of the points estimated from five points: the
// chords about it, weighted by how sharply the chords turn before and after.
Pt3D EstimatedTangent(const std::vector<Pt3D>& p, bool atEnd) {
    const size_t n = p.size();
    if (n < 3)
        return p[n - 1] - p[0];
    // The chords q[1] .. q[n-1] (q[k] = p[k] - p[k-1]) extended by two at each end.
    std::vector<Pt3D> q(n + 3);
    for (size_t k = 1; k < n; ++k)
        q[k] = p[k] - p[k - 1];
    q[0] = q[1] * 2.0 - q[2];
    q[n] = q[n - 1] * 2.0 - q[n - 2];
    q[n + 1] = q[n] * 2.0 - q[n - 1];
    const Pt3D before0 = q[0] * 2.0 - q[1];  // the chord before q[0]
    const size_t k = atEnd ? n - 1 : 0;
    const Pt3D& previous = k == 0 ? before0 : q[k - 1];
    const double v1 = previous.Cross(q[k]).Length();
    const double v2 = q[k + 1].Cross(q[k + 2]).Length();
    const double alpha = v1 + v2 > 0.0 ? v1 / (v1 + v2) : 0.5;
    return q[k] * (1.0 - alpha) + q[k + 1] * alpha;
}

}  // namespace

bool DwgImport_InterpolateFitPoints(const std::vector<Pt3D>& fitPoints, const Pt3D& startTangent,
                                    const Pt3D& endTangent, FitSpline* out) {
    if (!out)
        return false;
    std::vector<Pt3D> p;
    for (const Pt3D& f : fitPoints) {
        if (!Finite(f))
            return false;
        if (p.empty() || (f - p.back()).Length() > 0.0)
            p.push_back(f);
    }
    if (p.size() < 2 || !Finite(startTangent) || !Finite(endTangent))
        return false;
    const int n = static_cast<int>(p.size()) - 1;  // the last fit point
    std::vector<double> t(p.size(), 0.0);
    for (int k = 1; k <= n; ++k)
        t[static_cast<size_t>(k)] = t[static_cast<size_t>(k - 1)] + (p[static_cast<size_t>(k)] - p[static_cast<size_t>(k - 1)]).Length();
    const double total = t.back();
    if (!(total > 0.0) || !std::isfinite(total))
        return false;
    for (double& v : t)
        v /= total;
    t.back() = 1.0;

    Pt3D d0 = startTangent.Length() > 0.0 ? startTangent : EstimatedTangent(p, false);
    Pt3D dn = endTangent.Length() > 0.0 ? endTangent : EstimatedTangent(p, true);
    if (!(d0.Length() > 0.0) || !(dn.Length() > 0.0))
        return false;
    d0 = d0 * (total / d0.Length());
    dn = dn * (total / dn.Length());

    // n + 3 control points; the knots 0 0 0 0, the interior parameters, 1 1 1 1.
    const int last = n + 2;
    std::vector<double> knots(static_cast<size_t>(kDegree + 1), 0.0);
    for (int k = 1; k < n; ++k)
        knots.push_back(t[static_cast<size_t>(k)]);
    knots.insert(knots.end(), kDegree + 1, 1.0);

    // The rows of the system: the start point, the start derivative, the interior points, the
    // end derivative, the end point. Each row's non-zero entries lie within three columns of
    // its own, so it is solved as a band.
    const int m = last + 1;
    constexpr int kHalf = 3;
    std::vector<double> band(static_cast<size_t>(m) * (2 * kHalf + 1), 0.0);
    std::vector<Pt3D> rhs(static_cast<size_t>(m));
    const auto at = [&](int row, int col) -> double& {
        return band[static_cast<size_t>(row) * (2 * kHalf + 1) + static_cast<size_t>(col - row + kHalf)];
    };
    at(0, 0) = 1.0;
    rhs[0] = p[0];
    at(1, 0) = -1.0;
    at(1, 1) = 1.0;
    rhs[1] = d0 * (knots[kDegree + 1] / kDegree);
    for (int k = 1; k < n; ++k) {
        const int row = k + 1;
        const int s = SpanOf(knots, last, t[static_cast<size_t>(k)]);
        double N[kDegree + 1];
        Basis(knots, s, t[static_cast<size_t>(k)], N);
        for (int j = 0; j <= kDegree; ++j) {
            const int col = s - kDegree + j;
            if (N[j] == 0.0)
                continue;
            if (col - row > kHalf || row - col > kHalf)
                return false;
            at(row, col) = N[j];
        }
        rhs[static_cast<size_t>(row)] = p[static_cast<size_t>(k)];
    }
    at(last - 1, last - 1) = -1.0;
    at(last - 1, last) = 1.0;
    rhs[static_cast<size_t>(last - 1)] = dn * ((1.0 - knots[static_cast<size_t>(last)]) / kDegree);
    at(last, last) = 1.0;
    rhs[static_cast<size_t>(last)] = p[static_cast<size_t>(n)];

    // Elimination without row exchanges (the collocation rows of B-splines need none), then
    // back substitution.
    for (int col = 0; col < m; ++col) {
        const double pivot = at(col, col);
        if (!(std::fabs(pivot) > 1e-14))
            return false;
        for (int row = col + 1; row <= std::min(m - 1, col + kHalf); ++row) {
            const double f = at(row, col) / pivot;
            if (f == 0.0)
                continue;
            for (int c = col; c <= std::min(m - 1, col + kHalf); ++c)
                if (c - row <= kHalf)
                    at(row, c) -= f * at(col, c);
            rhs[static_cast<size_t>(row)] = rhs[static_cast<size_t>(row)] - rhs[static_cast<size_t>(col)] * f;
        }
    }
    std::vector<Pt3D> control(static_cast<size_t>(m));
    for (int row = m - 1; row >= 0; --row) {
        Pt3D sum = rhs[static_cast<size_t>(row)];
        for (int c = row + 1; c <= std::min(m - 1, row + kHalf); ++c)
            sum = sum - control[static_cast<size_t>(c)] * at(row, c);
        control[static_cast<size_t>(row)] = sum * (1.0 / at(row, row));
        if (!Finite(control[static_cast<size_t>(row)]))
            return false;
    }
    out->knots = std::move(knots);
    out->controlPoints = std::move(control);
    return true;
}
