// The centre mark (kind 82): its centre, radius and axes from the parent circle, the small
// cross and the four extension lines past the circle, drawing, explode and transforms.
#include <cmath>
#include <memory>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dimensions/dimen_class.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "drafting/drawing_views.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

// Keeps a mark in step with the circle it is linked to and turns it into six line segments.
// Rebuild writes the parent's centre to Pts[0] and its radius and axes to the settings record;
// ComputeMarkLines derives the display points from these, and Draw and Explode read them through
// one segment table. A change of the parent therefore shows only once Rebuild and then
// ComputeMarkLines have run. In the record, FirstOffset serves as the circle's radius and
// NextOffset as the unscaled mark size.
constexpr uint8_t kLinkDimension = 11;
constexpr int32_t kMarkPoints = 13;
// The segments of the mark as display-point pairs, in drawing order: the cross, then the
// extension lines along +X, -X, +Y, -Y.
constexpr int kSegments[6][2] = {{1, 3}, {2, 4}, {5, 9}, {7, 11}, {8, 12}, {6, 10}};

EntData* MarkParent(DimenClass& mark) {
    EntData* parent = nullptr;
    if (!LinkMgr::FindNextMatching(&mark, nullptr, LINK_DIR_TO_PARENT, kLinkDimension, &parent))
        return nullptr;
    return parent;
}

}  // namespace

CenterMark::CenterMark(const DimStdDef* settings) {
    SetSubType(kDimCenterMark);
    TakeSettings(settings, false);
    // Set after the settings are taken, so a new mark starts at size 1 whatever NextOffset the
    // record brought.
    SetMarkSize(1.0, true);
}

void CenterMark::SetMarkSize(DimenClass& mark, double size, bool unscaled) {
    const double s = unscaled ? 1.0 : mark.DrawingScale();
    // The stored size is free of the drawing scale and never negative: at scale 2 a size of 3 is
    // kept as 1.5, and GetMarkSize multiplies it back to 3.
    mark.SettingsRecord().NextOffset = std::fabs(size / s);
}

double CenterMark::GetMarkSize(const DimenClass& mark, bool unscaled) {
    const double s = unscaled ? 1.0 : mark.DrawingScale();
    return mark.GetSettings().NextOffset * s;
}

int16_t CenterMark::Rebuild(DimenClass& mark) {
    EntData* parent = MarkParent(mark);
    if (!parent)
        return 1;
    DimStdDef& s = mark.SettingsRecord();
    Pt3D centre;
    if (parent->IsType(QEN_CIRCLE)) {
        auto* circle = dynamic_cast<CircleClass*>(parent);
        if (!circle)
            return 1;
        Pt3D x, n;
        circle->GetXAxis(&x);
        circle->GetNormal(&n);
        circle->GetCenter(&centre);
        s.FirstOffset = circle->GetRadius();
        s.PlaneX = x;
        s.PlaneNormal = n;
        // Normal cross X, in that order, gives a right-handed frame: normal +Z and X axis +X make
        // Y +Y.
        s.PlaneY = n.Cross(x);
    } else {
        double radius = 0, sweep = 0;
        Pt3D normal;
        if (!parent->IsType(QEN_LINE) || parent->Header.subtype != 2 ||
            GetCurveViewEdge(parent, &centre, &radius, &sweep, &normal) != 10)
            return 1;  // no centre to follow: the mark stays where it is
        s.FirstOffset = radius;
        s.PlaneNormal = normal;
    }
    mark.AssignPts(&centre, 1);
    return 1;
}

void CenterMark::ComputeMarkLines(DimenClass& mark) {
    if (!mark.Pts || mark.NumDefPts < 1)
        return;
    const DimStdDef& s = mark.GetSettings();
    const Pt3D c = mark.Pts[0];
    const double r = s.FirstOffset;
    const double m = GetMarkSize(mark, true);
    auto x = [&](double l) { return Pt3DScaleToLength(s.PlaneX, l); };
    auto y = [&](double l) { return Pt3DScaleToLength(s.PlaneY, l); };
    // The order must match kSegments: the centre, then rings of four at 0.05 r, 0.15 r and r + m,
    // each going +X, -Y, -X, +Y. With r = 2 and m = 0.5 the cross reaches 0.1 from the centre, a
    // gap follows up to 0.3, and the extension lines run from 0.3 to 2.5.
    const Pt3D points[kMarkPoints] = {
        c,
        c + x(0.05 * r), c - y(0.05 * r), c - x(0.05 * r), c + y(0.05 * r),
        c + x(0.15 * r), c - y(0.15 * r), c - x(0.15 * r), c + y(0.15 * r),
        c + x(r + m), c - y(r + m), c - x(r + m), c + y(r + m),
    };
    mark.AssignDPts(points, 1, kMarkPoints);
}

void CenterMark::Draw(DimenClass& mark, int16_t /*mode*/) {
    if (!mark.DPts || mark.NumDPts < kMarkPoints)
        return;
    // A copy of the pen, so clearing the arrow flags leaves the mark's own line style as it was.
    dsLineFont pen = mark.Header.lineStyle;
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    for (const auto& seg : kSegments) {
        const Pt3D line[2] = {Pt3D(&mark.DPts[seg[0]]), Pt3D(&mark.DPts[seg[1]])};
        DrawOut().Polyline(2, line, &pen, 2);
    }
}

void CenterMark::Explode(DimenClass& mark, std::vector<std::unique_ptr<EntData>>* list) {
    if (!list)
        return;
    if (!mark.DPts || mark.NumDPts < kMarkPoints)
        ComputeMarkLines(mark);
    // Checked again because ComputeMarkLines makes nothing for a mark without a defining point;
    // the list is then left unchanged.
    if (!mark.DPts || mark.NumDPts < kMarkPoints)
        return;
    for (const auto& seg : kSegments) {
        auto line = std::make_unique<LineClass>(Pt3D(&mark.DPts[seg[0]]), Pt3D(&mark.DPts[seg[1]]));
        LineClass::CopyAttributes(&mark, line.get());
        list->push_back(std::move(line));
    }
}

int16_t CenterMark::Transform(DimenClass& mark, int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // A linked mark takes its place from the parent at Rebuild, so the matrix is not applied here
    // and the call still answers 1.
    if (MarkParent(mark))
        return 1;
    if (mark.Pts && mark.NumDefPts > 0)
        TransformPoints(mark.NumDefPts, mark.Pts, matrix);
    DimStdDef& s = mark.SettingsRecord();
    TransformVectors(1, &s.PlaneNormal, matrix);
    TransformVectors(1, &s.PlaneX, matrix);
    TransformVectors(1, &s.PlaneY, matrix);
    mark.Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, &mark);
    return 1;
}
