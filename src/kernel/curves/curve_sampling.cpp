// The drawing parameters of a curve (curve_sampling.h).
#include "kernel/curves/curve_sampling.h"

#include <Adaptor3d_Curve.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>

namespace kernelsampling {

namespace {

// maxPoints parameters at about even steps of length: the length along a polyline of a few
// times as many even parameter steps, cut into equal parts. Bounded work whatever the curve.
std::vector<double> EvenLengthParameters(const Adaptor3d_Curve& curve, double first, double last,
                                         int maxPoints) {
    const int n = std::max(2, maxPoints);
    const int fine = std::min(4 * n, 40000);
    std::vector<double> u(static_cast<size_t>(fine) + 1);
    std::vector<double> along(u.size(), 0.0);
    gp_Pnt previous = curve.Value(first);
    u[0] = first;
    for (int i = 1; i <= fine; ++i) {
        u[i] = i == fine ? last : first + (last - first) * i / fine;
        const gp_Pnt p = curve.Value(u[i]);
        const double step = p.Distance(previous);
        along[i] = along[i - 1] + (std::isfinite(step) ? step : 0.0);
        previous = p;
    }
    std::vector<double> out;
    out.reserve(static_cast<size_t>(n));
    const double total = along.back();
    if (!(total > 0.0)) {
        for (int i = 0; i < n; ++i)
            out.push_back(i == n - 1 ? last : first + (last - first) * i / (n - 1));
        return out;
    }
    size_t k = 1;
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            out.push_back(first);
            continue;
        }
        if (i == n - 1) {
            out.push_back(last);
            break;
        }
        const double target = total * i / (n - 1);
        while (k < along.size() - 1 && along[k] < target)
            ++k;
        const double span = along[k] - along[k - 1];
        const double t = span > 0.0 ? (target - along[k - 1]) / span : 0.0;
        out.push_back(u[k - 1] + (u[k] - u[k - 1]) * std::clamp(t, 0.0, 1.0));
    }
    return out;
}

}  // namespace

std::vector<double> DrawingParameters(const Adaptor3d_Curve& curve, double first, double last,
                                      double size, double chord, double angle, int maxPoints,
                                      bool even) {
    maxPoints = std::max(2, maxPoints);
    std::vector<double> params;
    if (!(last > first) || !std::isfinite(first) || !std::isfinite(last))
        return params;
    if (chord > 0.0 && !even) {
        // Tangential deflection places about pi sqrt(R / 2 chord) points on a turn of radius
        // R: with the chord never finer than a millionth of the size, that stays near a few
        // thousand points on any curve of one turn.
        const double floor = size > 0.0 && std::isfinite(size) ? size * kFinestRelativeChord : 0.0;
        const double used = std::max(chord, floor);
        GCPnts_TangentialDeflection facets(curve, first, last, angle, used, 2);
        if (facets.NbPoints() >= 2 && facets.NbPoints() <= maxPoints) {
            params.reserve(static_cast<size_t>(facets.NbPoints()));
            for (int i = 1; i <= facets.NbPoints(); ++i)
                params.push_back(facets.Parameter(i));
            return params;
        }
    }
    return EvenLengthParameters(curve, first, last, maxPoints);
}

}  // namespace kernelsampling
