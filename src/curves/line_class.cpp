// The line entity: construction, lengths and orientation, evaluation, splitting, trimming,
// offsets and projection, all straight from its points.
#include "curves/line_class.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/point_class.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/ent_list.h"
#include "document/hit_tests.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "views/view_class.h"
#include "views/view_geometry.h"
#include "workplane/cp_class.h"

namespace {

// The segment whose foot of the point lies within it (parameter 0..1) and nearest; a later
// segment must be strictly nearer than start. -1 when none qualifies.
int32_t NearestInsideSegment(const Pt3D* pts, int32_t n, const Pt3D& at, double start,
                             Pt3D* foot, double* dist) {
    int32_t best = -1;
    double bestDist = start;
    for (int32_t i = 0; i + 1 < n; ++i) {
        Pt3D f;
        const double u = ProjectPointOnLine(&at, &pts[i], &pts[i + 1], &f);
        if (!(u >= 0.0 && u <= 1.0))
            continue;
        const double d = Distance(f, at);
        if (d < bestDist) {
            bestDist = d;
            best = i;
            *foot = f;
        }
    }
    *dist = bestDist;
    return best;
}

// Splits a polyline at a point: the pieces P0..Pk, A and A, Pk+1..Pn-1 for the segment k on
// which the foot of A falls and lies nearest. False when there is no such segment.
bool SplitPolylineAt(const std::vector<Pt3D>& pts, const Pt3D& a, std::vector<Pt3D>* first,
                     std::vector<Pt3D>* second) {
    Pt3D foot;
    double dist = 0.0;
    const int32_t n = static_cast<int32_t>(pts.size());
    const int32_t k = NearestInsideSegment(pts.data(), n, a, 1e6, &foot, &dist);
    if (k < 0)
        return false;
    first->assign(pts.begin(), pts.begin() + k + 1);
    first->push_back(a);
    second->clear();
    second->push_back(a);
    second->insert(second->end(), pts.begin() + k + 1, pts.end());
    return true;
}

double PolylineLength(const std::vector<Pt3D>& pts) {
    double total = 0.0;
    for (size_t i = 1; i < pts.size(); ++i)
        total += Distance(pts[i - 1], pts[i]);
    return total;
}

// Drops every point within 1e-6 in each coordinate of the point before it.
void DropRepeatedPoints(LineClass* line) {
    if (line == nullptr || !line->HasPts() || line->NumDefPts < 2)
        return;
    int32_t kept = 1;
    for (int32_t i = 1; i < line->NumDefPts; ++i) {
        const Pt3D& prev = line->Pts[kept - 1];
        const Pt3D& p = line->Pts[i];
        if (std::fabs(p.x - prev.x) < 1e-6 && std::fabs(p.y - prev.y) < 1e-6 &&
            std::fabs(p.z - prev.z) < 1e-6)
            continue;
        line->Pts[kept++] = p;
    }
    if (kept != line->NumDefPts) {
        std::vector<Pt3D> copy(line->Pts, line->Pts + kept);
        line->AssignPts(copy.data(), kept);
    }
}

void WorkPlaneAxes(Pt3D* xAxis, Pt3D* normal) {
    xAxis->Set(1, 0, 0);
    normal->Set(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(xAxis);
        gWorkPlane->GetNormal(normal);
    }
}

// A new line (not in the document) through the points, regenerated; null without memory.
LineClass* NewLine(const std::vector<Pt3D>& pts) {
    return new (std::nothrow) LineClass(pts.data(), static_cast<int32_t>(pts.size()));
}

} // namespace

// ---- construction ---------------------------------------------------------------------------

LineClass::LineClass() {
    SetType(QEN_LINE);
    SetSubType(LINE_POLYLINE);
}

LineClass::LineClass(const Pt3D& p0, const Pt3D& p1) : LineClass() {
    const Pt3D points[2] = {p0, p1};
    AssignPts(points, 2);
    Changed();
}

LineClass::LineClass(const Pt3D* points, int32_t n, uint8_t subtype) : LineClass() {
    SetSubType(subtype);
    if (points && n > 0)
        AssignPts(points, n);
    Changed();
}

LineClass* MakeLineEntity(const Pt3D* points, int32_t n) {
    if (points == nullptr || n <= 0)
        return nullptr;
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    if (DocEntities())
        DocEntities()->Add(line);
    line->AssignPts(points, n);
    line->Changed();
    return line;
}

// ---- own operations -------------------------------------------------------------------------

int32_t LineClass::GetNumPts() const {
    if (Header.subtype == LINE_MIDPOINT && NumDefPts == 3)
        return 2;
    return NumDefPts;
}

double LineClass::GetLength() const {
    const int32_t n = GetNumPts();
    if (n < 2 || !Pts)
        return 0.0;
    if (Header.subtype == LINE_POLYLINE) {
        double total = 0.0;
        for (int32_t i = 0; i + 1 < n; ++i)
            total += Distance(Pts[i], Pts[i + 1]);
        return total;
    }
    if (Header.subtype == LINE_SEGMENTS) {
        double total = 0.0;
        for (int32_t i = 0; i + 1 < n; i += 2)
            total += Distance(Pts[i], Pts[i + 1]);
        return total;
    }
    return Distance(Pts[0], Pts[1]);
}

void LineClass::SetLength(double len) {
    if (GetNumPts() < 2 || !Pts)
        return;
    if (Header.subtype == LINE_MIDPOINT && NumDefPts >= 3) {
        const Pt3D mid = Pts[2];
        Pt3D u = Pt3DSubtract(&Pts[1], &mid);
        if (u.Length() >= 1e-14)
            u = Pt3DScaleToLength(&u, len / 2.0);
        Pts[1] = Pt3D(mid.x + u.x, mid.y + u.y, mid.z + u.z);
        Pts[0] = Pt3D(mid.x - u.x, mid.y - u.y, mid.z - u.z);
    } else {
        Pt3D d = Pt3DSubtract(&Pts[1], &Pts[0]);
        if (d.Length() >= 1e-14) {
            d = Pt3DScaleToLength(&d, len);
            Pts[1] = Pt3D(Pts[0].x + d.x, Pts[0].y + d.y, Pts[0].z + d.z);
        }
    }
    LinkMgr::PropagateChange(0, this);
}

void LineClass::SetOrientation(double angle) {
    if (GetNumPts() < 2 || !Pts)
        return;
    Pt3D xAxis, normal;
    WorkPlaneAxes(&xAxis, &normal);
    auto place = [&](const Pt3D& p, double distance) {
        Pt3D q(p.x + xAxis.x * distance, p.y + xAxis.y * distance, p.z + xAxis.z * distance);
        Matrix3D m;
        MakeAxisRotation(&p, normal, angle, &m);
        return TransformPoint(&q, &m);
    };
    if (Header.subtype == LINE_MIDPOINT && NumDefPts >= 3) {
        const double d = GetLength();
        Pts[1] = place(Pts[2], d / 2.0);
        SetLength(d);
    } else {
        Pts[1] = place(Pts[0], GetLength());
    }
    LinkMgr::PropagateChange(0, this);
}

double LineClass::GetAngleInPlane() {
    if (GetNumPts() < 2 || !Pts)
        return 0.0;
    Pt3D xAxis, normal;
    WorkPlaneAxes(&xAxis, &normal);
    const Pt3D ref(Pts[0].x + xAxis.x, Pts[0].y + xAxis.y, Pts[0].z + xAxis.z);
    return AngleAroundAxis(&ref, &Pts[0], &Pts[1], &normal);
}

void LineClass::MakeConstructionLine() {
    SetSubType(LINE_CONSTRUCTION);
    SetPen(RGB8{255, 0, 255});
    if (DocLayers()) {
        const int32_t layer = DocLayers()->FindLayer("Construction", 1, 0xFFFF);
        if (layer >= 0 && DocLayers()->IsVisible(static_cast<uint16_t>(layer)))
            SetLayer(static_cast<int16_t>(layer), this);
    }
}

int16_t DeleteConstructionLines() {
    if (DocEntities() == nullptr)
        return 0;
    bool opened = false;
    for (EntListElement* node = DocEntities()->GetFirst(); node; node = node->GetNext()) {
        auto* line = dynamic_cast<LineClass*>(node->GetEnt());
        if (line == nullptr || !line->IsSubType(LINE_CONSTRUCTION) || !line->IsDisplayable())
            continue;
        if (!opened) {
            const char* title = gIString ? gIString->GetString(317) : nullptr;
            if (DocUndo())
                DocUndo()->InitList(title ? title : "", 1);
            opened = true;
        }
        line->Draw(0);
        line->UndoAction(5, 1);
        line->SetDeleted(2);
    }
    if (!opened)
        return 0;
    return DocUndo() ? DocUndo()->CloseList() : 1;
}

// ---- entity slots ---------------------------------------------------------------------------

int16_t LineClass::UndoAction(int16_t kind, int32_t argument) {
    return RecordUndo(kind, argument, "line");
}

void LineClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max || !Pts)
        return;
    int32_t n = GetNumPts();
    if (Header.subtype == LINE_CONSTRUCTION)
        n = std::min<int32_t>(n, 2);
    Pt3DArrayBounds(Pts, n, 0, mode, min, max);
}

int16_t LineClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (matrix == nullptr)
        return 0;
    if (Header.subtype != LINE_MIDPOINT || NumDefPts < 3 || !Pts)
        return EntData::Transform(mode, matrix);
    ReleasePrimitive();
    const int32_t k = (NumRefs == 1 && Refs) ? Refs[0].index : -1;
    if (k == 0 || k == 1) {
        // The referenced end goes where the transform takes it; the other mirrors it.
        const Pt3D target = TransformPoint(&Pts[k], matrix);
        const Pt3D mid = Pts[2];
        Pts[k] = target;
        Pts[1 - k] = Pt3D(2 * mid.x - target.x, 2 * mid.y - target.y, 2 * mid.z - target.z);
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

EntData* LineClass::CloneTransformed(const Matrix3D* transform) {
    const int32_t n = GetNumPts();
    if (n <= 0 || !Pts)
        return nullptr;
    auto* clone = new (std::nothrow) LineClass();
    if (clone == nullptr)
        return nullptr;
    std::vector<Pt3D> pts(Pts, Pts + n);
    if (transform)
        TransformPoints(n, pts.data(), transform);
    clone->AssignPts(pts.data(), n);
    FlagData::Copy(&clone->Header, &Header);
    clone->Changed();
    return clone;
}

int16_t LineClass::Changed() {
    if (Header.subtype == LINE_MIDPOINT && NumDefPts >= 2 && Pts) {
        Pt3D sum(Pts[0].x + Pts[1].x, Pts[0].y + Pts[1].y, Pts[0].z + Pts[1].z);
        const double len = sum.Length();
        if (len >= 1e-14)
            sum = Pt3DScaleToLength(&sum, len / 2.0);
        const Pt3D three[3] = {Pts[0], Pts[1], sum};
        AssignPts(three, 3);
    }
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    GEI_DeleteAcisEntity(kernelEdge);
    kernelEdge = nullptr;
    RefreshExtentsOf(this);
    DocEvents().EntityRebuilt(this);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    ReleasePrimitive();
    return 1;
}

int16_t LineClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter)
        return 0;
    if (DPts && NumDPts > 0)
        return EntData::HitTest(filter, pickBox, hit);
    if (filter->pickVertices && HitList_PointsInBox(this, filter, pickBox, hit))
        return 1;
    if (HitTest_Segments(this, filter, pickBox, hit))
        return 1;
    return HitList_PointsInBox(this, filter, pickBox, hit);
}

void LineClass::DrawGeometry(int16_t mode) {
    if (Header.subtype == LINE_CONSTRUCTION && Pts && GetNumPts() >= 2) {
        if (DrawOut().GLDrawing()) {
            SetEntityColor(this, mode, nullptr);
        } else {
            if (mode == 4)
                mode = 0;
            const int16_t colourMode = (mode == 1 && Header.highlight) ? 10 : mode;
            SetEntityColor(this, colourMode, nullptr);
            DrawOut().ConstructionLine(Pts[0], Pts[1], this, mode);
        }
    } else {
        EntData::DrawGeometry(mode);
    }
    if (Header.displayFlags & 0x02)
        DrawCurvatureComb(0);
    if (Header.displayFlags & 0x04)
        DrawDirection(1);
    if (TrimArrowMode() != 0)
        DrawTrimArrows();
}

// ---- curve operations -----------------------------------------------------------------------

int16_t LineClass::Evaluate(int16_t mode, double t, Pt3D* pt, Pt3D* tan) {
    const int32_t n = GetNumPts();
    if (n < 2 || !Pts)
        return 0;
    if (t < 0.0001) {
        if (pt)
            *pt = Pts[0];
        if (tan)
            *tan = (Pts[1] - Pts[0]).GetNormalized();
        return 1;
    }
    if (t > 0.999) {
        if (pt)
            *pt = Pts[n - 1];
        if (tan)
            *tan = (Pts[n - 1] - Pts[n - 2]).GetNormalized();
        return 1;
    }
    const double target = t * GetLength(0.0, 1.0);
    double before = 0.0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const double seg = Distance(Pts[i], Pts[i + 1]);
        if (before + seg > target && seg > 0.0) {
            const double u = (target - before) / seg;
            if (pt)
                Pt3DLerp(u, &Pts[i], &Pts[i + 1], pt);
            if (mode == 2 && tan)
                *tan = (Pts[i + 1] - Pts[i]).GetNormalized();
            return 1;
        }
        before += seg;
    }
    return 1;
}

double LineClass::GetLength(double t0, double t1) {
    if (GetNumPts() == 2 && Pts)
        return std::fabs(t1 - t0) * Distance(Pts[0], Pts[1]);
    return GetLength();
}

void LineClass::SplitAt(int32_t, double t, Pt3D at) {
    ResetSplitPieces();
    if (t < 0.0001 || t > 0.9999)
        return;
    const int32_t n = GetNumPts();
    if (n < 2 || !Pts)
        return;
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    if (n == 2) {
        Pt3D foot;
        ProjectPointOnLine(&at, &Pts[0], &Pts[1], &foot);
        const Pt3D first[2] = {Pts[0], foot};
        const Pt3D second[2] = {foot, Pts[1]};
        a = MakeLineEntity(first, 2);
        b = MakeLineEntity(second, 2);
    } else {
        Pt3D foot;
        double dist = 0.0;
        const int32_t k = NearestInsideSegment(Pts, n, at, 1e12, &foot, &dist);
        if (k < 0)
            return;
        std::vector<Pt3D> first(Pts, Pts + k + 1);
        first.push_back(foot);
        std::vector<Pt3D> second{foot};
        second.insert(second.end(), Pts + k + 1, Pts + n);
        a = MakeLineEntity(first.data(), static_cast<int32_t>(first.size()));
        b = MakeLineEntity(second.data(), static_cast<int32_t>(second.size()));
        for (LineClass* piece : {a, b}) {
            if (piece) {
                DropRepeatedPoints(piece);
                piece->Changed();
            }
        }
    }
    if (a && b) {
        gSplitPiece1 = a;
        gSplitPiece2 = b;
        for (LineClass* piece : {a, b}) {
            piece->Header.lineStyle = Header.lineStyle;
            piece->Changed();
        }
    }
}

int16_t OffsetPolylinePoints(const Pt3D* pts, int32_t n, const Pt3D& normal, double dist,
                             Pt3D* out) {
    if (pts == nullptr || out == nullptr || n < 2)
        return 0;
    std::vector<Pt3D> offsets(static_cast<size_t>(n - 1));
    for (int32_t i = 0; i + 1 < n; ++i) {
        Pt3D o = normal;
        const Pt3D seg = Pt3DSubtract(&pts[i + 1], &pts[i]);
        o.CrossWith(seg);
        o.Normalize();
        offsets[i] = Pt3D(o.x * dist, o.y * dist, o.z * dist);
    }
    auto moved = [](const Pt3D& p, const Pt3D& o) { return Pt3D(p.x + o.x, p.y + o.y, p.z + o.z); };
    out[0] = moved(pts[0], offsets[0]);
    out[n - 1] = moved(pts[n - 1], offsets[n - 2]);
    for (int32_t i = 1; i + 1 < n; ++i) {
        const Pt3D four[4] = {moved(pts[i - 1], offsets[i - 1]), moved(pts[i], offsets[i - 1]),
                              moved(pts[i], offsets[i]), moved(pts[i + 1], offsets[i])};
        Pt3D meet;
        if (Seg3DIntersect(four, &meet, nullptr, 0, 1))
            out[i] = meet;
        else
            out[i] = four[1];  // straight on: both offset segments meet there
    }
    return 1;
}

CurveClass* LineClass::Offset(int16_t mode, double, double dist, Pt3D normal, Pt3D pick) {
    if (mode == 1 || mode == 3 || mode == 4) {
        Pt3D foot, tangent;
        double t = 0.0;
        ClosestPoint(mode == 4 ? 1 : 0, pick, &foot, &tangent, &t);
        if (mode != 3)
            dist = Distance(pick, foot);
        Pt3D s = normal;
        s.CrossWith(tangent);
        const Pt3D d = Pt3DSubtract(&pick, &foot);
        if (Dot(s, d) < 0.0)
            dist = -dist;
    }
    const int32_t n = GetNumPts();
    if (n <= 0 || !Pts)
        return nullptr;
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    line->SetSubType(Header.subtype);
    std::vector<Pt3D> pts(static_cast<size_t>(n));
    if (!OffsetPolylinePoints(Pts, n, normal, dist, pts.data()))
        pts.assign(Pts, Pts + n);
    line->AssignPts(pts.data(), n);
    line->Changed();
    return line;
}

int16_t LineClass::TrimEnd(Pt3D at, int16_t end) {
    const int32_t n = GetNumPts();
    if (n < 2 || !Pts)
        return 0;
    if (n == 2) {
        Pt3D foot;
        ProjectPointOnLine(&at, &Pts[0], &Pts[1], &foot);
        Pts[end == 2 ? 1 : 0] = foot;
    } else {
        Pt3D foot;
        double dist = 0.0;
        const int32_t k = NearestInsideSegment(Pts, n, at, 1e12, &foot, &dist);
        if (k >= 0) {
            if (k == 0 && std::fabs(dist - Distance(at, Pts[0])) < 0.0001) {
                Pt3D f;
                ProjectPointOnLine(&at, &Pts[0], &Pts[1], &f);
                Pts[0] = f;
            } else if (k == n - 2 && std::fabs(dist - Distance(at, Pts[n - 1])) < 0.0001) {
                Pt3D f;
                ProjectPointOnLine(&at, &Pts[n - 2], &Pts[n - 1], &f);
                Pts[n - 1] = f;
            } else if (end == 2) {
                std::vector<Pt3D> kept(Pts, Pts + k + 1);
                kept.push_back(foot);
                AssignPts(kept.data(), static_cast<int32_t>(kept.size()));
            } else {
                std::vector<Pt3D> kept{foot};
                kept.insert(kept.end(), Pts + k + 1, Pts + n);
                AssignPts(kept.data(), static_cast<int32_t>(kept.size()));
            }
        }
    }
    Changed();
    return 1;
}

CurveClass* LineClass::ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t) {
    const int32_t n = GetNumPts();
    if (n <= 0 || !Pts)
        return nullptr;
    if (n == 2) {
        Pt3D dir = (Pts[1] - Pts[0]).GetNormalized();
        Pt3D nrm = planeNormal;
        nrm.Normalize();
        if (std::fabs(Dot(dir, nrm)) > 0.999999999) {
            Pt3D foot;
            ProjectPointToPlane(&foot, &Pts[0], &planeNormal, &planePoint);
            return PointClass::PointClassAt(&foot);
        }
    }
    auto* line = new (std::nothrow) LineClass();
    if (line == nullptr)
        return nullptr;
    line->SetSubType(Header.subtype);
    EntData::CopyAttributes(this, line);
    std::vector<Pt3D> feet(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        ProjectPointToPlane(&feet[i], &Pts[i], &planeNormal, &planePoint);
    line->AssignPts(feet.data(), n);
    line->Changed();
    return line;
}

void LineClass::SplitAtPoints(const Pt3D* pts, int32_t count, qenList* out) {
    const int32_t n = GetNumPts();
    if (pts == nullptr || out == nullptr || n < 2 || !Pts || (count != 1 && count != 2))
        return;
    auto append = [&](const std::vector<Pt3D>& piece) {
        if (PolylineLength(piece) < 0.0001)
            return;
        if (LineClass* line = NewLine(piece))
            out->Append(line);
    };
    if (n < 3) {
        if (count == 1) {
            append({Pts[0], pts[0]});
            append({pts[0], Pts[1]});
        } else {
            append({Pts[0], pts[0]});
            append({pts[0], pts[1]});
            append({pts[1], Pts[1]});
        }
        return;
    }
    const std::vector<Pt3D> all(Pts, Pts + n);
    std::vector<Pt3D> a, b;
    if (!SplitPolylineAt(all, pts[0], &a, &b))
        return;
    if (count == 1) {
        append(a);
        append(b);
        return;
    }
    // B splits the piece it lies on (the nearer one), never a piece far from it.
    auto distanceTo = [&](const std::vector<Pt3D>& piece) {
        Pt3D foot;
        double dist = 1e300, u = 0.0;
        for (size_t i = 1; i < piece.size(); ++i) {
            u = ProjectPointOnLine(&pts[1], &piece[i - 1], &piece[i], &foot);
            if (u >= 0.0 && u <= 1.0)
                dist = std::min(dist, Distance(foot, pts[1]));
        }
        return dist;
    };
    const bool onSecond = distanceTo(b) < distanceTo(a);
    for (const std::vector<Pt3D>* piece : {&a, &b}) {
        std::vector<Pt3D> c, d;
        if ((piece == &b) == onSecond && SplitPolylineAt(*piece, pts[1], &c, &d)) {
            append(c);
            append(d);
        } else {
            append(*piece);
        }
    }
}
