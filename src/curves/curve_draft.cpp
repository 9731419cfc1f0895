// The second boundary curve of a draft surface.
#include "curves/curve_draft.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "curves/acurve_class.h"
#include "curves/curve_class.h"
#include "document/ent_data.h"
#include "kernel/ops/body_skins.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_fit.h"
#include "math/point_geometry.h"
#include "math/pt3d.h"
#include "model/gei_entity.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;
// The fraction step of a tangent taken as a chord.
constexpr double kTangentStep = 1e-4;

// Fractions of the curve: doubled from 8 spans until every span's middle lies within the
// tolerance of its chord, or the most samples are reached.
bool SampleFractions(CurveClass* curve, std::vector<double>* fractions) {
    for (int32_t spans = 8;; spans *= 2) {
        if (spans + 1 > kDraftMaxSamples)
            spans = kDraftMaxSamples - 1;
        std::vector<Pt3D> points(static_cast<size_t>(2 * spans + 1));
        for (int32_t i = 0; i <= 2 * spans; ++i)
            if (!curve->Evaluate(1, static_cast<double>(i) / (2 * spans), &points[i], nullptr))
                return false;
        bool fine = true;
        for (int32_t k = 0; k < spans && fine; ++k) {
            const Pt3D& a = points[2 * k];
            const Pt3D& m = points[2 * k + 1];
            const Pt3D& b = points[2 * k + 2];
            Pt3D chord = b - a;
            const double len = chord.Length();
            Pt3D off = m - a;
            if (len > 1e-12) {
                chord = chord * (1.0 / len);
                off = off - chord * off.Dot(chord);
            }
            fine = off.Length() <= kDraftSampleTolerance;
        }
        if (fine || spans + 1 >= kDraftMaxSamples) {
            fractions->clear();
            for (int32_t i = 0; i <= spans; ++i)
                fractions->push_back(static_cast<double>(i) / spans);
            return true;
        }
    }
}

}  // namespace

int16_t DraftCurveFromCurve(EntData* source, EntData* curve, double length, double angle,
                            int16_t side, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    auto* path = dynamic_cast<CurveClass*>(curve);
    if (source == nullptr || path == nullptr || GEI_GetEntity(source) == nullptr ||
        !std::isfinite(length) || !std::isfinite(angle))
        return 0;
    std::vector<double> fractions;
    if (!SampleFractions(path, &fractions))
        return 0;
    const double a = angle * kDegrees;
    BodyData* body = GEI_GetEntity(source);
    // Where the curve runs along an edge it is as near to one face as to the other: the face
    // of the middle sample is kept as long as it stays among the nearest.
    int32_t face = 0;
    {
        Pt3D middle, nearest, n;
        if (!path->Evaluate(1, 0.5, &middle, nullptr) ||
            !KernelNearestFaceNormal(body, middle, 0, &face, &nearest, &n))
            return 0;
    }
    std::vector<Pt3D> placed;
    placed.reserve(fractions.size());
    for (double f : fractions) {
        Pt3D p, tangent;
        if (!path->Evaluate(1, f, &p, &tangent))
            return 0;
        if (!(tangent.Length() > 1e-12)) {
            // Some curves give no tangent between their ends: the chord of two close points.
            Pt3D before, after;
            if (!path->Evaluate(1, std::max(0.0, f - kTangentStep), &before, nullptr) ||
                !path->Evaluate(1, std::min(1.0, f + kTangentStep), &after, nullptr))
                return 0;
            tangent = after - before;
        }
        Pt3D nearest, n;
        // No face point, or one out of reach: the curve is not on the source's faces.
        if (!KernelNearestFaceNormal(body, p, face, &face, &nearest, &n) ||
            !(Pt3DDistance(nearest, p) <= kDraftFaceReach) || !(tangent.Length() > 1e-12))
            return 0;
        const Pt3D t = tangent * (1.0 / tangent.Length());
        Pt3D across = n.Cross(t);
        if (side % 2 != 0)
            across = across * -1.0;
        placed.push_back(p + (n * std::cos(a) + across * std::sin(a)) * length);
    }
    BodyData* wire = nullptr;
    if (!GEI_FitBSplineWire(placed.data(), static_cast<int32_t>(placed.size()), nullptr, nullptr,
                            &wire) ||
        wire == nullptr)
        return 0;
    auto* made = new (std::nothrow) ACurveClass();
    if (made == nullptr) {
        GEI_DeleteAcisEntity(wire);
        return 0;
    }
    made->KernelCurve = wire;
    made->Header.displayQuality = curve->Header.displayQuality;
    made->Changed();
    *out = made;
    return 1;
}
