// Knot insertion and degree elevation on the work records, turned back into entities.
#include "surfaces/spline_edits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "kernel/spline_surf_data.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "surfaces/face_nurbs_data.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/spline_work.h"

namespace {

// The surface's record with both knot vectors in the short form; which of them changed.
bool ReadShort(EntData* surface, SurfSplineRec* record, SplineSurfData* read, int32_t changed[2]) {
    if (!surface || !GEI_SurfaceToNurbs(surface, read, -1, nullptr) || read->Empty())
        return false;
    SurfSpline_FromNurbs(*read, record);
    // The changed flags record what the shortening did in each direction; MakeResult needs the
    // same flags to bring the knots back to the long form.
    Knots_ToShortForm(record->uDegree, record->uCount, &record->uKnots, &record->uMult,
                      &changed[0]);
    Knots_ToShortForm(record->vDegree, record->vCount, &record->vKnots, &record->vMult,
                      &changed[1]);
    return true;
}

// The surface entity of a record whose knots are back in the long form; null when refused.
EntData* MakeResult(SurfSplineRec* record, const int32_t changed[2], const SplineSurfData& read) {
    // This must come before the entity is made, since MatchSurface_MakeResult expects long-form
    // knots. The record is altered in place.
    Knots_ToLongForm(record->uDegree, record->uCount, &record->uKnots, &record->uMult,
                     changed[0]);
    Knots_ToLongForm(record->vDegree, record->vCount, &record->vKnots, &record->vMult,
                     changed[1]);
    // The edited record does not supply forms and poles, so they are taken from the surface as it
    // was read.
    const int16_t forms[2] = {read.formU, read.formV}, poles[2] = {read.poleU, read.poleV};
    EntData* made = nullptr;
    MatchSurface_MakeResult(*record, forms, poles, &made);
    return made;
}

}  // namespace

int16_t SurfSpline_InsertKnot(EntData* surface, int16_t direction, double t, EntData** result) {
    *result = nullptr;
    SurfSplineRec record;
    SplineSurfData read;
    int32_t changed[2] = {0, 0};
    if (!ReadShort(surface, &record, &read, changed))
        return 0;
    // The helper answers 0 for success, which becomes 1 here once the entity is built; any other
    // code is passed straight on. A direction other than 0 counts as v.
    const int32_t code = SurfSpline_InsertKnotAt(direction == 0 ? 0 : 1, &record, t);
    if (code != 0)
        return static_cast<int16_t>(code);
    *result = MakeResult(&record, changed, read);
    return *result ? 1 : 0;
}

int16_t SurfSpline_ElevateDegree(EntData* surface, EntData** result) {
    *result = nullptr;
    SurfSplineRec record;
    SplineSurfData read;
    int32_t changed[2] = {0, 0};
    if (!ReadShort(surface, &record, &read, changed))
        return 0;
    // Both degrees are tested before any work, so a surface of degrees 3 and 23 is refused as a
    // whole rather than raised in u alone.
    if (record.uDegree > 22 || record.vDegree > 22)
        return -1;
    SurfSplineRec second, third;
    // The directions are raised one after the other, v starting from the u result: degrees (3, 2)
    // become (4, 2) in second and (4, 3) in third. A nonzero answer is a failure and skips the
    // rest.
    if (SurfSpline_ElevateDirection(0, record, &second) ||
        SurfSpline_ElevateDirection(1, second, &third))
        return 0;
    *result = MakeResult(&third, changed, read);
    return *result ? 1 : 0;
}

int16_t CurveSpline_ElevateDegree(EntData* curve, EntData** result) {
    *result = nullptr;
    NurbDataClass data;
    if (!curve || !GEI_GetCurveSplineData(curve, &data, true) || data.numCtrlPts <= 0)
        return 0;
    if (data.degree > 21)
        return -1;
    CurveSplineRec rec;
    rec.reservedA = data.reservedA;
    rec.reservedB = data.reservedB;
    rec.degree = data.degree;
    rec.rational = data.rational;
    rec.points.assign(data.ctrlPts, data.ctrlPts + data.numCtrlPts);
    // Unit weights stand in when the curve has none, so the record has one weight for each control
    // point either way.
    rec.weights.assign(static_cast<size_t>(data.numCtrlPts), 1.0);
    if (data.weights)
        rec.weights.assign(data.weights, data.weights + data.numCtrlPts);
    rec.knots.assign(data.knots, data.knots + data.numKnots);
    int32_t changed = 0;
    // The multiplicities are marked on the shortened knots, so this order matters: marking first
    // would describe a vector that is then changed.
    Knots_ToShortForm(rec.degree, rec.Count(), &rec.knots, &rec.multiplicity, &changed);
    Knots_MarkMultiplicity(rec.knots, kKnotReadTolerance, &rec.multiplicity);
    CurveSplineRec up;
    if (CurveSpline_Elevate(rec, &up))
        return 0;
    Knots_ToLongForm(up.degree, up.Count(), &up.knots, &up.multiplicity, changed);
    NurbDataClass out;
    // Weights are handed over only for a rational result; the unit weights filled in above are
    // dropped otherwise.
    if (!out.Assign(static_cast<int16_t>(up.degree), static_cast<int16_t>(up.rational),
                    up.points.data(), up.rational ? up.weights.data() : nullptr, up.Count(),
                    up.knots.data(), up.KnotCount()))
        return 0;
    out.reservedA = static_cast<int16_t>(up.reservedA);
    out.reservedB = static_cast<int16_t>(up.reservedB);
    // The parameter limits are copied from the input, so the new curve keeps the same start and
    // end.
    out.paramStart = data.paramStart;
    out.paramEnd = data.paramEnd;
    ACurveClass* made = ACurveClass::ACurveClassFromNurbs(out);
    if (!made)
        return 0;
    made->RefreshNurbData();
    *result = made;
    return 1;
}

int16_t SplineSurfData_AddEndKnots(SplineSurfData* record) {
    std::vector<int32_t> mult;
    Knots_MarkMultiplicity(record->knotsU, kKnotReadTolerance, &mult);
    // The fixed 1 takes the place of the changed flag that a preceding shortening would have
    // given, so the end knots are added without one.
    Knots_ToLongForm(record->degreeU, record->nu, &record->knotsU, &mult, 1);
    Knots_MarkMultiplicity(record->knotsV, kKnotReadTolerance, &mult);
    Knots_ToLongForm(record->degreeV, record->nv, &record->knotsV, &mult, 1);
    // The stored counts must follow the vectors, which have just grown.
    record->knotCountU = static_cast<int32_t>(record->knotsU.size());
    record->knotCountV = static_cast<int32_t>(record->knotsV.size());
    return 1;
}

int16_t MatchSurface_MakeResult(const SurfSplineRec& record, const int16_t forms[2],
                                const int16_t poles[2], EntData** out) {
    *out = nullptr;
    SplineSurfData data;
    SurfSpline_ToNurbs(record, forms[0], forms[1], poles[0], poles[1], &data);
    auto* surface = new ASurfClass();
    // The kernel reads the data before it is moved into the surface below. On refusal the new
    // surface is deleted and *out stays null.
    if (!GEI_MakeSplineFaceFromPoints(&data, surface)) {
        delete surface;
        return 0;
    }
    surface->SplineData = std::move(data);
    *out = surface;
    return 1;
}

int16_t GEI_DeformSurfaceSplit(EntData* entity, int16_t count, double u, double v) {
    SurfSplineRec record;
    SplineSurfData read;
    int32_t changed[2] = {0, 0};
    if (entity == nullptr || count < 0 || !std::isfinite(u) || !std::isfinite(v) ||
        !ReadShort(entity, &record, &read, changed))
        return 0;
    int32_t inserted = 0;
    // Fractions outside 0 to 1 are pulled to the nearest end. The finite check above matters here,
    // because clamping would let a NaN through.
    const double fractions[2] = {std::clamp(u, 0.0, 1.0), std::clamp(v, 0.0, 1.0)};
    for (int32_t direction = 0; direction < 2; ++direction) {
        // A copy is taken because the insertions below change the record's own knots, while the
        // range and span must stay those from before.
        const std::vector<double> knots = direction == 0 ? record.uKnots : record.vKnots;
        if (knots.size() < 2 || !(knots.back() > knots.front()))
            continue;
        // With knots from 2 to 6 and a fraction of 0.25, t is 2 + 0.25 * 4 = 3.
        const double t = knots.front() + fractions[direction] * (knots.back() - knots.front());
        // The span [a, b] of distinct knots that holds t.
        double a = knots.front(), b = knots.back();
        // Repeated knots are passed over, and a t exactly on an inner knot takes the span to its
        // left: with distinct knots 0, 0.5, 1 and t = 0.5 the span is [0, 0.5].
        for (size_t i = 0; i + 1 < knots.size(); ++i)
            if (knots[i + 1] > knots[i] && knots[i] <= t && t <= knots[i + 1]) {
                a = knots[i];
                b = knots[i + 1];
                break;
            }
        std::vector<double> values;
        if (count == 0) {
            values.push_back(t);
        } else {
            // For the span [0, 1] and a count of 3 the values are 0.25, 0.5 and 0.75; the span's
            // own ends are left out.
            for (int32_t j = 1; j <= count; ++j)
                values.push_back(a + (b - a) * j / (count + 1.0));
        }
        for (double value : values) {
            // This matters for count 0, where a fraction of 0 or 1 puts t on the end of the range.
            if (value <= knots.front() || value >= knots.back())
                continue;
            // A refused knot is passed over and the rest still go in; only when none was inserted
            // does the function answer 0.
            if (SurfSpline_InsertKnotAt(direction, &record, value) == 0)
                ++inserted;
        }
    }
    if (inserted == 0)
        return 0;
    EntData* made = MakeResult(&record, changed, read);
    if (made == nullptr)
        return 0;
    BodyData* body = nullptr;
    // The entity gets a copy of the body because made is deleted below. Up to this point the
    // entity's body has not been replaced, so the earlier failures need no undoing.
    const bool copied = GEI_CopyBody(made, &body) && body != nullptr;
    if (copied) {
        GEI_SetEntity(entity, body, 0);
        auto* target = dynamic_cast<ASurfClass*>(entity);
        auto* source = dynamic_cast<ASurfClass*>(made);
        if (target != nullptr && source != nullptr)
            target->SplineData = source->SplineData;
    }
    delete made;
    return copied ? 1 : 0;
}
