// Palette clicks, the hold test, pop-outs and tear-offs, text rows, posted and resumed
// commands, double clicks.
#include "menus/popup_click.h"

#include <cstdlib>
#include <string>

#include "base/istring.h"
#include "base/win_ticks.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/plat/work_area.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/hover_tips.h"
#include "shell/journal.h"
#include "shell/program_flags.h"
#include "shell/rect16.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "toolkit/edit_controls.h"

namespace {

// Menu id of the one palette where PopUp_ChooseItem treats items differently: its items 0 to 3
// become the pending command, later items are only made current and marked.
constexpr int16_t kViewToolsPalette = 115;
constexpr int16_t kViewToolsLastCommand = 3;
constexpr int16_t kPatternsPalette = 252;
constexpr uint32_t kNumberRowPrompt = 1612;

// The pending pair that the last PopUp_PostCommand with a real command replaced. It is one level
// deep: a second such post overwrites it.
int16_t gPrevPalette = 0, gPrevItem = 0;
// One window serves every pop-out in turn. It is created on first use, then moved and resized, so
// its id outlives each tracking.
int16_t gPopOutWindow = kNoPopOutWindow;
// True only while TrackPopOut runs HandleClick for the driven pop-out. It stops that click from
// starting another hold test and from changing the parent's current item.
bool gPopOutTracking = false;

// One event as the hold test and the pop-out tracking read it: only mouse messages carry a
// position and a window; a left-button release anywhere ends the hold.
struct MouseEvent {
    bool mouse = false;
    int16_t x = 0, y = 0, window = -1, buttons = kButtonNone;
    w32::POINT screen{0, 0};
};

// Reads one event through the pump; false when the pump answers a negative value. The message
// number is zeroed first, so a call that retrieves no message can't be taken for the previous
// mouse message. x and y mean something only when e->mouse is set.
bool ReadMouseEvent(int16_t mode, MouseEvent* e) {
    int16_t x = 0, y = 0, buttons = kButtonNone, window = -1;
    w32::MSG& last = gWinInput.lastMessage;
    last.message = 0;
    if (Win_GetNextEvent(&x, &y, nullptr, &buttons, &window, mode) < 0)
        return false;
    const w32::UINT m = last.message;
    e->mouse = m >= w32::WM_MOUSEFIRST && m <= w32::WM_MOUSELAST;
    e->x = x;
    e->y = y;
    e->window = e->mouse ? window : -1;
    e->buttons = m == w32::WM_LBUTTONUP ? kButtonNone : buttons;
    e->screen = last.pt;
    return true;
}

int16_t ActiveWindow() { return gAppContext ? gAppContext->activeWindow : -1; }

bool CloseRequested() {
    const int16_t close = gAppContext ? gAppContext->closeRequest : kCloseNone;
    return close == kCloseActiveWindow || close == kCloseAllAndQuit;
}

void SetPending(int16_t palette, int16_t item) {
    if (!gAppContext)
        return;
    gAppContext->pendingPalette = palette;
    gAppContext->pendingItem = item;
}

// What a pop-out changes while it is driven, given back whatever way the tracking ends.
class PopOutScope {
public:
    // Must be built before WindowId is switched to the pop-out's window, because it remembers the
    // palette's own id for the way back. Making the palette the owner ties the shared window's
    // record to it while it is driven.
    PopOutScope(PopUpClass& palette, int16_t window)
        : palette_(palette), window_(window), ownWindow_(palette.WindowId),
          capture_(w32::GetCapture()) {
        if (FindWindowById(window_, &record_) && record_)
            record_->owner = &palette_;
    }
    // Undoes only what is still in force: the owner is cleared only if it is still this palette,
    // and WindowId is put back only if it still names the pop-out window, since both normal
    // endings have restored it by then.
    ~PopOutScope() {
        gPopOutTracking = false;
        palette_.InPopOut = 0;
        DrawWindow* record = nullptr;
        if (FindWindowById(window_, &record) && record && record->owner == &palette_)
            record->owner = nullptr;
        if (palette_.WindowId == window_)
            palette_.WindowId = ownWindow_;
        if (w32::GetCapture() != capture_) {
            if (capture_)
                w32::SetCapture(capture_);
            else
                w32::ReleaseCapture();
        }
        SelectDrawWindow(ActiveWindow(), 0);
    }
    PopOutScope(const PopOutScope&) = delete;
    PopOutScope& operator=(const PopOutScope&) = delete;
    int16_t OwnWindow() const { return ownWindow_; }

private:
    PopUpClass& palette_;
    int16_t window_;
    int16_t ownWindow_;
    w32::HWND capture_;
    DrawWindow* record_ = nullptr;
};

// A thread timer that wakes the queue at the hold deadline, so waiting between polls never
// outlasts the hold.
class HoldAlarm {
public:
    // Converts ticks of 1/60 second to milliseconds, with 1 added so that the integer division
    // can't make the timer fire early: 31 ticks are 516.67 ms, the division gives 516, the timer
    // gets 517. With no window and no callback, the timer message goes to the thread's queue,
    // which ends WaitMessage.
    explicit HoldAlarm(uint32_t ticks)
        : id_(w32::SetTimer(nullptr, 0, static_cast<w32::UINT>(ticks * 1000 / 60 + 1), nullptr)) {}
    ~HoldAlarm() {
        if (id_)
            w32::KillTimer(nullptr, id_);
    }
    HoldAlarm(const HoldAlarm&) = delete;
    HoldAlarm& operator=(const HoldAlarm&) = delete;

private:
    w32::UINT_PTR id_;
};

}  // namespace

// ---- clicks ----

int16_t PopUp_HandleWindowClick(int16_t windowId, int16_t x, int16_t y) {
    PopUpClass* palette = PopUp_FindByWindowId(windowId);
    if (!palette || windowId <= 0)
        return 0;
    int16_t current = -1;
    return palette->HandleClick(&current, x, y);
}

// Chooses the item under the point, applies its row action, then may open its linked pop-out, and
// calls OnPress last. The point is ignored while gBreakFlag is set or when x lies outside 1 to
// GetWidth() - 1; *current is still filled in then, and the answer is 0.
int16_t PopUpClass::HandleClick(int16_t* current, int16_t x, int16_t y) {
    PopUp_StopHoverTimer(1);
    int16_t result = 0;
    SelectDrawWindow(WindowId, 0);
    if (!gBreakFlag && x > 0 && x < GetWidth()) {
        ClickX = x;
        ClickY = y;
        int16_t i = -1;
        if (MenuId == kPatternsPalette && kind != POPUP_CUSTOM) {
            // Its hit test is made without the window-kind offset.
            ItemAt(static_cast<int16_t>(WindowKind == 2 ? x + 1 : x),
                   static_cast<int16_t>(WindowKind == 3 ? y + 1 : y), &i);
        } else {
            ItemAt(x, y, &i);
        }
        Highlighted = 1;
        if (i >= 0) {
            if (i < numopt) {
                PopUp_ChooseItem(this, i);
                PopUp_ApplyStringItem(this, i, &result);
            }
            if (!gPopOutTracking && i < numopt) {
                // Offsets of the pop-out from this palette's client origin; TrackPopOut adds bw to
                // the x. In window kind 3, item 2 with bh 20 gives (0, 40), so the pop-out opens
                // beside the row. In other kinds, item 2 with bw 24 and bh 20 gives (24, 20), so
                // it opens at x 48, under the first row.
                const int16_t offsetX = static_cast<int16_t>(WindowKind == 3 ? 0 : (i - 1) * bw);
                const int16_t offsetY = static_cast<int16_t>(WindowKind == 3 ? i * bh : bh);
                const int16_t link = LinkId[static_cast<size_t>(i)];
                // Any nonzero answer opens the pop-out, whether the button was held long enough or
                // the pointer was dragged away. The x limit is the same x at which the pop-out's
                // left edge will be placed.
                if (link != -1 &&
                    PopUp_WaitForHold(WindowId, static_cast<int16_t>(offsetX + bw)) != 0) {
                    // The wait pumped events, so the drawing window is selected again before going
                    // on.
                    SelectDrawWindow(WindowId, 0);
                    PopUp_OpenPopOut(WindowKind, WindowId, link, offsetX, offsetY);
                    MarkItem(3, 1, sel);
                }
            }
        }
        if (BreakOnClick)
            gBreakFlag = 1;
        if (OnPress)
            OnPress(this, 1);
    }
    // This is the palette's current item, not the one hit: a click that finds no item still
    // reports the earlier choice.
    if (current)
        *current = sel;
    PopUp_StopHoverTimer(1);
    SelectDrawWindow(ActiveWindow(), 0);
    return result;
}

// Makes the item current and decides what becomes pending. For a palette with a parent, the
// pending command is the parent's id and its linking item, never the child's own id; for a palette
// without one, it is the palette and item themselves.
void PopUp_ChooseItem(PopUpClass* p, int16_t i) {
    if (!p)
        return;
    const int16_t pending = gAppContext ? gAppContext->pendingPalette : -1;
    // Clicking the current row of the text list that is already pending changes nothing here.
    // HandleClick still calls PopUp_ApplyStringItem afterwards, so an on/off row can be toggled
    // again and again.
    if (p->kind == POPUP_STRS && i == p->sel && p->MenuId == pending)
        return;
    if (p->ParentId != -1) {
        PopUp_ClearHighlights(p);
        p->SetCurrentItem(i);
        PopUp_SelectLinkingItem(p->ParentId, p->MenuId);
        p->MarkItem(3, 1, p->sel);
        return;
    }
    // In palette 115, item 3 commits, while item 4 leaves the pending command and the other
    // palettes' highlights as they were.
    const bool commits = p->MenuId != kViewToolsPalette || (i >= 0 && i <= kViewToolsLastCommand);
    if (commits)
        PopUp_ClearHighlights(p);
    p->SetCurrentItem(i);
    p->MarkItem(3, 1, p->sel);
    if (commits) {
        SetPending(p->MenuId, p->sel);
        // A tool chosen after an Escape is what the user wants next: the Escape no longer
        // sends the next turn to the Select tool.
        if (gAppContext)
            gAppContext->inputCells[kCellEscape] = 0;
    }
}

// Finds the parent's first item that links to the child, makes it pending and selects it; 1 when
// found. While a pop-out is driven it answers 0 at once, so sliding over the pop-out's cells
// leaves the parent and the pending command alone.
int16_t PopUp_SelectLinkingItem(int16_t parentId, int16_t childId) {
    if (gPopOutTracking)
        return 0;
    for (int slot = 0; slot < kPopUpTableSlots; ++slot) {
        PopUpClass* parent = PopUpTable_At(slot);
        if (!parent || parent->MenuId != parentId)
            continue;
        for (int16_t item = 0; item < parent->GetNumItems(); ++item) {
            if (parent->LinkId[static_cast<size_t>(item)] != childId)
                continue;
            SetPending(parentId, item);
            parent->SelectItem(item, 0);
            return 1;
        }
    }
    return 0;
}

// Sets *result to 1 for the kinds it accepts, even those without row actions, and leaves it
// untouched for kind 5, kinds above 7 or a null palette. Only text lists go on to change a value.
void PopUp_ApplyStringItem(PopUpClass* p, int16_t i, int16_t* result) {
    if (!p || p->kind == POPUP_BLANK || p->kind > POPUP_ALTERNATE)
        return;
    if (result)
        *result = 1;
    if (p->kind != POPUP_STRS || i < 0 || i >= p->GetNumItems())
        return;
    const size_t at = static_cast<size_t>(i);
    // The sign of the icon entry is ignored: -2 acts as an on/off row just like 2.
    const int rowKind = std::abs(p->Icons[at]);
    if (rowKind == kRowNumber) {
        std::string prompt;
        if (gIString) {
            prompt = gIString->GetString(kNumberRowPrompt);
            // prompt already holds its own copy of the text, so the string can be released before
            // the command runs.
            gIString->ReleaseString(kNumberRowPrompt);
        }
        // The command gets the address of the stored value, so whatever it writes lands directly
        // in the palette; the redraw then shows it.
        UI_RunCommandAndPump(prompt.c_str(), &p->Values[at]);
        p->Draw(0, -1, -1);
    } else if (rowKind == kRowOnOff) {
        double& value = p->Values[at];
        // Only exact 0 and 1 are toggled. Another value stays as it is, though the palette is
        // redrawn all the same.
        if (value == 1.0)
            value = 0.0;
        else if (value == 0.0)
            value = 1.0;
        p->Draw(0, -1, -1);
    }
}

// ---- the hold test and pop-outs ----

int16_t PopUp_WaitForHold(int16_t windowId, int16_t xLimit) {
    // Answers 0 for a release, a quit or a failed read, 1 when the button was held past the
    // deadline, 2 when the pointer entered another window and 3 when it passed xLimit. The release
    // is tested before the time, so letting go right at the deadline still counts as a plain
    // click.
    const uint32_t start = Win_Ticks();
    // One tick longer than the hold, because the test below needs the elapsed time to be greater
    // than kPopOutHoldTicks, not equal to it.
    HoldAlarm alarm(kPopOutHoldTicks + 1);
    for (;;) {
        MouseEvent e;
        if (!ReadMouseEvent(kEventPeek, &e) || gQuitRequest)
            return 0;
        if (e.buttons != kButtonLeft)
            return 0;
        // Unsigned subtraction keeps the elapsed time right even if the tick counter wraps during
        // the hold.
        if (Win_Ticks() - start > kPopOutHoldTicks)
            return 1;
        if (e.mouse && e.window != -1 && e.window != windowId)
            return 2;
        if (e.mouse && e.x > xLimit)
            return 3;
        if (gAppContext && gAppContext->queueIdle)
            w32::WaitMessage();  // the next event or the hold deadline, never a busy poll
    }
}

int16_t PopUp_OpenPopOut(int16_t parentKind, int16_t parentWindow, int16_t linkId,
                         int16_t offsetX, int16_t offsetY) {
    PopUpClass* palette = nullptr;
    if (!PopUp_FindByMenuId(linkId, &palette) || !palette)
        return 0;
    return palette->TrackPopOut(parentKind, parentWindow, linkId, offsetX, offsetY);
}

// Places the shared pop-out window at a client point of the parent, shifted to stay within the
// work area's right and bottom edges, and answers its id or kNoPopOutWindow. With a right edge of
// 1920, a width of 100 and sx 1850, the window moves to 1818. Showing it is left to the caller.
int16_t PopUp_ShowPopOutWindow(int16_t parentWindow, int16_t x, int16_t y, int16_t width,
                               int16_t height) {
    int16_t sx = x, sy = y;
    Win_ClientToScreen16(parentWindow, &sx, &sy);
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&left, &top, &right, &bottom, &flag, 1, 0);
    if (sx + width > right)
        sx = static_cast<int16_t>(right - width - 2);
    if (sy + height > bottom)
        sy = static_cast<int16_t>(bottom - height);
    DrawWindow* record = nullptr;
    if (gPopOutWindow != kNoPopOutWindow && !(FindWindowById(gPopOutWindow, &record) && record))
        gPopOutWindow = kNoPopOutWindow;  // the window table was emptied meanwhile
    if (gPopOutWindow == kNoPopOutWindow) {
        int16_t id = kNoPopOutWindow;
        if (!CreateDrawWindow(sx, sy, static_cast<int16_t>(sx + width),
                              static_cast<int16_t>(sy + height), WINDOW_KIND_TIP, nullptr, &id) ||
            id <= 0)
            return kNoPopOutWindow;
        gPopOutWindow = id;
    } else {
        Win_MoveAppWindow(gPopOutWindow, sx, sy, 0);
        Win_SizeAppWindow(gPopOutWindow, width, height);
    }
    return gPopOutWindow;
}

// The palette borrows the shared pop-out window by swapping WindowId, so HandleClick, ItemAt and
// Draw work on it unchanged. The loop ends either with the pop-out closed or with the palette torn
// off into its own window.
int16_t PopUpClass::TrackPopOut(int16_t, int16_t parentWindow, int16_t linkId, int16_t offsetX,
                                int16_t offsetY) {
    PopUp_StopHoverTimer(1);
    const int16_t popOut = PopUp_ShowPopOutWindow(parentWindow, static_cast<int16_t>(offsetX + bw),
                                                  offsetY, GetWidth(), GetHeight());
    if (popOut == kNoPopOutWindow)
        return 0;  // no window to show it in: the click stays a plain choice
    PopOutScope scope(*this, popOut);
    // Read before Shown is forced to 1; it decides whether the palette must be redrawn in its own
    // window at the end.
    const uint8_t wasShown = Shown;
    WindowId = popOut;
    SelectDrawWindow(popOut, 2);
    Shown = 1;
    // The tear-off line: the pop-out's right edge on the screen.
    int16_t lineX = GetWidth(), lineY = GetHeight();
    Win_ClientToScreen16(popOut, &lineX, &lineY);
    // Sliding towards the tear-off edge chooses each item on the way, so a tear-off puts this
    // earlier item back.
    const int16_t before = sel;
    if (Journal_IsPlaying())
        Draw(0, -1, -1);

    int16_t result = 0;
    // Makes the first event over the pop-out count as a click even when the pointer is already on
    // the current item.
    bool first = true, tornOff = false;
    int16_t named = -1;
    for (;;) {
        MouseEvent e;
        if (!ReadMouseEvent(1, &e) || e.buttons != kButtonLeft || gQuitRequest)
            break;
        if (!e.mouse)
            continue;
        const int16_t x = e.x, y = e.y;
        if (e.window == popOut) {
            // HandleClick refuses a point while this flag is set, and sets it itself when
            // BreakOnClick is on. Without clearing it, only the first cell would respond.
            gBreakFlag = 0;
            int16_t item = -1;
            ItemAt(x, y, &item);
            // A click is made only when the pointer changes cells, not on every movement. Since
            // the answer is replaced each time, the item last passed over decides the result, and
            // a spot with no item makes it 0.
            if (first || item != sel) {
                first = false;
                gPopOutTracking = true;
                InPopOut = 1;
                int16_t chosen = -1;
                result = HandleClick(&chosen, x, y);
                gPopOutTracking = false;
                InPopOut = 0;
            }
            // The item under the pointer is named beside the pop-out and on the message line.
            if (item != named) {
                named = item;
                ShowPopOutItemName(item);
            }
            continue;
        }
        const w32::POINT screen = e.screen;
        // Outside the pop-out only a move past its right edge tears it off: with the edge at
        // screen x 380, x 381 does and x 380 does not. Leaving on the other sides keeps the loop
        // running with the last choice.
        if (screen.x <= lineX)
            continue;
        // Torn off: an outline of the pop-out follows the mouse until the button is released.
        Rect16 rect{0, 0, -1, -1};
        Win_GetAppWindowScreenRect(popOut, &rect);
        int16_t dropX = static_cast<int16_t>(screen.x), dropY = static_cast<int16_t>(screen.y);
        W2D_XorScreenFrame(popOut, &dropX, &dropY, static_cast<int16_t>(rect.right - rect.left + 10),
                           static_cast<int16_t>(rect.bottom - rect.top));
        Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, kEventPeek);
        SetCurrentItem(before);
        // From here on WindowId names the palette's own window, so the move and the show act on
        // that one and not on the shared window.
        WindowId = scope.OwnWindow();
        SelectDrawWindow(popOut, 4);
        Win_MoveAppWindow(WindowId, dropX, dropY, 1);
        SelectDrawWindow(WindowId, 2);
        Shown = 1;
        PosX = dropX;
        PosY = dropY;
        DrawWindow* own = nullptr;
        // The window record's rectangle is brought in line with the drop point and the content
        // size, as the window was moved without going through Draw.
        if (FindWindowById(WindowId, &own) && own)
            own->SetRectFields(dropX, dropY, static_cast<int16_t>(dropX + GetWidth()),
                               static_cast<int16_t>(dropY + GetHeight()));
        tornOff = true;
        break;
    }
    if (named != -1)
        ShowPopOutItemName(-1);
    // The close command must run while WindowId still names the pop-out window; with the own id
    // already back, it would act on the palette's own window instead. A torn-off palette skips
    // this and stays open.
    if (!tornOff) {
        PopUp_Command(linkId, -1, -1, kPopUpClose);  // hides the pop-out window
        WindowId = scope.OwnWindow();
        if (wasShown)
            PopUp_Command(linkId, -1, -1, kPopUpDraw);
    }
    return result;
}

// Follows the pending palette's current item to the palette it links to and opens that one.
// Nothing happens if any step is absent: no pending palette, no valid current item, no link or no
// palette under the linked id.
void PopUp_OpenPendingPopOut() {
    if (!gAppContext)
        return;
    PopUpClass* pending = nullptr;
    if (!PopUp_FindByMenuId(gAppContext->pendingPalette, &pending) || !pending)
        return;
    const int16_t current = pending->sel;
    if (current < 0 || current >= pending->GetNumItems())
        return;
    const int16_t link = pending->LinkId[static_cast<size_t>(current)];
    PopUpClass* child = nullptr;
    if (link == -1 || !PopUp_FindByMenuId(link, &child) || !child)
        return;
    child->Highlighted = 1;
    PopUp_Command(link, -1, -1, kPopUpOpen);
}

void PopUp_HandlePendingKey() { PopUp_OpenPendingPopOut(); }

// ---- posted and resumed commands ----

void PopUp_PostCommand(int16_t palette, int16_t item) {
    if (gAppContext) {
        // A real command saves the pending pair and replaces it; posting 0, 0 brings the saved
        // pair back. With (115, 2) pending, posting (252, 5) saves (115, 2), and a later (0, 0)
        // makes it pending again.
        if (palette != 0 || item != 0) {
            gPrevPalette = gAppContext->pendingPalette;
            gPrevItem = gAppContext->pendingItem;
            SetPending(palette, item);
        } else {
            SetPending(gPrevPalette, gPrevItem);
        }
    }
    gBreakFlag = 1;
    if (gAppContext)
        PopUp_ShowCurrentItem(gAppContext->pendingPalette, gAppContext->pendingItem);
}

// Withdraws a break when the pending command still belongs to this palette, so that its run can go
// on. A quit or close request keeps the break in force.
void PopUp_ResolveCancel(PopUpClass* p) {
    if (!gBreakFlag || gQuitRequest || CloseRequested() || !p || !gAppContext)
        return;
    const int16_t pending = gAppContext->pendingPalette;
    if (p->ParentId == -1) {
        if (pending == p->MenuId)
            gBreakFlag = 0;
        return;
    }
    // A child palette's choice is pending under its parent's id, so the parent's id is compared
    // first and then whether the parent's current item is the one linking to this child.
    if (pending != p->ParentId)
        return;
    PopUpClass* parent = nullptr;
    if (!PopUp_FindByMenuId(p->ParentId, &parent) || !parent)
        return;
    // The parent item standing for the pop-out is the one that links to it.
    const int16_t linking = PopUp_FindLinkingItem(p->ParentId, p->MenuId);
    if (parent->sel != -1 && parent->sel < parent->GetNumItems() && parent->sel == linking)
        gBreakFlag = 0;
}

// The press callback runs after SelValue is set to 1, so it can tell a double click by that value.
// The answer is 1 for any palette, with or without a callback.
int16_t PopUp_OnDoubleClick(PopUpClass* p) {
    if (!p)
        return 0;
    p->SelValue = 1;
    if (p->OnPress)
        p->OnPress(p, 1);
    return 1;
}

// ---- state ----

int16_t PopUp_PopOutWindow() { return gPopOutWindow; }

void PopUp_GetPrevPending(int16_t* palette, int16_t* item) {
    if (palette)
        *palette = gPrevPalette;
    if (item)
        *item = gPrevItem;
}

bool PopUp_PopOutTracking() { return gPopOutTracking; }

// The pop-out window is only forgotten, not destroyed; the next pop-out creates a new one.
void PopUp_ResetClickState() {
    gPrevPalette = 0;
    gPrevItem = 0;
    gPopOutWindow = kNoPopOutWindow;
    gPopOutTracking = false;
}
