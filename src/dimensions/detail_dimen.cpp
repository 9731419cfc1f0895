// The detail label (kind 102): its circle as the display list at the display quality's point
// count, the label under the circle or where the user moved it, drags and transforms, drawing
// and the explode into the circle's segments.
#include "dimensions/detail_dimen.h"

#include <cmath>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/draw_target.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

// Derives the circle and the label's place from up to three defining points, so no radius is
// stored: it is the distance from Pts[0] to Pts[1] wherever it is needed. Regenerate turns these
// points into the display list that Draw and Explode read, while PlaceLabel writes the label's
// origin to Pts[2]. Transform moves a single dragged point or the whole dimension, and a drag of
// Pts[2] sets the flag that makes later rebuilds keep the label there.
bool HasCircle(const DimenClass& d) { return d.Pts && d.NumDefPts >= 2; }

}  // namespace

DetailDimen::DetailDimen(const DimStdDef* settings) {
    SetSubType(kDimDetail);
    TakeSettings(settings, false);
}

// The counts do not rise steadily with the quality: 4 gives 250 points but 5 gives 125. Values
// outside 1 to 5 get 50.
int32_t DetailDimen::CirclePointCount(uint8_t quality) {
    switch (quality) {
    case 1: return 55;
    case 2: return 70;
    case 3: return 95;
    case 4: return 250;
    case 5: return 125;
    default: return 50;
    }
}

void DetailDimen::Regenerate(DimenClass& d) {
    if (!HasCircle(d))
        return;
    const int32_t n = CirclePointCount(d.Header.displayQuality);
    const double r = (d.Pts[1] - d.Pts[0]).Length();
    std::vector<Pt3D> points(static_cast<size_t>(n));
    CirclePoints(d.Pts[0], r, d.GetSettings().PlaneNormal, n, points.data());
    d.AssignDPts(points.data(), 1, n);
}

int16_t DetailDimen::Rebuild(DimenClass& d) {
    PlaceLabel(d);
    return 1;
}

void DetailDimen::PlaceLabel(DimenClass& d) {
    TextClass* label = d.GetPart(0);
    if (!label || !HasCircle(d))
        return;
    Pt3D at;
    // Either bit of the flag is enough, but a third point must exist to hold the kept place;
    // without one the label goes to its default place.
    if (d.NumDefPts >= 3 && (d.GetDimFlags() & kDimFlagDetailLabelMoved) != 0) {
        at = d.Pts[2];
    } else {
        label->SetAngle(0.0);
        const DimStdDef& s = d.GetSettings();
        const double r = (d.Pts[1] - d.Pts[0]).Length();
        const double g = label->GetHeight(nullptr, true);
        const double w = label->GetWidth();
        // Down by the radius plus 1.2 text heights, then left by half the width to centre the
        // text. With r = 1, height 0.25 and width 0.2 the origin lies 1.3 below the centre and 0.1
        // to the left.
        at = d.Pts[0] - Pt3DScaleToLength(s.PlaneY, 1.2 * g + r) - Pt3DScaleToLength(s.PlaneX, w / 2);
    }
    label->AssignPts(&at, 1);
    label->Changed();
    // Gathered in a local array before the assignment replaces the points they are read from; the
    // dimension has exactly three points afterwards.
    const Pt3D points[3] = {d.Pts[0], d.Pts[1], at};
    d.AssignPts(points, 3);
}

void DetailDimen::Draw(DimenClass& d, int16_t /*mode*/) {
    if (!d.DPts || d.NumDPts < 2)
        return;
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(d.NumDPts));
    for (int32_t i = 0; i < d.NumDPts; ++i)
        points.emplace_back(&d.DPts[i]);
    dsLineFont pen = d.Header.lineStyle;
    pen.SetArrowStartFlag(0);
    pen.SetArrowEndFlag(0);
    DrawOut().Polyline(d.NumDPts, points.data(), &pen, 2);
}

int16_t DetailDimen::Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // A single-point drag needs defining points and exactly one reference; otherwise the dimension
    // is transformed as a whole.
    if (!d.Pts || d.NumDefPts <= 0 || !d.Refs || d.NumRefs != 1)
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Only the matrix's translation row is used, so a rotation or scale has no effect on a
        // dragged point. Moving point 0 or 1 alone changes the radius, since the other one stays.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        const int32_t k = d.Refs[0].index;
        if (k >= 0 && k < d.NumDefPts) {
            d.Pts[k] = d.Pts[k] + move;
            // The label text is moved along at once, and the flag stops PlaceLabel from putting it
            // back under the circle.
            if (k == 2) {
                d.SetDimFlags(static_cast<int16_t>(d.GetDimFlags() | kDimFlagDetailLabelMoved));
                if (TextClass* label = d.GetPart(0); label && label->HasPts())
                    label->SetPts(0, d.Pts[2]);
            }
        }
    } else {
        d.TransformWhole(mode, matrix);
    }
    d.Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, &d);
    return 1;
}

void DetailDimen::Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list) {
    if (!list || !d.DPts || d.NumDPts < 2)
        return;
    // n display points give n - 1 lines, so a list of 50 points explodes into 49.
    for (int32_t i = 0; i + 1 < d.NumDPts; ++i) {
        auto line = std::make_unique<LineClass>(Pt3D(&d.DPts[i]), Pt3D(&d.DPts[i + 1]));
        LineClass::CopyAttributes(&d, line.get());
        list->push_back(std::move(line));
    }
}
