// The pick of the curves of a corner: the two-curve pick with its pick markers, rubber band,
// Shift window pick and checks, and the three-curve pick built on it.
#include "select/corner_pick.h"

#include <cmath>
#include <cstdlib>

#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_plane.h"
#include "curves/curve_utils.h"
#include "document/ent_data.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "menus/popup_class.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

constexpr int16_t kCornerPopupId = 9;
constexpr int16_t kTrimsPopupId = 10;
constexpr int16_t kItemFillet2 = 0;
constexpr int16_t kItemChamfer = 2;
constexpr int16_t kItemChamferAng = 3;
constexpr int16_t kItemCornerTrim = 4;

constexpr uint32_t kNotPlanarText = 2094;
constexpr uint32_t kNotCoplanarText = 5321;
constexpr uint32_t kInGroupText = 3430;
constexpr uint32_t kFilletTitle = 609;
constexpr uint32_t kChamferTitle = 5323;
constexpr uint32_t kChamferAngTitle = 5324;
constexpr int16_t kThirdPickCursor = 102;
constexpr double kSamePickTol = 1e-6;

CornerPickShared gShared;

// The state of the running pick.
struct PickState {
    EntData* first = nullptr;
    EntData* second = nullptr;
    bool window = false;       // a window pick ran during this pick
    int32_t lastShift = -2;    // the Shift state the hook saw last
    PopUpClass* popup = nullptr;
    int16_t item = -1;
};
PickState gPick;

std::string Text(uint32_t id) {
    if (!gIString || id == 0)
        return std::string();
    const char* t = gIString->GetString(id);
    std::string s = t ? t : "";
    gIString->ReleaseString(id);
    return s;
}

int16_t PopupId() { return gPick.popup ? gPick.popup->GetMenuId() : -1; }

// A curve a corner can take: lines, circles, conics, splines, ellipses and kernel curves.
CurveClass* AsCornerCurve(EntData* e) {
    if (!e || e->IsType(QEN_POINT) || e->GetCategory() != ENT_CATEGORY_CURVE)
        return nullptr;
    return dynamic_cast<CurveClass*>(e);
}

// ---- the feedback, drawn inverted so that drawing it again takes it away --------------------

bool BeginFeedback(int16_t lineType) {
    if (!gCurrentView || !gAppContext || gAppContext->activeWindow < 0)
        return false;
    SelectDrawWindow(gAppContext->activeWindow, 0);
    W2D_SetStdColor(0);
    W2D_SetPen(2, 1, lineType);
    return true;
}
void EndFeedback() { W2D_SetPen(1, 1, 1); }

void ToPixel(const Pt3D& p, int16_t* x, int16_t* y) {
    gCurrentView->WorldToScreen(p.x, p.y, p.z, x, y);
}

void DrawPickMarker(const Pt3D& p) {
    if (!BeginFeedback(1))
        return;
    int16_t x = 0, y = 0;
    ToPixel(p, &x, &y);
    W2D_MoveTo(static_cast<int16_t>(x - 4), static_cast<int16_t>(y + 4));
    W2D_LineToPoint(x, static_cast<int16_t>(y - 4));
    W2D_LineToPoint(static_cast<int16_t>(x + 4), static_cast<int16_t>(y + 4));
    W2D_LineToPoint(static_cast<int16_t>(x - 4), static_cast<int16_t>(y + 4));
    EndFeedback();
}

void DrawRubberBand(const Pt3D& a, const Pt3D& b) {
    if (!BeginFeedback(26))
        return;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ToPixel(a, &x1, &y1);
    ToPixel(b, &x2, &y2);
    W2D_MoveTo(x1, y1);
    W2D_LineToPoint(x2, y2);
    EndFeedback();
}

// What the pick has on the screen, so that every way out takes it all away again.
struct Feedback {
    bool marker[2] = {false, false};
    Pt3D markerAt[2];
    bool band = false;
    Pt3D bandFrom, bandTo;

    void Marker(int i, const Pt3D& p) {
        if (marker[i])
            DrawPickMarker(markerAt[i]);
        markerAt[i] = p;
        marker[i] = true;
        DrawPickMarker(p);
    }
    void EraseMarker(int i) {
        if (marker[i])
            DrawPickMarker(markerAt[i]);
        marker[i] = false;
    }
    void Band(const Pt3D& a, const Pt3D& b) {
        EraseBand();
        bandFrom = a;
        bandTo = b;
        band = true;
        DrawRubberBand(a, b);
    }
    void EraseBand() {
        if (band)
            DrawRubberBand(bandFrom, bandTo);
        band = false;
    }
    void EraseAll() {
        EraseBand();
        EraseMarker(0);
        EraseMarker(1);
    }
};

int16_t CursorOf(int16_t toolKind) {
    switch (toolKind) {
    case kCornerPickFillet: return 93;
    case kCornerPickChamfer: return 96;
    case kCornerPickTrim: return 99;
    case kCornerPickFillet3: return 101;
    case kCornerPickDimension: return 60;
    default: return 38;
    }
}

uint32_t TitleOf(PopUpClass* popup) {
    if (!popup || popup->GetMenuId() != kCornerPopupId)
        return 0;
    switch (popup->GetCurrentItem()) {
    case kItemFillet2: return kFilletTitle;
    case kItemChamfer: return kChamferTitle;
    case kItemChamferAng: return kChamferAngTitle;
    default: return 0;
    }
}

bool WindowPickAllowed() {
    const int16_t id = PopupId();
    return (id == kCornerPopupId && (gPick.item == kItemFillet2 || gPick.item == kItemChamfer)) ||
           (id == kTrimsPopupId && gPick.item == kItemCornerTrim);
}

void SetShiftHook(AppHook16 hook) {
    if (gAppContext)
        gAppContext->SetCallback1(hook);
}

// One event of a pick loop: its point and button.
int16_t ReadOne(Pt3D* at) {
    Pt3D pts[2] = {EVT_LastPoint(), EVT_LastPoint()};
    int32_t n = 1;
    int16_t button = 0;
    EVT_GetPoints(&n, pts, 0, &button, 0, nullptr);
    *at = pts[0];
    return button;
}

bool Refuse(uint32_t text, uint32_t title) {
    ShowMessageBox(1, Text(text).c_str(), Text(title).c_str());
    return false;
}

}  // namespace

CornerPickShared& Corner_Shared() { return gShared; }

int16_t Corner_ShiftWindowHook(int16_t) {
    const int32_t state = gAppContext ? gAppContext->inputCells[kCellShift] : 0;
    if (state == -1) {
        MsgLine_Show(5, 0, "");
        DraftAsst::SetSingleSnap(-3, 0);
        return 1;
    }
    if (state == 0 || state == gPick.lastShift)
        return 1;
    gPick.lastShift = state;
    DraftAsst::SetSingleSnap(-100, 0);
    int16_t cursor = 38;
    uint32_t prompt = 0;
    if (PopupId() == kCornerPopupId && gPick.item == kItemFillet2) {
        cursor = 91;
        prompt = 610;
    } else if (PopupId() == kCornerPopupId && gPick.item == kItemChamfer) {
        cursor = 94;
        prompt = 2091;
    } else if (PopupId() == kTrimsPopupId && gPick.item == kItemCornerTrim) {
        cursor = 97;
        prompt = 5290;
    }
    EVT_SetToolCursor(cursor);
    MsgLine_Show(4, 0, Text(prompt).c_str());
    if (gSelect) {
        SelFilter filter = gSelect->filter;
        filter.selectMode = 2;
        if (gSelect->PickInWindow(&filter) && gSelect->GetCount() > 1) {
            gPick.first = gSelect->ItemEntity(0);
            gPick.second = gSelect->ItemEntity(1);
            gShared.remembered[0] = gSelect->Item(0)->points[0];
            gShared.remembered[1] = gSelect->Item(1)->points[0];
            if (gSCData)
                Pt3DLerp(0.5, &gShared.remembered[0], &gShared.remembered[1],
                         &gSCData->feedback.point);
        }
    }
    gPick.window = true;
    return 1;
}

bool Corner_PickTwoCurves(int16_t toolKind, CornerPick* out, const char* trimPrompt,
                          const char* noTrimPrompt, PopUpClass* popup) {
    DraftAsst::SetSingleSnap(-3, 0);
    gPick.first = gPick.second = nullptr;
    gPick.window = false;
    gPick.lastShift = -2;
    gPick.popup = popup;
    gPick.item = popup ? popup->GetCurrentItem() : -1;
    SetShiftHook(WindowPickAllowed() ? Corner_ShiftWindowHook : nullptr);
    if (gAppContext)
        gAppContext->inputCells[kCellShift] = 0;

    Feedback shown;
    Pt3D pick[2];
    while (!gBreakFlag && !gPick.window && !gPick.first) {
        Pt3D at;
        if (ReadOne(&at) != 0 && !gBreakFlag && AsCornerCurve(DraftAsst::GetHitEntity())) {
            gPick.first = DraftAsst::GetHitEntity();
            pick[0] = at;
        }
    }
    pick[1] = pick[0];
    if (!gBreakFlag && !gPick.window) {
        shown.Marker(0, pick[0]);
        EVT_SetToolCursor(CursorOf(toolKind));
        if (trimPrompt && noTrimPrompt)
            MsgLine_Show(1, 0, gShared.trimMode == kCornerTrim ? trimPrompt : noTrimPrompt);
        for (;;) {
            Pt3D at;
            const int16_t button = ReadOne(&at);
            if (gBreakFlag || gPick.window)
                break;
            shown.Band(pick[0], at);
            pick[1] = at;
            EntData* hit = DraftAsst::GetHitEntity();
            if (button != 0 && AsCornerCurve(hit) && hit != gPick.first)
                gPick.second = hit;
            if (gPick.second && button == 0)
                break;
        }
        if (!gBreakFlag && !gPick.window) {
            shown.Marker(1, pick[1]);
            shown.EraseBand();
        }
    }
    DraftAsst::ApplySnapSet();
    SetShiftHook(nullptr);
    // Nothing of the pick stays on the screen: the caller draws what it makes.
    shown.EraseAll();

    if (gBreakFlag || !gPick.first || !gPick.second || gPick.first == gPick.second)
        return false;
    if (gPick.window ||
        (std::fabs(pick[0].x - pick[1].x) < kSamePickTol &&
         std::fabs(pick[0].y - pick[1].y) < kSamePickTol &&
         std::fabs(pick[0].z - pick[1].z) < kSamePickTol)) {
        pick[0] = gShared.remembered[0];
        pick[1] = gShared.remembered[1];
    }
    const uint32_t title = TitleOf(popup);
    CurveClass* first = AsCornerCurve(gPick.first);
    CurveClass* second = AsCornerCurve(gPick.second);
    if (!first || !second || !IsCurvePlanar(first) || !IsCurvePlanar(second))
        return Refuse(kNotPlanarText, title);
    qenList pair;
    pair.Append(first);
    pair.Append(second);
    if (!AreCurvesCoplanar(&pair, 0))
        return Refuse(kNotCoplanarText, title);
    if (first->Header.groupKind != 0 || second->Header.groupKind != 0)
        return Refuse(kInGroupText, title);
    Pt3D normal;
    if (!CurveList_GetPlaneNormal(&pair, &normal))
        return false;
    if (out) {
        out->first = first;
        out->second = second;
        out->pick[0] = pick[0];
        out->pick[1] = pick[1];
        Pt3DLerp(0.5, &pick[0], &pick[1], &out->mid);
    }
    return true;
}

bool Corner_PickThreeCurves(CurveClass* curves[3], Pt3D picks[3], PopUpClass* popup) {
    CornerPick two;
    if (!Corner_PickTwoCurves(kCornerPickFillet3, &two, nullptr, nullptr, popup))
        return false;
    DraftAsst::SetSingleSnap(-3, 0);
    Feedback shown;
    DrawRubberBand(two.pick[0], two.pick[1]);
    shown.Marker(1, two.pick[1]);
    while (EVT_PumpMessage()) {
    }
    CurveClass* third = nullptr;
    bool clicked = false;
    bool firstEvent = true;
    Pt3D at = two.pick[1];
    while (!gBreakFlag) {
        const int16_t button = ReadOne(&at);
        if (gBreakFlag)
            break;
        if (firstEvent)
            EVT_SetToolCursor(kThirdPickCursor);
        firstEvent = false;
        shown.Band(two.pick[1], at);
        // The third curve is the one under the cursor as the click is made.
        if (button != 0) {
            clicked = true;
            third = AsCornerCurve(DraftAsst::GetHitTarget());
            if (!third)
                third = AsCornerCurve(DraftAsst::GetHitEntity());
        }
        if (third && clicked && button == 0)
            break;
    }
    DraftAsst::ApplySnapSet();
    shown.EraseAll();
    DrawRubberBand(two.pick[0], two.pick[1]);
    if (gBreakFlag || !third)
        return false;
    curves[0] = two.first;
    curves[1] = two.second;
    curves[2] = third;
    picks[0] = two.pick[0];
    picks[1] = two.pick[1];
    picks[2] = at;
    return true;
}

bool Corner_PickHasFirst() { return gPick.first != nullptr; }

void Corner_ResetPicks() {
    gShared = CornerPickShared();
    gPick = PickState();
}
