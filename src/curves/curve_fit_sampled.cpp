// A curve mapped onto a face, fitted by sampling: samples at eleven fractions, then more
// wherever the fitted B-spline strays from the mapped curve by more than the tolerance.
#include "curves/curve_fit_sampled.h"

#include <algorithm>
#include <vector>

#include "base/progress_sink.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_fit.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/curve_makers.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"

namespace {

// Eleven samples make ten equal spans, so the first fractions are 0, 0.1, 0.2 and so on to 1.
constexpr int32_t kStartSamples = 11;
// Fractions closer than this are one sample.
constexpr double kSameFraction = 1e-9;

// A fraction t of the source curve with its mapped point on the face; t is kept so that samples
// can be ordered and the spans between them halved.
struct Sample {
    double t;
    Pt3D point;
};

// The face point of the curve's point at t; false when either cannot be evaluated.
bool FacePointAt(EntData* face, CurveClass* curve, double t, Pt3D* point) {
    // Only x and y of the curve's point are used, as fractions across the face; z is ignored.
    Pt3D q;
    if (!curve->Evaluate(1, t, &q, nullptr))
        return false;
    Pt3D normal;
    if (!GEI_EvalFaceAtFraction(face, q.x, q.y, point, &normal, 1))
        return false;
    return normal.LengthSq() > 0.0;  // a failed evaluation answers zero vectors
}

// The caller owns the wire; null when fewer than two distinct points remain or the fit fails. Only
// a point coinciding with the one kept before it is dropped, so a closed curve keeps its end
// point.
BodyData* FitThrough(const std::vector<Sample>& samples) {
    std::vector<Pt3D> points;
    for (const Sample& s : samples)
        if (points.empty() || Pt3DDistance(points.back(), s.point) > kSameFraction)
            points.push_back(s.point);
    BodyData* wire = nullptr;
    if (points.size() < 2 ||
        !GEI_FitBSplineWire(points.data(), static_cast<int32_t>(points.size()), nullptr, nullptr,
                            &wire))
        return nullptr;
    return wire;
}

}  // namespace

int16_t CurveOnFaceSampled(EntData* face, EntData* curveEntity, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    auto* curve = dynamic_cast<CurveClass*>(curveEntity);
    if (face == nullptr || curve == nullptr)
        return 0;
    std::vector<Sample> samples;
    for (int32_t i = 0; i < kStartSamples; ++i) {
        const double t = static_cast<double>(i) / (kStartSamples - 1);
        Pt3D p;
        // A fraction that cannot be mapped is skipped, not fatal: the fit then runs through the
        // remaining samples.
        if (FacePointAt(face, curve, t, &p))
            samples.push_back({t, p});
    }
    BodyHolder wire(FitThrough(samples));
    if (wire.body == nullptr)
        return 0;
    // Refine between neighbours until the fit follows the mapped curve everywhere.
    bool refined = true;
    while (refined && static_cast<int32_t>(samples.size()) < kCurveOnFaceCapacity - 3) {
        refined = false;
        Progress().Advance(kProgressSpinner);
        std::vector<Sample> added;
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            const double t = 0.5 * (samples[i].t + samples[i + 1].t);
            if (samples[i + 1].t - samples[i].t < kSameFraction)
                continue;
            Pt3D p, nearest;
            if (!FacePointAt(face, curve, t, &p))
                continue;
            // The stray is measured to the nearest point of the fit, not to its point at t, since
            // the two may run at different speeds. A failed search counts as straying.
            if (!KernelClosestPointOnEdge(KernelRef{wire.body, KernelKind::Edge, 1}, p, &nearest,
                                          nullptr, nullptr) ||
                Pt3DDistance(p, nearest) > kCurveOnFaceTol)
                added.push_back({t, p});
        }
        if (added.empty())
            break;
        // The loop condition keeps this above zero. If every middle strays, the samples grow 11,
        // 21, 41, 81, 161; then only 86 of 160 fit, those of lowest t, which makes 247 and ends
        // the loop.
        const size_t room = static_cast<size_t>(kCurveOnFaceCapacity - 3) - samples.size();
        if (added.size() > room)
            added.resize(room);
        samples.insert(samples.end(), added.begin(), added.end());
        // The fit takes points in the order given, and the next pass halves the spans between
        // neighbours.
        std::sort(samples.begin(), samples.end(),
                  [](const Sample& a, const Sample& b) { return a.t < b.t; });
        // The old wire is kept until the new fit succeeds, so a failure here still leaves a curve
        // to return.
        BodyData* again = FitThrough(samples);
        if (again == nullptr)
            break;
        GEI_DeleteAcisEntity(wire.Release());
        wire.body = again;
        refined = true;
    }
    const Matrix3D identity;
    BodyData* edge = wire.Release();
    const int16_t made = GEI_EdgeToCurve(KernelRef{edge, KernelKind::Edge, 1}, &identity, 3,
                                         GEI_CurveDisplayLevel(), out);
    // The new entity holds its own copy or definition of the edge, so the wire is deleted whether
    // or not the conversion worked.
    GEI_DeleteAcisEntity(edge);
    return made && *out != nullptr ? 1 : 0;
}
