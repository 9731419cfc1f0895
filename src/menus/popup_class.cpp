// Palettes: items, grid geometry, the palette window and whole-palette drawing.
#include "menus/popup_class.h"

#include <cstdlib>

#include "base/log.h"
#include "menus/popup_table.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/small_caption.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "toolkit/cell_look.h"

namespace {

// Reports a broken precondition and has no result, so the caller carries on with the values it was
// given. Where going on would do harm, as in AttachToParent, the method tests again and returns
// itself.
void Check(bool ok, const char* condition) {
    if (!ok)
        LOGGER_Assert(condition, "popup", -1);
}

// Rounds up so that a part-filled last row or column still counts: 7 items over 2 columns give (7
// + 1) / 2 = 4 rows. No items give 0, and so does a divisor of 0 or below.
int16_t CeilDiv(int a, int b) { return static_cast<int16_t>(b > 0 ? (a + b - 1) / b : 0); }

}  // namespace

// Only stores the settings; the window comes with Create, once the grid, items and title are set.
PopUpClass::PopUpClass(int16_t windowKind, int32_t layoutKind, int32_t tintSet,
                       uint8_t breakOnClick, int16_t x, int16_t y)
    : TintSet(tintSet), kind(layoutKind), WindowKind(windowKind), BreakOnClick(breakOnClick) {
    PosX = x;
    PosY = y;
}

// Only cuts the link from the window's record back to this palette; closing the window is the work
// of DestroyWindow. The owner test leaves a record that belongs to another palette alone.
PopUpClass::~PopUpClass() {
    // The window outlives the palette here; it must not keep a position in it.
    DrawWindow* record = nullptr;
    if (WindowId > 0 && FindWindowById(WindowId, &record) && record && record->owner == this)
        record->owner = nullptr;
}

// ---- set-up ----

void PopUpClass::SetCellSize(int16_t horizontal, int16_t cellWidth, int16_t cellHeight) {
    // The items go with the old grid, so this call must come before items are added. Links to
    // child palettes held in ChildId are dropped too.
    ClearItems();
    Check(cellWidth > 0, "i_bw > 0");
    Check(cellHeight > 0, "i_bh > 0");
    // -1 marks the open side of the grid, which GetNumCols or GetNumRows works out from the item
    // count. A horizontal palette is one row that grows in columns, a vertical one is one column
    // that grows in rows.
    if (horizontal) {
        nc = -1;
        nr = 1;
    } else {
        nc = 1;
        nr = -1;
    }
    bw = cellWidth;
    bh = cellHeight;
}

// Fixes both sides of the grid, so Create expects exactly columns * rows items. Like SetCellSize
// it empties the palette first.
void PopUpClass::SetGrid(int16_t columns, int16_t rows, int16_t cellWidth, int16_t cellHeight) {
    ClearItems();
    Check(columns > 0, "i_nc > 0");
    Check(rows > 0, "i_nr > 0");
    Check(cellWidth > 0, "i_bw > 0");
    Check(cellHeight > 0, "i_bh > 0");
    nc = columns;
    nr = rows;
    bw = cellWidth;
    bh = cellHeight;
}

// The four margins count only for a custom palette: BorderX and BorderY add them to the window
// size, GetItemPos and ItemAt shift the cells by the left and top ones. For other kinds the value
// is stored but has no effect.
void PopUpClass::SetLeftMargin(int16_t v) {
    Check(kind == POPUP_CUSTOM, "POPUP_CUSTOM==kind");
    LeftMargin = v;
}
void PopUpClass::SetTopMargin(int16_t v) {
    Check(kind == POPUP_CUSTOM, "POPUP_CUSTOM==kind");
    TopMargin = v;
}
void PopUpClass::SetRightMargin(int16_t v) {
    Check(kind == POPUP_CUSTOM, "POPUP_CUSTOM==kind");
    RightMargin = v;
}
void PopUpClass::SetBottomMargin(int16_t v) {
    Check(kind == POPUP_CUSTOM, "POPUP_CUSTOM==kind");
    BottomMargin = v;
}

void PopUpClass::SetTitle(const std::string& title) {
    Title = title;
    // Only the first title becomes the name; later titles change the caption alone.
    if (Name.empty())
        Name = title;
    // Without a window the title just waits here, and Create puts it on the caption.
    if (WindowId > 0) {
        Win_SetAppWindowTitle(WindowId, Title.c_str());  // the caption shows it
        FitWindowToTitle();
    }
}

// Needs an open window. Only the window grows: GetWidth still answers the width of the cells and
// borders, so item positions do not move.
void PopUpClass::FitWindowToTitle() {
    // A caption wider than the cells widens the window, the cells staying at its left: a
    // narrow palette's title would be cut off ("Tool" of "Tools").
    const int need = Win_CaptionTextWidth(Win_GetAppWindow(WindowId));
    if (need <= GetWidth())
        return;
    Win_SizeAppWindow(WindowId, static_cast<int16_t>(need), GetHeight());
    DrawWindow* record = nullptr;
    if (FindWindowById(WindowId, &record) && record)
        record->SyncFromNative();
}

// For a palette without a parent; one that hangs on another palette's item gets its menu id from
// AttachToParent.
void PopUpClass::SetMenuId(int16_t menuId) {
    Check(menuId != -1, "-1!=i_MenuId");
    Check(ParentId == -1, "-1==ParentId");
    MenuId = menuId;
}

// Ties this palette to one item of the parent, in both directions: ParentId here and ChildId
// there. The parent must be found by its menu id and already hold the item. If either fails,
// nothing is changed. Emptying the parent later forgets its side of the link.
void PopUpClass::AttachToParent(int16_t parentMenuId, int16_t parentItem, int16_t menuId) {
    Check(parentMenuId != -1, "-1!=i_parent_menu_id");
    Check(parentItem >= 0, "i_parent_item_id>=0");
    Check(ParentId == -1, "-1==ParentId");
    PopUpClass* parent = nullptr;
    if (!PopUp_FindByMenuId(parentMenuId, &parent) || !parent) {
        LOGGER_Assert("0!=parent", "popup", -1);
        return;
    }
    if (parentItem < 0 || parentItem >= parent->GetNumItems()) {
        LOGGER_Assert("i_parent_item_id<parent->GetNumItems()", "popup", -1);
        return;
    }
    // An item holds one child, so a second palette attached to it takes the place of the first.
    Check(parent->ChildId[parentItem] == -1, "-1==parent->ChildId[i_parent_item_id]");
    ParentId = parentMenuId;
    MenuId = menuId;
    parent->ChildId[parentItem] = menuId;
}

// ---- items ----

void PopUpClass::AddItem(const PopUpItemDef& item) {
    // The item lists run in parallel and share one index, so each add method must push to every
    // list its kind uses before numopt grows. A value missing from one list would shift the later
    // items in it.
    Check(kind != POPUP_STRS, "kind != POPUP_STRS");
    Icons.push_back(item.icon);
    DisplayNames.push_back(item.displayName);
    Tips.push_back(item.tip);
    CmdNames.push_back(item.cmdName);
    Labels.emplace_back();
    Values.push_back(0.0);
    // -1 stands for no link and no child; 0 would be taken as a link by MarkItem.
    LinkId.push_back(-1);
    ChildId.push_back(-1);
    ++numopt;
}

void PopUpClass::AddStringItem(const PopUpStringItemDef& item) {
    Check(kind == POPUP_STRS, "kind == POPUP_STRS");
    Labels.push_back(item.label);
    Values.push_back(item.value);
    DisplayNames.push_back(item.displayName);
    Tips.push_back(item.tip);
    CmdNames.push_back(item.cmdName);
    // Text rows have no picture of their own, so the icon list holds a row state, which
    // SetItemIcon can change.
    Icons.push_back(kRowPlain);
    LinkId.push_back(-1);
    ChildId.push_back(-1);
    ++numopt;
}

// Adds an empty cell: the base draws nothing for it, and its contents come from the OnDraw
// callback.
void PopUpClass::AddCustomItem() {
    Check(kind == POPUP_CUSTOM, "kind == POPUP_CUSTOM");
    Labels.emplace_back();
    Values.push_back(0.0);
    DisplayNames.emplace_back();
    Tips.emplace_back();
    Icons.push_back(kRowPlain);
    LinkId.push_back(-1);
    ChildId.push_back(-1);
    ++numopt;
}

void PopUpClass::ClearItems() {
    Labels.clear();
    Tips.clear();
    DisplayNames.clear();
    CmdNames.clear();
    Icons.clear();
    Values.clear();
    LinkId.clear();
    ChildId.clear();
    numopt = 0;
    // The old selection would point past the end of the emptied lists.
    sel = -1;
}

// The gate of all item getters and setters: a bad index is reported, then the getters answer a
// neutral value and the setters do nothing.
bool PopUpClass::ItemInRange(int16_t item, const char* condition) const {
    if (item >= 0 && item < numopt)
        return true;
    LOGGER_Assert(condition, "popup", -1);
    return false;
}

namespace {
// Checks against the list's own length as well as the item range, because a list may be shorter
// than numopt.
template <typename T>
T At(const std::vector<T>& list, int16_t item, T neutral) {
    return item >= 0 && static_cast<size_t>(item) < list.size() ? list[static_cast<size_t>(item)]
                                                                  : neutral;
}
}  // namespace

int16_t PopUpClass::GetItemIcon(int16_t item) const {
    return ItemInRange(item, "i_id<GetNumItems()") ? At<int16_t>(Icons, item, 0) : 0;
}
std::string PopUpClass::GetItemLabel(int16_t item) const {
    return ItemInRange(item, "i_id<GetNumItems()") ? At<std::string>(Labels, item, {}) : std::string();
}
std::string PopUpClass::GetItemDisplayName(int16_t item) const {
    return ItemInRange(item, "i_id<GetNumItems()") ? At<std::string>(DisplayNames, item, {})
                                                   : std::string();
}
std::string PopUpClass::GetItemCmdName(int16_t item) const {
    // A custom palette has no command names: its items answer the empty name.
    return ItemInRange(item, "i_id<GetNumItems()") ? At<std::string>(CmdNames, item, {})
                                                   : std::string();
}
std::string PopUpClass::GetItemTip(int16_t item) const {
    return ItemInRange(item, "i_id<GetNumItems()") ? At<std::string>(Tips, item, {}) : std::string();
}
double PopUpClass::GetItemValue(int16_t item) const {
    return ItemInRange(item, "i_id<GetNumItems()") ? At<double>(Values, item, 0.0) : 0.0;
}
int16_t PopUpClass::GetItemLink(int16_t item) const {
    return ItemInRange(item, "i_id<GetNumItems()") ? At<int16_t>(LinkId, item, -1) : -1;
}
int16_t PopUpClass::GetItemChild(int16_t item) const {
    return ItemInRange(item, "i_id<GetNumItems()") ? At<int16_t>(ChildId, item, -1) : -1;
}
void PopUpClass::SetItemLink(int16_t item, int16_t linkId) {
    // Indexing directly is enough here and in the next two setters, since all three add methods
    // fill LinkId, Icons and Values.
    if (ItemInRange(item, "i_item<GetNumItems()"))
        LinkId[static_cast<size_t>(item)] = linkId;
}
void PopUpClass::SetItemIcon(int16_t item, int16_t icon) {
    if (ItemInRange(item, "i_item<GetNumItems()"))
        Icons[static_cast<size_t>(item)] = icon;
}
void PopUpClass::SetItemValue(int16_t item, double value) {
    if (ItemInRange(item, "i_item<GetNumItems()"))
        Values[static_cast<size_t>(item)] = value;
}

// The value is the one given to the last SelectItem; SetCurrentItem and Create change the
// selection without touching it.
void PopUpClass::GetCurrentItem(int16_t* item, int16_t* value) const {
    if (!item) {
        LOGGER_Assert("opt", "popup", -1);
    } else {
        *item = sel;
    }
    if (value)
        *value = SelValue;
}

// Changes the selection without redrawing; SelectItem does both. -1 selects nothing, and a refused
// index leaves the old selection in place.
void PopUpClass::SetCurrentItem(int16_t item) {
    if (item != -1 && (item < 0 || item >= numopt)) {
        // An index that names no item would be read by every later draw and hit test.
        LOGGER_Assert("(i_sel >= 0)||(i_sel == -1)", "popup", -1);
        return;
    }
    sel = item;
}

// With 5 items in 2 fixed rows the answer is 3 columns. The count follows numopt, so the window
// size is right only after the last item has been added.
int16_t PopUpClass::GetNumCols() const {
    if (nc != -1)
        return nc;
    return CeilDiv(numopt, nr);
}

int16_t PopUpClass::GetNumRows() const {
    if (nr != -1)
        return nr;
    return CeilDiv(numopt, nc);
}

// The total for both sides together: text rows fill their window edge to edge, and the other kinds
// except custom get 4.
int16_t PopUpClass::BorderX() const {
    if (kind == POPUP_CUSTOM)
        return static_cast<int16_t>(LeftMargin + RightMargin);
    return kind == POPUP_STRS ? 0 : 4;
}

int16_t PopUpClass::BorderY() const {
    if (kind == POPUP_CUSTOM)
        return static_cast<int16_t>(TopMargin + BottomMargin);
    return kind == POPUP_STRS ? 0 : 4;
}

// Two columns of 20 in an icon palette make 2 * 20 + 4 = 44.
int16_t PopUpClass::GetWidth() const {
    return static_cast<int16_t>(GetNumCols() * bw + BorderX());
}

int16_t PopUpClass::GetHeight() const {
    return static_cast<int16_t>(GetNumRows() * bh + BorderY());
}

// ---- geometry ----

void PopUpClass::CellOf(int16_t item, int16_t* column, int16_t* row) const {
    const int cols = GetNumCols(), rows = GetNumRows();
    if (IsTall()) {
        *column = static_cast<int16_t>(rows > 0 ? item / rows : 0);
        *row = static_cast<int16_t>(rows > 0 ? item % rows : 0);
    } else {
        *column = static_cast<int16_t>(cols > 0 ? item % cols : 0);
        *row = static_cast<int16_t>(cols > 0 ? item / cols : 0);
    }
}

void PopUpClass::GetItemPos(int16_t item, int16_t* x, int16_t* y) const {
    Check(item < GetNumItems(), "i_item<GetNumItems()");
    Check(GetNumCols() > 0, "GetNumCols()>0");
    Check(GetNumRows() > 0, "GetNumRows()>0");
    int16_t column = 0, row = 0;
    // A negative item, such as an empty selection, gets the position of the first cell.
    if (item >= 0)
        CellOf(item, &column, &row);
    int px = column * bw, py = row * bh;
    if (kind == POPUP_CUSTOM) {
        px += LeftMargin;
        py += TopMargin;
    }
    if (x)
        *x = static_cast<int16_t>(px);
    if (y)
        *y = static_cast<int16_t>(py);
}

void PopUpClass::ItemAt(int16_t x, int16_t y, int16_t* item) const {
    if (!item)
        return;
    // Undoes the shift that GetItemPos adds, so that the division below starts at the first cell.
    int px = x, py = y;
    if (kind == POPUP_CUSTOM) {
        px -= LeftMargin;
        py -= TopMargin;
    } else if (WindowKind == 3) {
        py -= 1;
    } else if (WindowKind == 2) {
        px -= 1;
    }
    // Beyond the right or lower edge the answer is the current selection, not -1. A caller cannot
    // take the result as proof that the point lies on that item.
    if (px > GetWidth() || py > GetHeight()) {
        *item = sel;
        return;
    }
    if (bw <= 0 || bh <= 0) {
        *item = -1;
        return;
    }
    const int column = px / bw, row = py / bh;  // truncating toward zero
    const int cols = GetNumCols(), rows = GetNumRows();
    // The reverse of CellOf: in a tall grid of 3 rows, column 1 and row 2 give 1 * 3 + 2 = 5.
    // Cells after the last item answer -1.
    const int index = IsTall() ? column * rows + row : row * cols + column;
    *item = index < 0 || index >= numopt ? -1 : static_cast<int16_t>(index);
}

// Renumbers an item as if the grid were counted the other way. In a tall grid of 2 columns and 3
// rows item 4 is in column 1, row 1, so it becomes 1 * 2 + 1 = 3. A square grid keeps its numbers.
int16_t PopUpClass::ToOtherOrder(int16_t index) const {
    const int cols = GetNumCols(), rows = GetNumRows();
    if (cols == rows)
        return index;
    int16_t column = 0, row = 0;
    CellOf(index, &column, &row);
    if (IsTall())
        return static_cast<int16_t>(row * cols + column);
    return static_cast<int16_t>(column * rows + row);
}

int16_t PopUpClass::FromOtherOrder(int16_t index) const {
    const int cols = GetNumCols(), rows = GetNumRows();
    // The divisions below need both counts above 0; an empty grid answers the index unchanged.
    if (cols == rows || cols <= 0 || rows <= 0)
        return index;
    // The other order of a tall palette counts row by row, of a wide one column by column.
    int column, row;
    // Takes the example of ToOtherOrder back: 3 gives column 3 % 2 = 1 and row 3 / 2 = 1, so 1 * 3
    // + 1 = 4.
    if (IsTall()) {
        column = index % cols;
        row = index / cols;
        return static_cast<int16_t>(column * rows + row);
    }
    column = index / rows;
    row = index % rows;
    return static_cast<int16_t>(row * cols + column);
}

// The answer is 1 in every case, so it tells nothing about success. Without a palette the index is
// passed through unchanged.
int16_t PopUp_ToOtherOrder(PopUpClass* palette, int16_t index, int16_t* out) {
    if (!out) {
        LOGGER_Assert("0!=newItem", "popup", -1);
        return 1;
    }
    *out = palette ? palette->ToOtherOrder(index) : index;
    return 1;
}

// ---- window ----

bool PopUpClass::Create(int16_t initialItem) {
    // Text palettes ignore any grid set before: one column, one row for each item, cells of 100 by
    // 16. This must happen before GetWidth and GetHeight are used.
    if (kind == POPUP_STRS) {
        nc = 1;
        nr = numopt;
        bw = 100;
        bh = 16;
    }
    if (nr != -1 && nc != -1 && nr * nc != numopt)
        LOGGER_Assert("nr * nc == numopt", "popup", -1);
    int16_t id = 0;
    if (!CreateDrawWindow(PosX, PosY, static_cast<int16_t>(PosX + GetWidth()),
                          static_cast<int16_t>(PosY + GetHeight()), WindowKind, this, &id))
        return false;
    WindowId = id;
    if (!Title.empty()) {
        Win_SetAppWindowTitle(WindowId, Title.c_str());
        FitWindowToTitle();
    }
    // A first item outside the list opens the palette with no selection instead of failing.
    sel = initialItem >= -1 && initialItem < numopt ? initialItem : -1;
    if (PopUpTable_Register(this) < 0) {
        ShowMessageBox(1, "Popup Array FULL!", "Internal Error");
        DestroyWindow();  // no window stays open for a palette that nothing can reach
        return false;
    }
    return true;
}

void PopUpClass::DestroyWindow() {
    // The record is fetched first, while the window id still leads to it, and deleted last, after
    // the window and the table have let go of it.
    DrawWindow* record = nullptr;
    FindWindowById(WindowId, &record);
    if (record)
        DrawWindow_Remove(WindowId);
    // 0 means no window: Draw and SetTitle test for an id above 0 before they touch one.
    WindowId = 0;
    PopUpTable_Unregister(this);
    delete record;
}

// For a palette whose items or grid have changed: the window is made again in its new size at the
// same position. The selection goes back to the first item, or to none in an empty palette. If
// Create fails, WindowId is 0 and Draw paints nothing.
void PopUpClass::Rebuild() {
    DestroyWindow();
    Create(0);
    DrawWindow* record = nullptr;
    if (!FindWindowById(WindowId, &record) || !record)
        LOGGER_Assert("0!=pWndClass", "popup", -1);
    else
        record->SyncFromNative();
    Draw(2, -1, -1);
}

// Turns an open palette between window kinds 2 and 3 by making its window again. Other kinds, and
// the kind it already has, are ignored. The selection, docking and position are carried over.
void PopUpClass::SetWindowKind(int16_t windowKind) {
    if (windowKind == WindowKind || (windowKind != 2 && windowKind != 3))
        return;
    Rect16 screen{0, 0, -1, -1};
    Win_GetAppWindowScreenRect(WindowId, &screen);
    // How far the window's outer corner lies from the stored position on each axis.
    const int dx = std::abs(screen.left - PosX), dy = std::abs(screen.top - PosY);
    DrawWindow* record = nullptr;
    bool haveFlags = false;
    int16_t flags[4] = {0, 0, 0, 0};
    if (!FindWindowById(WindowId, &record) || !record) {
        LOGGER_Assert("false", "popup", -1);
    } else {
        // The docking flags in the order of the palette context menu's docking entries.
        int16_t* cycle[4] = {&record->dockLeft, &record->dockTop, &record->dockRight,
                             &record->dockBottom};
        // Each flag moves one place round the cycle: turning to kind 3 makes left into top and
        // bottom into left, turning to kind 2 goes the other way, so turning twice restores the
        // docking. The flags are copied because DestroyWindow deletes the record.
        for (int i = 0; i < 4; ++i) {
            const int to = windowKind == 3 ? (i + 1) % 4 : (i + 3) % 4;
            flags[to] = *cycle[i];
        }
        haveFlags = true;
        // The two distances change places when the palette turns. With 4 across and 20 down, PosX
        // grows by 16 and PosY shrinks by 16, so a frame that reaches left of and above the
        // position keeps its corner.
        PosX = static_cast<int16_t>(PosX + dy - dx);
        PosY = static_cast<int16_t>(PosY + dx - dy);
    }
    WindowKind = windowKind;
    // The -1 of an open side moves along, so a row that grew in columns becomes a column that
    // grows in rows.
    std::swap(nc, nr);
    const int16_t current = sel;
    DestroyWindow();
    Create(current);
    DrawWindow* made = nullptr;
    if (FindWindowById(WindowId, &made) && made) {
        if (haveFlags) {
            made->dockLeft = flags[0];
            made->dockTop = flags[1];
            made->dockRight = flags[2];
            made->dockBottom = flags[3];
        }
        made->SyncFromNative();
    }
    Draw(2, -1, -1);
}

// Optionally moves the palette, then paints all of it. An x of -1 means stay, and y is then
// ignored. Without a window only the position is stored, for Create to use later.
void PopUpClass::Draw(int16_t windowMode, int16_t x, int16_t y) {
    ++drawCount_;
    if (x != -1) {
        if (WindowId > 0)
            Win_MoveAppWindow(WindowId, x, y, 0);
        PosX = x;
        PosY = y;
    }
    if (WindowId <= 0)
        return;
    SelectDrawWindow(WindowId, windowMode);
    const int16_t width = GetWidth(), height = GetHeight();
    const RGB8 black(0, 0, 0);
    // The text and skinned kinds paint their own background in the switch below; for a custom
    // palette this fill is all that is drawn before OnDraw.
    if (kind != POPUP_STRS && kind != POPUP_SKINNED && kind != POPUP_ALTERNATE) {
        W2D_SetColor(&BackColor);
        W2D_FillRect(2, 0, 0, width, height, 0);
        W2D_SetPen(1, 1, 1);
        W2D_SetColor(&black);
    }
    switch (kind) {
    case POPUP_ICONS:
    case POPUP_FRAMED:
    case POPUP_ICONS_BOXED:
        for (int16_t i = 0; i < numopt; ++i)
            DrawItem(0, i);
        break;
    case POPUP_STRS: {
        const RGB8 lavender(217, 217, 243);
        W2D_SetColor(&lavender);
        // The link of the first item serves as the background picture of the whole text palette;
        // -1 gives the plain fill.
        const int16_t picture = numopt > 0 ? LinkId[0] : -1;
        if (picture == -1)
            W2D_FillRect(2, 0, 0, width, height, 0);
        else
            W2D_DrawBitmap(1, 0, 0, width, height, picture, 0);
        for (int16_t i = 0; i < numopt; ++i)
            DrawItem(0, i);
        break;
    }
    case POPUP_SKINNED:
    case POPUP_ALTERNATE: {
        RGB8 back(117, 117, 143);
        if (PopUp_SkinOption(9))
            back = PopUp_SkinColor();
        W2D_SetColor(&back);
        W2D_FillRect(2, 0, 0, width, height, 0);
        W2D_SetColor(&black);
        for (int16_t i = 0; i < numopt; ++i)
            DrawItem(0, i);
        break;
    }
    default: break;
    }
    // Runs after the items, so what the callback draws lies on top of them, and while the
    // palette's window is still the drawing target.
    if (OnDraw)
        OnDraw(this);
    // Hands drawing back to the active window; otherwise later drawing would land in the palette.
    SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
}

// Modes 1 and 2 repaint the whole palette, mode 3 a single item as pressed or released. It changes
// only the look, never the selection.
void PopUpClass::MarkItem(int16_t mode, int16_t pressed, int16_t item) {
    if (WindowId > 0)
        SelectDrawWindow(WindowId, 0);
    if (mode == 1 || mode == 2) {
        Draw(-1, -1, -1);
    } else if (mode == 3) {
        if (item < 0)
            return;
        DrawItem(pressed ? 1 : 0, item);
        const int16_t link = item < numopt ? LinkId[static_cast<size_t>(item)] : -1;
        // Pressing an item linked to another visible palette also marks that palette's own
        // selected item. The test against this palette stops an item linked to its own menu id
        // from calling itself without end.
        if (pressed && link >= 0) {
            PopUpClass* child = nullptr;
            if (PopUp_FindByMenuId(link, &child) && child && child != this && child->Shown)
                child->MarkItem(3, 1, child->sel);
        }
    }
    if (pressed)
        Highlighted = 1;
    SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
}

// The order matters: the old item has to be released while sel still names it, and the new one is
// pressed after the change. With -1 nothing stays pressed. An index out of range is refused by
// SetCurrentItem, so the old item is marked again, although the new value is already stored.
void PopUpClass::SelectItem(int16_t item, int16_t value) {
    PopUp_ClearHighlights(nullptr);
    if (sel != -1)
        MarkItem(3, 0, sel);
    SelValue = value;
    SetCurrentItem(item);
    if (sel != -1)
        MarkItem(3, 1, sel);
}

void PopUpClass::NotifyResize() {
    if (OnResize)
        OnResize(this);
}
