// The closed skin by an adaptive net: cross curves through the profiles, placed in parameter
// order, a net surface through both families, and the halving refinement that places more
// cross curves where the net strays from them.
#include "surfaces/skin_closed_net.h"

#include <cmath>
#include <memory>

#include "base/progress_sink.h"
#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_class.h"
#include "curves/point_class.h"
#include "model/gei_face_queries.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_lofts.h"

// Builds a closed skin by laying cross curves over the profiles, making a net through both
// families and adding cross curves where the net strays. SkinClosed_ByNet fills the state, places
// the two end curves and then the thirds, makes a first net and hands over to SkinNet_Refine,
// which recurses and remakes the net after a placement. SkinNetState carries the table these steps
// share: params and guides run in parallel, and a curve belongs to the table only once
// SkinNet_AddGuide has answered true. The ends must go in first, because later curves are accepted
// only between placed neighbours.
SkinNetState::~SkinNetState() { DeleteGuides(); }

void SkinNetState::DeleteGuides() {
    for (EntData* g : guides)
        delete g;
    // Emptying the list also keeps the destructor from deleting the same curves again after an
    // explicit call.
    guides.clear();
    params.clear();
}

EntData* SkinNet_GuideAt(double t, qenList* profiles) {
    const int32_t count = profiles ? profiles->GetCount() : 0;
    if (count < 2 || count > kSkinNetMostPoints)
        return nullptr;
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto* profile = dynamic_cast<CurveClass*>(static_cast<EntData*>(profiles->GetItem(i)));
        Pt3D p;
        if (!profile || !profile->Evaluate(0, t, &p, nullptr))
            return nullptr;
        points.push_back(p);
    }
    // One close pair anywhere turns the whole cross curve into a point, however far apart the
    // other points lie.
    for (size_t i = 1; i < points.size(); ++i)
        if (Distance(points[i - 1], points[i]) < kSkinNetPointGap)
            return PointClass::PointClassAt(&points[i - 1]);
    const int32_t n = count;
    std::unique_ptr<BSplClass> spline(BSplClass::BSplClassFromPoints(points.data(), n, 1));
    // The two slots after the n points hold the end slopes: with 5 profiles there must be 7
    // points, the slopes at indexes 5 and 6.
    if (!spline || spline->NumDefPts != n + 2)
        return nullptr;
    // Both end slopes along the chord across the seam, so the closed cross curve is smooth.
    const Pt3D seam = points[1] - points[static_cast<size_t>(n - 2)];
    // A slope is stored as a position, the end point plus the direction. For profile points (0,0),
    // (1,0), (1,1), (0,1), (0,0) the seam chord is (1,0) - (0,1) = (1,-1), and both slopes use it.
    spline->Pts[n] = points[0] + seam;
    spline->Pts[n + 1] = points[static_cast<size_t>(n - 1)] + seam;
    spline->SlopeStart = static_cast<int16_t>(n);
    spline->SlopeStatus.assign(2, 1);
    if (!spline->Changed())
        return nullptr;
    return spline.release();
}

EntData* SkinNet_FindGuide(double t, SkinNetState* state) {
    EntData* g = SkinNet_GuideAt(t, state->profiles);
    // From t 0 the retries run 0.0001, 0.0002 up to 0.0199, from t 1 they run downwards from
    // 0.9999; any other t has step 0 and gets one try.
    const double step = t == 0.0 ? kSkinNetEndStep : t == 1.0 ? -kSkinNetEndStep : 0.0;
    for (int32_t tries = 1; !g && step != 0.0 && tries < kSkinNetEndTries; ++tries)
        g = SkinNet_GuideAt(t + tries * step, state->profiles);
    return g;
}

bool SkinNet_AddGuide(double t, EntData* guide, SkinNetState* state) {
    std::vector<double>& p = state->params;
    if (!guide || static_cast<int32_t>(p.size()) >= kSkinNetMostGuides)
        return false;
    // The first two go in unchecked, so the caller must give the lower parameter first or the
    // search below finds no interval.
    if (p.size() < 2) {
        p.push_back(t);
        state->guides.push_back(guide);
        return true;
    }
    // With 0, 1/3 and 1 placed, t = 0.5 fits at i = 1 and is inserted at index 2 of both vectors.
    // A t equal to a placed one is refused, and the guide stays the caller's.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (p[i] < t && t < p[i + 1]) {
            p.insert(p.begin() + static_cast<std::ptrdiff_t>(i + 1), t);
            state->guides.insert(state->guides.begin() + static_cast<std::ptrdiff_t>(i + 1), guide);
            return true;
        }
    return false;
}

int16_t SkinNet_MakeSurface(SkinNetState* state) {
    if (!state->surface)
        return 0;
    qenList second;
    for (EntData* g : state->guides)
        second.Append(g);
    // The kernel's net closes around the closed cross curves by itself: the first profile,
    // repeated at the end for the cross curves' seam, goes in once.
    qenList first;
    const int32_t count = state->profiles ? state->profiles->GetCount() : 0;
    for (int32_t i = 0; i < count; ++i)
        if (i == 0 || i + 1 < count || state->profiles->GetItem(i) != state->profiles->GetItem(0))
            first.Append(state->profiles->GetItem(i));
    ++state->netBuilds;
    const int16_t made = GEI_NetSurfaceFromCurves(&first, &second, state->surface, 0);
    if (made)
        ++state->netsMade;
    return made;
}

int16_t SkinNet_TryGuide(double t, EntData* guide, SkinNetState* state, bool* placed) {
    *placed = false;
    if (!guide || static_cast<int32_t>(state->guides.size()) >= kSkinNetMostGuides)
        return 0;
    // Answering 1 without placing lets the refinement go on to both halves, while the caller still
    // has to delete its curve.
    for (double p : state->params)
        if (p == t)
            return 1;
    *placed = SkinNet_AddGuide(t, guide, state);
    return SkinNet_MakeSurface(state);
}

int16_t SkinNet_Deviation(ASurfClass* surface, const Pt3D& point, double* distance) {
    Pt3D nearest, du, dv;
    GEI_ProjectPointToFaces(surface, point, &nearest, &du, &dv);
    *distance = Distance(nearest, point);
    return 1;
}

int16_t SkinNet_Refine(double t, double step, SkinNetState* state) {
    Progress().Advance(kProgressSpinner);
    if (t < 0.0 || t > 1.0 || !state->profiles || !state->firstProfile || !state->lastProfile)
        return 0;
    EntData* g = SkinNet_GuideAt(t, state->profiles);
    if (!g)
        return 0;
    state->checked.push_back(t);
    Pt3D a, b;
    double da = 0.0, db = 0.0;
    auto* curve = dynamic_cast<CurveClass*>(g);
    const bool evaluated = curve && curve->Evaluate(0, kSkinNetCheckFirst, &a, nullptr) &&
                           curve->Evaluate(0, kSkinNetCheckSecond, &b, nullptr);
    // Without both check points or a surface the distances stay 0, so nothing is placed and this
    // branch of the halving ends.
    if (evaluated && state->surface) {
        SkinNet_Deviation(state->surface, a, &da);
        SkinNet_Deviation(state->surface, b, &db);
    }
    bool placed = false;
    // A step too small to move t any more cannot refine further.
    if ((da > state->tolerance || db > state->tolerance) && t - step != t &&
        SkinNet_TryGuide(t, g, state, &placed)) {
        if (!placed)
            delete g;
        // From 0.5 with step 0.25 this visits 0.25 and 0.75 with step 0.125. The left side is
        // finished first, so the right side is compared with a net that already holds the left
        // side's curves.
        SkinNet_Refine(t - step, step / 2.0, state);
        SkinNet_Refine(t + step, step / 2.0, state);
        return 1;
    }
    if (!placed)
        delete g;
    return 0;
}

int16_t SkinClosed_ByNet(qenList* profiles, ASurfClass* surface, SkinNetState* given) {
    SkinNetState local;
    SkinNetState* state = given ? given : &local;
    state->surface = surface;
    state->profiles = profiles;
    state->tolerance = kSkinNetTolerance;
    EntData* first = profiles && profiles->GetCount() > 0
                         ? static_cast<EntData*>(profiles->GetItem(0))
                         : nullptr;
    state->firstProfile = state->lastProfile = first;
    Progress().Advance(kProgressSpinner);
    if (!first)
        return 0;
    EntData* g0 = SkinNet_FindGuide(0.0, state);
    EntData* g1 = SkinNet_FindGuide(1.0, state);
    EntData* g13 = SkinNet_GuideAt(1.0 / 3.0, profiles);
    EntData* g23 = SkinNet_GuideAt(2.0 / 3.0, profiles);
    // Both ends are required but the thirds are optional, so a missing third does not stop the
    // build.
    if (!g0 || !g1) {
        for (EntData* g : {g0, g1, g13, g23})
            delete g;
        return 0;
    }
    SkinNet_AddGuide(0.0, g0, state);
    SkinNet_AddGuide(1.0, g1, state);
    for (auto [t, g] : {std::pair{1.0 / 3.0, g13}, std::pair{2.0 / 3.0, g23}})
        if (g && !SkinNet_AddGuide(t, g, state))
            delete g;
    SkinNet_MakeSurface(state);
    SkinNet_Refine(0.5, 0.25, state);
    // The parameters are copied before DeleteGuides clears them.
    state->placed = state->params;
    state->DeleteGuides();
    return state->netsMade > 0 ? 1 : 0;
}
