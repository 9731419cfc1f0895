// The linear dimension tools and their single, baseline and chain modes.
#include "dimcmds/dim_tools_linear.h"

#include <cmath>
#include <string>

#include "curves/tool_opts.h"
#include "dimcmds/dim_text_drag.h"
#include "dimcmds/dim_tool_dispatch.h"
#include "dimcmds/smart_dim_tool.h"
#include "dimensions/dimen_class.h"
#include "display/views/view_draw_marks.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"

namespace {

// Collects points for the horizontal, vertical and oblique subtypes (77 to 79) and passes them to
// NewLinearDimension. Horizontal and Vertical share one loop that reads the mode from the message
// line before each single dimension or sequence and stores it for the next run. In the baseline
// and chain modes each further dimension is placed from the geometry of earlier ones: their
// defining points, arrow tips and extension lines. The point-input hook runs during the input,
// changing cursor and prompt and letting the selected dimension's text be dragged. The loops end
// through gBreakFlag.
constexpr int16_t kDefaultCursor = 38;

// Cursors and prompts by subtype (77, 78, 79).
struct Row {
    int16_t firstCursor, secondCursor;
    uint32_t firstPrompt, secondPrompt, chainPrompt, baselinePrompt;
};
// Row order must follow the subtype numbers, since RowOf subtracts 77: subtype 78 gives row 1,
// with cursors 41 and 42 and first prompt 474.
constexpr Row kRows[3] = {
    {39, 40, 473, 464, 467, 470},
    {41, 42, 474, 465, 468, 471},
    {43, 44, 475, 466, 469, 472},
};

// Null for a subtype outside 77 to 79, so the table is not read past its ends. Callers then leave
// cursor and prompt as they are.
const Row* RowOf(uint8_t subtype) {
    if (subtype < kDimHorizontal || subtype > kDimOblique)
        return nullptr;
    return &kRows[subtype - kDimHorizontal];
}

// The message-line choices of the modes: picture and tip of single, baseline, chain.
struct Choice {
    int16_t picture;
    uint32_t tip;
};
constexpr Choice kHorizontalChoices[3] = {{1200, 3290}, {1125, 3292}, {1126, 3294}};
constexpr Choice kVerticalChoices[3] = {{1201, 3298}, {1130, 3300}, {1131, 3302}};

void Prompt(uint32_t text) { MsgLine_Show(1, 0, Menu_Text(text).c_str()); }

// The dimension line of a linear dimension: its two arrow tips.
void DimensionLine(DimenClass* d, Pt3D* r, Pt3D* s) {
    *r = d->DimLinePts[0];
    *s = d->DimLinePts[3];
}

// The foot starts as p itself, so the result is defined whatever the projection writes.
Pt3D FootOnLine(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D foot = p;
    ProjectPointOnLine(&p, &a, &b, &foot);
    return foot;
}

// A zero vector comes back unchanged instead of being divided by its length. A later dot product
// with it is 0, which LinearTool_BaselineOffset relies on.
Pt3D Unit(const Pt3D& v) {
    const double l = v.Length();
    return l > 0.0 ? v * (1.0 / l) : v;
}

// The first extension line's direction (from near point 0 towards the dimension line).
Pt3D ExtensionDirection(DimenClass* d) { return Unit(d->WitnessPts[1] - d->WitnessPts[0]); }

// Gives a default Pt3D when the dimension is null, has no points or has too few. The lower bound
// is not tested, so i must not be negative.
Pt3D PointOf(DimenClass* d, int32_t i) {
    Pt3D p;
    if (d && d->HasPts() && i < d->GetNumPts())
        d->GetPts(&p, i);
    return p;
}

// A point input of exactly count points with the linear hook.
bool CollectPoints(uint8_t subtype, Pt3D* points, int32_t count) {
    InputEvent input(static_cast<int16_t>(count), static_cast<int16_t>(count));
    input.feedback = LinearTool_InputHook;
    // The hook is a plain function, so the subtype travels in the record and is cast back there.
    input.userValue = subtype;
    input.CollectPlanePoints(1);
    // The caller's array is written after this test, so a break or a short input leaves it
    // untouched.
    if (gBreakFlag || input.count < count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        input.GetPts(&points[i], i);
    return true;
}

// Anything outside 0 to 2 falls back to single: a stored 5 becomes 0, while 2 stays chain.
int16_t ValidMode(int32_t mode) {
    return mode >= kLinearSingle && mode <= kLinearChain ? static_cast<int16_t>(mode)
                                                         : kLinearSingle;
}

// Vertical has a variable of its own; any other subtype goes to the horizontal one, matching the
// choice in LinearTool_RememberedMode.
void Remember(uint8_t subtype, int16_t mode) {
    if (subtype == kDimVertical)
        gLastVertOption = mode;
    else
        gLastHorzOption = static_cast<uint8_t>(mode);
}

void ShowModes(uint8_t subtype) {
    if (!gMsgLine)
        return;
    const Choice* choices = subtype == kDimVertical ? kVerticalChoices : kHorizontalChoices;
    *gMsgLine = MessageLine();
    gMsgLine->UpdateLayout();
    for (int i = 0; i < 3; ++i)
        gMsgLine->SetField(kMsgFieldPictureButton, i, 1, choices[i].picture, 0, "",
                           Menu_Text(choices[i].tip).c_str());
    // Set after the line has been replaced by an empty one, so that ModalTool's first pass reads
    // the remembered mode back from this field.
    gMsgLine->clickedField = static_cast<uint8_t>(LinearTool_RememberedMode(subtype));
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

void ClearSecondHook() {
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// The tool of Horizontal and Vertical: the mode read from the message line before each
// dimension or sequence.
void ModalTool(uint8_t subtype) {
    ShowModes(subtype);
    while (!gBreakFlag) {
        // Read afresh on each pass, so a mode clicked during a sequence takes effect once that
        // sequence has returned. Without a message line the remembered mode is used.
        const int16_t mode =
            gMsgLine ? ValidMode(gMsgLine->clickedField) : LinearTool_RememberedMode(subtype);
        Remember(subtype, mode);
        ClearSecondHook();
        if (mode == kLinearSingle) {
            Pt3D points[2];
            if (LinearTool_TwoPoints(subtype, points))
                NewLinearDimension(subtype, true, points, 2, 0.0);
        } else if (mode == kLinearBaseline) {
            LinearTool_Baseline(subtype);
        } else {
            LinearTool_Chain(subtype);
        }
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
    ClearSecondHook();
}

}  // namespace

int16_t LinearTool_RememberedMode(uint8_t subtype) {
    return ValidMode(subtype == kDimVertical ? gLastVertOption : gLastHorzOption);
}

void HorizontalDimensionTool() { ModalTool(kDimHorizontal); }
void VerticalDimensionTool() { ModalTool(kDimVertical); }

// Has no modes: it takes two points per dimension and neither reads nor stores a remembered
// option.
void ObliqueDimensionTool() {
    while (!gBreakFlag) {
        Pt3D points[2];
        if (LinearTool_TwoPoints(kDimOblique, points))
            NewLinearDimension(kDimOblique, true, points, 2, 0.0);
    }
}

void DimTool_ShowLinearPrompt(uint8_t subtype) {
    const Row* row = RowOf(subtype);
    if (!row)
        return;
    EVT_SetToolCursor(row->firstCursor);
    Prompt(row->firstPrompt);
}

bool LinearTool_TwoPoints(uint8_t subtype, Pt3D points[2]) {
    DimTool_ShowTextFields(kDimTextLinear);
    EntryBar_SetHandler(DimTool_OnTextField, 1);
    DimTool_ShowLinearPrompt(subtype);
    // The result is kept while cursor and field handler are put back, so a break gets the same
    // cleanup as a finished input.
    const bool ok = CollectPoints(subtype, points, 2);
    EVT_SetToolCursor(kDefaultCursor);
    EntryBar_SetHandler(nullptr, 1);
    return ok;
}

bool LinearTool_ChainPoints(uint8_t subtype, Pt3D* points, int32_t count) {
    if (const Row* row = RowOf(subtype)) {
        EVT_SetToolCursor(row->firstCursor);
        Prompt(row->chainPrompt);
    }
    return CollectPoints(subtype, points, count);
}

bool LinearTool_BaselinePoints(uint8_t subtype, Pt3D* points, int32_t count) {
    if (const Row* row = RowOf(subtype)) {
        // Two points are asked for at the start of the sequence and one afterwards, so horizontal
        // shows cursor 39 first and then 40.
        EVT_SetToolCursor(count == 2 ? row->firstCursor : row->secondCursor);
        Prompt(row->baselinePrompt);
    }
    return CollectPoints(subtype, points, count);
}

void LinearTool_Chain(uint8_t subtype) {
    Pt3D ab[2];
    DimenClass* d = nullptr;
    if (LinearTool_ChainPoints(subtype, ab, 2))
        d = NewLinearDimension(subtype, true, ab, 2, 0.0);
    // A null d, from a broken input or a creation that gave nothing, ends the sequence because the
    // next dimension needs its geometry.
    while (!gBreakFlag && d) {
        Pt3D p;
        if (!LinearTool_ChainPoints(subtype, &p, 1))
            break;
        // The new dimension starts at the previous one's second defining point, which joins the
        // links of the chain.
        const Pt3D start = PointOf(d, 1);
        Pt3D r, s;
        DimensionLine(d, &r, &s);
        // Keeps the chain on one dimension line. With that line at y = 10 from x = 0 to 10, start
        // (10,0) and p (4,2), the midpoint is (7,1) and its foot (7,10).
        const Pt3D mid = FootOnLine(PositionLerp(0.5, start, p), r, s);
        const Pt3D pts[3] = {start, p, mid};
        d = NewLinearDimension(subtype, true, pts, 3, 0.0);
    }
    EVT_SetToolCursor(kDefaultCursor);
}

void LinearTool_Baseline(uint8_t subtype) {
    Pt3D ab[2];
    DimenClass* first = nullptr;
    if (LinearTool_BaselinePoints(subtype, ab, 2)) {
        first = NewLinearDimension(subtype, true, ab, 2, 0.0);
        DraftAsst::SetTrail(&ab[1], 1);
    }
    // Two dimensions are followed: first supplies the common base point and the spacing, while d,
    // the latest, supplies the line to stack on.
    DimenClass* d = first;
    while (!gBreakFlag && d) {
        Pt3D p;
        if (!LinearTool_BaselinePoints(subtype, &p, 1))
            break;
        const Pt3D base = PointOf(first, 0);
        Pt3D r, s;
        DimensionLine(d, &r, &s);
        Pt3D mid = FootOnLine(PositionLerp(0.5, base, p), r, s);
        // Moves the foot one spacing outward from the latest line. For a line at y = 10, extension
        // lines pointing up and a spacing of 5, mid lands at y = 15.
        mid = mid + ExtensionDirection(d) * first->GetNextOffset(true);
        ViewDrawPointMark(&mid);
        const double x = LinearTool_BaselineOffset(first, d, p);
        // With no usable offset, mid is left out and NewLinearDimension gets two points and 0.0,
        // as for the first dimension of the sequence.
        if (x >= 0.001) {
            const Pt3D pts[3] = {base, p, mid};
            d = NewLinearDimension(subtype, true, pts, 3, x);
        } else {
            const Pt3D pts[2] = {base, p};
            d = NewLinearDimension(subtype, true, pts, 2, 0.0);
        }
        DraftAsst::SetTrail(&p, 1);
    }
    EVT_SetToolCursor(kDefaultCursor);
}

// Take a latest line at y = 10, its first point (0,0), extension lines pointing up and a next
// offset of 5. Point (3,4) has foot (3,10) and distance 6, which is below 10, so the result is 5 +
// 6 = 11. Point (3,-2) is 12 away, so the latest's first offset replaces the distance. Point
// (3,13) faces the other way and gives 0.
double LinearTool_BaselineOffset(DimenClass* first, DimenClass* latest, const Pt3D& point) {
    if (!first || !latest)
        return 0.0;
    Pt3D r, s;
    DimensionLine(latest, &r, &s);
    const Pt3D p = FootOnLine(point, r, s);
    const Pt3D p0 = PointOf(latest, 0);
    const Pt3D q = FootOnLine(p0, r, s);
    const double dP = (point - p).Length();
    const double d0 = (p0 - q).Length();
    const Pt3D e = ExtensionDirection(latest);
    const Pt3D w = Unit(p - point);
    // A point exactly on the line makes w zero, so the dot product is 0 and the result is 0 as
    // well.
    if (e.Dot(w) > 0.0) {
        const double x = dP >= d0 ? latest->GetFirstOffset(true) : dP;
        return first->GetNextOffset(true) + x;
    }
    return 0.0;
}

void LinearTool_InputHook(InputEvent* input, Pt3D* point, int16_t phase) {
    // The hook acts once the record holds a point; a redraw (20) asks nothing of it.
    if (!input || !point || input->count <= 0 || phase == 2 || phase == 20)
        return;
    const auto subtype = static_cast<uint8_t>(input->userValue);
    // True after the first of two points. A one-point input has reached its maximum by then and
    // skips the switch.
    if (phase != 0 && input->count < input->maximum) {
        // A further point follows: it measures nothing, with the second point's cursor and
        // prompt.
        DimTool_Picks().measured[0] = DimTool_Picks().measured[1] = nullptr;
        if (const Row* row = RowOf(subtype)) {
            EVT_SetToolCursor(row->secondCursor);
            Prompt(row->secondPrompt);
        }
    }
    if (!gSelect || gSelect->GetCount() < 1)
        return;
    // The cast gives null for a selected entity that is not a dimension, and the points taken then
    // stay.
    auto* d = dynamic_cast<DimenClass*>(gSelect->ItemEntity(0));
    // Zeroing the count discards a first point already taken, so a click meant for the text does
    // not become a dimension point.
    if (d && DimTool_HoverText(d, *point, false))
        input->count = 0;
}
