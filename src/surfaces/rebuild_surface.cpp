// Rebuild Surface: the boundary families, the mode builders, the deviation and the swap of the
// surfaces in the document.
#include "surfaces/rebuild_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/curve_class.h"
#include "curves/curve_makers.h"
#include "curves/curve_utils.h"
#include "curves/gei_slices.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/queries/body_queries.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_lofts.h"
#include "surfaces/surf_skins.h"
#include "surfaces/surface_kernel.h"

namespace {

// Points of a resampled copy of a curve.
constexpr int32_t kResamplePoints = 21;
// The slice tolerance of the section curves.
constexpr double kSectionTolerance = 0.001;
// Section curves a family of the refined four-sided net.
constexpr int16_t kSectionCount = 3;
// The render material hangs below an entity by this link as a reference.
constexpr uint8_t kMaterialRole = 3;
// The edge check's answers that ask for a resampled copy.
constexpr int16_t kEdgeCheckResample1 = 7;
constexpr int16_t kEdgeCheckResample2 = 8;

std::string Text(uint32_t id) {
    IStringRef text(id);
    if (text.HasText() && *text.Text())
        return text.Text();
    return "Message " + std::to_string(id);
}

void Box(uint32_t textId, const char* separator, double value, uint32_t titleId) {
    char number[64];
    std::snprintf(number, sizeof number, "%f", value);
    const std::string text = Text(textId) + separator + number;
    AlertBox(kMessageBoxOk, text.c_str(), Text(titleId).c_str());
}

EntData* At(const qenList& list, int32_t i) { return static_cast<EntData*>(list.GetItem(i)); }

bool PointAt(EntData* curve, double t, Pt3D* p, Pt3D* tangent = nullptr) {
    auto* body = dynamic_cast<BodyEntity*>(curve);
    return body != nullptr && body->Evaluate(0, t, p, tangent) == 1;
}

double Distance(const Pt3D& a, const Pt3D& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The distance from the point to its closest point on the curve (a large value when the curve
// cannot say).
double DistanceToCurve(EntData* curve, const Pt3D& p) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (c == nullptr)
        return 1e300;
    Pt3D nearest, tangent;
    double t = 0.0;
    c->ClosestPoint(0, p, &nearest, &tangent, &t);
    return Distance(p, nearest);
}

double Length(EntData* curve) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    return c ? c->GetLength(0.0, 1.0) : 0.0;
}

// Both ends of the curve at least kRebuildAwayDistance from the first edge.
bool EndsAwayFrom(EntData* curve, EntData* first) {
    Pt3D p0, p1;
    if (!PointAt(curve, 0.0, &p0) || !PointAt(curve, 1.0, &p1))
        return false;
    return DistanceToCurve(first, p0) >= kRebuildAwayDistance &&
           DistanceToCurve(first, p1) >= kRebuildAwayDistance;
}

// A through-point spline along the curve; null when it cannot be made.
EntData* Resampled(EntData* curve) {
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < kResamplePoints; ++i) {
        Pt3D p;
        if (!PointAt(curve, static_cast<double>(i) / (kResamplePoints - 1), &p))
            return nullptr;
        points.push_back(p);
    }
    BSplClass* spline = nullptr;
    if (!SetBSplineFromPoints(points.data(), kResamplePoints, 1, &spline))
        return nullptr;
    return spline;
}

// The copy of an edge curve the families hold: resampled when tolerant and the kernel's check
// asks for it and one can be made, else a clone in place.
EntData* CopyOf(EntData* edge, bool tolerant, RebuildCurves* curves) {
    if (tolerant) {
        char text[256] = {};
        GEI_EnsureEntity(edge);  // a display curve builds its kernel edge on demand
        const int16_t check = GEI_CheckEdgeText(edge, text, sizeof text);
        if (check == kEdgeCheckResample1 || check == kEdgeCheckResample2)
            if (EntData* copy = Resampled(edge))
                return curves->Own(copy);
    }
    Matrix3D identity;
    EntData* clone = edge->CloneTransformed(&identity);
    return clone ? curves->Own(clone) : nullptr;
}

int16_t Net(qenList* first, qenList* second, ASurfClass* target) {
    return GEI_NetSurfaceFromCurves(first, second, target, 1);
}

// Exactly one curve where the plane through the point with the normal cuts the source, or null
// (the section is owned by the holder).
EntData* SectionOf(EntData* source, const Pt3D& point, const Pt3D& normal, RebuildCurves* curves) {
    qenList pieces;
    GEI_PlanarSliceToCurves(source, point, normal, kSectionTolerance, &pieces);
    EntData* only = pieces.GetCount() == 1 ? At(pieces, 0) : nullptr;
    for (int32_t i = 0; i < pieces.GetCount(); ++i)
        curves->Own(At(pieces, i));
    return only;
}

// ends' first curve, up to n sections of the source across the two guides, ends' second curve;
// false without exactly two guides.
bool SectionCurves(EntData* source, int16_t n, const qenList& guides, const qenList& ends,
                   RebuildCurves* curves, qenList* out) {
    if (guides.GetCount() != 2 || ends.GetCount() < 2)
        return false;
    EntData* g0 = At(guides, 0);
    EntData* g1 = At(guides, 1);
    out->Append(At(ends, 0));
    for (int16_t i = 1; i <= n; ++i) {
        const double u = static_cast<double>(i) / (n + 1);
        Pt3D p, tangent;
        if (!PointAt(g0, u, &p, &tangent))
            continue;
        const double size = Distance(tangent, Pt3D(0, 0, 0));
        if (size <= 0.0)
            continue;
        const Pt3D normal(tangent.x / size, tangent.y / size, tangent.z / size);
        Pt3D cuts[10];
        int16_t count = 0;
        if (!SliceCurveWithPlane(g1, p, normal, cuts, &count) || count != 1)
            continue;
        if (EntData* section = SectionOf(source, p, normal, curves))
            out->Append(section);
    }
    out->Append(At(ends, 1));
    return true;
}

// Turns the list's curves to run away from the first reference curve, and swaps the list's
// first and last curve when the last one starts nearer to the reference's start.
void OrientSections(const qenList& reference, qenList* list) {
    if (reference.GetCount() < 1 || list->GetCount() < 1)
        return;
    EntData* ref = At(reference, 0);
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        EntData* c = At(*list, i);
        Pt3D s, e;
        if (PointAt(c, 0.0, &s) && PointAt(c, 1.0, &e) &&
            DistanceToCurve(ref, e) < DistanceToCurve(ref, s))
            if (auto* curve = dynamic_cast<CurveClass*>(c))
                curve->Reverse(0);
    }
    Pt3D refStart, firstStart, lastStart;
    const int32_t last = list->GetCount() - 1;
    if (last > 0 && PointAt(ref, 0.0, &refStart) && PointAt(At(*list, 0), 0.0, &firstStart) &&
        PointAt(At(*list, last), 0.0, &lastStart) &&
        Distance(lastStart, refStart) < Distance(firstStart, refStart)) {
        void* first = list->GetItem(0);
        list->SetAt(0, list->GetItem(last));
        list->SetAt(last, first);
    }
}

// The iso curves of the source at n fractions 0 ... 1 in one direction (owned by the holder).
// A piece not longer than kRebuildMinEdgeLength (where an iso line of the parameter box only
// touches a trimmed face at a corner) is left out like a short edge.
int32_t IsoFamily(ASurfClass* surface, int16_t direction, int32_t n, RebuildCurves* curves,
                  qenList* out) {
    int32_t made = 0;
    for (int32_t i = 0; i < n; ++i) {
        qenList pieces;
        GEI_FaceIsoCurve(surface, -1, direction, static_cast<double>(i) / (n - 1), &pieces);
        for (int32_t k = 0; k < pieces.GetCount(); ++k) {
            EntData* piece = curves->Own(At(pieces, k));
            if (piece != nullptr && Length(piece) > kRebuildMinEdgeLength) {
                out->Append(piece);
                ++made;
            }
        }
    }
    return made;
}

bool IsoNetOfSize(ASurfClass* surface, ASurfClass* rebuilt, RebuildCurves* curves, int32_t n) {
    qenList first, second;
    const int32_t along = IsoFamily(surface, 1, n, curves, &first);
    const int32_t across = IsoFamily(surface, 2, n, curves, &second);
    if (along != n || across != n) {
        // Without an iso curve at every fraction the net would cover part of the surface only:
        // the families are made from the kernel's iso lines between the boundary pairs, or the
        // size fails.
        if (curves->a.GetCount() != 2 || curves->b.GetCount() != 2)
            return false;
        qenList lines;
        GEI_FaceIsoCurves(surface, n, n, &lines);
        for (int32_t i = 0; i < lines.GetCount(); ++i)
            curves->Own(At(lines, i));
        first.RemoveAll(0, 0);
        second.RemoveAll(0, 0);
        first.Append(At(curves->a, 0));
        for (int32_t i = 0; i < n && i < lines.GetCount(); ++i)
            if (Length(At(lines, i)) > kRebuildMinEdgeLength)
                first.Append(At(lines, i));
        first.Append(At(curves->a, 1));
        second.Append(At(curves->b, 1));
        for (int32_t i = n; i < 2 * n && i < lines.GetCount(); ++i)
            if (Length(At(lines, i)) > kRebuildMinEdgeLength)
                second.Append(At(lines, i));
        second.Append(At(curves->b, 0));
    }
    if (first.GetCount() <= 1 || second.GetCount() <= 1)
        return false;
    return Net(&first, &second, rebuilt) == 1;
}

}  // namespace

RebuildCurves::~RebuildCurves() {
    for (int32_t i = 0; i < owned_.GetCount(); ++i)
        delete static_cast<EntData*>(owned_.GetItem(i));
}

EntData* RebuildCurves::Own(EntData* curve) {
    if (curve != nullptr && !owned_.Append(curve)) {
        delete curve;
        return nullptr;
    }
    return curve;
}

bool Curve_IsStraight(EntData* curve) {
    Pt3D a, b;
    if (!PointAt(curve, 0.0, &a) || !PointAt(curve, 1.0, &b) ||
        Distance(a, b) <= kRebuildMinEdgeLength)
        return false;
    for (int i = 1; i <= 9; ++i) {
        Pt3D p;
        if (!PointAt(curve, i / 10.0, &p) || !ArePointsCollinear(&a, &p, &b))
            return false;
    }
    return true;
}

bool RebuildSurface_CollectEdges(ASurfClass* surface, RebuildCurves* curves, int16_t* mode) {
    *mode = kRebuildNoMode;
    if (surface == nullptr || curves == nullptr)
        return false;
    if (surface->EdgeCurves.GetCount() == 0)
        surface->EnsureDisplayData();
    std::vector<KernelRef> tolerantEdges;
    KernelIsClosedBody(GEI_GetEntity(surface), &tolerantEdges);
    const bool tolerant = !tolerantEdges.empty();
    std::vector<EntData*> edges;
    for (int32_t i = 0; i < surface->EdgeCurves.GetCount(); ++i) {
        EntData* e = At(surface->EdgeCurves, i);
        if (e != nullptr && Length(e) > kRebuildMinEdgeLength)
            edges.push_back(e);
    }
    if (edges.size() == 3) {
        for (EntData* e : edges) {
            EntData* copy = CopyOf(e, tolerant, curves);
            if (copy == nullptr)
                return false;
            curves->a.Append(copy);
        }
        *mode = Curve_IsStraight(At(curves->a, 1)) ? kRebuildSkin : kRebuildCover;
        return true;
    }
    if (edges.size() == 4) {
        // The first edge is copied too, so that orienting the families never turns the
        // surface's own display curves.
        EntData* first = CopyOf(edges[0], tolerant, curves);
        if (first == nullptr)
            return false;
        curves->a.Append(first);
        for (size_t i = 1; i < edges.size(); ++i) {
            EntData* copy = CopyOf(edges[i], tolerant, curves);
            if (copy == nullptr)
                return false;
            (EndsAwayFrom(copy, first) ? curves->a : curves->b).Append(copy);
        }
        *mode = kRebuildFourSided;
        return true;
    }
    return false;
}

bool Surface_MaxDeviation(EntData* source, EntData* rebuilt, double* deviation) {
    *deviation = -1.0;
    for (int i = 1; i <= 3; ++i) {
        qenList iso;
        GEI_FaceIsoCurve(rebuilt, -1, 1, i / 4.0, &iso);
        if (iso.GetCount() == 0)
            return false;
        EntData* curve = At(iso, 0);
        for (int j = 1; j <= 9; ++j) {
            Pt3D p, q;
            double u = 0.0, v = 0.0;
            int32_t face = -1;  // any face
            if (PointAt(curve, j / 10.0, &p) &&
                GEI_EntityClosestPoint(source, p, &q, &u, &v, &face) == 1)
                *deviation = std::max(*deviation, Distance(p, q));
        }
        for (int32_t k = 0; k < iso.GetCount(); ++k)
            delete At(iso, k);
    }
    return true;
}

bool RebuildSurface_FourSided(ASurfClass* surface, RebuildCurves* curves, ASurfClass** rebuilt) {
    double deviation = -1.0;
    Surface_MaxDeviation(surface, *rebuilt, &deviation);
    bool ok = true;
    if (deviation > kRebuildNetDeviation) {
        qenList a2, b2;
        const bool haveA2 = SectionCurves(surface, kSectionCount, curves->b, curves->a, curves, &a2);
        const bool haveB2 = SectionCurves(surface, kSectionCount, curves->a, curves->b, curves, &b2);
        if (haveB2)
            OrientSections(curves->a, &b2);
        if (haveA2)
            OrientSections(curves->b, &a2);
        auto refined = std::make_unique<ASurfClass>();
        ok = (a2.GetCount() > 2 && b2.GetCount() > 2 && Net(&a2, &b2, refined.get())) ||
             (a2.GetCount() > 2 && Net(&a2, &curves->b, refined.get())) ||
             (b2.GetCount() > 2 && Net(&curves->a, &b2, refined.get()));
        if (ok) {
            delete *rebuilt;
            *rebuilt = refined.release();
            Surface_MaxDeviation(surface, *rebuilt, &deviation);
        }
    }
    Box(kRebuildTextDeviation, ": ", deviation, kRebuildTitle);
    return ok;
}

bool RebuildSurface_IsoNet(ASurfClass* surface, RebuildCurves* curves, ASurfClass* rebuilt,
                           int32_t* lastSize) {
    double best = 1.0;
    bool ok = false;
    for (int32_t n = 2; n <= kRebuildMaxIsoNet && best > kRebuildIsoDeviation; ++n) {
        ok = IsoNetOfSize(surface, rebuilt, curves, n);
        if (lastSize)
            *lastSize = n;
        double deviation = -1.0;
        if (ok && Surface_MaxDeviation(surface, rebuilt, &deviation) && deviation >= 0.0)
            best = std::min(best, deviation);
    }
    Box(kRebuildTextIsoDeviation, " ", best, kRebuildIsoTitle);
    return ok;
}

bool RebuildSurface_SkinThreeSided(RebuildCurves* curves, ASurfClass* rebuilt) {
    if (curves->a.GetCount() != 3)
        return false;
    rebuilt->Dimension[0] = 1.0;
    rebuilt->Dimension[3] = 0.0;
    rebuilt->OptionValue[1] = 0;
    // The loop runs head to tail, so the third edge ends where the first starts: turned to
    // start there too, the rulings of the skin run from the first edge across to it and the
    // last one is the straight second edge.
    EntData* first = At(curves->a, 0);
    EntData* third = At(curves->a, 2);
    Pt3D firstStart, thirdStart, thirdEnd;
    if (PointAt(first, 0.0, &firstStart) && PointAt(third, 0.0, &thirdStart) &&
        PointAt(third, 1.0, &thirdEnd) &&
        Distance(thirdEnd, firstStart) < Distance(thirdStart, firstStart))
        if (auto* curve = dynamic_cast<CurveClass*>(third))
            curve->Reverse(0);
    qenList profiles, guides;
    profiles.Append(first);
    profiles.Append(third);
    return GEI_SkinSurface(&profiles, &guides, rebuilt, 1) == 1;
}

int16_t RebuildSurface_Apply(ASurfClass* surface, EntData** result) {
    if (result == nullptr)
        return 0;
    *result = nullptr;
    if (surface == nullptr)
        return 0;
    int32_t loops = 0;
    const bool trimmed = GEI_IsTrimmedSurface(surface, &loops) == 1;
    RebuildCurves curves;
    int16_t mode = kRebuildNoMode;
    const bool collected = RebuildSurface_CollectEdges(surface, &curves, &mode);
    if (!trimmed && mode != kRebuildCover)
        mode = kRebuildIsoNet;
    std::unique_ptr<ASurfClass> made;
    if (loops == 1 && (collected || mode == kRebuildIsoNet)) {
        made = std::make_unique<ASurfClass>();
        bool ok = false;
        switch (mode) {
        case kRebuildFourSided:
            if (Net(&curves.a, &curves.b, made.get()) == 1) {
                ASurfClass* rebuilt = made.release();
                ok = RebuildSurface_FourSided(surface, &curves, &rebuilt);
                made.reset(rebuilt);
            }
            break;
        case kRebuildCover: ok = GEI_CoverCurvesToSurface(&curves.a, made.get()) == 1; break;
        case kRebuildIsoNet: ok = RebuildSurface_IsoNet(surface, &curves, made.get()); break;
        case kRebuildSkin: ok = RebuildSurface_SkinThreeSided(&curves, made.get()); break;
        default: break;
        }
        if (!ok)
            made.reset();
    }
    if (!made) {
        AlertBox(kMessageBoxOk, Text(kRebuildTextFailed).c_str(), Text(kRebuildTitle).c_str());
        return 0;
    }
    *result = made.release();
    return 1;
}

int16_t RebuildSurface_Replace(ASurfClass* surface, ASurfClass** made) {
    if (made)
        *made = nullptr;
    if (surface == nullptr || DocEntities() == nullptr)
        return 0;
    EntData* result = nullptr;
    if (!RebuildSurface_Apply(surface, &result) || result == nullptr)
        return 0;
    auto* fresh = static_cast<ASurfClass*>(result);
    fresh->SetSubType(ASURF_KIND_SPLINE_DATA);
    fresh->Regenerate();
    UndoList* undo = DocUndo();
    const bool grouped = undo != nullptr && undo->InitList(Text(kRebuildTitle).c_str(), 1);
    DocEntities()->Add(fresh);
    if (surface->IsDisplayable())
        surface->Draw(5);
    EntData::CopyAttributes(surface, fresh);
    qenList materials;
    LinkMgr::CollectLinked(&materials, surface, LINK_DIR_TO_CHILD, LINK_RENDER_PROPS);
    for (int32_t i = 0; i < materials.GetCount(); ++i)
        LinkMgr::AddLink(fresh, At(materials, i), LINK_RENDER_PROPS, 0, kMaterialRole);
    fresh->DrawGeometry(1);
    fresh->UndoAction(UNDO_REMOVE, 0);
    surface->UndoAction(UNDO_FLAG, 1);
    if (grouped)
        undo->CloseList();
    if (gDocument)
        gDocument->extentsDirty = 1;
    if (made)
        *made = fresh;
    return 1;
}
