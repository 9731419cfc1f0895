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
#include "curves/hatch_curves.h"
#include "dimensions/dimen_class.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "entities/text_class.h"
#include "files/drawing_view_sheet.h"
#include "files/drm/drm_curves.h"
#include "files/import_helpers.h"
#include "math/matrix3d.h"
#include "model/mesh_class.h"
#include "solids/hidden_lines/hidden_line_view.h"
#include "solids/hidden_lines/hidden_lines.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
// How closely a plane must face the view to be written as it stands.
constexpr double kFacing = 1e-9;
// Stretches shorter than this (an edge seen end on) are left out.
constexpr double kShortest = 1e-9;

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

// A line between two points put into the view; arrows only when the source is a line.
void Segment(const Frame& f, const Pt3D& a, const Pt3D& b, EntData* source, DrmExportContext& ctx,
             std::vector<DrmRecordWriter>* out) {
    const Pt3D p = f.Flat(a), q = f.Flat(b);
    if ((q - p).Length() <= kShortest)
        return;   // seen end on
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
    if (extent <= kShortest)
        return;   // a curve seen end on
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

// A text at its insertion point put into the view, turned as the view sees its baseline (a
// plain text, which always faces the screen, upright).
void Text(const Frame& f, EntData* e, EntData* source, DrmExportContext& ctx,
          std::vector<DrmRecordWriter>* out) {
    auto* t = static_cast<TextClass*>(e);
    if (!e->HasPts() || e->GetNumPts() < 1)
        return;
    const Matrix3D identity;
    auto* copy = dynamic_cast<TextClass*>(e->CloneTransformed(&identity));
    if (!copy)
        return;
    double degrees = 0.0;
    if (!e->IsSubType(1)) {
        const double a = t->GetAngle() * kRadiansPerDegree;
        const double lx = t->xAxis.Length(), ly = t->yAxis.Length();
        Pt3D along = t->xAxis;
        if (lx > 0.0 && ly > 0.0)
            along = t->xAxis * (std::cos(a) / lx) + t->yAxis * (std::sin(a) / ly);
        const Pt3D seen = f.Flat(along);
        if (seen.Length() > 1e-12)
            degrees = std::atan2(seen.y, seen.x) / kRadiansPerDegree;
        if (degrees < 0.0)
            degrees += 360.0;
    }
    Pt3D at;
    e->GetPts(&at, 0);
    copy->SetPts(0, f.Flat(at));
    const double width = t->xAxis.Length() > 0.0 ? t->xAxis.Length() : 1.0;
    copy->normal = Pt3D(0, 0, 1);
    copy->xAxis = Pt3D(width, 0, 0);
    copy->yAxis = Pt3D(0, 1, 0);
    copy->SetAngle(degrees);
    copy->Changed();
    WriteTemporary(copy, source, ctx, out);
}

void Entity(const Frame& f, EntData* e, EntData* source, DrmExportContext& ctx,
            std::vector<DrmRecordWriter>* out);

// The hidden-line projection of a solid or kernel surface in the current view.
void Body(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    if (!gCurrentView)
        return;
    qenList sources;
    sources.Append(e);
    qenList results;
    const bool hidden = CurrentDisplayMode() == HLR_MODE_HIDDEN_DIMMED;
    // Visible, hidden, hidden full circle (as hidden), tangent and outline stretches, each with
    // its class's own pen.
    const uint8_t pens[5] = {255, static_cast<uint8_t>(hidden ? 255 : 0), 0, 255, 255};
    const int16_t precise = gCurrentView->preciseHiddenLine;
    const uint8_t highlight = e->Header.highlight;
    gCurrentView->preciseHiddenLine = 1;
    e->SetHighlighted(0);
    const int16_t computed = ComputeHiddenLineView(gCurrentView, 1.0, 0, &sources, &results, pens);
    e->SetHighlighted(highlight);
    gCurrentView->preciseHiddenLine = precise;
    for (int32_t i = 0; i < results.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(results.GetItem(i));
        if (!curve)
            continue;
        if (computed == 1) {
            curve->Header.layer = e->Header.layer;
            Curve(f, curve, curve, ctx, out);
        }
        Destroy(curve);
    }
    if (computed == 1)
        return;
    // Without a hidden-line view (the computation failed or was interrupted) the entity is not
    // lost: its display curves (edges, silhouettes, isolines) are put into the view instead.
    qenList* lists[3] = {};
    if (auto* solid = dynamic_cast<SolidClass*>(e)) {
        lists[0] = &solid->EdgeCurves;
        lists[1] = &solid->SilhouetteCurves;
        lists[2] = &solid->IsoCurves;
    } else if (auto* surface = dynamic_cast<ASurfClass*>(e)) {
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

// A dimension by the pieces it explodes into (a list of its own, never in the document).
void Dimension(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    std::vector<std::unique_ptr<EntData>> pieces;
    static_cast<DimenClass*>(e)->Explode(&pieces);
    for (const auto& piece : pieces) {
        if (!piece)
            continue;
        piece->Header.layer = e->Header.layer;
        Entity(f, piece.get(), piece.get(), ctx, out);
    }
}

void Hatch(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    std::vector<EntData*> lines;
    if (!HATCH_ExplodeToLines(static_cast<HatchClass*>(e), &lines))
        return;
    for (EntData* line : lines) {
        const std::vector<Pt3D> pts = PointsOf(line);
        if (pts.size() >= 2)
            Segment(f, pts[0], pts[1], e, ctx, out);
        Destroy(line);
    }
}

// A drawing view by its sheet contents; the groups among them are written by their members,
// which the list holds as well.
void DrawingView(const Frame& f, EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* view = dynamic_cast<AuxViewClass*>(e);
    if (!view)
        return;
    std::vector<EntData*> made;
    DrawingView_MakeSheetEntities(view, &made, 0);
    std::vector<std::unique_ptr<EntData>> owned(made.begin(), made.end());
    for (auto& m : owned)
        if (m && !m->IsType(QEN_GROUP))
            Entity(f, m.get(), m.get(), ctx, out);
    for (auto& m : owned)
        if (m)
            LinkMgr::UnlinkEntity(m.get(), 0, 0);
}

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
        ImpResult res = 0;
        EntData* point = nullptr;
        if (!pts.empty())
            ImpCreatePoint(&res, f.Flat(pts[0]), &point);
        if (res == 0)
            WriteTemporary(point, source, ctx, out);
        else
            Destroy(point);
        break;
    }
    case QEN_MESH: Mesh(f, e, ctx, out); break;
    case QEN_TEXT: Text(f, e, source, ctx, out); break;
    case QEN_SOLID: case QEN_ASURFACE: Body(f, e, ctx, out); break;
    case QEN_DIMENSION: Dimension(f, e, ctx, out); break;
    case QEN_HATCH: Hatch(f, e, ctx, out); break;
    case QEN_DRAWINGVIEW: DrawingView(f, e, ctx, out); break;
    default: break;
    }
}

}  // namespace

bool DrmFlat_Collect(EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    if (!e || e->IsType(QEN_GROUP))
        return false;
    Entity(CurrentFrame(), e, e, ctx, out);
    return true;
}
