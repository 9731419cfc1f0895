// How a solid shows itself: its display curves (body edges, isolines, silhouettes for the current
// view), its facets, its extents and screen rectangle, its drawing passes and its pick test.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "base/run_state.h"
#include "base/win_ticks.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "curves/curve_makers.h"
#include "curves/entity_edge_curves.h"
#include "document/active_view.h"
#include "document/document_events.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/shaded_draw.h"
#include "entities/surf_class.h"
#include "facets/facet_cache.h"
#include "facets/mesh_outline.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/kernel_silhouette.h"
#include "math/matrix3d.h"
#include "model/display_curves.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "prefs/display_prefs_group.h"
#include "prefs/prefs_store.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

constexpr int32_t kMaxSubHits = 1000;     // face or edge hits collected by one pick
constexpr uint32_t kSilhouetteSkipTicks = 120;

void DestroyCurves(qenList& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetItem(i));
    list.RemoveAll(0, 0);
}

EntData* CurveAt(const qenList& list, int32_t i) {
    return static_cast<EntData*>(list.GetItem(i));
}

bool Finite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void Grow(Pt3D* lo, Pt3D* hi, const Pt3D& p) {
    lo->Set(std::min(lo->x, p.x), std::min(lo->y, p.y), std::min(lo->z, p.z));
    hi->Set(std::max(hi->x, p.x), std::max(hi->y, p.y), std::max(hi->z, p.z));
}

uint8_t CurrentViewNumber() {
    return gCurrentView ? gCurrentView->Header.subtype : 0;
}

SolidSilhouetteCamera CurrentSilhouetteCamera() {
    SolidSilhouetteCamera c;
    Pt3D eye, target;
    int16_t perspective = 0;
    if (!DisplayCurves_ViewEyeTarget(&eye, &target, &perspective))
        return c;
    const Pt3D towards = Pt3DSubtract(&eye, &target);
    c.known = true;
    c.perspective = perspective != 0;
    c.sight = towards / towards.Length();
    if (c.perspective)
        c.eye = eye;
    return c;
}

// Whether the display mode draws the solids' shaded faces.
bool FacesShown(int16_t display) {
    return (display >= 2 && display <= 6) || (display >= 21 && display <= 26);
}

bool Near(const Pt3D& a, const Pt3D& b, double tolerance) {
    return Pt3DSubtract(&a, &b).Length() <= tolerance;
}

bool SubSelectionStartsWithFaceOrEdge(const EntData& e) {
    return e.NumRefs > 0 && e.Refs && (e.Refs[0].role == 5 || e.Refs[0].role == 6);
}

// Whether every point of the curve projects inside the pick box.
bool CurveInsideBox(EntData* c, const double* box) {
    std::vector<Pt3D> pts;
    if (c->DPts && c->NumDPts > 0) {
        for (int32_t k = 0; k < c->NumDPts; ++k)
            pts.emplace_back(&c->DPts[k]);
    } else {
        for (int32_t k = 0; c->Pts && k < c->NumDefPts; ++k)
            pts.push_back(c->Pts[k]);
    }
    if (pts.empty())
        return false;
    for (Pt3D p : pts) {
        Doc_ActiveView().DrawProjectPoints(1, &p);
        if (!(p.x >= box[0] && p.x <= box[2] && p.y >= box[1] && p.y <= box[3]))
            return false;
    }
    return true;
}

// Whether the segment from a to b (view plane) meets the box (Liang-Barsky clipping).
bool SegmentMeetsBox(const Pt3D& a, const Pt3D& b, const double* box) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box[0], box[2] - a.x, a.y - box[1], box[3] - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Whether the curve's polyline (display points, else definition points) crosses the box; the
// point of the first segment that does goes to *at.
bool CurveMeetsBox(EntData* c, const double* box, Pt3D* at) {
    std::vector<Pt3D> pts;
    if (c->DPts && c->NumDPts > 0) {
        for (int32_t k = 0; k < c->NumDPts; ++k)
            pts.emplace_back(&c->DPts[k]);
    } else {
        for (int32_t k = 0; c->Pts && k < c->NumDefPts; ++k)
            pts.push_back(c->Pts[k]);
    }
    std::vector<Pt3D> view = pts;
    for (Pt3D& p : view)
        Doc_ActiveView().DrawProjectPoints(1, &p);
    for (size_t k = 0; k + 1 < view.size(); ++k)
        if (SegmentMeetsBox(view[k], view[k + 1], box)) {
            if (at) {
                // Where the pick met the segment: its point nearest the box's middle on the
                // view plane.
                const double cx = 0.5 * (box[0] + box[2]), cy = 0.5 * (box[1] + box[3]);
                const double dx = view[k + 1].x - view[k].x, dy = view[k + 1].y - view[k].y;
                const double length2 = dx * dx + dy * dy;
                double t = length2 > 0.0
                               ? ((cx - view[k].x) * dx + (cy - view[k].y) * dy) / length2
                               : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                *at = pts[k] + (pts[k + 1] - pts[k]) * t;
            }
            return true;
        }
    if (view.size() == 1 && SegmentMeetsBox(view[0], view[0], box)) {
        if (at)
            *at = pts[0];
        return true;
    }
    return false;
}

int32_t EdgeIdOf(EntData* c) {
    auto* curve = dynamic_cast<CurveClass*>(c);
    return curve ? curve->GetEdgeId() : 0;
}

bool CurveBesideFace(EntData* c, int32_t face) {
    auto* curve = dynamic_cast<CurveClass*>(c);
    return curve && face > 0 && (curve->faceId1 == face || curve->faceId2 == face);
}

// The facet test of a click: the first facet whose projection holds the pick box's centre;
// facets with indices outside their face's arrays are passed over. The face id, or -1.
int32_t FacetUnderPick(const FaceListClass* faces, const double* box, Pt3D* at) {
    if (!faces)
        return -1;
    const double cx = 0.5 * (box[0] + box[2]), cy = 0.5 * (box[1] + box[3]);
    // The line of sight through the pick's centre; of the facets it meets the one nearest the
    // viewer is hit, where the line meets it (the view direction points towards the viewer).
    const Pt3D centre = Doc_ActiveView().ViewToWorld(Pt3D(cx, cy, 0.0));
    const Pt3D towards = Doc_ActiveView().ViewDirection();
    int32_t best = -1;
    double nearest = 0.0;
    for (int32_t i = 0; i < faces->GetFaceCount(); ++i) {
        const DPt3D* v = faces->GetVerticesAt(i);
        const FacetView f = faces->GetFacetsAt(i);
        const int32_t nv = faces->GetVertexCountAt(i);
        for (int32_t k = 0; v && f && k < faces->GetFacetCountAt(i); ++k) {
            constexpr int32_t corners = 3;
            Pt3D p[corners];
            Pt3D model[corners];
            bool ok = true;
            for (int32_t c = 0; c < corners && ok; ++c) {
                const int32_t idx = f[k].vertex[c];
                ok = idx >= 0 && idx < nv;
                if (ok) {
                    model[c] = Pt3D(&v[idx]);
                    p[c] = model[c];
                    Doc_ActiveView().DrawProjectPoints(1, &p[c]);
                }
            }
            if (!ok)
                continue;
            // Inside when the centre lies on one side of every projected edge.
            int sign = 0;
            bool inside = true;
            for (int32_t c = 0; c < corners && inside; ++c) {
                const Pt3D& a = p[c];
                const Pt3D& b = p[(c + 1) % corners];
                const double cross = (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
                const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
                if (s != 0) {
                    if (sign != 0 && s != sign)
                        inside = false;
                    sign = s;
                }
            }
            if (!inside || sign == 0)
                continue;
            Pt3D n = Pt3DSubtract(model[1], model[0]);
            n.CrossWith(Pt3DSubtract(model[2], model[0]));
            const double along = n.Dot(towards);
            // A facet seen edge-on: its first corner stands for it.
            const double t =
                std::fabs(along) > 1e-12 ? Pt3DSubtract(model[0], centre).Dot(n) / along
                                         : Pt3DSubtract(model[0], centre).Dot(towards);
            if (best < 0 || t > nearest) {
                best = faces->GetFaceId(i);
                nearest = t;
                if (at)
                    *at = std::fabs(along) > 1e-12 ? centre + towards * t : model[0];
            }
        }
    }
    return best;
}

} // namespace

// ---- quality, facets and display curves ---------------------------------------------------

void SolidClass::SetDisplayQuality(int16_t q) {
    EntData::SetDisplayQuality(q);
    // The facets of the old quality go first: the tessellation facets at the new one.
    ClearFacets();
    Tessellate(1, 0, 0);
}

bool SolidClass::Facet() {
    if (FacetsStale == 0 && FaceList && FaceList->GetFaceCount() > 0)
        return false;
    if (!Body)
        return false;
    FacetParams params;
    int16_t refine = 0;
    GetFacetParams(this, &params, &refine);
    if (FacetsStale == 2)
        params.surfaceTolerance = -1.0;
    if (FacetsStale == 3) {
        params.spare = 1.0;
        refine = 1;
    }
    FreeShadedData();  // the shaded arrays are made from the facets being replaced
    if (GEI_FacetEntity(this, &params, false, refine != 0, nullptr) <= 0) {
        ClearFacets();
        return false;
    }
    FacetsStale = 0;
    EntData::UpdateExtents(17);
    return true;
}

int16_t SolidClass::Tessellate(int16_t q, int32_t /*a*/, int32_t /*b*/) {
    return BuildDisplay(q, q != kSilhouettesOnly, true);
}

int16_t SolidClass::BuildReadDisplay(bool facets, bool silhouettesLater) {
    const bool later = silhouettesLater && GetSilhouette() == SOLID_SILHOUETTE_AUTO;
    const int16_t shown = BuildDisplay(1, facets, !later);
    if (later && Body && (EdgeCurves.GetCount() > 0 || IsoCurves.GetCount() > 0)) {
        SilhouettesLater = true;
        // None made for any view: the refresh once they come makes them for the view then.
        SilhouetteView = UINT8_MAX;
        SilhouetteCamera = SolidSilhouetteCamera();
    }
    return shown;
}

int16_t SolidClass::BuildDisplay(int16_t q, bool facets, bool silhouettesNow) {
    if (!gRunState.regenAllowed)
        return 0;
    RebuildGuard = SOLID_GUARD_DISPLAY_BUILT;
    if (FeatureState != SOLID_FEATURE_FAILED && !Body && GetKind() != SOLID_KIND_SPLIT)
        Regenerate();
    if (!Body)
        return 0;
    // The size the display curves are tessellated by: the extents' diagonal, else the body's
    // plain box (the tight one costs more than the whole display of a curved body).
    double size = 0.0;
    if (Extents && Extents->modelMin.x <= Extents->modelMax.x)
        size = Pt3DSubtract(&Extents->modelMax, &Extents->modelMin).Length();
    else
        size = KernelBodySize(Body);
    if (!std::isfinite(size))
        size = 1000.0;
    size = std::clamp(size, 0.01, 1000.0);

    bool wantSilhouettes = GetSilhouette() != SOLID_SILHOUETTE_NONE;
    QuietDocumentEvents quiet;
    // The display curves are bounded by the solid (UpdateExtents); each keeps a bounds cache
    // of its own only once something asks it for one.
    const ExtentsOnFirstNeed curveBounds;
    if (!(q == kSilhouettesOnly && EdgeCurves.GetCount() > 0)) {
        DestroyCurves(EdgeCurves);
        if (!GEI_EntityEdgesToCurves(this, 0, 0, nullptr, nullptr, &EdgeCurves, nullptr))
            return 0;
        GEI_SyncEdgeRecords(this);
        DisplayCurves_Tessellate(EdgeCurves, q, size);
        DestroyCurves(IsoCurves);
        if (IsoU > 0 || IsoV > 0)
            GEI_FaceIsoCurves(this, IsoU, IsoV, &IsoCurves);
        DisplayCurves_Tessellate(IsoCurves, q, size);
        if (EdgeCurves.GetCount() == 0 && IsoCurves.GetCount() == 0)
            wantSilhouettes = true;
    }
    if (wantSilhouettes && !silhouettesNow && EdgeCurves.GetCount() + IsoCurves.GetCount() > 0) {
        DestroyCurves(SilhouetteCurves);  // made in the background for the view
    } else if (wantSilhouettes) {
        SilhouettesLater = false;
        const bool skip = GetSilhouette() == SOLID_SILHOUETTE_AUTO &&
                          static_cast<uint32_t>(SilhouetteTime) > kSilhouetteSkipTicks;
        if (!skip) {
            const uint32_t start = Win_Ticks();
            DestroyCurves(SilhouetteCurves);
            Pt3D eye, target;
            int16_t perspective = 0;
            if (DisplayCurves_ViewEyeTarget(&eye, &target, &perspective)) {
                if (!GEI_EntityEdgesToCurves(this, perspective ? GEI_EDGES_PERSPECTIVE : 0, 1,
                                             &eye, &target, nullptr, &SilhouetteCurves))
                    return 0;
                DisplayCurves_Tessellate(SilhouetteCurves, q, size);
            }
            SilhouetteTime = static_cast<int32_t>(Win_Ticks() - start);
            if (q == kSilhouettesOnly)
                UpdateExtents(17);
        }
    } else if (SilhouetteCurves.GetCount() > 0) {
        DestroyCurves(SilhouetteCurves);
    }
    // The shaded display, the renderer and the exporters read the facets that come with the
    // display; a silhouettes-only pass leaves them as they are.
    if (facets)
        Facet();
    SilhouetteView = CurrentViewNumber();
    SilhouetteCamera = CurrentSilhouetteCamera();
    return SilhouetteView;
}

namespace {
bool gSilhouettesDeferred = false;
}  // namespace

bool SolidClass::TakeSilhouettesDeferred() {
    const bool deferred = gSilhouettesDeferred;
    gSilhouettesDeferred = false;
    return deferred;
}

bool SolidClass::SilhouettesFitTheView() const {
    if (CurrentViewNumber() != SilhouetteView)
        return false;
    const SolidSilhouetteCamera now = CurrentSilhouetteCamera();
    if (!now.known)
        return true;  // no view to make others for
    const SolidSilhouetteCamera& made = SilhouetteCamera;
    if (!made.known || made.perspective != now.perspective || !Near(made.sight, now.sight, 1e-9))
        return false;
    return !now.perspective || Near(made.eye, now.eye, 1e-9 * std::max(1.0, now.eye.Length()));
}

bool SolidClass::MakesSilhouettesNext(bool wholeDisplay) const {
    if (!Body || GetSilhouette() == SOLID_SILHOUETTE_NONE || SilhouettesLater)
        return false;
    if (GetSilhouette() == SOLID_SILHOUETTE_AUTO &&
        static_cast<uint32_t>(SilhouetteTime) > kSilhouetteSkipTicks)
        return false;
    if (wholeDisplay)
        return true;
    // While the view moves out-of-date silhouettes wait for the end of the drag.
    if (DrawOut().InMotion())
        return false;
    const bool viewChanged = GetSilhouette() == SOLID_SILHOUETTE_AUTO && !SilhouettesFitTheView();
    return viewChanged || (EdgeCurves.GetCount() == 0 && SilhouetteCurves.GetCount() == 0);
}

SolidSilhouettesAhead::SolidSilhouettesAhead(const std::vector<EntData*>& entities,
                                             bool wholeDisplay) {
    Pt3D eye, target;
    int16_t perspective = 0;
    if (!DisplayCurves_ViewEyeTarget(&eye, &target, &perspective))
        return;
    std::vector<BodyData*> bodies;
    for (EntData* e : entities) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (!solid || solid->IsDeleted(255) || !solid->MakesSilhouettesNext(wholeDisplay))
            continue;
        if (BodyData* body = GEI_GetEntity(solid))
            bodies.push_back(body);
    }
    if (bodies.size() > 1)
        KernelPrepareSilhouettes(bodies, eye, target, perspective ? 1 : 0);
}

SolidSilhouettesAhead::~SolidSilhouettesAhead() { KernelDropPreparedSilhouettes(); }

bool SolidClass::SilhouettesWaitForTheDrag() const {
    // Silhouettes of another view that came out empty (a cylinder seen along its axis, a solid
    // of planes) wait too: the moving frame draws the outline for its own view instead of a
    // hidden-line pass for each frame.
    if (GetSilhouette() != SOLID_SILHOUETTE_AUTO || !DrawOut().InMotion() ||
        (SilhouetteCurves.GetCount() == 0 && EdgeCurves.GetCount() == 0 &&
         IsoCurves.GetCount() == 0))
        return false;
    return FacesShown(DrawOut().DisplayMode()) && !SilhouettesFitTheView();
}

void SolidClass::BringSilhouettesUpToView(const std::vector<EntData*>& entities) {
    const int16_t display = DrawOut().DisplayMode();
    if (display == 7 || display == 8)
        return;  // the hidden-line passes draw no solid's own curves
    // Only silhouettes made before and out of date now: a solid's first curves come with its
    // first drawing.
    std::vector<SolidClass*> due;
    for (EntData* e : entities) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (!solid || solid->IsDeleted(255) || !solid->Body || solid->SilhouettesLater ||
            solid->GetKind() == SOLID_KIND_SKETCH ||
            solid->GetSilhouette() != SOLID_SILHOUETTE_AUTO ||
            (solid->EdgeCurves.GetCount() == 0 && solid->SilhouetteCurves.GetCount() == 0) ||
            solid->SilhouettesFitTheView() || solid->SilhouettesWaitForTheDrag())
            continue;
        due.push_back(solid);
    }
    if (due.empty())
        return;
    const SolidSilhouettesAhead ahead(std::vector<EntData*>(due.begin(), due.end()), false);
    for (SolidClass* solid : due)
        solid->RefreshSilhouettes();
}

void SolidClass::RefreshSilhouettes() {
    if (SilhouettesLater)
        return;  // the background makes them for the view; the frame draws without
    const bool viewChanged = GetSilhouette() == SOLID_SILHOUETTE_AUTO && !SilhouettesFitTheView();
    if (viewChanged || (EdgeCurves.GetCount() == 0 && SilhouetteCurves.GetCount() == 0))
        Tessellate(kSilhouettesOnly, 0, 0);
}

// ---- extents ------------------------------------------------------------------------------

void SolidClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    if (RebuildGuard == SOLID_GUARD_IDLE && FeatureState != SOLID_FEATURE_FAILED)
        EnsureBody();
    // Mode 4 asks for the box of the solid as the active view projects it.
    const auto put = [mode](Pt3D* lo, Pt3D* hi, Pt3D p) {
        if (mode == 4)
            Doc_ActiveView().DrawProjectPoints(1, &p);
        Grow(lo, hi, p);
    };
    Pt3D lo(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
    Pt3D hi(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
    for (int32_t i = 0; Pts && i < NumDefPts; ++i)
        put(&lo, &hi, Pts[i]);
    if (FaceList && FaceList->GetFaceCount() > 0) {
        Pt3D flo = lo, fhi = hi;
        bool finite = true;
        for (int32_t i = 0; i < FaceList->GetFaceCount(); ++i) {
            const DPt3D* v = FaceList->GetVerticesAt(i);
            for (int32_t k = 0; v && k < FaceList->GetVertexCountAt(i); ++k) {
                const Pt3D p(&v[k]);
                finite = finite && Finite(p);
                put(&flo, &fhi, p);
            }
        }
        const double span = std::fabs(fhi.x - flo.x) + std::fabs(fhi.y - flo.y) +
                            std::fabs(fhi.z - flo.z);
        // A box that is too large or not finite comes from broken facets.
        if (finite && std::isfinite(span) && span <= 1e12 && Finite(flo) && Finite(fhi)) {
            *min = flo;
            *max = fhi;
            return;
        }
        ClearFacets();
    }
    const bool anyCurves =
        EdgeCurves.GetCount() > 0 || SilhouetteCurves.GetCount() > 0 || IsoCurves.GetCount() > 0;
    const int16_t boxFlags = mode == 4 ? 4 : 0;
    // The model box is the body's: the display curves hold only the edges and the outlines of
    // one view, which can lie well inside it (a sphere's seam and silhouette). As the view
    // projects it the curves are the closer fit.
    if (Body && mode != 4) {
        GEI_GetBoundingBox(this, 0, &lo, &hi);
    } else if (anyCurves) {
        for (const qenList* list : {&EdgeCurves, &SilhouetteCurves, &IsoCurves})
            for (int32_t i = 0; i < list->GetCount(); ++i)
                if (EntData* c = CurveAt(*list, i)) {
                    if (c->DPts && c->NumDPts > 0) {
                        for (int32_t k = 0; k < c->NumDPts; ++k)
                            put(&lo, &hi, Pt3D(&c->DPts[k]));
                    } else {
                        for (int32_t k = 0; c->Pts && k < c->NumDefPts; ++k)
                            put(&lo, &hi, c->Pts[k]);
                    }
                }
        if (GetKind() == 244)
            GEI_GetBoundingBox(this, boxFlags, &lo, &hi);
    } else if (Body) {
        GEI_GetBoundingBox(this, boxFlags, &lo, &hi);
    } else if (lo.x > hi.x) {
        EntData::GetExtents(mode, &lo, &hi);
    }
    *min = lo;
    *max = hi;
}

void SolidClass::UpdateExtents(int16_t flags) {
    if (GetKind() == SOLID_KIND_SPLIT)
        return;
    if (RebuildGuard == SOLID_GUARD_IDLE && FeatureState != SOLID_FEATURE_FAILED)
        EnsureBody();
    for (const qenList* list : {&EdgeCurves, &SilhouetteCurves, &IsoCurves})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (EntData* c = CurveAt(*list, i)) {
                // A curve's cache, where it has one, is kept up to date; one without is made
                // when something first asks for it.
                if (c->Extents)
                    c->UpdateExtents(flags);
            }
    // The solid's box comes from GetExtents (its facets, else its body): the same whatever
    // silhouettes the view has made.
    EntData::UpdateExtents(flags);
    if (!Extents || Extents->modelMin.x > Extents->modelMax.x)
        return;
    const Pt3D lo = Extents->modelMin, hi = Extents->modelMax;
    if (ViewClass* view = gCurrentView) {
        // The screen box of all eight corners: in a view at an angle to the axes two opposite
        // corners alone cover only part of the solid.
        int16_t left = INT16_MAX, top = INT16_MAX, right = INT16_MIN, bottom = INT16_MIN;
        for (int corner = 0; corner < 8; ++corner) {
            const Pt3D p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                         (corner & 4) ? hi.z : lo.z);
            int16_t x = 0, y = 0;
            view->WorldToScreen(p.x, p.y, p.z, &x, &y);
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
        Extents->screenLeft = left;
        Extents->screenTop = top;
        Extents->screenRight = right;
        Extents->screenBottom = bottom;
    }
}

// ---- drawing ------------------------------------------------------------------------------

void SolidClass::HighlightSubEntities() {
    for (qenList* list : {&EdgeCurves, &SilhouetteCurves, &IsoCurves})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (EntData* c = CurveAt(*list, i))
                c->SetHighlighted(0);
    for (int32_t r = 0; Refs && r < NumRefs; ++r) {
        const int32_t id = Refs[r].index;
        if (Refs[r].role == 6) {
            for (int32_t i = 0; i < EdgeCurves.GetCount(); ++i)
                if (CurveBesideFace(CurveAt(EdgeCurves, i), id))
                    CurveAt(EdgeCurves, i)->SetHighlighted(1);
            for (int32_t i = 0; i < SilhouetteCurves.GetCount(); ++i)
                if (CurveBesideFace(CurveAt(SilhouetteCurves, i), id))
                    CurveAt(SilhouetteCurves, i)->SetHighlighted(1);
        } else if (Refs[r].role == 5) {
            for (int32_t i = 0; i < EdgeCurves.GetCount(); ++i)
                if (EdgeIdOf(CurveAt(EdgeCurves, i)) == id)
                    CurveAt(EdgeCurves, i)->SetHighlighted(1);
        }
    }
}

void SolidClass::DrawCurves(int16_t mode, bool copyHighlight) {
    // The user's choice of faces alone while the view moves: the shaded solid's edges and
    // outlines wait for the still frame after the move, as deferred silhouettes do.
    if (DrawOut().InMotion() && DrawOut().GLDrawing() && FacesShown(DrawOut().DisplayMode()) &&
        PREFS_FacesOnlyWhileMoving()) {
        Display.TakeCoarseShown();
        gSilhouettesDeferred = true;
        return;
    }
    // While the view moves, silhouettes of another view are left out rather than made anew for
    // every frame; the drag's end redraws with them.
    const bool deferred = SilhouettesWaitForTheDrag();
    if (deferred)
        gSilhouettesDeferred = true;
    else
        RefreshSilhouettes();
    const bool coarseShown = Display.TakeCoarseShown();
    const bool coarseEdges = DrawCoarseEdges(mode, copyHighlight, coarseShown);
    if (deferred)
        DrawMovingOutline(mode, coarseShown);
    for (qenList* list : {&EdgeCurves, &SilhouetteCurves, &IsoCurves}) {
        if ((deferred && list == &SilhouetteCurves) || (coarseEdges && list == &EdgeCurves))
            continue;
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            EntData* c = CurveAt(*list, i);
            if (!c)
                continue;
            c->Header.lineStyle = Header.lineStyle;
            c->Header.layer = Header.layer;
            c->Header.displayFlags = 0;
            if (copyHighlight)
                c->SetHighlighted(Header.highlight);
            // A solid shown in a display colour of its own draws its curves in it.
            RGB8 shown;
            const bool overridden = DisplayColourOverride(this, &shown);
            if (overridden)
                SetDisplayColourOverride(c, &shown);
            c->DrawGeometry(c->Header.highlight && mode == 1 ? 10 : mode);
            if (overridden)
                SetDisplayColourOverride(this, &shown);
        }
    }
}

bool SolidClass::DrawCoarseEdges(int16_t mode, bool copyHighlight, bool coarseShown) {
    const DisplayArrays* coarse = Display.coarse.get();
    const int32_t edges = EdgeCurves.GetCount();
    if (!coarseShown || !coarse || !coarse->edgeSegments || coarse->edgeCount != edges ||
        edges == 0 || mode != 1 || !copyHighlight || Header.highlight || !DrawOut().InMotion() ||
        !DrawOut().GLDrawing())
        return false;
    if (!FacesShown(DrawOut().DisplayMode()))
        return false;
    if ((AuxByte != 0 && Doc_TransparencyShown()) || DisplayColourOverride(this, nullptr))
        return false;
    const dsLineFont& pen = Header.lineStyle;
    if (pen.GetPattern() != 0 || pen.GetArrowStartFlag() || pen.GetArrowEndFlag())
        return false;
    // The edge curves take the solid's layer and pen as their drawing would give them.
    for (int32_t i = 0; i < edges; ++i) {
        EntData* c = CurveAt(EdgeCurves, i);
        if (!c || c->NumRefs > 0)
            return false;
        c->Header.lineStyle = Header.lineStyle;
        c->Header.layer = Header.layer;
        c->Header.displayFlags = 0;
        c->SetHighlighted(0);
    }
    SetEntityColor(CurveAt(EdgeCurves, 0), mode, nullptr);
    return DrawOut().LineSegments(coarse->edgeSegmentCount, coarse->edgeSegments);
}

void SolidClass::DrawMovingOutline(int16_t mode, bool coarseShown) {
    if (!DrawOut().InMotion() || !DrawOut().GLDrawing() || !FacesShown(DrawOut().DisplayMode()))
        return;
    Pt3D eye, target;
    int16_t perspective = 0;
    if (!DisplayCurves_ViewEyeTarget(&eye, &target, &perspective))
        return;
    MeshOutlineSight sight;
    sight.fromPoint = perspective != 0;
    const Pt3D at = sight.fromPoint ? eye : Pt3DSubtract(&eye, &target);
    sight.x = static_cast<float>(at.x);
    sight.y = static_cast<float>(at.y);
    sight.z = static_cast<float>(at.z);
    // One buffer for every solid of every frame: a drag allocates nothing after its first.
    static std::vector<float> ends;
    ends.clear();
    const DisplayArrays* coarse = Display.coarse.get();
    int32_t segments = 0;
    if (coarseShown && coarse) {
        // On the very triangles the frame drew, so that none of them hides it.
        segments = MeshOutline_Append(coarse->outlineCorners, coarse->outlineVertexCount,
                                      coarse->outlineIndices, coarse->outlineIndexCount, sight,
                                      ends);
    } else if (FaceList) {
        segments = MeshOutline_AppendFaces(*FaceList, sight, ends);
    }
    if (segments == 0)
        return;
    // In the pen, width and colour (a highlight's, a display colour's own) the solid's curves
    // take.
    SetEntityColor(this, mode, nullptr);
    DrawOut().LineSegments(segments, ends.data());
}

void SolidClass::DrawFacetEdges() { DisplayCurves_DrawFacetEdges(FaceList); }

void SolidClass::DrawNormals() {
    Facet();
    if (!FaceList)
        return;
    Pt3D vmin, vmax;
    Doc_ActiveView().ViewWindow(&vmin, &vmax);
    double length = 0.06 * std::fabs(vmax.x - vmin.x);
    if (!(length > 0.0))
        length = 0.06;
    const int16_t width = DrawOut().SetLineWidth(1);
    for (int32_t i = 0; i < FaceList->GetFaceCount(); ++i) {
        const DPt3D* v = FaceList->GetVerticesAt(i);
        const DPt3D* n = FaceList->GetNormalsAt(i);
        const FacetView f = FaceList->GetFacetsAt(i);
        const int32_t nv = FaceList->GetVertexCountAt(i), nn = FaceList->GetNormalCountAt(i);
        for (int32_t k = 0; v && n && f && k < FaceList->GetFacetCountAt(i); ++k)
            for (int32_t c = 0; c < 3; ++c) {
                const int32_t vi = f[k].vertex[c], ni = f[k].Normal(c);
                if (vi < 0 || vi >= nv || ni < 0 || ni >= nn)
                    continue;
                DrawOut().VectorArrow(Pt3D(&v[vi]), Pt3D(&n[ni]), length, 0);
            }
    }
    DrawOut().SetLineWidth(width);
}

void SolidClass::DrawSketchCurves(int16_t mode) {
    EntData* child = nullptr;
    for (int32_t n = 1; LinkMgr::GetChild(Links, LINK_SKETCH, n, &child); ++n)
        if (child && !child->IsDeleted(255) && !child->Header.consumed &&
            child->GetCategory() == ENT_CATEGORY_CURVE)
            child->DrawGeometry(Header.highlight && mode == 1 ? 10 : mode);
}

void SolidClass::DrawGeometry(int16_t mode) { DrawGeometryPart(mode, SolidDrawPart::kAll); }

void SolidClass::DrawGeometryPart(int16_t mode, SolidDrawPart part) {
    // Mode 33 draws for a section cap, inside the clip planes the cap set up.
    const bool ownClipPlanes = mode != 33;
    if (ownClipPlanes) {
        SaveRestoreClipPlanes(1);
        DisableClipPlanes();
    }
    DrawPasses(mode, part);
    if (ownClipPlanes)
        SaveRestoreClipPlanes(0);
}

void SolidClass::DrawPasses(int16_t mode, SolidDrawPart part) {
    const int16_t display = DrawOut().DisplayMode();
    const bool faces = part != SolidDrawPart::kRest, rest = part != SolidDrawPart::kFaces;
    if (GetKind() == SOLID_KIND_SKETCH) {
        if (rest)
            DrawSketchCurves(mode);  // a sketch shows only its profile curves
        return;
    }
    if (display == 7 || display == 8)
        return;
    if (Header.highlight && mode == 1)
        mode = 10;
    if (SubSelectionStartsWithFaceOrEdge(*this) && mode != 4)
        mode = 1;
    if (FeatureState != SOLID_FEATURE_FAILED && !EnsureBody())
        return;
    const bool transparent = AuxByte != 0 && Doc_TransparencyShown();
    // Renderer pass: the faces from the facets.
    if (faces && !transparent && (mode == 33 || MeshBufs.CheckPercentages())) {
        Facet();
        Doc_DrawShaded(this, 0, display);
    }
    if (!rest)
        return;
    // Wire pass.
    SetEntityColor(this, mode, nullptr);
    SetEntityEdgeColor(this, mode);
    const bool subSelected = SubSelectionStartsWithFaceOrEdge(*this);
    if (subSelected)
        HighlightSubEntities();
    if (display == 15 && Doc_FacetEdgesShown())
        DrawFacetEdges();
    DrawCurves(mode, !subSelected);
    // Shaded pass: transparent faces and the analysis overlays.
    if (transparent && (mode == 33 || MeshBufs.CheckPercentages())) {
        Facet();
        Doc_DrawShaded(this, 0, display);
    }
    if (mode != 33 && display != 16 &&
        (MeshBufs.enabled[0] || MeshBufs.enabled[1] || MeshBufs.enabled[2]))
        Doc_DrawShaded(this, 38, display);
    if (Header.displayFlags & 4)
        DrawNormals();
    if (Header.displayFlags & 1)
        EntData::DrawPointMarks(2, 0);
    if (Header.highlight || mode == 10 || mode == -10)
        DrawOut().SelectionMarks(this, mode);
    if (NumRefs > 0)
        EntData::DrawReferenceMarks(this, mode);
}

void SolidClass::DrawAsPlane(int16_t mode, SurfClass* plane) {
    if (GetKind() == SOLID_KIND_SKETCH) {
        DrawSketchCurves(mode);
        return;
    }
    const int16_t display = DrawOut().DisplayMode();
    if (display == 7 || display == 8 || !plane)
        return;
    if (Header.highlight && mode == 1)
        mode = 10;
    const bool subSelected = SubSelectionStartsWithFaceOrEdge(*this);
    if (subSelected && mode != 4)
        mode = 1;
    SetEntityColor(this, mode, nullptr);
    plane->DrawFilled(1000.0);
    if (subSelected)
        HighlightSubEntities();
}

bool SolidClass::DrawAtChainEnd() {
    const bool atEnd = FindChainEnd(this) == this;
    const bool placed = atEnd || SavedBodyFlag != 0;
    if (!placed)
        PlaceAtChainEnd();
    DrawGeometry(1);
    if (!placed)
        RestoreChainPlacement();
    return placed;
}

// ---- picking ------------------------------------------------------------------------------

int16_t SolidClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    // The hit record says which: a click sets its point-pick flag, a box leaves it clear (the
    // filter's multiHit asks for every vertex or segment of a curve, not for a box).
    return PickTest(filter, pickBox, hit, hit && hit->pointPick != 0);
}

int16_t SolidClass::PickTest(SelFilter* filter, const double* pickBox, SelHit* hit, bool click) {
    if (!filter || !pickBox || !hit)
        return 0;
    if (FeatureState != SOLID_FEATURE_FAILED && !EnsureBody())
        return 0;
    const uint16_t flags = filter->pickFlags;
    int16_t found = 0;
    if (Body && flags != 0) {
        if (EdgeCurves.GetCount() == 0)
            Tessellate(1, 0, 0);
        if (!click) {
            if (flags & SOLID_PICK_FACES) {
                std::vector<char> edgeHit(static_cast<size_t>(EdgeCurves.GetCount()), 0);
                for (int32_t i = 0; i < EdgeCurves.GetCount(); ++i)
                    edgeHit[static_cast<size_t>(i)] = CurveInsideBox(CurveAt(EdgeCurves, i), pickBox);
                int32_t count = 0;
                for (int32_t f = 0; f < FaceIds.GetCount() && count < kMaxSubHits; ++f) {
                    const int32_t face = *static_cast<int32_t*>(FaceIds.GetItem(f));
                    bool any = false, all = true;
                    for (int32_t i = 0; i < EdgeCurves.GetCount() && all; ++i)
                        if (CurveBesideFace(CurveAt(EdgeCurves, i), face)) {
                            any = true;
                            all = edgeHit[static_cast<size_t>(i)] != 0;
                        }
                    if (!any || !all)
                        continue;
                    HitList_Add(hit, this, face, nullptr, nullptr, 6);
                    AddSubSelection(face, 6);
                    ++count;
                    found = 1;
                }
            }
            if (flags & SOLID_PICK_EDGES) {
                int32_t count = 0;
                for (int32_t i = 0; i < EdgeCurves.GetCount() && count < kMaxSubHits; ++i)
                    if (CurveInsideBox(CurveAt(EdgeCurves, i), pickBox)) {
                        HitList_Add(hit, this, EdgeIdOf(CurveAt(EdgeCurves, i)), nullptr,
                                    nullptr, 5);
                        ++count;
                        found = 1;
                    }
            }
        } else {
            if (flags & SOLID_PICK_POINTS) {
                SelFilter vertices = *filter;
                vertices.pickFlags = SOLID_PICK_POINTS;
                if (GEI_PickAtCursor(this, &vertices, pickBox, hit, 0.0))
                    found = 1;
            }
            // The display curves, the first hit deciding. Any curve pick (edges, isolines or
            // the whole solid) takes the edge curves; isolines and silhouettes only when asked.
            struct Pass {
                qenList* list;
                uint16_t mask;
                int16_t kind;
            };
            constexpr uint16_t kCurvePicks =
                SOLID_PICK_EDGES | SOLID_PICK_ISOLINES | SOLID_PICK_SILHOUETTES;
            const Pass passes[] = {{&EdgeCurves, kCurvePicks, 5},
                                   {&IsoCurves, SOLID_PICK_ISOLINES, 2},
                                   {&SilhouetteCurves, SOLID_PICK_SILHOUETTES, 7}};
            bool curveHit = false;
            for (const Pass& pass : passes) {
                if (!(flags & pass.mask) || curveHit)
                    continue;
                for (int32_t i = 0; i < pass.list->GetCount() && !curveHit; ++i) {
                    EntData* c = CurveAt(*pass.list, i);
                    Pt3D at;
                    if (!c || !CurveMeetsBox(c, pickBox, &at))
                        continue;
                    hit->ClearIndices();
                    const int32_t index = pass.kind == 5 ? EdgeIdOf(c)
                                          : pass.kind == 2 ? c->GetId()
                                                           : i;
                    HitList_Add(hit, this, index, &at, nullptr, pass.kind);
                    curveHit = true;
                }
            }
            if (curveHit)
                found = 1;
            if (!curveHit && (flags & (SOLID_PICK_FACES | 8 | SOLID_PICK_ISOLINES |
                                       SOLID_PICK_SILHOUETTES))) {
                Pt3D at;
                const int32_t face = FacetUnderPick(FaceList, pickBox, &at);
                if (face >= 0) {
                    hit->ClearIndices();
                    HitList_Add(hit, this, face, &at, nullptr, 6);
                    found = 1;
                } else if ((!FaceList || FaceList->GetFaceCount() == 0) &&
                           (flags & (SOLID_PICK_FACES | 8 | SOLID_PICK_SILHOUETTES))) {
                    SelFilter ray = *filter;
                    ray.pickFlags = SOLID_PICK_FACES;
                    SelHit rayHit;
                    if (GEI_PickAtCursor(this, &ray, pickBox, &rayHit, 0.0) &&
                        rayHit.IndexCount() > 0) {
                        hit->ClearIndices();
                        HitList_Add(hit, this, rayHit.Index(0), &rayHit.points[0], nullptr, 6);
                        found = 1;
                    }
                }
            }
            if (found && (hit->kind == 5 || hit->kind == 6) && !(flags & (32 | 8)) &&
                hit->IndexCount() > 0)
                AddSubSelection(hit->Index(hit->IndexCount() - 1), hit->kind);
        }
    }
    if (!found && filter->pickVertices && !(flags & (SOLID_PICK_FACES | SOLID_PICK_EDGES)) &&
        IsPrimitive())
        found = HitList_PointsInBox(this, filter, pickBox, hit);
    return found;
}

void SolidClass::AddSubSelection(int32_t id, int16_t kind) {
    for (int32_t i = 0; Refs && i < NumRefs; ++i)
        if (Refs[i].index == id && Refs[i].role == kind)
            return;
    EntData::AddRef(id, kind);
}

void SolidClass::SelectNewFaces() {
    qenList ids(static_cast<int32_t>(sizeof(int32_t)), 10);
    Solid_CollectNewFaceIds(this, &ids);
    std::vector<int32_t> faces;
    for (int32_t i = 0; i < ids.GetCount(); ++i)
        faces.push_back(*static_cast<int32_t*>(ids.GetItem(i)));
    SetRefs(static_cast<int32_t>(faces.size()), faces.data(), 6);
    SetHighlighted(1);
}

FaceListClass* SolidClass::GetFaceList() {
    if (!FaceList)
        return nullptr;
    return FaceListClass::FaceListClassCopy(*FaceList);
}
