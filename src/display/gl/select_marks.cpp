// The selection marks.
#include "display/gl/select_marks.h"

#include <cmath>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/ellipse_class.h"
#include "document/ent_data.h"
#include "document/snap_cache.h"
#include "input/draft_asst.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "views/view_class.h"

namespace {

constexpr int32_t kSnapKindMark = 13;
constexpr int32_t kPicture = 26;
constexpr int32_t kSymbol = 21;
constexpr int32_t kText = 5;

bool PointAt(EntData* e, int32_t i, Pt3D* out) {
    if (!e->Pts || i < 0 || i >= e->NumDefPts)
        return false;
    *out = e->Pts[i];
    return true;
}

bool DisplayPointAt(EntData* e, int32_t i, Pt3D* out) {
    if (!e->DPts || i < 0 || i >= e->NumDPts)
        return false;
    *out = Pt3D(&e->DPts[i]);
    return true;
}

int32_t Pair(bool a, const Pt3D& pa, bool b, const Pt3D& pb, Pt3D* out) {
    int32_t n = 0;
    if (a)
        out[n++] = pa;
    if (b)
        out[n++] = pb;
    return n;
}

// The marks every entity falls back to: the first and last display point, or without display
// points the first and last point.
int32_t DefaultMarks(EntData* e, Pt3D* out) {
    Pt3D a, b;
    if (e->DPts && e->NumDPts > 0)
        return Pair(DisplayPointAt(e, 0, &a), a, DisplayPointAt(e, e->NumDPts - 1, &b), b, out);
    return Pair(PointAt(e, 0, &a), a, PointAt(e, e->NumDefPts - 1, &b), b, out);
}

int32_t SnapMarks(EntData* e, Pt3D* out, int32_t most) {
    const SnapPointCache* cache = DraftAsst::GetSnapCache(e, 0);
    if (!cache || !cache->records)
        return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < cache->count && n < most;) {
        const Pt3D& head = cache->records[i];
        const double countValue = head.x;
        if (!std::isfinite(countValue) || countValue < 0 || countValue > cache->count - i - 1)
            break;
        const auto points = static_cast<int32_t>(countValue);
        const bool marks = static_cast<int32_t>(head.y) == kSnapKindMark;
        for (int32_t k = 1; k <= points && marks && n < most; ++k)
            out[n++] = cache->records[i + k];
        i += points + 1;
    }
    return n;
}

struct DeferredMark {
    EntData* entity;
    int16_t mode;
};
std::vector<DeferredMark> gDeferredMarks;

} // namespace

void Select_DrawDeferredMarks() {
    std::vector<DeferredMark> marks;
    marks.swap(gDeferredMarks);
    for (const DeferredMark& m : marks)
        Select_DrawMarks(m.entity, m.mode);
}

int32_t Select_MarkPoints(EntData* e, Pt3D* out, int32_t most) {
    if (!e || !out || most < 2)
        return 0;
    Pt3D a, b;
    int32_t n = 0;
    switch (e->IsType(0)) {
    case QEN_SURFACE:
        if (e->IsSubType(10))
            n = Pair(PointAt(e, 0, &a), a, false, b, out);
        else if (e->DPts && e->NumDPts > 1) {
            // Display point 1's x holds the count of the outline.
            const float stored = e->DPts[1].x;
            if (std::isfinite(stored) && stored >= 2.0f && stored <= static_cast<float>(e->NumDPts))
                n = Pair(DisplayPointAt(e, 2, &a), a,
                         DisplayPointAt(e, static_cast<int32_t>(stored) - 1, &b), b, out);
        }
        break;
    case QEN_SOLID:
    case QEN_ASURFACE:
        return SnapMarks(e, out, most);
    case kText:
    case 6:
    case QEN_POINT:
    case kSymbol:
        n = Pair(PointAt(e, 0, &a), a, false, b, out);
        break;
    case QEN_POLYGON: {
        const int32_t last = e->NumDefPts - (e->IsSubType(5) ? 2 : 1);
        n = Pair(PointAt(e, 0, &a), a, PointAt(e, last, &b), b, out);
        break;
    }
    case QEN_LINE:
        if (e->NumDefPts > 2)
            n = Pair(PointAt(e, 0, &a), a, PointAt(e, e->NumDefPts - 2, &b), b, out);
        break;
    case QEN_CIRCLE: {
        auto* c = static_cast<CircleClass*>(e);
        if (std::fabs(c->Angle - 360.0) < 1e-6 || std::fabs(c->Angle) >= 360.0)
            n = Pair(true, c->Center, DisplayPointAt(e, 0, &b), b, out);
        break;
    }
    case QEN_ELLIPSE: {
        auto* el = static_cast<EllipseClass*>(e);
        if (el->GetStartAngle() == 0.0 && el->GetEndAngle() == 360.0)
            n = Pair(true, el->GetCenter(), DisplayPointAt(e, 0, &b), b, out);
        break;
    }
    case kPicture:
        n = Pair(PointAt(e, 0, &a), a, e->IsSubType(1) && PointAt(e, 1, &b), b, out);
        break;
    default:
        break;
    }
    if (n == 0)
        n = DefaultMarks(e, out);
    // The second mark is left out where it falls on the first.
    if (n == 2 && std::fabs(out[0].x - out[1].x) < 1e-6 && std::fabs(out[0].y - out[1].y) < 1e-6 &&
        std::fabs(out[0].z - out[1].z) < 1e-6)
        n = 1;
    return n;
}

void Select_DrawMarks(EntData* e, int16_t mode) {
    if (!e || !gCurrentView)
        return;
    // While an OpenGL frame is open the window is covered when the frame is presented: the
    // marks wait for its end.
    if (gAppContext && gAppContext->glFrameOpen) {
        // A frame that draws an entity twice still marks it once.
        for (const DeferredMark& m : gDeferredMarks)
            if (m.entity == e)
                return;
        gDeferredMarks.push_back({e, mode});
        return;
    }
    int16_t fill = 0;
    switch (mode) {
    case 0: fill = 1; break;
    case 1: fill = 2; break;
    case 2:
    case -2:
    case 10:
    case -10: fill = 3; break;
    default: return;
    }
    constexpr int32_t kMost = 64;
    Pt3D points[kMost];
    const int32_t n = Select_MarkPoints(e, points, kMost);
    for (int32_t i = 0; i < n; ++i) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(points[i].x, points[i].y, points[i].z, &x, &y);
        if (x <= gCurrentView->sMinX || x >= gCurrentView->sMaxX || y <= gCurrentView->sMinY ||
            y >= gCurrentView->sMaxY)
            continue;
        W2D_FillRect(fill, static_cast<int16_t>(x - 2), static_cast<int16_t>(y - 2),
                     static_cast<int16_t>(x + 3), static_cast<int16_t>(y + 3), 0);
    }
}
