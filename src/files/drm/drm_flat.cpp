// The flat form of the older Dorrin 3D export: each entity made into temporary 2D entities in the
// current view's frame, which the 3D form's writers then write and which go right after.
#include "files/drm/drm_flat.h"

#include <cmath>
#include <memory>
#include <new>

#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/ellipse_class.h"
#include "dimensions/dimen_class.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "entities/text_class.h"
#include "files/drawing_view_sheet.h"
#include "files/drm/drm_curves.h"
#include "files/import_helpers.h"
#include "math/matrix3d.h"
#include "model/mesh_class.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// How closely a plane must face the view to be written as it stands.
constexpr double kFacing = 1e-9;
// A curve whose view spans no more than this (an edge seen end on) is written as the point the
// view shows of it.
constexpr double kShortest = 1e-9;
// How far the dot product of a text's or dimension's unit normal with the view's may fall short
// of 1 (rounding only) for it to face the view.
constexpr double kFacesExactly = 1e-12;

// The current view's frame: unit X and Y of the view in the model, the normal towards the
// viewer, and the transform that carries the frame onto the world axes.
struct Frame {
    Pt3D x = Pt3D(1, 0, 0), y = Pt3D(0, 1, 0), n = Pt3D(0, 0, 1);
    Matrix3D toFrame;

    Pt3D Flat(const Pt3D& p) const { return Pt3D(p.Dot(x), p.Dot(y), 0.0); }
    bool Faces(const Pt3D& normal) const {
        const double l = normal.Length();
        return l > 0.0 && std::fabs(std::fabs(normal.Dot(n)) / l - 1.0) <= kFacing;
    }
    // Turned towards the viewer, not away nor tilted.
    bool FacesExactly(const Pt3D& normal) const {
        const double l = normal.Length();
        return l > 0.0 && normal.Dot(n) / l >= 1.0 - kFacesExactly;
    }
    // The frame's transform followed by the shift that brings a plane at depth d to z 0.
    Matrix3D Down(double depth) const {
        Matrix3D m;
        m.Copy(toFrame);
        m.Translate(0, 0, -depth);
        return m;
    }
};

Frame CurrentFrame() {
    Frame f;
    if (gCurrentView) {
        Pt3D o, ex, ey;
        gCurrentView->ViewToWorld(0, 0, 0, &o);
        gCurrentView->ViewToWorld(1, 0, 0, &ex);
        gCurrentView->ViewToWorld(0, 1, 0, &ey);
        const Pt3D x = ex - o, y = ey - o;
        const Pt3D n = x.Cross(y);
        if (x.Length() > 0.0 && y.Length() > 0.0 && n.Length() > 0.0) {
            f.x = x / x.Length();
            f.y = y / y.Length();
            f.n = n / n.Length();
        }
    }
    const Pt3D origin(0, 0, 0);
    const Pt3D from[3] = {f.x, f.y, f.n};
    const Pt3D to[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    MakeFrameAlignTransform(&origin, from, &origin, to, &f.toFrame);
    return f;
}

void Destroy(EntData* e) {
    if (!e)
        return;
    LinkMgr::UnlinkEntity(e, 0, 0);
    delete e;
}

// Writes a temporary entity through the 3D form's writers with the source's attributes, then
// deletes it.
void WriteTemporary(EntData* temp, EntData* source, DrmExportContext& ctx,
                    std::vector<DrmRecordWriter>* out) {
    if (!temp)
        return;
    if (source && source != temp)
        EntData::CopyAttributes(source, temp);
    const int16_t flat = ctx.flat;
    ctx.flat = 0;
    DrmExport_CollectEntity(temp, ctx, true, out);
    ctx.flat = flat;
    Destroy(temp);
}

// A point of the view's frame (z 0) as a point record.
void FramePoint(const Pt3D& at, EntData* source, DrmExportContext& ctx,
                std::vector<DrmRecordWriter>* out) {
    ImpResult res = 0;
    EntData* point = nullptr;
    ImpCreatePoint(&res, at, &point);
    if (res == 0)
        WriteTemporary(point, source, ctx, out);
    else
        Destroy(point);
}

// A line between two points put into the view; arrows only when the source is a line. Seen end
// on it is the point the view shows.
void Segment(const Frame& f, const Pt3D& a, const Pt3D& b, EntData* source, DrmExportContext& ctx,
             std::vector<DrmRecordWriter>* out) {
    const Pt3D p = f.Flat(a), q = f.Flat(b);
    if ((q - p).Length() <= kShortest) {
        FramePoint(p, source, ctx, out);
        return;
    }
    ImpResult res = 0;
    EntData* line = nullptr;
    ImpCreateLine(&res, p, q, &line);
    if (res != 0) {
        Destroy(line);
        return;
    }
    if (source && !source->IsType(QEN_LINE)) {
        EntData::CopyAttributes(source, line);
        line->Header.lineStyle.SetArrowStartFlag(0);
        line->Header.lineStyle.SetArrowEndFlag(0);
        source = line;
    }
    WriteTemporary(line, source, ctx, out);
}

std::vector<Pt3D> PointsOf(EntData* e) {
    std::vector<Pt3D> pts(static_cast<size_t>(std::max<int32_t>(0, e->HasPts() ? e->GetNumPts() : 0)));
    for (size_t i = 0; i < pts.size(); ++i)
        e->GetPts(&pts[i], static_cast<int32_t>(i));
    return pts;
}

// A curve by its spline form with its control points put into the view's plane.
void SplineCurve(const Frame& f, EntData* e, EntData* source, DrmExportContext& ctx,
                 std::vector<DrmRecordWriter>* out) {
    DrmSplineRecord r;
    DrmSpline_Init(kDrmClassSpline, &r);
    if (!DrmSpline_FromCurve(e, &r))
        return;
    std::vector<Pt3D> points(static_cast<size_t>(r.count));
    double extent = 0.0;
    for (int32_t i = 0; i < r.count; ++i) {
        const size_t k = static_cast<size_t>(i);
        points[k] = f.Flat(Pt3D(r.x[k], r.y[k], r.z[k]));
        extent = std::max(extent, (points[k] - points[0]).Length());
    }
    if (extent <= kShortest) {
        // A curve seen end on (a straight one): the point the view shows.
        if (!points.empty())
            FramePoint(points[0], source, ctx, out);
        return;
    }
    auto* curve = new (std::nothrow) ACurveClass();
    if (!curve)
        return;
    const bool rational = r.flags & 1;
    if (!GEI_MakeNurbsWire(static_cast<int16_t>(r.order - 1), rational ? 1 : 0, r.count,
                           static_cast<int32_t>(r.knots.size()), r.knots.data(), points.data(),
                           rational ? r.w.data() : nullptr, curve)) {
        Destroy(curve);
        return;
    }
    curve->Changed();
    WriteTemporary(curve, source, ctx, out);
}

// A curve put into the view: lines by their ends, facing circles and ellipses turned into the
// frame, the rest by their spline form.
void Curve(const Frame& f, EntData* e, EntData* source, DrmExportContext& ctx,
           std::vector<DrmRecordWriter>* out) {
    if (e->IsType(QEN_LINE)) {
        const std::vector<Pt3D> pts = PointsOf(e);
        if (pts.size() < 2)
            return;
        if (pts.size() == 2) {
            Segment(f, pts[0], pts[1], source, ctx, out);
            return;
        }
        // A polyline keeps its form (a group of its segments) with its points in the frame.
        const Matrix3D identity;
        EntData* copy = e->CloneTransformed(&identity);
        if (!copy) {
            for (size_t i = 0; i + 1 < pts.size(); i += e->IsSubType(2) ? 2 : 1)
                Segment(f, pts[i], pts[i + 1], source, ctx, out);
            return;
        }
        for (size_t i = 0; i < pts.size(); ++i)
            copy->SetPts(static_cast<int32_t>(i), f.Flat(pts[i]));
        copy->Changed();
        WriteTemporary(copy, source, ctx, out);
        return;
    }
    Pt3D normal, centre;
    bool planar = false;
    if (e->IsType(QEN_CIRCLE)) {
        auto* c = static_cast<CircleClass*>(e);
        c->GetNormal(&normal);
        c->GetCenter(&centre);
        planar = true;
    } else if (e->IsType(QEN_ELLIPSE)) {
        auto* el = static_cast<EllipseClass*>(e);
        normal = el->GetXAxis().Cross(el->GetYAxis());
        centre = el->GetCenter();
        planar = true;
    }
    if (planar && f.Faces(normal)) {
        const Matrix3D down = f.Down(centre.Dot(f.n));
        if (EntData* copy = e->CloneTransformed(&down)) {
            copy->Changed();
            WriteTemporary(copy, source, ctx, out);
            return;
        }
    }
    SplineCurve(f, e, source, ctx, out);
}

// A copy of a text or dimension that faces the view, in the view's frame with each of its points
// put into the plane z = 0, written by the 3D form and deleted; nothing for one that does not
// face the view (it shows only as a line or not at all).
void FacingCopy(const Frame& f, EntData* e, const Pt3D& normal, DrmExportContext& ctx,
                std::vector<DrmRecordWriter>* out) {
    if (!f.FacesExactly(normal) || !e->HasPts())
        return;
    EntData* copy = e->CloneTransformed(&f.toFrame);
    if (!copy)
        return;
    for (int32_t i = 0; i < copy->GetNumPts(); ++i) {
        Pt3D p;
        copy->GetPts(&p, i);
        p.z = 0.0;
        copy->SetPts(i, p);
    }
    copy->Changed();
    WriteTemporary(copy, e, ctx, out);
}

void Text(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    FacingCopy(f, e, static_cast<TextClass*>(e)->normal, ctx, out);
}

// A dimension by its own record kind (or, for the kinds without one, the pieces the 3D form
// writes for it).
void Dimension(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    const DimStdDef& s = static_cast<DimenClass*>(e)->GetSettings();
    FacingCopy(f, e, s.PlaneX.Cross(s.PlaneY), ctx, out);
}

// A solid or kernel surface by its display curves put into the view: all its edges (none
// hidden), its silhouettes for the current view and its isolines.
void Body(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    qenList* lists[3] = {};
    if (auto* solid = dynamic_cast<SolidClass*>(e)) {
        // The curves the window shows: made when the solid has none yet, the automatic
        // silhouettes brought up to the current view.
        if (solid->EdgeCurves.GetCount() == 0 && solid->SilhouetteCurves.GetCount() == 0)
            solid->Tessellate(1, 0, 0);
        else if (gCurrentView && solid->GetSilhouette() == SOLID_SILHOUETTE_AUTO &&
                 (solid->SilhouettesLater || !solid->SilhouettesFitTheView()))
            solid->Tessellate(SolidClass::kSilhouettesOnly, 0, 0);
        lists[0] = &solid->EdgeCurves;
        lists[1] = &solid->SilhouetteCurves;
        lists[2] = &solid->IsoCurves;
    } else if (auto* surface = dynamic_cast<ASurfClass*>(e)) {
        if (gCurrentView)
            surface->RefreshViewCurves();
        if (surface->EdgeCurves.GetCount() == 0)
            surface->Tessellate(1, 0, 0);
        lists[0] = &surface->EdgeCurves;
        lists[1] = &surface->SilhouetteCurves;
        lists[2] = &surface->IsoCurves;
    }
    for (qenList* list : lists)
        for (int32_t i = 0; list && i < list->GetCount(); ++i)
            if (auto* curve = static_cast<EntData*>(list->GetItem(i)))
                Curve(f, curve, e, ctx, out);
}

void Mesh(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* mesh = static_cast<MeshClass*>(e);
    if (!mesh->Faces || !mesh->Vertices)
        return;
    for (int32_t i = 0; i < mesh->FaceCount; ++i) {
        std::vector<Pt3D> corners;
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t v = mesh->Faces[i].vertex[c];
            if (v >= 0 && v < mesh->VertexCount)
                corners.emplace_back(mesh->Vertices[v].x, mesh->Vertices[v].y, mesh->Vertices[v].z);
        }
        if (corners.size() < 3)
            continue;
        for (size_t k = 0; k < corners.size(); ++k)
            Segment(f, corners[k], corners[(k + 1) % corners.size()], e, ctx, out);
    }
}

// A curve of a drawing view's sheet, which lies in the sheet: carried into the view's frame as
// it stands.
void SheetCurve(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    if (EntData* copy = e->CloneTransformed(&f.toFrame)) {
        copy->Changed();
        WriteTemporary(copy, e, ctx, out);
    }
}

} // namespace

void DrmFlat_DrawingView(EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* view = dynamic_cast<AuxViewClass*>(e);
    if (!view)
        return;
    const Frame f = CurrentFrame();
    std::vector<EntData*> made;
    DrawingView_MakeSheetEntities(view, &made, 0);
    std::vector<std::unique_ptr<EntData>> owned(made.begin(), made.end());
    // The view regenerated as curves: its lines, arcs and curves (a hatch's among them); the
    // sheet's texts, dimensions and the groups of those lines are not written.
    for (auto& m : owned)
        if (m && m->GetCategory() == ENT_CATEGORY_CURVE && !m->IsType(QEN_GROUP))
            SheetCurve(f, m.get(), ctx, out);
    for (auto& m : owned)
        if (m)
            LinkMgr::UnlinkEntity(m.get(), 0, 0);
}

namespace {

void Entity(const Frame& f, EntData* e, EntData* source, DrmExportContext& ctx,
            std::vector<DrmRecordWriter>* out) {
    switch (e->IsType(0)) {
    case QEN_LINE: case QEN_CIRCLE: case QEN_CONIC: case QEN_SPLINE: case QEN_ELLIPSE:
    case QEN_ACURVE: case QEN_BSPLINE:
        Curve(f, e, source, ctx, out);
        break;
    case QEN_POLYGON: {
        const std::vector<Pt3D> pts = PointsOf(e);
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            Segment(f, pts[i], pts[i + 1], source, ctx, out);
        break;
    }
    case QEN_POINT: {
        const std::vector<Pt3D> pts = PointsOf(e);
        if (!pts.empty())
            FramePoint(f.Flat(pts[0]), source, ctx, out);
        break;
    }
    case QEN_MESH: Mesh(f, e, ctx, out); break;
    case QEN_TEXT: Text(f, e, ctx, out); break;
    case QEN_SOLID: case QEN_ASURFACE: Body(f, e, ctx, out); break;
    case QEN_DIMENSION: Dimension(f, e, ctx, out); break;
    default: break;
    }
}

}  // namespace

bool DrmFlat_Collect(EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    if (!e || e->IsType(QEN_GROUP) || e->IsType(QEN_HATCH))
        return false;
    if (e->IsType(QEN_DRAWINGVIEW)) {
        DrmFlat_DrawingView(e, ctx, out);
        return true;
    }
    Entity(CurrentFrame(), e, e, ctx, out);
    return true;
}
