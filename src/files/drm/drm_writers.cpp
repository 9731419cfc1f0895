// The entity writers of the older Dorrin 3D export: each entity kind becomes the records the
// reader of the format takes (lines, arcs, points, ellipses, splines in their Bezier form with
// the B-spline chained behind, and groups as clumps of their members' records).
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "base/document_units.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/ellipse_class.h"
#include "curves/hatch_curves.h"
#include "drafting/hatch_class.h"
#include "curves/splines/curve_sample.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "dimensions/dimen_class.h"
#include "entities/font_table.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "model/mesh_class.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/face_nurbs_data.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_curves.h"
#include "files/drm/drm_export.h"
#include "files/drm/drm_flat.h"
#include "files/drm/drm_objects.h"
#include "files/drm/drm_records.h"
#include "files/drm/drm_text.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

uint8_t ColourIndex(EntData* e) {
    RGB8 c;
    e->GetEffectivePen(&c);
    if (c.red == 255 && c.green == 0 && c.blue == 255)
        return 6;
    for (int i = 0; i < 65; ++i) {
        const auto b = [](float v) { return static_cast<uint8_t>(v * 255.0f); };
        if (b(DrmColorTable[i][0]) == c.red && b(DrmColorTable[i][1]) == c.green &&
            b(DrmColorTable[i][2]) == c.blue)
            return static_cast<uint8_t>(i);
    }
    return 0;
}

void FillHeader(EntData* e, const DrmExportContext& ctx, int16_t classIndex, DrmGeomRecord* g) {
    DrmGeomRecord_Init(classIndex, g);
    if (!e)
        return;
    const int16_t layer = e->Header.layer;
    if (ctx.file && layer >= 0 && static_cast<size_t>(layer) < ctx.file->layerMap.size())
        g->layer = static_cast<uint8_t>(ctx.file->layerMap[static_cast<size_t>(layer)]);
    const dsLineFont& pen = e->Header.lineStyle;
    g->SetPatternWeight(DrmPatternCode(pen.GetPattern()), DrmWeightCode(pen.GetWeight(), GetCurrentUnit()));
    g->colour = ColourIndex(e);
    g->attributes = (e->Header.flagMask & 1) ? kDrmAttrOption : 0;
    g->tagByte = 0;
    g->tag = static_cast<uint32_t>(e->GetId()) & 0xFFFFFF;
}

// One framed record of the class around body.
DrmRecordWriter Framed(int16_t classIndex, std::function<bool(DrmFile*)> body) {
    return [classIndex, body = std::move(body)](DrmFile* f) {
        const int32_t at = DrmFile_FindClass(f, classIndex, true);
        if (at < 0)
            return false;
        DrmBeginRecord(f, at);
        const bool ok = body(f);
        DrmEndRecord(f, 1);
        return ok;
    };
}

// Arrow kind and size of the pen.
void Arrows(EntData* e, uint16_t* word, float* size) {
    const dsLineFont& pen = e->Header.lineStyle;
    auto kindOf = [&](uint8_t type, float* s) {
        const uint8_t kind = type >= 1 && type <= 8 ? static_cast<uint8_t>(type - 1) : 0;
        *s = kind == 6 || kind == 7 ? pen.GetArrowLength() * 2.25f : pen.GetArrowLength() / 1.25f;
        return kind;
    };
    *word = 0;
    *size = 0.0f;
    if (pen.GetArrowStartFlag()) {
        *word = static_cast<uint16_t>(kDrmArrowStart | kindOf(pen.GetArrowStart(), size));
    }
    if (pen.GetArrowEndFlag()) {
        if (!(*word & kDrmArrowStart))
            *word = kindOf(pen.GetArrowEnd(), size);
        *word |= kDrmArrowEnd;
    }
}

DrmRecordWriter LineRecord(EntData* source, const DrmExportContext& ctx, const Pt3D& a,
                           const Pt3D& b, bool arrows) {
    auto r = std::make_shared<DrmLineRecord>();
    DrmLine_Init(kDrmClassLine, r.get());
    FillHeader(source, ctx, kDrmClassLine, &r->g);
    r->start = a;
    r->end = b;
    float size = 0.0f;
    if (arrows && source)
        Arrows(source, &r->arrows, &size);
    return Framed(kDrmClassLine, [r, size](DrmFile* f) {
        DrmImport().arrowSize = size;
        DrmImport().arrowKind = static_cast<uint8_t>(r->arrows & 0xFF);
        return DrmLineLayout(DrmImport(), r.get(), f) >= 0;
    });
}

// A clump of the member records.
DrmRecordWriter Clump(std::vector<DrmRecordWriter> members) {
    auto list = std::make_shared<std::vector<DrmRecordWriter>>(std::move(members));
    return Framed(kDrmClassClump, [list](DrmFile* f) {
        DrmClumpRecord r;
        DrmClumpInit(&r);
        r.memberCount = static_cast<int32_t>(list->size());
        r.members = [list](DrmFile* file, int32_t i) { return (*list)[static_cast<size_t>(i)](file); };
        return DrmClumpTransfer(&r, f) >= 0;
    });
}

void WriteLine(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    const int32_t n = e->GetNumPts();
    if (n < 2)
        return;
    Pt3D a, b;
    if (n == 2) {
        e->GetPts(&a, 0);
        e->GetPts(&b, 1);
        out->push_back(LineRecord(e, ctx, a, b, true));
        return;
    }
    const int32_t step = e->IsSubType(2) ? 2 : 1;
    std::vector<DrmRecordWriter> members;
    for (int32_t i = 0; i + 1 < n; i += step) {
        e->GetPts(&a, i);
        e->GetPts(&b, i + 1);
        members.push_back(LineRecord(e, ctx, a, b, true));
    }
    out->push_back(Clump(std::move(members)));
}

void WritePolygon(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    const int32_t n = e->GetNumPts();
    Pt3D a, b;
    for (int32_t i = 0; i + 1 < n; ++i) {
        e->GetPts(&a, i);
        e->GetPts(&b, i + 1);
        out->push_back(LineRecord(e, ctx, a, b, false));
    }
}

void WritePoint(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    Pt3D p;
    e->GetPts(&p, 0);
    out->push_back(LineRecord(e, ctx, p, p, false));
}

void WriteCircle(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* c = static_cast<CircleClass*>(e);
    int16_t cls = 0;
    bool full = false;
    switch (e->IsSubType(255)) {
    case 3: full = true; [[fallthrough]];
    case 4: case 8: cls = kDrmClassArc3Pt; break;
    case 1: case 2: case 7: full = true; [[fallthrough]];
    case 5: case 6: case 9: cls = kDrmClassArcCtr; break;
    case 10: cls = kDrmClassArcTan; break;
    default: return;
    }
    auto r = std::make_shared<DrmArcRecord>();
    DrmArc_Init(cls, r.get());
    FillHeader(e, ctx, cls, &r->g);
    Pt3D centre, normal;
    c->GetCenter(&centre);
    c->GetNormal(&normal);
    r->centre = centre;
    r->p1 = c->GetStartPoint();
    r->p2 = c->GetEndPoint();
    r->tangent = normal.Cross(r->p1 - centre);
    r->radius = c->GetRadius();
    if (cls == kDrmClassArcCtr) {
        r->q = centre;
    } else {
        Pt3D through;
        e->GetPts(&through, 1);
        r->q = through;
    }
    r->extra = normal;
    if (full)
        r->flags |= kDrmArcReversed;
    float size = 0.0f;
    Arrows(e, &r->arrows, &size);
    out->push_back(Framed(cls, [r, size](DrmFile* f) {
        DrmImport().arrowSize = size;
        return DrmArcLayout(DrmImport(), r.get(), f) >= 0;
    }));
}

}  // namespace

// ---- splines ----

int32_t DrmKnotSpan(double u, const std::vector<double>& knots, int32_t order) {
    u = std::clamp(u, 0.0, 1.0);
    const auto n = static_cast<int32_t>(knots.size());
    int32_t i = order;
    while (i < n && knots[static_cast<size_t>(i)] < u)
        ++i;
    if (i < n && knots[static_cast<size_t>(i)] == u && u < 1.0) {
        while (i + 1 < n && knots[static_cast<size_t>(i + 1)] == u)
            ++i;
        return i;
    }
    return i - 1;
}

void DrmSpline_InsertKnot(DrmSplineRecord* r, double u) {
    const int32_t p = r->order - 1;
    const int32_t k = DrmKnotSpan(u, r->knots, r->order);
    const bool rational = r->flags & 1;
    std::vector<std::vector<double>*> arrays = {&r->x, &r->y, &r->z};
    if (rational)
        arrays.push_back(&r->w);
    for (std::vector<double>* a : arrays) {
        std::vector<double> old = *a;
        old.resize(static_cast<size_t>(r->count), 0.0);
        std::vector<double> next(static_cast<size_t>(r->count + 1));
        for (int32_t i = 0; i <= r->count; ++i) {
            if (i <= k - p) {
                next[static_cast<size_t>(i)] = old[static_cast<size_t>(std::min(i, r->count - 1))];
            } else if (i > k) {
                next[static_cast<size_t>(i)] = old[static_cast<size_t>(i - 1)];
            } else {
                const double ti = r->knots[static_cast<size_t>(i)];
                const double tip = r->knots[static_cast<size_t>(i + p)];
                double alpha = std::fabs(u - ti) >= std::fabs(tip - ti) * 1e60 ? ti : (u - ti) / (tip - ti);
                next[static_cast<size_t>(i)] =
                    (1 - alpha) * old[static_cast<size_t>(i - 1)] + alpha * old[static_cast<size_t>(i)];
            }
        }
        *a = std::move(next);
    }
    r->knots.insert(r->knots.begin() + k + 1, u);
    ++r->count;
}

namespace {

// Rational control points are kept as weighted (homogeneous) coordinates while knots go in, so
// the curve stays the same.
void Homogeneous(DrmSplineRecord* r, bool to) {
    if (!(r->flags & 1))
        return;
    for (int32_t i = 0; i < r->count; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double w = r->w[k];
        if (to) {
            r->x[k] *= w; r->y[k] *= w; r->z[k] *= w;
        } else if (w != 0.0) {
            r->x[k] /= w; r->y[k] /= w; r->z[k] /= w;
        }
    }
}

int32_t Multiplicity(const std::vector<double>& knots, double u) {
    return static_cast<int32_t>(std::count(knots.begin(), knots.end(), u));
}

}  // namespace

bool DrmSpline_FromCurve(EntData* curve, DrmSplineRecord* r) {
    int16_t degree = 0, rational = 0;
    qenList points(sizeof(Pt3D), 0), weights(sizeof(double), 0), knots(sizeof(double), 0);
    EntData* sample = nullptr;
    bool ok = GEI_GetCurveSplineLists(curve, &degree, &rational, &points, &weights, &knots) != 0;
    if (!ok && SampleCurvePoints(curve, &sample, 0) && sample) {
        points.RemoveAll(0, 0);
        weights.RemoveAll(0, 0);
        knots.RemoveAll(0, 0);
        ok = GEI_GetCurveSplineLists(sample, &degree, &rational, &points, &weights, &knots) != 0;
        delete sample;
    }
    const int32_t n = points.GetCount();
    // The kernel gives the knots without the outer two of the full vector: they repeat their
    // neighbours.
    if (ok && degree >= 1 && knots.GetCount() == n + degree - 1 && n >= 1) {
        const double first = *static_cast<const double*>(knots.GetItem(0));
        const double last = *static_cast<const double*>(knots.GetItem(knots.GetCount() - 1));
        qenList full(sizeof(double), 0);
        full.Append(&first);
        for (int32_t i = 0; i < knots.GetCount(); ++i)
            full.Append(knots.GetItem(i));
        full.Append(&last);
        knots = full;
    }
    if (!ok || degree < 1 || n < degree + 1 || knots.GetCount() != n + degree + 1)
        return false;
    r->order = static_cast<int16_t>(degree + 1);
    r->count = n;
    r->dimension = 3;
    r->flags = static_cast<int16_t>((r->flags & ~7) | 4 | (rational ? 1 : 0));
    r->segmentIndex = static_cast<int16_t>(n - 1);
    r->x.resize(static_cast<size_t>(n));
    r->y.resize(static_cast<size_t>(n));
    r->z.resize(static_cast<size_t>(n));
    r->w.assign(static_cast<size_t>(n), 1.0);
    for (int32_t i = 0; i < n; ++i) {
        const auto* p = static_cast<const Pt3D*>(points.GetItem(i));
        r->x[static_cast<size_t>(i)] = p->x;
        r->y[static_cast<size_t>(i)] = p->y;
        r->z[static_cast<size_t>(i)] = p->z;
        if (rational && i < weights.GetCount())
            r->w[static_cast<size_t>(i)] = *static_cast<const double*>(weights.GetItem(i));
    }
    const int32_t m = knots.GetCount();
    const double t0 = *static_cast<const double*>(knots.GetItem(0));
    const double t1 = *static_cast<const double*>(knots.GetItem(m - 1));
    if (!(t1 > t0))
        return false;
    r->knots.resize(static_cast<size_t>(m));
    for (int32_t j = 0; j < m; ++j)
        r->knots[static_cast<size_t>(j)] = (*static_cast<const double*>(knots.GetItem(j)) - t0) / (t1 - t0);
    return true;
}

void DrmSpline_Clamp(DrmSplineRecord* r) {
    Homogeneous(r, true);
    const int32_t p = r->order - 1;
    for (double u : {0.0, 1.0}) {
        int32_t have = Multiplicity(r->knots, u);
        // The end knots outside the curve's range do not count.
        have = std::min(have, p + 1);
        for (int32_t i = have; i < p; ++i)
            DrmSpline_InsertKnot(r, u);
    }
    Homogeneous(r, false);
}

std::unique_ptr<DrmSplineRecord> DrmSpline_ToBezier(std::unique_ptr<DrmSplineRecord> bspline) {
    auto b = std::make_unique<DrmSplineRecord>();
    DrmGeomRecord_Init(kDrmClassSpline, &b->g);
    b->order = bspline->order;
    b->dimension = bspline->dimension;
    b->flags = bspline->flags;
    b->count = bspline->count;
    b->x = bspline->x;
    b->y = bspline->y;
    b->z = bspline->z;
    b->w = bspline->w;
    b->knots = bspline->knots;
    const int32_t p = b->order - 1;
    Homogeneous(b.get(), true);
    for (size_t i = static_cast<size_t>(b->order); i < b->knots.size(); ++i) {
        const double u = b->knots[i];
        if (!(u > 0.0 && u < 1.0))
            continue;
        const int32_t have = Multiplicity(b->knots, u);
        for (int32_t k = have; k < p; ++k)
            DrmSpline_InsertKnot(b.get(), u);
        i += static_cast<size_t>(std::max(0, p - 1));
    }
    // The Bezier form of a rational spline keeps its points multiplied by their weights, as the
    // format's readers take them.
    b->flags = static_cast<int16_t>(b->flags | 2);
    std::vector<double> breaks = {0.0};
    for (int32_t idx = b->order; idx <= b->count && idx < static_cast<int32_t>(b->knots.size());
         idx += p) {
        breaks.push_back(b->knots[static_cast<size_t>(idx)]);
    }
    b->segmentIndex = static_cast<int16_t>((b->count - 1) / p);
    breaks.resize(static_cast<size_t>(b->segmentIndex + 1), 1.0);
    breaks[static_cast<size_t>(b->segmentIndex)] = 1.0;
    b->knots = breaks;
    b->chained = std::move(bspline);
    return b;
}

namespace {

bool SplineRecords(EntData* curve, EntData* source, const DrmExportContext& ctx,
                   std::vector<DrmRecordWriter>* out) {
    auto bs = std::make_unique<DrmSplineRecord>();
    DrmSpline_Init(kDrmClassSpline, bs.get());
    FillHeader(source, ctx, kDrmClassSpline, &bs->g);
    if (!DrmSpline_FromCurve(curve, bs.get()))
        return false;
    DrmSpline_Clamp(bs.get());
    std::shared_ptr<DrmSplineRecord> bezier = DrmSpline_ToBezier(std::move(bs));
    FillHeader(source, ctx, kDrmClassSpline, &bezier->g);
    FillHeader(source, ctx, kDrmClassSpline, &bezier->chained->g);
    out->push_back(Framed(kDrmClassSpline, [bezier](DrmFile* f) {
        return DrmSplineTransfer(bezier.get(), f);
    }));
    return true;
}

void WriteEllipse(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* el = static_cast<EllipseClass*>(e);
    const double start = el->GetStartAngle(), end = el->GetEndAngle();
    const Pt3D xa = el->GetXAxis(), ya = el->GetYAxis();
    const Pt3D n = xa.Cross(ya);
    const bool partial = start != 0.0 || end != 360.0;
    if (partial && !(n.x == 0.0 && n.y == 0.0 && n.z == 1.0)) {
        SplineRecords(e, e, ctx, out);
        return;
    }
    auto r = std::make_shared<DrmEllipseRecord>();
    DrmEllipse_Init(kDrmClassEllipse, r.get());
    FillHeader(e, ctx, kDrmClassEllipse, &r->g);
    const Pt3D major = xa * el->GetMajorRadius(), minor = ya * el->GetMinorRadius();
    const Pt3D c = el->GetCenter();
    const double m[9] = {major.x, minor.x, c.x, major.y, minor.y, c.y, major.z, minor.z, c.z};
    std::copy(m, m + 9, r->m);
    r->start = start * kRadiansPerDegree;
    r->end = end * kRadiansPerDegree;
    r->words[0] = 1;
    r->words[1] = 0;
    out->push_back(Framed(kDrmClassEllipse, [r](DrmFile* f) { return DrmEllipseLayout(r.get(), f) >= 0; }));
}

// A text as one paragraph of one run, its font and height in the run's style; the text stands
// on its plane at its angle, the matrix's origin one height above the insertion point.
void WriteText(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* t = static_cast<TextClass*>(e);
    const char* characters = t->GetText();
    if (!characters || !e->GetNumPts())
        return;
    auto g = std::make_shared<DrmGeomRecord>();
    FillHeader(e, ctx, kDrmClassText, g.get());
    float heightF = 0.0f;
    const double height = t->GetHeight(&heightF, false);
    const double angle = t->GetAngle() * kRadiansPerDegree;
    const Pt3D x(std::cos(angle), std::sin(angle), 0.0), y(-std::sin(angle), std::cos(angle), 0.0);
    const Pt3D z(0, 0, 1);
    Pt3D at;
    e->GetPts(&at, 0);
    const Pt3D origin = at + y * height;
    auto m = std::make_shared<std::vector<double>>(std::vector<double>{
        x.x, y.x, z.x, origin.x, x.y, y.y, z.y, origin.y, x.z, y.z, z.z, origin.z, 0, 0, 0, 1});
    Pt3D box[5];
    double width = 0.0, spacing = height;
    if (t->ComputeLayout(box)) {
        spacing = (box[2] - box[1]).Length();
        width = (box[3] - box[0]).Length();
    }
    auto style = std::make_shared<DrmStyle>();
    style->kind = kDrmStyleText;
    style->size = static_cast<float>(height);
    style->code = t->GetStyleFlags();
    char font[256] = {};
    if (const char* name = GetFontNameById(t->GetFontId(), font, sizeof font))
        style->fontName = std::string(name).substr(0, 255);
    const std::string text = std::string(characters).substr(0, 255);
    out->push_back(Framed(kDrmClassText, [g, m, style, text, at, width, spacing](DrmFile* f) {
        if (DrmGeomHeader(g.get(), f) < 0)
            return false;
        double matrix[16];
        std::copy(m->begin(), m->end(), matrix);
        double box = width, second = spacing;
        int16_t flags = 256;
        double base[3] = {at.x, at.y, at.z};
        int32_t value = 0, paragraphs = 1, none = -1, dropped = -1, runs = 1;
        auto length = static_cast<int32_t>(text.size());
        if (DrmRecord(f, "16dxxs3dii", matrix, &box, &second, &flags, base, &value, &paragraphs) < 0 ||
            DrmRecord(f, "l", &none) < 0 ||   // the text's own style: none
            DrmRecord(f, "l", &none) < 0 ||   // the paragraph's: none (the text at its point)
            DrmRecord(f, "iiii", &dropped, &dropped, &runs, &length) < 0 ||
            DrmWriteStyleRef(style, f) < 0 || DrmRecord(f, "i", &value) < 0)
            return false;
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        auto n = static_cast<uint16_t>(text.size());
        return DrmRecord(f, "C", &n, buffer.data()) >= 0;
    }));
}

// Whether the face's parameter loops are only the boundary of the unit square (an untrimmed
// face).
bool SquareOnly(qenList* loops2D) {
    if (loops2D->GetCount() == 0)
        return true;
    if (loops2D->GetCount() != 1)
        return false;
    auto* loop = static_cast<qenList*>(loops2D->GetItem(0));
    if (!loop)
        return false;
    auto onEdge = [](double v) { return std::fabs(v) < 1e-9 || std::fabs(v - 1.0) < 1e-9; };
    for (int32_t i = 0; i < loop->GetCount(); ++i) {
        auto* c = static_cast<EntData*>(loop->GetItem(i));
        if (!c)
            return false;
        // Every defining point (a line's ends, a kernel curve's control points) on one side of
        // the square.
        std::vector<Pt3D> pts;
        qenList control(sizeof(Pt3D), 0);
        int16_t degree = 0, rational = 0;
        if (!c->IsType(QEN_LINE) &&
            GEI_GetCurveSplineLists(c, &degree, &rational, &control, nullptr, nullptr)) {
            for (int32_t k = 0; k < control.GetCount(); ++k)
                pts.push_back(*static_cast<const Pt3D*>(control.GetItem(k)));
        } else if (c->IsType(QEN_LINE) || c->IsType(QEN_ACURVE)) {
            for (int32_t k = 0; k < c->GetNumPts(); ++k) {
                Pt3D p;
                c->GetPts(&p, k);
                pts.push_back(p);
            }
        }
        if (pts.size() < 2)
            return false;
        bool alongU = onEdge(pts[0].y), alongV = onEdge(pts[0].x);
        for (const Pt3D& p : pts) {
            alongU = alongU && std::fabs(p.y - pts[0].y) < 1e-9;
            alongV = alongV && std::fabs(p.x - pts[0].x) < 1e-9;
        }
        if (!alongU && !alongV)
            return false;
    }
    return true;
}

// ---- trimmed faces ----

// The point of the spline record (knots 0..1) at u within knot span k (t_k <= u <= t_k+1), and
// its derivative; rational records through their weights.
void SplineAt(const DrmSplineRecord& r, int32_t k, double u, Pt3D* point, Pt3D* derivative) {
    const int32_t p = r.order - 1;
    const bool rational = r.flags & 1;
    std::vector<std::array<double, 4>> d(static_cast<size_t>(p + 1));
    for (int32_t j = 0; j <= p; ++j) {
        const auto i = static_cast<size_t>(k - p + j);
        const double w = rational ? r.w[i] : 1.0;
        d[static_cast<size_t>(j)] = {r.x[i] * w, r.y[i] * w, r.z[i] * w, w};
    }
    std::array<double, 4> last = d[static_cast<size_t>(p)], before = last;
    for (int32_t s = 1; s <= p; ++s) {
        for (int32_t j = p; j >= s; --j) {
            const auto i = static_cast<size_t>(k - p + j);
            const double t0 = r.knots[i], t1 = r.knots[i + static_cast<size_t>(p - s + 1)];
            const double alpha = t1 > t0 ? (u - t0) / (t1 - t0) : 0.0;
            auto& dj = d[static_cast<size_t>(j)];
            const auto& dl = d[static_cast<size_t>(j - 1)];
            if (s == p) {
                before = dl;
                last = dj;
            }
            for (size_t c = 0; c < 4; ++c)
                dj[c] = (1.0 - alpha) * dl[c] + alpha * dj[c];
        }
    }
    const std::array<double, 4>& h = d[static_cast<size_t>(p)];
    const double w = h[3] != 0.0 ? h[3] : 1.0;
    const Pt3D c(h[0] / w, h[1] / w, h[2] / w);
    *point = c;
    if (!derivative)
        return;
    // The last two points before the final step give the derivative of the homogeneous curve.
    const double span = r.knots[static_cast<size_t>(k + 1)] - r.knots[static_cast<size_t>(k)];
    std::array<double, 4> dh = {0, 0, 0, 0};
    if (p >= 1 && span > 0.0)
        for (size_t c = 0; c < 4; ++c)
            dh[c] = p * (last[c] - before[c]) / span;
    *derivative = Pt3D((dh[0] - dh[3] * c.x) / w, (dh[1] - dh[3] * c.y) / w, (dh[2] - dh[3] * c.z) / w);
}

Pt3D BezierAt(const Pt3D q[4], double t) {
    const double s = 1.0 - t;
    return q[0] * (s * s * s) + q[1] * (3 * s * s * t) + q[2] * (3 * s * t * t) + q[3] * (t * t * t);
}

// One trim curve of order 2 (a straight piece) or 4 (a cubic Bezier segment), in its Bezier form
// with the B-spline behind it.
DrmTrimCurve TrimPiece(const Pt3D* points, int32_t count) {
    auto bs = std::make_unique<DrmSplineRecord>();
    DrmSpline_Init(kDrmClassSpline, bs.get());
    bs->order = static_cast<int16_t>(count);
    bs->count = count;
    bs->dimension = 3;
    bs->flags = 4;
    bs->segmentIndex = static_cast<int16_t>(count - 1);
    for (int32_t i = 0; i < count; ++i) {
        bs->x.push_back(points[i].x);
        bs->y.push_back(points[i].y);
        bs->z.push_back(0.0);
        bs->w.push_back(1.0);
    }
    bs->knots.assign(static_cast<size_t>(count), 0.0);
    bs->knots.resize(static_cast<size_t>(2 * count), 1.0);
    DrmTrimCurve c;
    c.classIndex = kDrmClassSpline;
    c.spline = DrmSpline_ToBezier(std::move(bs));
    return c;
}

// How far a trim piece may stray from its curve, in the unit square of the parameters.
constexpr double kTrimFitTolerance = 1e-7;

Pt3D BezierTangent(const Pt3D q[4], double t) {
    const double s = 1.0 - t;
    return (q[1] - q[0]) * (3 * s * s) + (q[2] - q[1]) * (6 * s * t) + (q[3] - q[2]) * (3 * t * t);
}

// The distance from a point to the Bezier segment near its parameter t.
double DistanceToBezier(const Pt3D q[4], const Pt3D& p, double t) {
    for (int i = 0; i < 8; ++i) {
        const Pt3D d = BezierAt(q, t) - p, tangent = BezierTangent(q, t);
        const double speed = tangent.Dot(tangent);
        if (speed <= 0.0)
            break;
        t = std::clamp(t - d.Dot(tangent) / speed, 0.0, 1.0);
    }
    return (BezierAt(q, t) - p).Length();
}

// The cubic Bezier segment of the curve between u0 and u1 (within knot span k, z 0): the ends and
// their tangent directions, the tangents' lengths chosen so that it passes through the curve's
// middle (exact for the arcs of a circle to the sixth order), else the parametric Hermite form.
// True when it keeps within kTrimFitTolerance of the curve.
bool FitSegment(const DrmSplineRecord& r, int32_t k, double u0, double u1, std::array<Pt3D, 4>* out) {
    Pt3D p0, d0, p3, d3, mid;
    SplineAt(r, k, u0, &p0, &d0);
    SplineAt(r, k, u1, &p3, &d3);
    SplineAt(r, k, (u0 + u1) / 2, &mid, nullptr);
    for (Pt3D* v : {&p0, &d0, &p3, &d3, &mid})
        v->z = 0.0;
    const double h = (u1 - u0) / 3.0;
    std::array<Pt3D, 4>& q = *out;
    q = {p0, p0 + d0 * h, p3 - d3 * h, p3};
    // alpha d0 - beta d3 = 8/3 (mid - (p0 + p3) / 2), in the plane.
    const Pt3D rhs = (mid - (p0 + p3) * 0.5) * (8.0 / 3.0);
    const double det = d0.x * -d3.y - -d3.x * d0.y;
    const double scale = d0.Length() * d3.Length();
    if (scale > 0.0 && std::fabs(det) > 1e-6 * scale) {
        const double alpha = (rhs.x * -d3.y - -d3.x * rhs.y) / det;
        const double beta = (d0.x * rhs.y - rhs.x * d0.y) / det;
        if (alpha > 0.0 && beta > 0.0 && alpha < 3 * h && beta < 3 * h) {
            q[1] = p0 + d0 * alpha;
            q[2] = p3 - d3 * beta;
        }
    }
    for (double t : {0.125, 0.25, 0.375, 0.625, 0.75, 0.875}) {
        Pt3D on;
        SplineAt(r, k, u0 + (u1 - u0) * t, &on, nullptr);
        on.z = 0.0;
        if (DistanceToBezier(q.data(), on, t) > kTrimFitTolerance)
            return false;
    }
    return true;
}

// A curve of a parameter loop (unit square, z 0) as trim curves: straight pieces as they are,
// every other knot span as cubic Bezier segments through the curve's ends along its tangents
// there, split until they keep within kTrimFitTolerance of it. Readers that take a trim spline's points
// as a uniform cubic get exactly these segments.
bool TrimCurvesOf(EntData* curve, double minLength, std::vector<DrmTrimCurve>* out) {
    if (curve->IsType(QEN_LINE) && curve->GetNumPts() >= 2) {
        for (int32_t i = 0; i + 1 < curve->GetNumPts(); ++i) {
            Pt3D ends[2];
            curve->GetPts(&ends[0], i);
            curve->GetPts(&ends[1], i + 1);
            if ((ends[1] - ends[0]).Length() > 1e-12)
                out->push_back(TrimPiece(ends, 2));
        }
        return true;
    }
    DrmSplineRecord r;
    DrmSpline_Init(kDrmClassSpline, &r);
    if (!DrmSpline_FromCurve(curve, &r))
        return false;
    const int32_t p = r.order - 1;
    for (int32_t k = p; k < r.count; ++k) {
        const double a = r.knots[static_cast<size_t>(k)], b = r.knots[static_cast<size_t>(k + 1)];
        if (!(b > a))
            continue;
        if (p == 1) {
            Pt3D ends[2];
            SplineAt(r, k, a, &ends[0], nullptr);
            SplineAt(r, k, b, &ends[1], nullptr);
            if ((ends[1] - ends[0]).Length() > 1e-12)
                out->push_back(TrimPiece(ends, 2));
            continue;
        }
        std::vector<std::array<Pt3D, 4>> segments;
        for (int32_t pieces = 1;; pieces *= 2) {
            std::vector<std::array<Pt3D, 4>> tried;
            bool close = true;
            double shortest = 1e300;
            for (int32_t m = 0; m < pieces; ++m) {
                const double u0 = a + (b - a) * m / pieces, u1 = a + (b - a) * (m + 1) / pieces;
                std::array<Pt3D, 4> q;
                close = FitSegment(r, k, u0, u1, &q) && close;
                shortest = std::min(shortest, (q[3] - q[0]).Length());
                tried.push_back(q);
            }
            // Pieces shorter than readers can take are not made: the last fit stays.
            if (pieces > 1 && shortest < minLength)
                break;
            segments = std::move(tried);
            if (close || pieces >= 256)
                break;
        }
        for (auto& q : segments) {
            // A segment with a vanishing end tangent is written straight.
            if ((q[1] - q[0]).Length() < 1e-12 || (q[3] - q[2]).Length() < 1e-12) {
                const Pt3D ends[2] = {q[0], q[3]};
                if ((ends[1] - ends[0]).Length() > 1e-12)
                    out->push_back(TrimPiece(ends, 2));
            } else {
                out->push_back(TrimPiece(q.data(), 4));
            }
        }
    }
    return true;
}

// The trim curves of every parameter loop, one set per loop; false when a curve cannot be had.
bool ParameterSets(qenList* loops2D, double minLength, std::vector<std::vector<DrmTrimCurve>>* sets) {
    sets->clear();
    for (int32_t l = 0; l < loops2D->GetCount(); ++l) {
        auto* loop = static_cast<qenList*>(loops2D->GetItem(l));
        std::vector<DrmTrimCurve> set;
        for (int32_t i = 0; loop && i < loop->GetCount(); ++i)
            if (auto* c = static_cast<EntData*>(loop->GetItem(i)); !c || !TrimCurvesOf(c, minLength, &set))
                return false;
        if (!set.empty())
            sets->push_back(std::move(set));
    }
    return !sets->empty();
}

// The trim loops of a face from its parameter loops (the outer one last): loop 0, discarded by
// readers, the unit square and the outer loop; loop 1 every parameter loop, one curve set each;
// with holes loop 2, discarded, the parameter loops but the outer one.
bool TrimLoopsOf(qenList* loops2D, int32_t modelLoops, double minLength, std::vector<DrmTrimLoop>* out) {
    std::vector<std::vector<DrmTrimCurve>> sets;
    if (!ParameterSets(loops2D, minLength, &sets))
        return false;
    out->clear();
    DrmTrimLoop square;
    square.flags = 1;
    const Pt3D corners[5] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}};
    std::vector<DrmTrimCurve> box;
    for (int i = 0; i < 4; ++i) {
        DrmTrimCurve c;
        c.classIndex = kDrmClassLine;
        c.line = std::make_unique<DrmLineRecord>();
        DrmLine_Init(kDrmClassLine, c.line.get());
        c.line->start = corners[i];
        c.line->end = corners[i + 1];
        box.push_back(std::move(c));
    }
    square.sets.push_back(std::move(box));
    // The curve sets are made again for each loop that holds them (their records are owned).
    std::vector<std::vector<DrmTrimCurve>> again;
    ParameterSets(loops2D, minLength, &again);
    square.sets.push_back(std::move(again.back()));
    out->push_back(std::move(square));
    const size_t count = sets.size();
    DrmTrimLoop kept;
    kept.sets = std::move(sets);
    out->push_back(std::move(kept));
    if (modelLoops > 1 && count > 1) {
        DrmTrimLoop holes;
        holes.flags = 1;
        ParameterSets(loops2D, minLength, &holes.sets);
        holes.sets.pop_back();
        out->push_back(std::move(holes));
    }
    return true;
}

// ---- periodic nets ----

using Homog = std::array<double, 4>;

// Inserts u into the knots of the homogeneous rows (each a curve of degree p on the knots) once.
void InsertKnotRows(std::vector<std::vector<Homog>>* rows, std::vector<double>* knots, int32_t p, double u) {
    const auto& t = *knots;
    int32_t k = p;
    while (k + 1 < static_cast<int32_t>(t.size()) - p - 1 && t[static_cast<size_t>(k + 1)] <= u)
        ++k;
    for (auto& row : *rows) {
        std::vector<Homog> next(row.size() + 1);
        for (int32_t i = 0; i <= static_cast<int32_t>(row.size()); ++i) {
            const auto ui = static_cast<size_t>(i);
            if (i <= k - p) {
                next[ui] = row[ui];
            } else if (i > k) {
                next[ui] = row[ui - 1];
            } else {
                const double t0 = t[ui], t1 = t[ui + static_cast<size_t>(p)];
                const double alpha = t1 > t0 ? (u - t0) / (t1 - t0) : 0.0;
                for (size_t c = 0; c < 4; ++c)
                    next[ui][c] = (1.0 - alpha) * row[ui - 1][c] + alpha * row[ui][c];
            }
        }
        row = std::move(next);
    }
    knots->insert(knots->begin() + k + 1, u);
}

// A periodic direction (n poles, n + 2p flat knots) as the same surface on clamped knots: the
// first p poles repeated at the end, then the knots at the ends of the range raised to full
// multiplicity and what lies outside dropped.
void UnwrapPeriodic(std::vector<std::vector<Homog>>* rows, std::vector<double>* knots, int32_t p) {
    if (rows->empty())
        return;
    const auto n = static_cast<int32_t>((*rows)[0].size());
    std::vector<double>& t = *knots;
    const double period = t[static_cast<size_t>(n + p)] - t[static_cast<size_t>(p)];
    for (auto& row : *rows)
        for (int32_t i = 0; i < p; ++i)
            row.push_back(row[static_cast<size_t>(i)]);
    t.push_back(t[static_cast<size_t>(2 * p)] + period);
    const double a = t[static_cast<size_t>(p)], b = t[static_cast<size_t>(n + p)];
    auto multiplicity = [&](double u) { return static_cast<int32_t>(std::count(t.begin(), t.end(), u)); };
    for (int32_t m = multiplicity(a); m < p; ++m)
        InsertKnotRows(rows, knots, p, a);
    const auto first = static_cast<int32_t>(std::find(t.begin(), t.end(), a) - t.begin());
    // The pole before the run of a is the curve's start.
    const int32_t drop = first - 1;
    if (drop > 0) {
        t.erase(t.begin(), t.begin() + drop);
        for (auto& row : *rows)
            row.erase(row.begin(), row.begin() + drop);
    }
    t[0] = a;
    for (int32_t m = multiplicity(b); m < p; ++m)
        InsertKnotRows(rows, knots, p, b);
    const auto run = static_cast<int32_t>(std::find(t.begin(), t.end(), b) - t.begin());
    for (auto& row : *rows)
        row.resize(static_cast<size_t>(run));
    t.resize(static_cast<size_t>(run + p));
    t.push_back(b);
}

// The face's net (points premultiplied when rational) with every periodic direction unwrapped.
void UnwrapPeriodicNet(SplineSurfData* d) {
    const auto nu = static_cast<size_t>(d->nu), nv = static_cast<size_t>(d->nv);
    const bool periodicU = d->knotsU.size() == nu + 2 * static_cast<size_t>(d->degreeU);
    const bool periodicV = d->knotsV.size() == nv + 2 * static_cast<size_t>(d->degreeV);
    if (!periodicU && !periodicV)
        return;
    // grid[u][v]
    std::vector<std::vector<Homog>> grid(nu, std::vector<Homog>(nv));
    for (size_t u = 0; u < nu; ++u)
        for (size_t v = 0; v < nv; ++v) {
            const size_t k = u * nv + v;
            const Pt3D& q = d->points[k];
            grid[u][v] = {q.x, q.y, q.z, k < d->weights.size() ? d->weights[k] : 1.0};
        }
    auto transpose = [](const std::vector<std::vector<Homog>>& g) {
        std::vector<std::vector<Homog>> t(g.empty() ? 0 : g[0].size(), std::vector<Homog>(g.size()));
        for (size_t i = 0; i < g.size(); ++i)
            for (size_t j = 0; j < g[i].size(); ++j)
                t[j][i] = g[i][j];
        return t;
    };
    if (periodicV)
        UnwrapPeriodic(&grid, &d->knotsV, d->degreeV);
    if (periodicU) {
        std::vector<std::vector<Homog>> columns = transpose(grid);
        UnwrapPeriodic(&columns, &d->knotsU, d->degreeU);
        grid = transpose(columns);
    }
    d->nu = static_cast<int32_t>(grid.size());
    d->nv = d->nu > 0 ? static_cast<int32_t>(grid[0].size()) : 0;
    d->knotCountU = static_cast<int32_t>(d->knotsU.size());
    d->knotCountV = static_cast<int32_t>(d->knotsV.size());
    d->formU = d->formV = 0;
    d->points.clear();
    d->weights.clear();
    for (const auto& row : grid)
        for (const Homog& h : row) {
            d->points.emplace_back(h[0], h[1], h[2]);
            d->weights.push_back(h[3]);
        }
}

// The shortest trim piece worth making, in the unit square of the face's parameters: readers
// build each piece's image on the surface through points of it and take points closer than
// 0.0005 for one, so a piece spans at least 0.02 of the model where the curve allows.
double MinTrimLength(const SplineSurfData& d) {
    Pt3D low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
    for (size_t k = 0; k < d.points.size(); ++k) {
        const double w = k < d.weights.size() && d.weights[k] != 0.0 && (d.rationalU || d.rationalV) ? d.weights[k] : 1.0;
        const Pt3D p = d.points[k] / w;
        low = Pt3D(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Pt3D(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const double size = d.points.empty() ? 0.0 : (high - low).Length();
    return size > 0.0 ? 0.02 / size : 0.0;
}

// The curve entities of a solid's or kernel surface's body edges, made when it has none yet.
std::vector<EntData*> EdgeCurvesOf(EntData* e) {
    qenList* list = nullptr;
    if (auto* solid = dynamic_cast<SolidClass*>(e)) {
        if (solid->EdgeCurves.GetCount() == 0)
            solid->Tessellate(1, 0, 0);
        list = &solid->EdgeCurves;
    } else if (auto* surface = dynamic_cast<ASurfClass*>(e)) {
        if (surface->EdgeCurves.GetCount() == 0)
            surface->Tessellate(1, 0, 0);
        list = &surface->EdgeCurves;
    }
    std::vector<EntData*> curves;
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        if (auto* curve = static_cast<EntData*>(list->GetItem(i)))
            curves.push_back(curve);
    return curves;
}

// A solid or kernel surface as a volume of its edge curves and of NURBS surface records, one
// per face: a face bounded
// by the unit square of its parameters untrimmed, any other with its trim loops. A face whose
// data cannot be had is left out; an entity with no face written writes nothing.
void WriteVolume(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    int32_t isoU = 4, isoV = 4;
    if (e->IsType(QEN_SOLID)) {
        auto* s = static_cast<SolidClass*>(e);
        isoU = std::max<int32_t>(4, s->IsoU);
        isoV = std::max<int32_t>(4, s->IsoV);
    }
    NurbsFaceSet faces;
    if (!GEI_FaceToNurbsData(e, &faces) || faces.faces.empty())
        return;
    auto records = std::make_shared<std::vector<std::shared_ptr<DrmNurbSurfRecord>>>();
    for (const KernelRef& face : faces.faces) {
        SplineSurfData d;
        qenList loops3D, loops2D;
        const bool got = GEI_FaceTrimData(face, &d, &loops3D, &loops2D) != 0;
        const bool square = got && SquareOnly(&loops2D);
        std::vector<DrmTrimLoop> loops;
        const bool trimmed =
            got && !square && TrimLoopsOf(&loops2D, loops3D.GetCount(), MinTrimLength(d), &loops);
        TrimLoops_Free(&loops3D);
        TrimLoops_Free(&loops2D);
        if (!(square || trimmed) || d.nu < 2 || d.nv < 2 ||
            d.points.size() != static_cast<size_t>(d.nu) * static_cast<size_t>(d.nv)) {
            // Left out (neither its byte nor a record): an empty record could stop a reader
            // before the records that follow the volume.
            continue;
        }
        if (!(d.rationalU || d.rationalV))
            d.weights.assign(d.points.size(), 1.0);
        UnwrapPeriodicNet(&d);
        auto r = std::make_shared<DrmNurbSurfRecord>();
        DrmNurbSurfInit(kDrmClassNurbSurface, r.get());
        FillHeader(e, ctx, kDrmClassNurbSurface, &r->g);
        const bool rational = d.rationalU || d.rationalV;
        DrmNurbSurfAlloc(r.get(), d.degreeU + 1, d.degreeV + 1, d.nu, d.nv, isoU + 2, isoV + 2,
                         static_cast<uint8_t>((rational ? 1 : 0) | (trimmed ? 2 : 0)));
        for (int32_t u = 0; u < d.nu; ++u)
            for (int32_t v = 0; v < d.nv; ++v) {
                const size_t k = static_cast<size_t>(u) * static_cast<size_t>(d.nv) + static_cast<size_t>(v);
                const double w = rational && k < d.weights.size() && d.weights[k] != 0.0 ? d.weights[k] : 1.0;
                // The face's data holds a rational net premultiplied; the record's transfer
                // does that itself.
                r->points[static_cast<size_t>(u)][static_cast<size_t>(v)] = d.points[k] / w;
                r->weights[static_cast<size_t>(u)][static_cast<size_t>(v)] = w;
            }
        r->uKnots = d.knotsU;
        r->vKnots = d.knotsV;
        r->loops = std::move(loops);
        records->push_back(r);
    }
    if (records->empty())
        return;
    // The edge curves first, each as the records it writes (a curve that writes none is left
    // out), then the faces.
    auto edges = std::make_shared<std::vector<DrmRecordWriter>>();
    for (EntData* curve : EdgeCurvesOf(e))
        DrmExport_CollectEntity(curve, const_cast<DrmExportContext&>(ctx), true, edges.get());
    out->push_back(Framed(kDrmClassVolume, [records, edges, isoU, isoV](DrmFile* f) {
        DrmVolumeRecord v;
        DrmVolumeInit(&v);
        v.uIsolines = isoU;
        v.vIsolines = isoV;
        v.partIsEdge.assign(edges->size(), 1);
        v.partIsEdge.resize(edges->size() + records->size(), 0);
        v.parts = [records, edges](DrmFile* file, int32_t i) {
            if (static_cast<size_t>(i) < edges->size())
                return (*edges)[static_cast<size_t>(i)](file);
            auto& r = (*records)[static_cast<size_t>(i) - edges->size()];
            const int32_t at = DrmFile_FindClass(file, kDrmClassNurbSurface, true);
            DrmBeginRecord(file, at);
            const bool ok = DrmNurbSurfTransfer(DrmImport(), r.get(), file) >= 0;
            DrmEndRecord(file, 1);
            return ok;
        };
        return DrmVolumeTransfer(&v, f) >= 0;
    }));
}

// The part every dimension record shares: tolerances, decimals, arrows, zero suppression, the
// text and its placement.
void FillDimension(DimenClass* dim, const DrmExportContext& ctx, int16_t cls, DrmDimenRecord* d) {
    FillHeader(dim, ctx, cls, &d->g);
    d->lowerTolerance = static_cast<float>(dim->GetLowerTol());
    d->upperTolerance = static_cast<float>(dim->GetUpperTol());
    d->decimals = static_cast<uint8_t>(dim->GetDecimals());
    d->toleranceDecimals = static_cast<uint8_t>(dim->GetTolDecimals());
    d->arrowType = static_cast<uint8_t>(dim->GetArrowType() - 1);
    d->arrowHeight = static_cast<float>(dim->GetArrowHeight(true));
    d->arrowLength = static_cast<float>(dim->GetArrowLength(true));
    d->zeroSuppression = static_cast<uint8_t>((dim->GetDimLeadingZeros() ? 1 : 0) |
                                              (dim->GetDimTrailingZeros() ? 2 : 0) |
                                              (dim->GetTolLeadingZeros() ? 4 : 0) |
                                              (dim->GetTolTrailingZeros() ? 8 : 0));
    d->text = dim->GetTextString().substr(0, 255);
    const uint8_t placement = dim->GetTextPlacement();
    d->textPlacement = placement == 3 ? 1 : placement == 4 ? 2 : 0;
    switch (dim->GetTolDisplayMode()) {
    case 2: d->toleranceMode = 1; break;
    case 3: d->toleranceMode = 7; break;
    case 4: d->toleranceMode = 8; break;
    case 5: d->toleranceMode = 3; break;
    case 6: d->toleranceMode = 4; break;
    case 7: d->toleranceMode = 5; break;
    case 8: d->toleranceMode = 6; break;
    case 13: d->toleranceMode = 2; break;
    default: d->toleranceMode = 0; break;
    }
}

// A horizontal, vertical or aligned dimension as a linear dimension record: its three points,
// the shared part and its plane.
void WriteLinearDimension(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* dim = static_cast<DimenClass*>(e);
    if (e->GetNumPts() < 3)
        return;
    auto r = std::make_shared<DrmLinearDimenRecord>();
    DrmLinearDimenInit(kDrmClassLinearDimen, r.get());
    FillDimension(dim, ctx, kDrmClassLinearDimen, &r->d);
    e->GetPts(&r->p1, 0);
    e->GetPts(&r->p2, 1);
    e->GetPts(&r->p3, 2);
    r->kind = e->IsSubType(kDimHorizontal) ? 1 : e->IsSubType(kDimVertical) ? 0 : 2;
    r->xAxis = dim->GetSettings().PlaneX;
    r->yAxis = dim->GetSettings().PlaneY;
    out->push_back(Framed(kDrmClassLinearDimen, [r](DrmFile* f) {
        return DrmLinearDimenTransfer(DrmImport(), r.get(), f) >= 0;
    }));
}

// A radius or diameter dimension as a radial dimension record: centre, arc point and text point,
// the kind (bit 1 a diameter, bit 0 the second form of each) and the dimension's plane.
void WriteRadialDimension(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* dim = static_cast<DimenClass*>(e);
    if (e->GetNumPts() < 3)
        return;
    auto r = std::make_shared<DrmRadialDimenRecord>();
    DrmRadialDimenInit(kDrmClassRadialDimen, r.get());
    FillDimension(dim, ctx, kDrmClassRadialDimen, &r->d);
    e->GetPts(&r->p1, 0);
    e->GetPts(&r->p2, 1);
    e->GetPts(&r->p3, 2);
    const int32_t subtype = e->IsSubType(255);
    r->kind = static_cast<uint8_t>((subtype == kDimRadius + 1 || subtype == kDimDiameter + 1 ? 1 : 0) |
                                   (subtype >= kDimDiameter ? 2 : 0));
    // The dimension's own plane, so that one outside the XY plane comes back where it was.
    const Pt3D x = dim->GetSettings().PlaneX, y = dim->GetSettings().PlaneY;
    const Pt3D n = x.Cross(y);
    if (x.Length() > 0.0 && n.Length() > 0.0) {
        r->xAxis = x / x.Length();
        r->normal = n / n.Length();
    }
    out->push_back(Framed(kDrmClassRadialDimen, [r](DrmFile* f) {
        return DrmRadialDimenTransfer(DrmImport(), r.get(), f) >= 0;
    }));
}

// A hatch as a clump of the lines it is drawn with, each written as a line of the hatch's pen
// and layer (in the flat form put into the view); nothing when it has none.
void WriteHatch(EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    std::vector<EntData*> lines;
    if (!HATCH_ExplodeToLines(static_cast<HatchClass*>(e), &lines))
        return;
    std::vector<DrmRecordWriter> members;
    ++ctx.groupDepth;
    for (EntData* line : lines) {
        if (line) {
            line->Header.layer = e->Header.layer;
            line->Header.lineStyle = e->Header.lineStyle;
            line->Header.flagMask = e->Header.flagMask;
            DrmExport_CollectEntity(line, ctx, true, &members);
        }
        delete line;
    }
    --ctx.groupDepth;
    if (!members.empty())
        out->push_back(Clump(std::move(members)));
}

// A mesh as the line records of its faces' edges (an edge two faces share is written for each).
void WriteMesh(EntData* e, const DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* m = static_cast<MeshClass*>(e);
    if (!m->Faces || !m->Vertices)
        return;
    auto at = [&](int32_t i, Pt3D* p) {
        if (i < 0 || i >= m->VertexCount)
            return false;
        *p = Pt3D(m->Vertices[i].x, m->Vertices[i].y, m->Vertices[i].z);
        return true;
    };
    for (int32_t f = 0; f < m->FaceCount; ++f) {
        const MeshFace& face = m->Faces[f];
        Pt3D a, b, c, d;
        if (!at(face.vertex[0], &a) || !at(face.vertex[1], &b) || !at(face.vertex[2], &c))
            continue;
        out->push_back(LineRecord(e, ctx, a, b, false));
        out->push_back(LineRecord(e, ctx, b, c, false));
        if (face.vertex[3] >= 0 && at(face.vertex[3], &d)) {
            out->push_back(LineRecord(e, ctx, c, d, false));
            out->push_back(LineRecord(e, ctx, d, a, false));
        } else {
            out->push_back(LineRecord(e, ctx, c, a, false));
        }
    }
}

// The dimension kinds the format has no record of, written as the pieces they explode into.
bool ExplodedKind(int32_t subtype) {
    return subtype == 80 || (subtype >= 82 && subtype <= 91) || (subtype >= 96 && subtype <= 103) ||
           subtype == 106;
}

struct MemberSearch {
    bool found = false;
};

int16_t NoteGroup(EntData* other, void* context) {
    if (other && other->IsType(QEN_GROUP)) {
        static_cast<MemberSearch*>(context)->found = true;
        return 0;
    }
    return 1;
}

bool IsGroupMember(EntData* e) {
    MemberSearch s;
    LinkMgr::ForEachChild(e->Links, LINK_GROUP, NoteGroup, &s);
    return s.found;
}

void WriteGroup(EntData* e, DrmExportContext& ctx, std::vector<DrmRecordWriter>* out) {
    auto* g = static_cast<GroupClass*>(e);
    if (ctx.groupDepth >= kDrmMaxGroupDepth)
        return;
    std::vector<DrmRecordWriter> members;
    ++ctx.groupDepth;
    for (EntData* m : g->Members())
        DrmExport_CollectEntity(m, ctx, true, &members);
    --ctx.groupDepth;
    out->push_back(Clump(std::move(members)));
}

}  // namespace

bool DrmExport_IsExportable(EntData* e, const DrmExportContext& ctx) {
    if (!e || e->Header.drawingViewId != 0)
        return false;
    if (ctx.mode == 3)
        return ctx.groupDepth > 0 || (e->IsHighlighted(255) && e->IsDisplayable());
    return !e->IsDeleted(255) && e->Header.shown && (ctx.groupDepth > 0 || !IsGroupMember(e));
}

void DrmExport_CollectEntity(EntData* e, DrmExportContext& ctx, bool forced,
                             std::vector<DrmRecordWriter>* out) {
    if (!e || (!forced && !DrmExport_IsExportable(e, ctx)))
        return;
    if (ctx.flat && DrmFlat_Collect(e, ctx, out))
        return;
    switch (e->IsType(0)) {
    case QEN_LINE: WriteLine(e, ctx, out); break;
    case QEN_CIRCLE: WriteCircle(e, ctx, out); break;
    case QEN_CONIC: case QEN_SPLINE: case QEN_ACURVE: case QEN_BSPLINE:
        SplineRecords(e, e, ctx, out);
        break;
    case QEN_ELLIPSE: WriteEllipse(e, ctx, out); break;
    case QEN_POLYGON: WritePolygon(e, ctx, out); break;
    case QEN_POINT: WritePoint(e, ctx, out); break;
    case QEN_GROUP: WriteGroup(e, ctx, out); break;
    case QEN_TEXT: WriteText(e, ctx, out); break;
    case QEN_SOLID: case QEN_ASURFACE: WriteVolume(e, ctx, out); break;
    case QEN_MESH: WriteMesh(e, ctx, out); break;
    case QEN_HATCH: WriteHatch(e, ctx, out); break;
    case QEN_DRAWINGVIEW: DrmFlat_DrawingView(e, ctx, out); break;
    case QEN_DIMENSION:
        if (e->IsSubType(kDimHorizontal) || e->IsSubType(kDimVertical) || e->IsSubType(kDimOblique)) {
            WriteLinearDimension(e, ctx, out);
        } else if (e->IsSubType(255) >= kDimRadius && e->IsSubType(255) <= kDimDiameter + 1) {
            WriteRadialDimension(e, ctx, out);
        } else if (ExplodedKind(e->IsSubType(255))) {
            // The pieces live in a list of their own: the writers take what they need of them
            // now, and they go when it does, never joining the document.
            std::vector<std::unique_ptr<EntData>> pieces;
            static_cast<DimenClass*>(e)->Explode(&pieces);
            for (const auto& piece : pieces)
                DrmExport_CollectEntity(piece.get(), ctx, true, out);
        }
        break;
    default: break;
    }
}

int32_t DrmExport_CountRecords(EntData* e, DrmExportContext& ctx) {
    std::vector<DrmRecordWriter> records;
    DrmExport_CollectEntity(e, ctx, false, &records);
    return static_cast<int32_t>(records.size());
}
