// The hover state machine, the hover timer and the placing of tooltips.
#include "shell/hover_tips.h"

#include <memory>

#include "base/log.h"
#include "base/qen_timer.h"
#include "base/text_utils.h"
#include "platform/plat/work_area.h"
#include "prefs/prefs_store.h"
#include "shell/rect16.h"
#include "shell/tooltip_window.h"
#include "shell/window_table.h"

namespace {

std::unique_ptr<qenTimer> gTimer;
intptr_t gLastWindow = -1;
int32_t gLastItem = -1;
int16_t gLastX = -1, gLastY = -1;
std::string gTipText;
int16_t gTipShown = 0;

// Tips count as switched on while the preferences or their general group do not exist yet.
bool ToolTipsOn() {
    return !gPrefsStore || !gPrefsStore->GeneralGroup() ||
           gPrefsStore->GeneralGroup()->GetToolTips();
}

std::string Cut(const char* text) {
    std::string s(text ? text : "");
    if (s.size() > kHoverTipMax)
        s.resize(kHoverTipMax);
    return s;
}

}  // namespace

// ---- the hover state ----

void PopUp_TrackHoverTip(intptr_t w, int32_t item, int16_t x, int16_t y, const char* text) {
    // Entering an item only notes it. The first move inside finds gTipText empty, stores the text
    // and starts the timer; later moves restart it until the tip shows. A call with an unchanged
    // point leaves the timer running, which is how resting is noticed.
    if (!gTimer)
        return;
    if (!ToolTipsOn() || !text || !*text) {
        PopUp_StopHoverTimer(1);
        return;
    }
    if (w != gLastWindow || item != gLastItem) {
        PopUp_StopHoverTimer(w != gLastWindow ? 1 : 0);
        // PopUp_StopHoverTimer sets both to -1, so the new item has to be stored after that call.
        gLastWindow = w;
        gLastItem = item;
    } else if (x != gLastX || y != gLastY) {
        const std::string cut = Cut(text);
        // The text is compared in its cut form, because gTipText holds the cut form; an uncut long
        // text would differ on every move and keep ending the tip.
        if (!StrEqualNoCase(cut.c_str(), gTipText.c_str(), -1)) {
            PopUp_StopHoverTimer(1);
            gTipText = cut;
            gLastWindow = w;
            gLastItem = item;
        }
        // Once the tip is shown, moves inside the same item leave it standing and do not start the
        // timer again.
        if (!gTipShown) {
            gTimer->Stop();
            gTimer->SetActive(1);
        }
    }
    gLastX = x;
    gLastY = y;
}

void PopUp_TrackHoverTip(w32::HWND window, int32_t item, int16_t x, int16_t y, const char* text) {
    PopUp_TrackHoverTip(reinterpret_cast<intptr_t>(window), item, x, y, text);
}

// The last mouse point is kept here; PopUp_ResetHoverTip is what clears it.
void PopUp_StopHoverTimer(int16_t reset) {
    if (!gTimer)
        return;
    gLastWindow = -1;
    gLastItem = -1;
    gTipText.clear();
    gTipShown = 0;
    gTimer->Stop();
    Win_ToolTipCommand(kToolTipHide);
    if (reset)
        gTimer->SetIntervalTenths(kHoverFirstDelayTenths);
}

void PopUp_HoverTimerCallback(int32_t code) {
    if (code != kTimerFired || !gTimer)
        return;
    // Marked as shown before the command goes out; the tip appears at the point of the last
    // tracking call, not at a newly asked mouse position.
    gTipShown = 1;
    gTimer->SetIntervalTenths(kHoverReshowDelayTenths);
    Win_ToolTipCommand(kToolTipShow, gLastX, gLastY, gTipText.c_str());
}

void PopUp_CreateHoverTimer() {
    gTimer = std::make_unique<qenTimer>(PopUp_HoverTimerCallback, 0);
    gTimer->oneShot = 1;
    gTimer->SetIntervalTenths(kHoverFirstDelayTenths);
}

void PopUp_FreeHoverTimer() {
    if (gTimer)
        gTimer->Stop();
    // With gTimer null, tracking, stopping and the callback return at once, so late calls during
    // shut-down do nothing.
    gTimer.reset();
    PopUp_ResetHoverTip();
}

qenTimer* PopUp_HoverTimer() { return gTimer.get(); }

const std::string& PopUp_HoverTipText() { return gTipText; }
bool PopUp_HoverTipShown() { return gTipShown != 0; }
intptr_t PopUp_HoverWindow() { return gLastWindow; }
int32_t PopUp_HoverItem() { return gLastItem; }

void PopUp_ResetHoverTip() {
    gLastWindow = -1;
    gLastItem = -1;
    gLastX = gLastY = -1;
    gTipText.clear();
    gTipShown = 0;
}

// ---- texts and places ----

std::string PopUp_BuildTipText(const std::string& text, int key) {
    if (key >= 33 && key <= 127)
        return text + "[" + static_cast<char>(key) + "]";
    // -16 + 65 is 49, the character '1', and -8 gives '9'; in the next range -7 + 55 is 48, '0',
    // and -2 gives '5'.
    if (key >= -16 && key <= -8)
        return text + "[F" + static_cast<char>(key + 65) + "]";
    if (key >= -7 && key <= -2)
        return text + "[F1" + static_cast<char>(key + 55) + "]";
    return text;
}

void PopUp_PlaceRect(Rect16* out, const Rect16& r, const Rect16& a, const Rect16& area,
                     int16_t right, int16_t below) {
    Rect16 placed = r;
    // Both edges count, so edges 0 and 99 make a width of 100; left of an anchor at 500 the
    // rectangle starts at 400 and ends at 499.
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    const int leftCandidate = a.left - w, upperCandidate = a.top - h;
    int x = right ? a.right : leftCandidate;
    int y = below ? a.bottom : upperCandidate;
    placed.MoveTo(x, y);
    bool moved = false;
    // Only the preferred side is tested. The other side is taken without a second test, so a
    // rectangle that fits on neither may still stick out.
    if (placed.right > area.right && right) {
        x = leftCandidate;
        moved = true;
    } else if (placed.left < 0 && !right) {
        x = a.right;
        moved = true;
    }
    // Tested apart from the horizontal place, so in a corner the rectangle can flip both ways.
    if (placed.bottom > area.bottom && below) {
        y = upperCandidate;
        moved = true;
    } else if (placed.top < 0 && !below) {
        y = a.bottom;
        moved = true;
    }
    if (moved)
        placed.MoveTo(x, y);
    if (out)
        *out = placed;
}

void PopUp_PlaceRectOnScreen(Rect16* out, const Rect16& r, const Rect16& anchor, int16_t right,
                             int16_t below) {
    int32_t left = 0, top = 0, areaRight = 0, bottom = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&left, &top, &areaRight, &bottom, &flag, 1, 0);
    const Rect16 area{static_cast<int16_t>(left), static_cast<int16_t>(top),
                      static_cast<int16_t>(areaRight), static_cast<int16_t>(bottom)};
    PopUp_PlaceRect(out, r, anchor, area, right, below);
}

void PopUp_PlaceTipAtPoint(Rect16* out, const Rect16& r, int16_t x, int16_t y) {
    // A pointer at (100, 100) gives the box 100, 100, 106, 116, so the tip starts at (106, 116)
    // when there is room.
    const Rect16 pointer{x, y, static_cast<int16_t>(x + 6), static_cast<int16_t>(y + 16)};
    PopUp_PlaceRectOnScreen(out, r, pointer, 1, 1);
}
