// The balloon dimensions (kinds 84 to 91 and 103): the square the outline is built on, the
// leader's shoulder, the texts inside the outline, drawing, explode and the balloon's drags.
#include <cmath>
#include <memory>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

constexpr uint8_t kLinkDimension = 11;
constexpr double kNoShoulder = 0.001;
constexpr double kNoDivider = 0.0001;
constexpr int kCirclePoints = 32;
constexpr int kArcPoints = 20;

Pt3D Unit(const Pt3D& v) {
    Pt3D u = v;
    u.Normalize();
    return u;
}
Pt3D Mid(const Pt3D& a, const Pt3D& b) { return PositionLerp(0.5, a, b); }
double Dot3(const Pt3D& a, const Pt3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Frame {
    Pt3D x, y, n, u;
    double side = 0, up = 0, s = 0, l = 0;
};

Frame FrameOf(const DimenClass& d) {
    const DimStdDef& st = d.GetSettings();
    Frame f;
    f.x = Unit(st.PlaneX);
    f.y = Unit(st.PlaneY);
    f.n = Unit(st.PlaneNormal);
    f.s = st.FirstOffset;
    f.l = st.ArrowLeader;
    if (d.Pts && d.NumDefPts >= 2) {
        const Pt3D v = d.Pts[1] - d.Pts[0];
        f.u = v.Length() > 0.0 ? Unit(v) : Pt3D(0, 0, 0);
    }
    f.side = Dot3(f.u, f.x);
    f.up = Dot3(f.u, f.y);
    return f;
}

// The display points D0 to D4 (arrow tip, location, shoulder end, top-left, bottom-right).
bool DisplayOf(const DimenClass& d, Pt3D p[5]) {
    if (!d.DPts || d.NumDPts < 5)
        return false;
    for (int i = 0; i < 5; ++i)
        p[i] = Pt3D(&d.DPts[i]);
    return true;
}

// The square's other corners: top-right and bottom-left.
void Corners(const Pt3D& tl, const Pt3D& br, const Pt3D& x, Pt3D* tr, Pt3D* bl) {
    *tr = tl + x * Dot3(br - tl, x);
    *bl = br - x * Dot3(br - tl, x);
}

std::vector<Pt3D> CirclePoints(const Pt3D& m, double r, const Frame& f) {
    std::vector<Pt3D> pts;
    for (int i = 0; i <= kCirclePoints; ++i) {
        const double a = 2.0 * M_PI * (i % kCirclePoints) / kCirclePoints;
        pts.push_back(m + f.x * (r * std::cos(a)) + f.y * (r * std::sin(a)));
    }
    return pts;
}

// A half turn of arcPoints points about c starting at from, turning -180 degrees about n.
std::vector<Pt3D> HalfTurn(const Pt3D& c, const Pt3D& from, const Frame& f) {
    const Pt3D r = from - c;
    const Pt3D q = Pt3D(f.n.y * r.z - f.n.z * r.y, f.n.z * r.x - f.n.x * r.z,
                        f.n.x * r.y - f.n.y * r.x);
    std::vector<Pt3D> pts;
    for (int i = 0; i < kArcPoints; ++i) {
        const double a = -M_PI * i / (kArcPoints - 1);
        pts.push_back(c + r * std::cos(a) + q * std::sin(a));
    }
    return pts;
}

// The outline's polylines by subtype (the circles as polygons; the square's sides apart when
// separate is set), and the dividing line of a split balloon without a shoulder.
std::vector<std::vector<Pt3D>> Outline(const DimenClass& d, const Pt3D p[5], bool separate) {
    const Frame f = FrameOf(d);
    const Pt3D m = Mid(p[3], p[4]);
    Pt3D tr, bl;
    Corners(p[3], p[4], f.x, &tr, &bl);
    const double dsign = Dot3(f.u, f.x);
    std::vector<std::vector<Pt3D>> out;
    auto divider = [&]() {
        if (f.l < kNoDivider)
            out.push_back({m - f.x * (f.s / 2), m + f.x * (f.s / 2)});
    };
    switch (d.Kind()) {
    case 84:
    case 90:
        out.push_back(CirclePoints(m, (p[3] - m).Length() / 1.4142135, f));
        if (d.Kind() == 90)
            divider();
        break;
    case 85:
    case 91:
        if (separate) {
            out.push_back({p[3], tr});
            out.push_back({tr, p[4]});
            out.push_back({p[4], bl});
            out.push_back({bl, p[3]});
        } else {
            out.push_back({p[3], tr, p[4], bl, p[3]});
        }
        if (d.Kind() == 91)
            divider();
        break;
    case 86: {
        const Pt3D top = Mid(p[3], tr);
        out.push_back({top, p[4], bl, top});
        if (f.l > 0)
            out.push_back({p[2], dsign >= 0 ? Mid(top, bl) : Mid(top, p[4])});
        break;
    }
    case 87: {
        const Pt3D bottom = Mid(p[4], bl);
        out.push_back({p[3], tr, bottom, p[3]});
        out.push_back({p[2], dsign >= 0 ? Mid(bottom, p[3]) : Mid(bottom, tr)});
        break;
    }
    case 88: {
        const Pt3D c[5] = {p[3], tr, p[4], bl, p[3]};
        std::vector<Pt3D> oct;
        for (int i = 0; i < 4; ++i) {
            oct.push_back(PositionLerp(1.0 / 3.0, c[i], c[i + 1]));
            oct.push_back(PositionLerp(2.0 / 3.0, c[i], c[i + 1]));
        }
        oct.push_back(oct.front());
        out.push_back(oct);
        break;
    }
    case 89: {
        const Pt3D top0 = PositionLerp(0.2, p[3], bl), top1 = PositionLerp(0.2, tr, p[4]);
        const Pt3D bot0 = PositionLerp(0.8, p[3], bl), bot1 = PositionLerp(0.8, tr, p[4]);
        const Pt3D ul = PositionLerp(0.3, top0, top1), ur = PositionLerp(0.7, top0, top1);
        const Pt3D ll = PositionLerp(0.3, bot0, bot1), lr = PositionLerp(0.7, bot0, bot1);
        out.push_back({ul, ur});
        out.push_back({ll, lr});
        out.push_back(HalfTurn(Mid(ul, ll), ll, f));
        out.push_back(HalfTurn(Mid(ur, lr), ur, f));
        break;
    }
    default: break;
    }
    return out;
}

}  // namespace

double BalloonDim::GetSize(const DimenClass& d) { return d.GetSettings().FirstOffset; }
void BalloonDim::SetSize(DimenClass& d, double size) { d.SettingsRecord().FirstOffset = size; }

void BalloonDim::ComputeBox(const DimenClass& d, Pt3D* anchor, double* sideOut, Pt3D* c1,
                            Pt3D* c2) {
    const Frame f = FrameOf(d);
    const Pt3D p1 = (d.Pts && d.NumDefPts >= 2) ? d.Pts[1] : Pt3D(0, 0, 0);
    const double h = f.s / 2;
    if (sideOut)
        *sideOut = f.side;
    const bool noShoulder = std::fabs(f.l) < kNoShoulder;
    if (noShoulder && (d.Kind() == 84 || d.Kind() == 90 || d.Kind() == 89)) {
        Pt3D k = p1 + f.u * (d.Kind() == 89 ? 0.3 * f.s : h);
        if (d.Kind() == 89 && std::fabs(f.side) > 1e-8)
            k = k + f.x * (f.side > 0 ? 0.2 * f.s : -0.2 * f.s);
        *anchor = p1;
        *c1 = k - f.x * h + f.y * h;
        *c2 = k + f.x * h - f.y * h;
        return;
    }
    const Pt3D a = f.side >= 0 ? p1 + f.x * f.l : p1 - f.x * f.l;
    *anchor = a;
    const bool right = f.side == 1.0 && f.up == 0.0;
    if (right || (f.side >= 0 && !noShoulder)) {
        *c1 = a + f.y * h;
        *c2 = a + f.x * f.s - f.y * h;
    } else if (f.side < 0) {
        *c1 = a - f.x * f.s + f.y * h;
        *c2 = a - f.y * h;
    } else if (f.up < 0) {
        *c1 = a - f.x * h;
        *c2 = a + f.x * h - f.y * f.s;
    } else {
        *c1 = a - f.x * h + f.y * f.s;
        *c2 = a + f.x * h;
    }
}

void BalloonDim::ComputeDisplayPoints(DimenClass& d) {
    if (!d.Pts || d.NumDefPts < 2)
        return;
    const Frame f = FrameOf(d);
    Pt3D p[5];
    p[0] = d.Pts[0];
    p[1] = d.Pts[1];
    ComputeBox(d, &p[2], nullptr, &p[3], &p[4]);
    if (d.Kind() == 90 || d.Kind() == 91)
        p[2] = f.l > 0 ? (f.side >= 0 ? p[2] + f.x * f.s : p[2] - f.x * f.s) : p[1];
    d.AssignDPts(p, 1, 5);
}

void BalloonDim::PlaceTexts(DimenClass& d) {
    TextClass* t0 = d.GetPart(kDimPartMain);
    if (!t0 || !d.Pts || d.NumDefPts < 2)
        return;
    const Frame f = FrameOf(d);
    Pt3D anchor, c1, c2;
    ComputeBox(d, &anchor, nullptr, &c1, &c2);
    const Pt3D m = Mid(c1, c2);
    const double w = t0->GetWidth(), h = t0->GetHeight(nullptr, true);
    Pt3D at;
    switch (d.Kind()) {
    case 90:
    case 91: {
        TextClass* t1 = d.GetPart(kDimPartUpper);
        if (!t1)
            return;
        const double w1 = t1->GetWidth(), h1 = t1->GetHeight(nullptr, true);
        at = m - f.x * (w / 2) + f.y * (0.1 * h);
        const Pt3D at1 = m - f.y * (0.9 * h1) - f.x * (w1 / 2);
        t1->AssignPts(&at1, 1);
        t1->Changed();
        break;
    }
    case kDimBalloonPlain:
        at = f.side >= 0 ? anchor - f.y * (0.92 * h / 2) + f.x * (0.05 * w)
                         : anchor - f.y * (0.92 * h / 2) - f.x * (1.05 * w);
        break;
    default:
        // Every outline, the octagon above or below its anchor too, centres the text in the
        // square.
        at = m - f.y * (h / 2) - f.x * (w / 2);
        break;
    }
    t0->AssignPts(&at, 1);
    t0->Changed();
}

int16_t BalloonDim::Rebuild(DimenClass& d) {
    EntData* parent = nullptr;
    if (LinkMgr::FindNextMatching(&d, nullptr, LINK_DIR_TO_PARENT, kLinkDimension, &parent) &&
        parent && parent->GetCategory() == 1 && d.Pts && d.NumDefPts >= 2)
        if (auto* c = dynamic_cast<CurveClass*>(parent)) {
            const Pt3D offset = d.Pts[1] - d.Pts[0];
            Pt3D near, tan;
            double t = 0.0;
            c->ClosestPoint(0, d.Pts[0], &near, &tan, &t);
            d.Pts[0] = near;
            d.Pts[1] = near + offset;
        }
    PlaceTexts(d);
    return 1;
}

void BalloonDim::Draw(DimenClass& d, int16_t mode) {
    Pt3D p[5];
    if (!DisplayOf(d, p))
        return;
    const DimStdDef& s = d.GetSettings();
    dsLineFont pen = d.Header.lineStyle;
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    const Pt3D leader[2] = {p[1], p[0]};
    DrawOut().Polyline(2, leader, &pen, 2);
    DrawOut().Arrowhead(p[0], p[1], s.PlaneNormal, s.ArrowLength, s.ArrowHeight, s.ArrowType,
                        static_cast<int16_t>(mode < 0 ? -mode : mode));
    const Pt3D shoulder[2] = {p[1], p[2]};
    DrawOut().Polyline(2, shoulder, &pen, 2);
    for (const auto& line : Outline(d, p, false))
        DrawOut().Polyline(static_cast<int32_t>(line.size()), line.data(), &pen, 2);
}

void BalloonDim::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    if (!list)
        return;
    Pt3D p[5];
    if (!DisplayOf(d, p))
        ComputeDisplayPoints(d);
    if (!DisplayOf(d, p))
        return;
    const DimStdDef& s = d.GetSettings();
    auto add = [&](std::unique_ptr<EntData> e) {
        LineClass::CopyAttributes(&d, e.get());
        list->push_back(std::move(e));
    };
    auto leader = std::make_unique<LineClass>(p[0], p[1]);
    LineClass::CopyAttributes(&d, leader.get());
    dsLineFont& pen = leader->Header.lineStyle;
    pen.SetArrowStart(static_cast<uint8_t>(s.ArrowType));
    pen.SetArrowStartFlag(1);
    pen.SetArrowLength(static_cast<float>(s.ArrowLength));
    pen.SetArrowWidth(static_cast<float>(s.ArrowHeight));
    list->push_back(std::move(leader));
    add(std::make_unique<LineClass>(p[1], p[2]));
    const bool circle = d.Kind() == 84 || d.Kind() == 90;
    const auto lines = Outline(d, p, true);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (circle && i == 0) {
            const Pt3D m = Mid(p[3], p[4]);
            add(std::make_unique<CircleClass>(m, (p[3] - m).Length() / 1.4142135));
            continue;
        }
        const auto& line = lines[i];
        if (line.size() == 2)
            add(std::make_unique<LineClass>(line[0], line[1]));
        else
            add(std::make_unique<LineClass>(line.data(), static_cast<int32_t>(line.size())));
    }
}

int16_t BalloonDim::Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    bool all = d.Pts && d.NumRefs >= d.NumDefPts && d.NumDefPts > 0 && d.Refs;
    if (all || d.TestFlags(ENT_FLAG_SELECT_MARK, true) != 0)
        if (mode == XFORM_REFS_ONLY)
            mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        const Pt3D v(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        if (d.NumRefs > 0 && d.Refs) {
            for (int32_t i = 0; i < d.NumRefs; ++i) {
                const int32_t k = d.Refs[i].index;
                if (k >= 0 && k < d.NumDefPts)
                    d.Pts[k].Add(v);
            }
        } else if (d.Pts && d.NumDefPts >= 2) {
            d.Pts[1].Add(v);
        }
    } else {
        d.TransformWhole(mode, matrix);
    }
    d.Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, &d);
    return 1;
}
