// What the assistant shows while the cursor moves: a mark at the snapped point, a label naming
// the snap kind, and the inference lines with their marks and labels. Everything is drawn by
// inversion on the current document window, so drawing the same feedback again removes it; the
// shown copy in the record says what is on the screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/istring.h"
#include "input/draft_asst.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {
// Pixels from the point to the start of the label's baseline.
constexpr int16_t kLabelOffset = 5;
// Pixels per character of the first text before the face suffix.
constexpr int16_t kSuffixAdvance = 10;
// Shares its string with code 5 in the table below, so the face suffix and that label read alike.
constexpr uint32_t kFaceLabel = 3130;

struct LabelRow {
    int16_t code;
    uint32_t id;
    bool bold;
};
// Searched from the top by code. Several codes share one string, such as 11 and 124, and a code
// without a row gives empty text. Angle lines are handled before the search and need no row.
constexpr LabelRow kLabels[] = {
    {1, 3122, true},   {2, 3124, true},   {3, 3129, false},  {4, 3121, true},
    {5, 3130, false},  {6, 3120, true},   {7, 3128, true},   {8, 3123, true},
    {9, 3126, true},   {10, 3125, true},  {11, 3132, false}, {12, 3133, false},
    {13, 3120, true},  {14, 3127, true},  {19, 3119, true},  {20, 3131, false},
    {123, 3142, false}, {124, 3132, false}, {125, 3133, false},
};

// The comparisons are exact, so only these values get a named text. Angles of the same undirected
// line share an id: 30 and 210 both give 3135. Zero means no named text, and LabelText prints the
// number instead.
uint32_t AngleLabel(double angle) {
    if (angle == 0.0 || angle == 180.0)
        return 3134;
    if (angle == 30.0 || angle == 210.0)
        return 3135;
    if (angle == 150.0 || angle == 330.0 || angle == -30.0)
        return 3136;
    if (angle == 45.0 || angle == 225.0)
        return 3137;
    if (angle == 315.0 || angle == 135.0 || angle == -45.0)
        return 3138;
    if (angle == 60.0 || angle == 240.0)
        return 3139;
    if (angle == 300.0 || angle == 120.0 || angle == -60.0)
        return 3140;
    if (angle == 90.0 || angle == -90.0)
        return 3141;
    return 0;
}

// The text is copied out before the string is released, so the result stays valid as long as the
// caller's buffer. Without a string table, or for id 0, it is empty; a long text is cut to the
// size.
const char* Text(uint32_t id, char* buffer, int size) {
    buffer[0] = '\0';
    if (gIString && id) {
        std::snprintf(buffer, static_cast<size_t>(size), "%s", gIString->GetString(id));
        gIString->ReleaseString(id);
    }
    return buffer;
}

// Makes the current document window the drawing target; false when there is none.
bool SelectCurrentWindow() {
    DrawWindow* window = nullptr;
    if (!GetCurrentWindow(&window) || !window || !gCurrentView)
        return false;
    SelectDrawWindow(window->id, 0);
    return true;
}

// Makes the same test as SelectCurrentWindow but leaves the drawing target alone, so DrawMark and
// DrawLabel draw into the target their caller selected.
bool HasWindow() {
    DrawWindow* window = nullptr;
    return GetCurrentWindow(&window) && window && gCurrentView;
}

// An erase must run this loop over the same lines, with the same count and onFace, for the
// inversions to cancel. The count is not copied to copyTo; ShowFeedback sets it afterwards.
void DrawLines(const InferenceLines& lines, const DraftFeedback& at, InferenceLines* copyTo) {
    for (int16_t i = 0; i < lines.count; ++i) {
        DraftAsst_DrawInfiniteLine(lines.first[i], lines.second[i], 1, 2);
        // Null while erasing, when the lines already come from the shown copy.
        if (copyTo) {
            copyTo->first[i] = lines.first[i];
            copyTo->second[i] = lines.second[i];
            copyTo->code[i] = lines.code[i];
            copyTo->angle[i] = lines.angle[i];
        }
        DraftAsst::DrawMark(lines.first[i], SNAP_INFERENCE);
        DraftAsst::DrawLabel(lines.first[i], lines.code[i], lines.angle[i], 0);
        if (!at.onFace)
            DraftAsst::DrawLabel(at.point, SNAP_ON_CURVE, 0.0, 0);
    }
}
}  // namespace

const char* DraftAsst::LabelText(int16_t code, double angle, char* buffer, int size,
                                 bool* bold) {
    if (bold)
        *bold = false;
    buffer[0] = '\0';
    if (code == kLineAngle) {
        const uint32_t id = AngleLabel(angle);
        if (id)
            return Text(id, buffer, size);
        // Width 3 and no decimals: 15.0 gives "align", two spaces and "15".
        std::snprintf(buffer, static_cast<size_t>(size), "align %*.*lf", 3, 0, angle);
        return buffer;
    }
    for (const LabelRow& row : kLabels)
        if (row.code == code) {
            if (bold)
                *bold = row.bold;
            return Text(row.id, buffer, size);
        }
    return buffer;
}

void DraftAsst::DrawMark(const Pt3D& point, int16_t kind) {
    if (kind == SNAP_NONE || !HasWindow())
        return;
    double px = 0.0, py = 0.0;
    // Floating pixels let the range test run before the values are narrowed to 16 bits, where a
    // far point would not fit.
    gCurrentView->WorldToPixelF(&point, &px, &py);
    const ViewClass& v = *gCurrentView;
    // Written as a negation so that a NaN coordinate is rejected as well.
    if (!(px > v.sMinX && px < v.sMaxX && py > v.sMinY && py < v.sMaxY))
        return;
    W2D_DrawXorMarker(static_cast<int16_t>(std::lround(px)), static_cast<int16_t>(std::lround(py)),
                      kind == SNAP_INFERENCE ? 1 : 0);
}

void DraftAsst::DrawLabel(const Pt3D& point, int16_t code, double angle, int16_t withFace) {
    if (!HasWindow())
        return;
    char text[128];
    bool bold = false;
    LabelText(code, angle, text, sizeof text, &bold);
    if (!text[0] && !withFace)
        return;
    int16_t px = 0, py = 0;
    gCurrentView->WorldToScreen(point.x, point.y, point.z, &px, &py);
    const auto x = static_cast<int16_t>(px + kLabelOffset);
    const auto y = static_cast<int16_t>(py - kLabelOffset);
    char face[64];
    Text(kFaceLabel, face, sizeof face);
    // A code without text still shows the face label, in the place of the main one.
    if (!text[0]) {
        W2D_XorTextLabel(x, y, face, 0);
        return;
    }
    W2D_XorTextLabel(x, y, text, bold ? 1 : 0);
    // The suffix position is estimated from the character count, not measured: a text of 6
    // characters moves it 60 pixels to the right.
    if (withFace)
        W2D_XorTextLabel(static_cast<int16_t>(x + kSuffixAdvance * std::strlen(text)), y, face, 0);
}

void DraftAsst::DrawLabelInWindow(const Pt3D& point, int16_t code) {
    if (SelectCurrentWindow())
        DrawLabel(point, code, 0.0, 0);
}

void DraftAsst_DrawInfiniteLine(const Pt3D& a, const Pt3D& b, int16_t extend, int16_t mode) {
    if (!gCurrentView)
        return;
    Pt3D ends[2] = {a, b};
    // The ends are now in view coordinates, which makes the view extents below usable as lengths.
    gCurrentView->ProjectPoints(2, ends, 0);
    Pt3D d = ends[1] - ends[0];
    // A line seen end on shrinks to a point and has no direction to extend.
    if (d.Length() < 1e-6)
        return;
    if (extend) {
        // Each end moves out by the larger view extent: in a view 200 wide and 100 high, by 200.
        const double reach = std::max(std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x),
                                      std::fabs(gCurrentView->viewMax.y - gCurrentView->viewMin.y));
        d.Normalize();
        ends[0] = ends[0] - d * reach;
        ends[1] = ends[1] + d * reach;
    }
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    gCurrentView->ViewToPixel(ends[0].x, ends[0].y, ends[0].z, &x1, &y1);
    gCurrentView->ViewToPixel(ends[1].x, ends[1].y, ends[1].z, &x2, &y2);
    // The pen type follows the slope in whole pixels: dx 40 and dy 10 give 1002, while equal
    // values fall through to 1003. Erasing needs the same pixels and type again, so the view must
    // not change in between.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int16_t type = 1003;
    if (dx == 0)
        type = 1000;
    else if (dy == 0)
        type = 1001;
    else if (dx > dy)
        type = 1002;
    W2D_SetPen(mode, 1, type);
    W2D_LineTo(x1, y1, x2, y2);
}

// Mode 0 erases the shown copy; any other mode draws the current feedback and records it as shown.
// Erase first: a draw overwrites the shown copy, and with it what is needed to remove the old
// picture. A snapX of -1 means there is no point to draw.
void DraftAsst::ShowFeedback(int16_t mode) {
    if (!gSCData)
        return;
    SCData& d = *gSCData;
    // Nothing to erase or draw: the drawing target and pen stay as the caller has them.
    const bool work = mode == 0 ? d.shown.snapX != -1 || d.shownLines.count > 0 ||
                                      d.shownLines.intersectionShown != 0
                                : d.feedback.snapX != -1 || d.lines.count > 0;
    if (!work) {
        if (mode == 0) {
            d.shown.snapX = -1;
        } else {
            d.shown = d.feedback;
            d.shownLines.count = 0;
            d.shownLines.intersectionShown = 0;
        }
        return;
    }
    // Without a window nothing was drawn or erased, so the shown copy must stay as it is.
    if (!SelectCurrentWindow())
        return;
    W2D_SetStdColor(0);
    if (mode == 0) {
        if (d.shown.snapX != -1) {
            // drawMarks must have the same value at the draw and at its erase, or the marks do not
            // cancel.
            if (d.drawMarks)
                DrawMark(d.shown.point, d.shown.kind);
            DrawLabel(d.shown.point, d.shown.kind, 0.0, d.shown.onFace);
        }
    } else if (d.feedback.snapX != -1) {
        if (d.drawMarks)
            DrawMark(d.feedback.point, d.feedback.kind);
        DrawLabel(d.feedback.point, d.feedback.kind, 0.0, d.feedback.onFace);
    }
    if (mode == 0) {
        if (d.shownLines.count > 0 || d.shownLines.intersectionShown) {
            DrawLines(d.shownLines, d.shown, nullptr);
            if (d.shownLines.intersectionShown)
                DrawLabel(d.shown.point, SNAP_INTERSECTION, 0.0, 0);
            d.shownLines.count = 0;
            d.shownLines.intersectionShown = 0;
        }
    } else if (d.lines.count > 0) {
        DrawLines(d.lines, d.feedback, &d.shownLines);
        // The flag moves to the shown copy, where the next erase finds it and inverts the
        // intersection label once more.
        if (d.lines.intersectionShown || d.shownLines.intersectionShown) {
            DrawLabel(d.feedback.point, SNAP_INTERSECTION, 0.0, 0);
            d.shownLines.intersectionShown = 1;
            d.lines.intersectionShown = 0;
        }
        d.shownLines.count = d.lines.count;
    }
    W2D_SetPen(1, 1, 1);
    // The record changes last, because the erase above still reads the shown point and onFace.
    if (mode == 0)
        d.shown.snapX = -1;
    else
        d.shown = d.feedback;
}
