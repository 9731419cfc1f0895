// Window repaint, the status area and the clearing of the current document window.
#include "display/repaint.h"
#include "shell/ui_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/win_memory.h"
#include "display/draw_window_ops.h"
#include "display/layer_listing.h"
#include "display/memory_status.h"
#include "display/prefs_views.h"
#include "display/render_options.h"
#include "display/views/trackball.h"
#include "document/doc_change.h"
#include "document/document.h"
#include "files/eps_writer.h"
#include "document/layer_class.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "menus/menu_items.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "toolkit/cell_look.h"
#include "toolkit/context_menus.h"
#include "toolkit/popup_menu.h"
#include "views/view_class.h"


namespace {

// Repaints a window according to its kind, clears the current drawing window's background, and
// lays out, draws and answers clicks in the status area of the message bar window. Drawing and
// click handling both fetch the layout afresh, so hit tests match the window's present size and
// the present memory text. Drawing in the message bar selects that window, so the status functions
// finish by selecting the active model window again. The layer name, the arrows and the menu work
// on the current document's layers and do nothing without them.
constexpr int32_t kLayerMenuId = 32;
constexpr uint32_t kNewLayerText = 3466;
constexpr uint32_t kLayerManagerText = 1742;
constexpr int16_t kInterfaceFontSize = 10;

// The one layout record: StatusBar_Layout rewrites it on each call and returns a reference to it,
// so a reference held from an earlier call shows the new values.
StatusAreaLayout gLayout;

// While a symbol is being edited this is false even if layers exist; the name box then stays empty
// and clicks on the arrows and the name change no layer.
bool HasLayerTree() { return DocLayers() && !(gDocument && gDocument->symbolEditing); }

// The edges themselves are outside. The boxes overlap by a pixel or so, and this strict test still
// gives each column to one box: with the name's left at 85 and the previous arrow's right at 86, x
// = 85 is the arrow and x = 86 the name.
bool Inside(const StatusRect& r, int16_t x, int16_t y) {
    return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

void SelectCurrentModelWindow() {
    if (gAppContext && gAppContext->activeWindow > 0)
        SelectDrawWindow(gAppContext->activeWindow, 0);
}

}  // namespace

// Does nothing until the message line, the application context and the display settings all exist,
// so it can be called early in start-up or late in shut-down.
void DrawWindow_Repaint(DrawWindow* record) {
    if (!record || !MessageLine_Exists() || !gAppContext || !gRenderOptions)
        return;
    switch (record->kind) {
    case WINDOW_KIND_MODEL: {
        if (Win_IsAppWindowIconic(record->id) || gAppContext->activeWindow <= 0)
            return;
        // The current window has to be noted before ActivateDrawWindow replaces it; it is made
        // active again after the drawing, unless it is the repainted window itself.
        DrawWindow* previous = nullptr;
        GetCurrentWindow(&previous);
        ActivateDrawWindow(record, 0);
        SelectDrawWindow(record->id, 0);
        W2D_SelectWindow(record->id);
        if (gMainView)
            ViewClass::DrawView(gMainView, gRenderOptions->StaticMode, 1, 1, nullptr);
        if (previous && previous != record)
            ActivateDrawWindow(previous, 0);
        break;
    }
    case WINDOW_KIND_ROTATION_PANEL:
        if (gAppContext->IsWindowSlotChecked(12) && gTrackball)
            gTrackball->Draw(0);
        break;
    case WINDOW_KIND_MESSAGE_LINE:
        if (gMsgLine) {
            gMsgLine->UpdateLayout();
            MsgLine_Draw();
        }
        MsgLine_Show(5, 0, nullptr);
        break;
    case WINDOW_KIND_MESSAGE_BAR:
        if (EntryBar_Exists()) {
            EntryBar_Redraw(1);
            MsgLine_ShowCoordinates(2, 0, 0);
            StatusBar_Draw();
        }
        break;
    default: break;  // palettes paint themselves; the tip and the journal note need nothing
    }
}

void DrawWindow_EraseCurrent() {
    // Printing and EPS output get no background fill from here.
    if (!gAppContext || gAppContext->printing || EpsWriter_Active())
        return;
    DrawWindow* record = nullptr;
    if (!GetCurrentWindow(&record) || !record)
        return;
    // The record's right and bottom are inclusive: left 0 and right 799 make a width of 800.
    const auto width = static_cast<int16_t>(record->right - record->left + 1);
    const auto height = static_cast<int16_t>(record->bottom - record->top + 1);
    // The colour preferences' gradient, unless a background picture is held for the views.
    const qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    // A picture counts only when it is both enabled and held. If it is enabled but none is held,
    // the gradient is still drawn; if one is held, the plain fill at the end runs instead.
    const bool picture = colours && colours->IsBackgroundImageEnabled() &&
                         colours->GetBackgroundImage();
    if (colours && colours->IsGradientEnabled() && !picture) {
        RGB8 top, bottom;
        colours->GetGradientColors(&top, &bottom);
        PREFS_DrawGradient(Rect16{0, 0, width, height}, top, bottom);
        return;
    }
    W2D_SetPen(1, 1, 1);
    W2D_FillRect(1, 0, 0, width, height, 0);
}

namespace {

// The width the memory figures take in the message line's font (the one they are drawn in),
// measured with every digit a 0 so that the boxes move only when a figure gains a digit.
int16_t MemoryTextWidth(int16_t messageBarId) {
    w32::HWND bar = Win_GetAppWindow(messageBarId);
    w32::HDC dc = bar ? w32::GetDC(bar) : nullptr;
    // A width of 0 makes StatusBar_Layout use its minimum of 70 for the memory box.
    if (!dc)
        return 0;
    std::string text = MemoryStatus_Text();
    for (char& c : text)
        if (c >= '1' && c <= '9')
            c = '0';
    w32::HGDIOBJ old = w32::SelectObject(dc, Win_SmallFont());
    w32::SIZE size{0, 0};
    w32::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The old font goes back before the device context is released, as GDI expects of a borrowed
    // context.
    w32::SelectObject(dc, old);
    w32::ReleaseDC(bar, dc);
    return static_cast<int16_t>(size.cx);
}

}  // namespace

const StatusAreaLayout& StatusBar_Layout(int16_t messageBarId) {
    int16_t w = 0, h = 0;
    Win_GetWindowSize(messageBarId, &w, &h);
    // The memory box holds its figures whole ("19882M 19882M" is wider than 70 pixels); the
    // layer buttons and name follow it.
    const int16_t memoryRight = std::max<int16_t>(70, MemoryTextWidth(messageBarId) + 6);
    // The values are in the order left, right, top, bottom. The arrows are placed from the memory
    // and name boxes, so those two come first. A text 80 pixels wide puts the memory box's right
    // at 86, the name's left at 101 and the previous arrow between 85 and 102.
    gLayout.memory = {0, memoryRight, 24, h};
    gLayout.name = {static_cast<int16_t>(gLayout.memory.right + 15),
                    static_cast<int16_t>(STATUS_AREA_WIDTH - 15), 24, h};
    gLayout.previous = {static_cast<int16_t>(gLayout.memory.right - 1),
                        static_cast<int16_t>(gLayout.name.left + 1), 24, h};
    gLayout.next = {static_cast<int16_t>(gLayout.name.right - 1),
                    static_cast<int16_t>(gLayout.name.right + 15), 24, h};
    return gLayout;
}

std::string StatusBar_LayerText() {
    if (!HasLayerTree())
        return {};
    char name[256] = {};
    LayerClass* layers = DocLayers();
    layers->GetLayerName(layers->GetCurrentLayer(), name, sizeof name);
    std::string text(name);
    // The cut counts bytes, not drawn width.
    if (text.size() > STATUS_LAYER_NAME_CHARS)
        text.resize(STATUS_LAYER_NAME_CHARS);
    return text;
}

void StatusBar_Draw() {
    if (gMessageBarWindow < 0)
        return;
    const StatusAreaLayout& l = StatusBar_Layout(gMessageBarWindow);
    ShowMemoryStatus();
    SelectDrawWindow(gMessageBarWindow, 0);
    W2D_SelectWindow(gMessageBarWindow);
    PopUp_DrawFrame(l.previous.left, l.previous.top, l.previous.right, l.previous.bottom, 3);
    PopUp_DrawFrame(l.next.left, l.next.top, l.next.right, l.next.bottom, 4);
    PopUp_DrawFrame(l.name.left, l.name.top, l.name.right, l.name.bottom, 2);
    W2D_SetColor(W2D_GetSysColor(3, nullptr));
    const std::string text = StatusBar_LayerText();
    // The frames above are drawn even without a layer tree; only the name is left out.
    if (!text.empty())
        W2D_TextOut(static_cast<int16_t>(l.name.left + 3), static_cast<int16_t>(l.name.bottom - 4),
                    text.c_str());
    SelectCurrentModelWindow();
}

// Answers 0 for another window and 1 for a click in the status strip, even one that hits no box.
// Clicks elsewhere in the message bar go to the entry bar, whose answer is passed on.
int16_t StatusBar_HandleClick(int16_t windowId, int16_t x, int16_t y) {
    if (windowId != gMessageBarWindow || gMessageBarWindow < 0) {
        SelectCurrentModelWindow();
        return 0;
    }
    int16_t w = 0, h = 0;
    Win_GetWindowSize(gMessageBarWindow, &w, &h);
    if (x > 0 && x < w && y > STATUS_AREA_TOP_LIMIT && y < h) {
        const StatusAreaLayout& l = StatusBar_Layout(gMessageBarWindow);
        if (HasLayerTree()) {
            if (Inside(l.previous, x, y)) {
                DocLayers()->GoToPreviousLayer(3);
            } else if (Inside(l.next, x, y)) {
                DocLayers()->GoToNextLayer(3);
            } else if (Inside(l.name, x, y)) {
                int16_t sx = x, sy = y;
                Win_ClientToScreen16(gMessageBarWindow, &sx, &sy);
                StatusBar_LayerMenu(gMessageBarWindow, sx, sy);
                SelectCurrentModelWindow();
            }
        }
        // Draws the layer name anew after a change, and selects the model window again at its end.
        StatusBar_Draw();
        return 1;
    }
    int16_t answer = 0;
    if (EntryBar_Exists())
        answer = EntryBar_HandleClick(windowId, x, y);
    SelectCurrentModelWindow();
    return answer;
}

namespace {

// The layer page's walk below a parent, each sub-item right after its parent, one level deeper.
void AddLayerMenuItems(const LayerClass& layers, uint16_t parent, uint32_t mask, size_t depth,
                       std::vector<LayerMenuItem>* items) {
    // The limit is tested against the list shared by all levels, so once it is full every level of
    // the recursion stops. A layer at depth 2 is indented by six spaces.
    for (uint16_t n = layers.GetFirstLayer(mask, 0, parent);
         n != LAYER_NONE && static_cast<int>(items->size()) < STATUS_LAYER_MENU_MAX;
         n = layers.GetNextLayer(n, mask, 0, parent)) {
        LayerMenuItem item;
        item.text = std::string(3 * depth, ' ') + layers.DisplayName(n);
        item.layer = n;
        item.checked = layers.HoldsCurrentLayer(n);
        items->push_back(std::move(item));
        AddLayerMenuItems(layers, n, mask, depth + 1, items);
    }
}

}  // namespace

std::vector<LayerMenuItem> StatusBar_LayerMenuItems() {
    std::vector<LayerMenuItem> items;
    LayerClass* layers = DocLayers();
    uint32_t mask = 0;
    uint16_t root = 0;
    // The listing's root may no longer be in the document; the list is then empty, and the menu
    // still offers its two commands.
    if (!layers || !Layer_Listing().Get(&mask, &root) || !layers->FindItem(root))
        return items;
    AddLayerMenuItems(*layers, root, mask, 0, &items);
    return items;
}

void StatusBar_LayerMenu(int16_t windowId, int16_t x, int16_t y) {
    LayerClass* layers = DocLayers();
    uint32_t mask = 0;
    uint16_t root = 0;
    if (!layers || !Layer_Listing().Get(&mask, &root))
        return;
    PopupMenu menu(kLayerMenuId);
    const std::vector<LayerMenuItem> items = StatusBar_LayerMenuItems();
    int16_t number = 0;
    // Layers are numbered from 1 in list order, so a chosen number less one is the index into
    // items. The separator uses up a number too: five layers take 1 to 5, the separator 6, the
    // new-layer item 7 and the manager item 8. Without layers the two commands are 1 and 2.
    for (const LayerMenuItem& item : items) {
        ++number;
        menu.AddItem(number, item.text.c_str());
        if (item.checked)
            menu.CheckItem(number, 1);
    }
    if (!items.empty()) {
        menu.AppendSeparator();
        ++number;
    }
    const int16_t newItem = ++number;
    menu.AddItem(newItem, Menu_Text(kNewLayerText).c_str());
    const int16_t managerItem = ++number;
    menu.AddItem(managerItem, Menu_Text(kLayerManagerText).c_str());

    const int16_t chosen = menu.Track(Win_GetAppWindow(windowId), x, y, 0, nullptr);
    layers = DocLayers();  // the menu's loop may have closed the document
    if (!layers)
        return;
    if (chosen == newItem) {
        // Under the page's root, of the root's kind (a layer under ROOT).
        const uint32_t kind = root != 0 && layers->FindItem(root) ? layers->GetItemKind(root) : LAYER_KIND_DRAWING;
        // If the root is 0 or has gone, the new item is of the drawing kind; a root that is not
        // found also makes the parent 0.
        const int32_t added = layers->AddItem(kind, nullptr, layers->FindItem(root) ? root : 0, 0);
        if (added > 0 && added != LAYER_NONE) {
            // Made current before the notice goes out, so that whoever handles it already finds
            // the new layer current.
            layers->SetCurrentLayer(static_cast<uint16_t>(added));
            NotifyDocumentChange(kDocChangeLayerCreated, 1);
        }
    } else if (chosen == managerItem) {
        Layer_Listing().ShowPage();
    } else if (chosen > 0 && chosen <= static_cast<int16_t>(items.size())) {
        const uint16_t layer = items[static_cast<size_t>(chosen - 1)].layer;
        // The items were collected before the menu ran its loop, so the layer is looked up again
        // in the document that is there now.
        if (layers->FindItem(layer)) {
            layers->SetCurrentLayer(layer);
            NotifyDocumentChange(kDocChangeLayerVisibility, 1);
            if (gMainView)
                ViewClass::DrawView(gMainView);
        }
    }
}
