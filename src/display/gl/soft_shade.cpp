// Software shading row by row with a one-row depth buffer, and the zebra cylinder.
#include "display/gl/soft_shade.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <vector>

#include "base/istring.h"
#include "base/memory.h"
#include "display/light_list.h"
#include "display/gl/painter_output.h"
#include "display/render_options.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "facets/facet_cache.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "views/view_class.h"

ZebraSettings gZebraSettings;

namespace {

constexpr float kEmptyDepth = -10000000.0f;
constexpr uint32_t kShadingText = 3551;

int32_t gZRowCount = 0;
int32_t gLastRowCount = 0;
bool (*gCancelCheck)() = nullptr;

bool BreakSet() { return gBreakFlag != 0; }

bool CancelRequested() {
    if (gCancelCheck)
        return gCancelCheck();
    return EVT_CheckCancel(10) != 0;
}

// One corner of a triangle on its way to the row: pixel x and y, view depth, model normal and
// model position.
struct Corner {
    double x = 0, y = 0, depth = 0;
    Pt3D n, p;
};

struct SpanEnd {
    double x = 0, depth = 0;
    Pt3D n, p;
};

// The value of edge a-b on row y: ((y - ya) vb + (yb - y) va) / (yb - ya), or va on a flat edge.
SpanEnd OnEdge(const Corner& a, const Corner& b, double y) {
    SpanEnd e;
    if (a.y == b.y) {
        e.x = a.x;
        e.depth = a.depth;
        e.n = a.n;
        e.p = a.p;
        return e;
    }
    const double wa = (b.y - y) / (b.y - a.y), wb = (y - a.y) / (b.y - a.y);
    e.x = wb * b.x + wa * a.x;
    e.depth = wb * b.depth + wa * a.depth;
    e.n = b.n * wb + a.n * wa;
    e.p = b.p * wb + a.p * wa;
    return e;
}

bool EdgeCounts(const Corner& a, const Corner& b, double y) {
    return y >= std::min(a.y, b.y) && y <= std::max(a.y, b.y);
}

// The two span ends of the row, by the rule of the edges that the row meets.
bool SpanEnds(const Corner* c, double y, SpanEnd* left, SpanEnd* right) {
    const bool e0 = EdgeCounts(c[0], c[1], y), e1 = EdgeCounts(c[1], c[2], y),
               e2 = EdgeCounts(c[2], c[0], y);
    const int count = int(e0) + int(e1) + int(e2);
    if (count < 2)
        return false;
    if (count == 3) {
        if (c[0].y == y && c[1].y == y && c[2].y == y) {
            // Flat on the row: one span between the outermost corners.
            int lo = 0, hi = 0;
            for (int i = 1; i < 3; ++i) {
                if (c[i].x < c[lo].x)
                    lo = i;
                if (c[i].x > c[hi].x)
                    hi = i;
            }
            *left = OnEdge(c[lo], c[lo], y);
            *right = OnEdge(c[hi], c[hi], y);
            return true;
        }
        // Through a corner: from it to the opposite edge.
        int k = c[0].y == y ? 0 : (c[1].y == y ? 1 : 2);
        const int a = k, b = (k + 1) % 3, d = (k + 2) % 3;
        *left = OnEdge(c[a], c[b], y);
        *right = OnEdge(c[b], c[d], y);
        return true;
    }
    int pick[2], n = 0;
    if (e0)
        pick[n++] = 0;
    if (e1)
        pick[n++] = 1;
    if (e2)
        pick[n++] = 2;
    *left = OnEdge(c[pick[0]], c[(pick[0] + 1) % 3], y);
    *right = OnEdge(c[pick[1]], c[(pick[1] + 1) % 3], y);
    return true;
}

Pt3D Unit(const Pt3D& v) {
    const double len = v.Length();
    return len > 1e-300 ? v / len : v;
}

// The rows of the shading's current run: lights built, the view's reversed direction.
struct RunState {
    Pt3D towardsEye;
    int16_t left = 0, right = 0, top = 0, bottom = 0;
    bool depthClip = false;
    double nearZ = 0, farZ = 0;
};
RunState gRun;

void BeginRun(const ViewClass* v) {
    gRun.towardsEye = v->ViewDirection();
    gRun.left = v->sMinX;
    gRun.right = v->sMaxX;
    gRun.top = v->sMinY;
    gRun.bottom = v->sMaxY;
    gRun.depthClip = gRenderOptions && gRenderOptions->DepthClip;
    gRun.nearZ = std::min(v->viewMin.z, v->viewMax.z);
    gRun.farZ = std::max(v->viewMin.z, v->viewMax.z);
}

void PixelColour(int16_t mode, const Pt3D& p, const Pt3D& nIn, const double* base,
                 DColor* out) {
    const Pt3D n = Unit(nIn);
    switch (mode) {
    case 32: {
        double r = 0, g = 0, b = 0;
        SoftShade_DraftColor(std::fabs(n.z), &r, &g, &b);
        *out = DColor{r, g, b};
        return;
    }
    case 33:
    case 34: {
        const RGB8 s = gZebraSettings.StripeColor(p, n, mode == 33);
        const double stripe[3] = {s.red / 255.0, s.green / 255.0, s.blue / 255.0};
        RENDER_ShadeColor(&p, &n, &gRun.towardsEye, stripe, out);
        return;
    }
    default: RENDER_ShadeColor(&p, &n, &gRun.towardsEye, base, out); return;
    }
}

// The row of one triangle whose corners are already in pixels.
int32_t RasterRow(const Corner* c, const double* base, int16_t row, int16_t mode) {
    const double y = row;
    if (row < gRun.top || row > gRun.bottom)
        return 0;
    if ((c[0].y < y && c[1].y < y && c[2].y < y) || (c[0].y > y && c[1].y > y && c[2].y > y))
        return 0;
    if ((c[0].x < gRun.left && c[1].x < gRun.left && c[2].x < gRun.left) ||
        (c[0].x > gRun.right && c[1].x > gRun.right && c[2].x > gRun.right))
        return 0;
    SpanEnd l, r;
    if (!SpanEnds(c, y, &l, &r))
        return 0;
    int32_t xl = static_cast<int32_t>(l.x), xr = static_cast<int32_t>(r.x);
    if (xl > xr) {
        std::swap(xl, xr);
        std::swap(l, r);
    }
    float* zrow = gRenderOptions ? gRenderOptions->ZBufferRow : nullptr;
    int32_t written = 0;
    for (int32_t x = std::max<int32_t>(xl, gRun.left); x <= xr && x <= gRun.right; ++x) {
        if (BreakSet())
            break;
        const double t = xr == xl ? 1.0 : double(x - xl) / double(xr - xl);
        const double depth = l.depth + (r.depth - l.depth) * t;
        const int32_t col = x - gRun.left;
        if (zrow && col < gZRowCount) {
            if (depth < zrow[col])
                continue;
            if (gRun.depthClip && (depth < gRun.nearZ || depth > gRun.farZ))
                continue;
            zrow[col] = static_cast<float>(depth);
        }
        const Pt3D n = l.n + (r.n - l.n) * t;
        const Pt3D p = l.p + (r.p - l.p) * t;
        DColor colour;
        PixelColour(mode, p, n, base, &colour);
        RGB8 px;
        px.SetFromVector(colour);
        W2D_SetPixel(static_cast<int16_t>(x), row, px.red, px.green, px.blue);
        ++written;
    }
    return written;
}

void ToCorners(const ViewClass* v, const Pt3D* model, const Pt3D* normals, Corner* out) {
    Pt3D proj[3] = {model[0], model[1], model[2]};
    v->ProjectPoints(3, proj, 0);
    for (int i = 0; i < 3; ++i) {
        int16_t px = 0, py = 0;
        v->ViewToPixel(proj[i].x, proj[i].y, proj[i].z, &px, &py);
        out[i].x = px;
        out[i].y = py;
        out[i].depth = proj[i].z;
        out[i].n = normals[i];
        out[i].p = model[i];
    }
}

// One entity's triangles in pixels, made once per shading: the rows only read them.
struct ShadedTriangle {
    Corner c[3];
    int16_t top, bottom;
};
struct ShadedEntity {
    EntData* entity = nullptr;
    double base[3] = {0, 0, 0};
    int16_t top = 0, bottom = -1;
    std::vector<ShadedTriangle> triangles;
};

void AddTriangle(const ViewClass* v, ShadedEntity* se, const Pt3D* corners, const Pt3D* normals) {
    ShadedTriangle t;
    ToCorners(v, corners, normals, t.c);
    t.top = static_cast<int16_t>(std::min({t.c[0].y, t.c[1].y, t.c[2].y}));
    t.bottom = static_cast<int16_t>(std::max({t.c[0].y, t.c[1].y, t.c[2].y}));
    if (se->triangles.empty()) {
        se->top = t.top;
        se->bottom = t.bottom;
    } else {
        se->top = std::min(se->top, t.top);
        se->bottom = std::max(se->bottom, t.bottom);
    }
    se->triangles.push_back(t);
}

// Solids and kernel surfaces with a facet cache; a quadrilateral is (0, 1, 2) and (2, 3, 0).
bool PrepareEntity(const ViewClass* v, EntData* e, ShadedEntity* se) {
    const int32_t type = e->IsType(0);
    if (type != QEN_SOLID && type != QEN_ASURFACE)
        return false;
    // A copy of the entity's facets, ours to free.
    const std::unique_ptr<FaceListClass> owned(e->GetFaceList());
    FaceListClass* faces = owned.get();
    if (!faces)
        return false;
    RGB8 pen;
    e->GetEffectivePen(&pen);
    se->entity = e;
    se->base[0] = pen.red / 255.0;
    se->base[1] = pen.green / 255.0;
    se->base[2] = pen.blue / 255.0;
    for (int32_t f = 0; f < faces->GetFaceCount(); ++f) {
        const DPt3D* vs = faces->GetVerticesAt(f);
        const DPt3D* ns = faces->GetNormalsAt(f);
        const FacetView fs = faces->GetFacetsAt(f);
        const int32_t nv = faces->GetVertexCountAt(f), nn = faces->GetNormalCountAt(f);
        const int32_t nf = faces->GetFacetCountAt(f);
        if (!vs || !fs)
            continue;
        for (int32_t i = 0; i < nf; ++i) {
            const FacetRec r = fs[i];
            Pt3D p[3], n[3];
            bool ok = true;
            for (int k = 0; k < 3 && ok; ++k) {
                ok = r.vertex[k] >= 0 && r.vertex[k] < nv;
                if (!ok)
                    break;
                p[k].SetFromDPt3D(vs[r.vertex[k]]);
                if (ns && r.Normal(k) >= 0 && r.Normal(k) < nn)
                    n[k].SetFromDPt3D(ns[r.Normal(k)]);
            }
            if (!ok)
                continue;
            AddTriangle(v, se, p, n);
        }
    }
    return true;
}

}  // namespace

// ---- zebra settings ---------------------------------------------------------------------------

void ZebraSettings::SetAxis(int16_t a) {
    if (a >= 0 && a <= 2)
        axis = a;
}
void ZebraSettings::SetStripeCount(int16_t n) {
    if (n > 1)
        stripeCount = n;
}
void ZebraSettings::SetRadius(double r) {
    if (r > 0.0001)
        radius = r;
}
void ZebraSettings::SetDarkRatio(double r) {
    if (r > 0.0 && r < 1.0)
        darkRatio = r;
}

int16_t ZebraSettings::GetAxisVector(Pt3D* out) const {
    if (out) {
        switch (axis) {
        case 0: *out = Pt3D(1, 0, 0); break;
        case 1: *out = Pt3D(0, 1, 0); break;
        case 2: *out = Pt3D(0, 0, 1); break;
        default: break;
        }
    }
    return axis;
}

void ZebraSettings::SetupFrame() {
    Pt3D a(0, 1, 0);
    GetAxisVector(&a);
    frameRotation = Matrix3D(a, Pt3D(0, 1, 0));
    if (const ViewClass* v = gCurrentView)
        eyePoint = v->refPt + Pt3DScaleToLength(v->ViewDirection(), 2.0 * radius);
}

int16_t SolveCylinderHit(const Pt3D& o, const Pt3D& d, double r, double* t1, double* t2) {
    const double a = d.x * d.x + d.z * d.z;
    const double b = 2.0 * (o.x * d.x + o.z * d.z);
    const double c = o.x * o.x + o.z * o.z - r * r;
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0 || std::fabs(a) <= 5e-7)
        return 0;
    const double s = std::sqrt(disc);
    double u = (-b - s) / (2.0 * a), w = (-b + s) / (2.0 * a);
    if (u > w)
        std::swap(u, w);
    if (t1)
        *t1 = u;
    if (t2)
        *t2 = w;
    return u >= 0.0 && w >= 0.0 ? 2 : -2;
}

int16_t ZebraSettings::IntersectRay(const Pt3D& o, const Pt3D& d) {
    rayOrigin = o;
    rayDirection = d;
    const Pt3D shifted = o - centre;
    const Pt3D of = TransformPoint(&shifted, &frameRotation);
    const Pt3D df = TransformPoint(&d, &frameRotation);
    double t1 = 0, t2 = 0;
    const int16_t r = SolveCylinderHit(of, df, radius, &t1, &t2);
    if (r == 0)
        return 0;
    // The frame keeps lengths: the parameters hold on the model-space ray.
    const Pt3D& dn = d;
    if (r == 2) {
        firstHit = o + dn * t1;
        secondHit = o + dn * t2;
    } else {
        firstHit = o + dn * t2;
        secondHit = o + dn * t1;
    }
    if ((firstHit - secondHit).Length() < tangentTolerance)
        return 1;
    return r;
}

RGB8 ZebraSettings::StripeColor(const Pt3D& p, const Pt3D& n, bool reflect) {
    Pt3D dir = n;
    if (reflect) {
        const Pt3D i = Unit(p - eyePoint);
        dir = i - n * (2.0 * i.Dot(n));
    }
    workVector = dir;
    if (IntersectRay(p, dir) == 0)
        return lightColor;
    Pt3D a(0, 1, 0);
    GetAxisVector(&a);
    Pt3D h = Unit(firstHit - centre);
    h = h - a * h.Dot(a);
    const Pt3D ref = axis == 0 ? Pt3D(0, 1, 0) : Pt3D(1, 0, 0);
    const Pt3D origin(0, 0, 0);
    const double angle = AngleAroundAxis(&ref, &origin, &h, &a);
    const double period = 360.0 / stripeCount;
    const double f = angle / period - std::floor(angle / period);
    return f <= darkRatio ? darkColor : lightColor;
}

void SoftShade_DraftColor(double v, double* r, double* g, double* b) {
    v = std::clamp(v, 0.0, 1.0);
    if (v < 0.5) {
        *r = 1.0 - v;
        *g = v;
        *b = 0.0;
    } else {
        *r = 0.0;
        *g = v;
        *b = 1.0 - v;
    }
}

// ---- the shading -------------------------------------------------------------------------------

bool SoftShade_AllocZBufferRow() {
    if (!gRenderOptions || !gCurrentView)
        return false;
    const int32_t n = std::max<int32_t>(1, gCurrentView->sMaxX - gCurrentView->sMinX + 1);
    if (n != gZRowCount || !gRenderOptions->ZBufferRow) {
        void* grown = MemRealloc(gRenderOptions->ZBufferRow, sizeof(float) * size_t(n));
        if (!CheckAllocation(grown, "RENDER_ZBUFFER"))
            return false;  // the old row stays the settings'
        gRenderOptions->ZBufferRow = static_cast<float*>(grown);
        gZRowCount = n;
    }
    std::fill(gRenderOptions->ZBufferRow, gRenderOptions->ZBufferRow + gZRowCount, kEmptyDepth);
    return true;
}

bool SoftShade_RowSpan(const Pt3D* pc, int16_t row, int32_t* xl, int32_t* xr) {
    Corner c[3];
    for (int i = 0; i < 3; ++i) {
        c[i].x = pc[i].x;
        c[i].y = pc[i].y;
        c[i].depth = pc[i].z;
    }
    SpanEnd l, r;
    if (!SpanEnds(c, row, &l, &r))
        return false;
    int32_t a = static_cast<int32_t>(l.x), b = static_cast<int32_t>(r.x);
    if (a > b)
        std::swap(a, b);
    *xl = a;
    *xr = b;
    return true;
}

int32_t SoftShade_RasterTriangleRow(const Pt3D* corners, const Pt3D* normals,
                                    const double* base, int16_t row, int16_t mode) {
    const ViewClass* v = gCurrentView;
    if (!v || !corners || !normals)
        return 0;
    BeginRun(v);
    Corner c[3];
    ToCorners(v, corners, normals, c);
    return RasterRow(c, base, row, mode);
}

int32_t RENDER_SoftwareShade(int16_t mode) {
    gLastRowCount = 0;
    EntListClass* list = DocEntities();
    ViewClass* v = gCurrentView;
    if (!list || !list->GetFirst() || !v || !gRenderOptions)
        return 0;
    if (!SoftShade_AllocZBufferRow())
        return -1;
    LIGHT_BuildLightList(0);
    BeginRun(v);

    // The rows the document covers.
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    ComputeDocumentExtents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    if (x0 > x1)
        return 0;
    int16_t px0 = 0, py0 = 0, px1 = 0, py1 = 0;
    v->ViewToPixel(x0, y0, 0, &px0, &py0);
    v->ViewToPixel(x1, y1, 0, &px1, &py1);
    const int32_t firstRow = std::min(py0, py1), endRow = std::max(py0, py1);

    const std::string kept = MsgLine_GetPrompt();
    const char* text = gIString ? gIString->GetString(kShadingText) : "";
    MsgLine_Show(1, 0, text);
    if (mode == 33 || mode == 34)
        gZebraSettings.SetupFrame();

    std::vector<ShadedEntity> entities;
    for (EntListElement* n = list->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsDisplayable())
            continue;
        ShadedEntity se;
        if (PrepareEntity(v, e, &se) && !se.triangles.empty())
            entities.push_back(std::move(se));
    }

    int32_t written = 0, inside = 0;
    for (int32_t y = firstRow; y < endRow && !BreakSet(); ++y) {
        if (y < v->sMinY || y > v->sMaxY)
            continue;
        ++inside;
        if (inside % 4 == 0 && CancelRequested())
            break;
        ++gLastRowCount;
        std::fill(gRenderOptions->ZBufferRow, gRenderOptions->ZBufferRow + gZRowCount,
                  kEmptyDepth);
        const int16_t row = static_cast<int16_t>(y);
        for (const ShadedEntity& se : entities) {
            if (BreakSet())
                break;
            if (row < se.top || row > se.bottom)
                continue;
            for (const ShadedTriangle& t : se.triangles) {
                if (row < t.top || row > t.bottom)
                    continue;
                written += RasterRow(t.c, se.base, row, mode);
            }
        }
    }
    MsgLine_Show(1, 0, kept.c_str());
    return written;
}

int32_t SoftShade_LastRowCount() { return gLastRowCount; }
void SoftShade_SetCancelCheck(bool (*check)()) { gCancelCheck = check; }
