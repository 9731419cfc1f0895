// The palette table, the palette commands, highlights, snapping and shut-down.
#include "menus/popup_table.h"

#include <array>

#include "dimensions/dim_units.h"
#include "entities/font_table.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "platform/plat/work_area.h"
#include "shell/app_context.h"
#include "shell/window_table.h"

namespace {

// Keeps the registered palettes in a fixed array and runs the operations that reach across them.
// Searches walk the slots in order, so the first match wins when ids repeat. The commands find
// their palette here, then change its window together with its Shown and Highlighted flags.
// Snapping and the lifting of highlights rely on those flags instead of asking the window, so a
// change to a palette's visibility must keep Shown in step. The table holds plain pointers and
// deletes the palettes only in PopUpTable_DeleteAll.
std::array<PopUpClass*, kPopUpTableSlots> gTable{};
bool gSkinsPrepared = false;

constexpr int kPaletteSnap = 6;
constexpr int kCornerSnap = 8;
constexpr int kWorkAreaSnap = 9;

// Both ends are excluded: an edge at 100 with tolerance 6 attracts values from 95 to 105.
bool Strictly(int value, int edge, int tolerance) {
    return value > edge - tolerance && value < edge + tolerance;
}

void HideWindow(PopUpClass* p) {
    if (p->WindowId > 0)
        SelectDrawWindow(p->WindowId, 4);
}

void ShowWindow(PopUpClass* p) {
    if (p->WindowId > 0)
        SelectDrawWindow(p->WindowId, 2);
}

// The four edge snaps of a moving rectangle against one window's rectangle.
void SnapAgainst(const Rect16& r, int* x, int* y, int width, int height) {
    if (!r.IsValid())
        return;  // a window that cannot be measured attracts nothing
    const int n = kPaletteSnap;
    // An edge attracts only when the two windows overlap in the other direction or lie within 6
    // pixels of it. The lambdas capture by reference, so they see positions already moved by an
    // earlier snap.
    auto vertical = [&] { return *y <= r.bottom + n && *y + height >= r.top - n; };
    auto horizontal = [&] { return *x <= r.right + n && *x + width >= r.left - n; };
    // Sides that touch are tried before sides that line up: with a neighbour's right edge at 200,
    // an x of 204 becomes 200.
    if (Strictly(*x, r.right, n) && vertical())
        *x = r.right;
    if (Strictly(*y, r.bottom, n) && horizontal())
        *y = r.bottom;
    else if (Strictly(*y + height, r.bottom, n) && horizontal())
        *y = r.bottom - height;
    if (Strictly(*x, r.left, n) && vertical())
        *x = r.left;
    else if (Strictly(*x + width, r.left, n) && vertical())
        *x = r.left - width;
    if (Strictly(*y, r.top, n) && horizontal())
        *y = r.top;
    else if (Strictly(*y + height, r.top, n) && horizontal())
        *y = r.top - height;
}

Rect16 ScreenRect(int16_t windowId) {
    Rect16 r{0, 0, -1, -1};
    // Whatever a failed call left in the rectangle is replaced by the invalid one that SnapAgainst
    // skips.
    if (!Win_GetAppWindowScreenRect(windowId, &r))
        r = Rect16{0, 0, -1, -1};
    return r;
}

}  // namespace

// ---- the table ----

PopUpClass* PopUpTable_At(int slot) {
    return slot >= 0 && slot < kPopUpTableSlots ? gTable[static_cast<size_t>(slot)] : nullptr;
}

// Duplicates are not looked for, so register a palette once: PopUpTable_DeleteAll deletes the
// pointer in every slot.
int PopUpTable_Register(PopUpClass* palette) {
    for (int i = 0; i < kPopUpTableSlots; ++i) {
        if (!gTable[static_cast<size_t>(i)]) {
            gTable[static_cast<size_t>(i)] = palette;
            return i;
        }
    }
    return -1;
}

void PopUpTable_Unregister(PopUpClass* palette) {
    for (PopUpClass*& slot : gTable)
        if (slot == palette)
            slot = nullptr;
}

void PopUpTable_Reset() {
    gTable.fill(nullptr);
    gSkinsPrepared = false;
}

int16_t PopUp_FindByMenuId(int16_t menuId, PopUpClass** out) {
    // When nothing matches, the caller's pointer is left as it was, so callers set it to null
    // first.
    if (!out)
        return 0;
    for (PopUpClass* p : gTable) {
        if (p && p->MenuId == menuId) {
            *out = p;
            return 1;
        }
    }
    return 0;
}

PopUpClass* PopUp_FindByWindowId(int16_t windowId) {
    for (PopUpClass* p : gTable)
        if (p && p->WindowId == windowId)
            return p;
    return nullptr;
}

// ---- commands ----

void PopUp_Command(int16_t id, int16_t x, int16_t y, int16_t code) {
    // The id is a menu id except for kPopUpHideWindow and kPopUpShowWindow, which take a window
    // id, and kPopUpShowShown, which ignores it. An unknown code does nothing.
    switch (code) {
    case kPopUpClose: {
        PopUpClass* p = nullptr;
        if (!PopUp_FindByMenuId(id, &p))
            return;
        HideWindow(p);
        // The flags are cleared before the callback runs, so it sees the palette as closed; the
        // palette is not touched after it.
        p->Shown = 0;
        p->Highlighted = 0;
        if (p->OnClose)
            p->OnClose(p);
        break;
    }
    case kPopUpDraw: {
        PopUpClass* p = nullptr;
        if (!PopUp_FindByMenuId(id, &p))
            return;
        p->Draw(0, x, y);
        p->Shown = 1;
        break;
    }
    case kPopUpHideAll:
    case kPopUpHideKeep:
        for (PopUpClass* p : gTable) {
            // An id of -1 addresses all palettes.
            if (!p || (id != -1 && p->MenuId != id))
                continue;
            HideWindow(p);
            // kPopUpHideKeep leaves Shown set, which lets kPopUpShowShown bring the same palettes
            // back later.
            if (code == kPopUpHideAll)
                p->Shown = 0;
        }
        break;
    case kPopUpOpen: {
        PopUpClass* p = nullptr;
        if (!PopUp_FindByMenuId(id, &p))
            return;
        p->Draw(2, x, y);
        p->Shown = 1;
        break;
    }
    case kPopUpHideWindow: {
        PopUpClass* p = PopUp_FindByWindowId(id);
        if (!p)
            return;
        // Unlike kPopUpClose, this does not call OnClose.
        p->Shown = 0;
        p->Highlighted = 0;
        HideWindow(p);
        break;
    }
    case kPopUpShowShown:
        for (PopUpClass* p : gTable) {
            if (!p || !p->Shown)
                continue;
            ShowWindow(p);
            p->Draw(0, -1, -1);
        }
        // Comes after all the redraws, so that none of them paints over the pressed cell.
        PopUp_MarkPendingItem();
        break;
    case kPopUpShowWindow: {
        PopUpClass* p = PopUp_FindByWindowId(id);
        if (!p)
            return;
        ShowWindow(p);
        p->Shown = 1;
        break;
    }
    default: break;
    }
}

void PopUp_MarkPendingItem() {
    if (!gAppContext)
        return;
    PopUpClass* p = nullptr;
    if (PopUp_FindByMenuId(gAppContext->pendingPalette, &p))
        p->MarkItem(3, 1, p->sel);
}

void PopUp_ClearHighlights(PopUpClass* palette) {
    // A palette that breaks on click lifts the highlights of the others too.
    const bool everywhere = !palette || palette->BreakOnClick;
    for (PopUpClass* q : gTable) {
        if (!q || q->sel == -1 || (!everywhere && q != palette))
            continue;
        if (q->Shown && q->Highlighted) {
            q->MarkItem(3, 0, q->sel);
            if (q->OnPress)
                q->OnPress(q, 0);
        }
        // A hidden palette only loses the flag, with no drawing and no callback.
        q->Highlighted = 0;
    }
}

int16_t PopUp_FindLinkingItem(int16_t menuId, int16_t childMenuId) {
    for (PopUpClass* p : gTable) {
        if (!p || p->MenuId != menuId)
            continue;
        // Palettes sharing the menu id are searched in turn; the index returned does not tell
        // which one matched.
        for (size_t i = 0; i < p->LinkId.size(); ++i)
            if (p->LinkId[i] == childMenuId)
                return static_cast<int16_t>(i);
    }
    return -1;
}

void PopUp_SnapWindowPos(int16_t moving, int16_t* px, int16_t* py, int16_t width, int16_t height) {
    if (!px || !py)
        return;
    int x = *px, y = *py;
    // Each snap starts from the position the previous one left, so later neighbours can move the
    // window again.
    for (PopUpClass* p : gTable) {
        if (!p || !p->Shown || p->WindowId == moving || p->WindowId <= 0)
            continue;
        SnapAgainst(ScreenRect(p->WindowId), &x, &y, width, height);
    }
    if (gAppContext) {
        for (int16_t slot : {int16_t(12), int16_t(16)}) {
            const int16_t window = gAppContext->GetWindowInSlot(slot);
            if (window > 0 && window != moving && gAppContext->IsWindowSlotChecked(slot))
                SnapAgainst(ScreenRect(window), &x, &y, width, height);
        }
    }
    // Here the limits count, so -8 and 8 both become 0.
    if (x >= -kCornerSnap && x <= kCornerSnap)
        x = 0;
    if (y >= -kCornerSnap && y <= kCornerSnap)
        y = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&left, &top, &right, &bottom, &flag, 1, 0);
    // Tested last, so the work area overrides the earlier snaps. With the right edge at 1920 and
    // width 200, an x from 1712 to 1728 becomes 1720.
    if (Strictly(x + width, right, kWorkAreaSnap))
        x = right - width;
    if (Strictly(y + height, bottom, kWorkAreaSnap))
        y = bottom - height;
    *px = static_cast<int16_t>(x);
    *py = static_cast<int16_t>(y);
}

// Pointers to these palettes kept elsewhere are dangling afterwards.
void PopUpTable_DeleteAll() {
    for (PopUpClass*& p : gTable) {
        delete p;
        p = nullptr;
    }
}

bool PopUp_SkinsPrepared() { return gSkinsPrepared; }
void PopUp_ResetSkinsPrepared() { gSkinsPrepared = false; }
void PopUp_SetSkinsPrepared() { gSkinsPrepared = true; }
