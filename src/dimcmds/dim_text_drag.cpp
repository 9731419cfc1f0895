// The text drag of the dimension tools.
#include "dimcmds/dim_text_drag.h"

#include <algorithm>
#include <cmath>

#include "dimensions/dimen_class.h"
#include "display/views/view_draw_marks.h"
#include "input/draft_asst.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/matrix3d.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/win_cursors.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

// Follows the cursor over a dimension's text and moves that text while the left button is held.
// DimTool_HoverText is the way in: once OverText accepts the point, it reads input in its own loop
// until the cursor leaves the text or gBreakFlag rises. A held button there passes control to
// DimTool_DragText, whose inner loop runs until the button is up and then returns to the hover
// loop. The hit test first compares pixels with the text's screen rectangle, then falls back on an
// outline in model space.
constexpr int16_t kMoveCursor = 20;

// The point inside the four-cornered outline, both seen along the normal.
bool InsideOutline(const Pt3D corners[4], const Pt3D& m, const Pt3D& normal) {
    Pt3D n = normal;
    if (n.Length() == 0.0)
        n = Pt3D(0, 0, 1);
    // Two axes across the normal.
    Pt3D a = std::fabs(n.x) < 0.9 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    Pt3D u = a.Cross(n);
    u = u * (1.0 / u.Length());
    const Pt3D v = n.Cross(u) * (1.0 / n.Length());
    bool inside = false;
    const double mx = m.Dot(u), my = m.Dot(v);
    // Even-odd rule: each edge crossed on the way from the point towards larger u flips the
    // answer. For a square from 0 to 4 and the point (2,1), only the edge at 4 counts, so one flip
    // means inside. An edge with both ends on the same side of my is skipped first, which also
    // keeps yj - yi from being zero.
    for (int i = 0, j = 3; i < 4; j = i++) {
        const double xi = corners[i].Dot(u), yi = corners[i].Dot(v);
        const double xj = corners[j].Dot(u), yj = corners[j].Dot(v);
        if ((yi > my) != (yj > my) && mx < (xj - xi) * (my - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

bool OverText(DimenClass* d, const Pt3D& point) {
    if (DimTool_IsOverText(point, d, false))
        return true;
    Pt3D box[5];
    return d->GetTextBoxExtents(0, box) && InsideOutline(box, point, d->GetSettings().PlaneNormal);
}

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

bool ButtonDown(int16_t button) { return button == kButtonLeft; }

}  // namespace

bool DimTool_TextRect(DimenClass* d, DimTextRect* rect) {
    Pt3D box[5];
    if (!d || !rect || !gCurrentView || !d->GetPartTextBox(0, box))
        return false;
    // Starting at the opposite ends of the int16_t range lets the first corner replace all four
    // values. For turned text the result is the upright rectangle around it, so it also covers
    // some pixels beside the letters.
    int16_t minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (int i = 0; i < 4; ++i) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(box[i].x, box[i].y, box[i].z, &x, &y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    *rect = {minX, minY, maxX, maxY};
    return true;
}

bool DimTool_IsOverText(const Pt3D& point, DimenClass* d, bool debug) {
    if (!d || !gCurrentView)
        return false;
    DimTextRect r;
    if (DimTool_TextRect(d, &r)) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(point.x, point.y, point.z, &x, &y);
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            return true;
    }
    if (debug) {
        ViewDrawPointMark(&point);
        if (d->HasPts() && d->GetNumPts() > 2) {
            Pt3D text;
            d->GetPts(&text, 2);
            ViewDrawPointMark(&text);
        }
    }
    return false;
}

void DimTool_DragText(DimenClass* d) {
    if (!d)
        return;
    Pt3D q;
    DraftAsst::GetCursorPoint(&q);
    DimTextRect kept;
    const bool haveRect = DimTool_TextRect(d, &kept);
    // A start value at the bottom of the range makes the first position read count as new.
    int16_t lastX = -32768, lastY = -32768;
    while (!gBreakFlag) {
        const int16_t scope = DraftAsst::GetEntityFilter();
        DraftAsst::SetEntityFilter(1);
        int16_t x = 0, y = 0, button = 0, window = -1;
        uint8_t key = 126;
        EVT_ReadInput(&x, &y, &key, &button, 0, &window);
        // Restored before any exit from the loop is tested, so the caller's filter survives a
        // release or a break.
        DraftAsst::SetEntityFilter(scope);
        if (!ButtonDown(button) || gBreakFlag)
            break;
        if (window != ActiveWindow() || (x == lastX && y == lastY))
            continue;
        lastX = x;
        lastY = y;
        Pt3D m;
        DraftAsst::GetCursorPoint(&m);
        // Drawn at the old position first, since the transform below replaces the geometry this
        // call needs.
        d->Draw(-2);
        Matrix3D move;
        move.Identity();
        move.Translate(m.x - q.x, m.y - q.y, m.z - q.z);
        d->Transform(1, &move);
        d->SetHighlighted(1);
        d->Draw(2);
        // The next offset is measured from the text point as it now stands, so from the second
        // step on that point is brought to the cursor itself. Without a third point the offset is
        // simply the distance between two cursor positions.
        if (d->HasPts() && d->GetNumPts() > 2)
            d->GetPts(&q, 2);
        else
            q = m;
    }
    d->Changed();
    // The rectangle kept from before the drag is repainted with two pixels to spare on each side,
    // because the text has left that place.
    if (haveRect && ActiveWindow() >= 0)
        Win_InvalidateAppWindow(ActiveWindow(), static_cast<int16_t>(kept.left - 2),
                                static_cast<int16_t>(kept.top - 2),
                                static_cast<int16_t>(kept.right + 2),
                                static_cast<int16_t>(kept.bottom + 2));
    d->Draw(1);
}

bool DimTool_HoverText(DimenClass* d, const Pt3D& point, bool) {
    if (!d || !d->HasPts() || d->GetNumPts() < 2)
        return false;
    bool over = OverText(d, point);
    if (!over)
        return false;
    const int16_t saved = EVT_ToolCursor();
    EVT_SetToolCursor(kMoveCursor);
    bool dragged = false;
    int16_t lastX = -32768, lastY = -32768;
    while (over && !gBreakFlag) {
        int16_t x = 0, y = 0, button = 0, window = -1;
        uint8_t key = 126;
        EVT_ReadInput(&x, &y, &key, &button, 0, &window);
        if (Win_CurrentCursor() != kMoveCursor)
            Win_SetCursor(kMoveCursor);
        // An unmoved cursor is skipped before the button is looked at, so a press alone starts
        // nothing: the drag begins with the first new position read while the button is down.
        if (x == lastX && y == lastY)
            continue;
        lastX = x;
        lastY = y;
        Pt3D at;
        DraftAsst::GetCursorPoint(&at);
        over = OverText(d, at);
        if (over && ButtonDown(button)) {
            DimTool_DragText(d);
            dragged = true;
        }
    }
    EVT_SetToolCursor(saved);
    return dragged;
}
