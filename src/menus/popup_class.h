// PopUpClass: a palette — the tool buttons of a tool palette or pop-out, the rows of a text
// list, or cells its owner draws itself. Items sit in a grid of equal cells and are held in
// eight parallel lists; the palette opens its own window in the drawing-window table and is
// registered in the palette table (menus/popup_table.h) under its menu id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "shell/window_table.h"

// Layout kinds.
constexpr int32_t POPUP_ICONS = 0;
constexpr int32_t POPUP_STRS = 1;
constexpr int32_t POPUP_CUSTOM = 2;
constexpr int32_t POPUP_FRAMED = 3;
constexpr int32_t POPUP_ICONS_BOXED = 4;
constexpr int32_t POPUP_BLANK = 5;
constexpr int32_t POPUP_SKINNED = 6;
constexpr int32_t POPUP_ALTERNATE = 7;

// Row kinds of a text-list item (held in its icon entry).
constexpr int16_t kRowPlain = 1;
constexpr int16_t kRowOnOff = 2;
constexpr int16_t kRowNumber = 3;

// An icon item.
struct PopUpItemDef {
    int16_t icon = 1;
    std::string displayName;
    std::string tip;
    std::string cmdName;
};

// A text-list row.
struct PopUpStringItemDef {
    std::string label;
    double value = 0.0;
    std::string displayName;
    std::string tip;
    std::string cmdName;
};

// The palette owns its window; the window record keeps the palette's position (PosX, PosY).
class PopUpClass : public DrawWindowOwner {
public:
    using Callback = std::function<void(PopUpClass*)>;
    using PressCallback = std::function<void(PopUpClass*, int16_t pressed)>;

    PopUpClass(int16_t windowKind, int32_t kind, int32_t tintSet, uint8_t breakOnClick, int16_t x,
               int16_t y);
    // Frees the lists; the window and the palette-table slot are left alone (DestroyWindow
    // does that).
    virtual ~PopUpClass();
    PopUpClass(const PopUpClass&) = delete;
    PopUpClass& operator=(const PopUpClass&) = delete;

    // ---- set-up ----
    // Empties the items; horizontal 0 one column, 1 one row; stores the cell size.
    void SetCellSize(int16_t horizontal, int16_t bw, int16_t bh);
    // Empties the items and stores the grid.
    void SetGrid(int16_t nc, int16_t nr, int16_t bw, int16_t bh);
    void SetLeftMargin(int16_t v);
    void SetTopMargin(int16_t v);
    void SetRightMargin(int16_t v);
    void SetBottomMargin(int16_t v);
    // Also the name while the name is empty; the window is widened to its caption's text.
    void SetTitle(const std::string& title);
    void SetName(const std::string& name) { Name = name; }
    void SetMenuId(int16_t menuId);
    void AttachToParent(int16_t parentMenuId, int16_t parentItem, int16_t menuId);

    // ---- items ----
    void AddItem(const PopUpItemDef& item);
    void AddStringItem(const PopUpStringItemDef& item);
    void AddCustomItem();
    void ClearItems();

    // Per-item reads: an index outside the items is logged and answers a neutral value.
    int16_t GetItemIcon(int16_t item) const;
    std::string GetItemLabel(int16_t item) const;
    std::string GetItemDisplayName(int16_t item) const;
    std::string GetItemCmdName(int16_t item) const;
    std::string GetItemTip(int16_t item) const;
    double GetItemValue(int16_t item) const;
    int16_t GetItemLink(int16_t item) const;
    int16_t GetItemChild(int16_t item) const;
    void SetItemLink(int16_t item, int16_t linkId);
    void SetItemIcon(int16_t item, int16_t icon);
    void SetItemValue(int16_t item, double value);

    // The current item (-1 none); with value, SelValue too.
    int16_t GetCurrentItem() const { return sel; }
    void GetCurrentItem(int16_t* item, int16_t* value) const;
    // -1 or an index of an item; anything else is logged and refused.
    void SetCurrentItem(int16_t item);

    int16_t GetNumItems() const { return numopt; }
    int16_t GetNumCols() const;
    int16_t GetNumRows() const;
    // Fewer columns than rows: cells are numbered column by column.
    bool IsTall() const { return GetNumCols() < GetNumRows(); }
    int16_t GetWidth() const;   // content width
    int16_t GetHeight() const;  // content height

    // ---- geometry ----
    void GetItemPos(int16_t item, int16_t* x, int16_t* y) const;
    // The item at a client point: sel beyond the content, -1 where no item is.
    void ItemAt(int16_t x, int16_t y, int16_t* item) const;
    int16_t ToOtherOrder(int16_t index) const;
    int16_t FromOtherOrder(int16_t index) const;

    // ---- window ----
    // Opens the (hidden) window and registers the palette; false when either fails.
    bool Create(int16_t initialItem);
    void DestroyWindow();
    // Widens the window to what its caption needs to show the whole title (never narrower
    // than the cells).
    void FitWindowToTitle();
    void Rebuild();
    void SetWindowKind(int16_t windowKind);
    // Mode 2 shows the window, 0 and -1 leave its visibility; x of -1 keeps the position.
    void Draw(int16_t windowMode, int16_t x, int16_t y);
    void MarkItem(int16_t mode, int16_t pressed, int16_t item);
    void SelectItem(int16_t item, int16_t value);
    // Draws one item pressed (1) or released (0) in the palette's window.
    void DrawItem(uint8_t pressed, int16_t item);
    // The window command 1025 of a resizable palette window.
    void NotifyResize();

    // ---- clicks and hover (menus/popup_click.cpp, menus/popup_hover.cpp) ----
    // A click at a client point: 1 when it chose an existing item (layout kinds but 5); the
    // current item into *current.
    int16_t HandleClick(int16_t* current, int16_t x, int16_t y);
    // Drives the palette as a pop-out of the parent window's item at the offset until the
    // button is released or the pop-out is torn off; the last click's answer.
    int16_t TrackPopOut(int16_t parentKind, int16_t parentWindow, int16_t linkId, int16_t offsetX,
                        int16_t offsetY);
    // Mouse movement over the palette's window at a screen point: reports the item's tip.
    void TrackHover(int32_t screenX, int32_t screenY);
    // The item's tip with its shortcut key ("" for an item without a tip).
    std::string ItemTip(int16_t item) const;
    // While a pop-out is driven: the name of the item under the pointer (-1: none) as a tooltip
    // below the pop-out's cell and on the message line; -1 hides the tip and shows the prompt
    // again.
    void ShowPopOutItemName(int16_t item);

    bool IsShown() const { return Shown != 0; }
    int16_t GetMenuId() const { return MenuId; }
    int16_t GetWindowId() const { return WindowId; }
    // Whether the palette highlights its item again after the item's tool returned.
    bool GetRehighlight() const { return rehighlight_; }
    void SetRehighlight(bool on) { rehighlight_ = on; }
    // How often the palette was drawn whole (tests).
    int32_t DrawCount() const { return drawCount_; }

    // ---- fields ----
    int32_t TintSet = 0;
    int16_t LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    int16_t nc = 0;
    int16_t nr = 0;
    int32_t kind = 0;
    int16_t WindowId = 0;
    int16_t WindowKind = 0;
    int16_t MenuId = 0;
    int16_t ParentId = -1;
    std::string Title;
    std::string Name;
    uint8_t BreakOnClick = 0;
    int16_t numopt = 0;
    std::vector<std::string> Labels;
    std::vector<std::string> Tips;
    std::vector<std::string> DisplayNames;
    std::vector<std::string> CmdNames;
    std::vector<int16_t> Icons;
    std::vector<double> Values;
    std::vector<int16_t> LinkId;
    std::vector<int16_t> ChildId;
    int16_t ClickX = 0, ClickY = 0;
    int16_t sel = -1;
    int16_t& PosX = keptLeft;  // screen position of the client area's top-left
    int16_t& PosY = keptTop;
    int16_t SelValue = 0;
    uint8_t Highlighted = 0;
    uint8_t Shown = 0;
    RGB8 BackColor{255, 255, 255};
    uint8_t InPopOut = 0;
    uint8_t DoubleClicked = 0;  // set by a double click, cleared by the palette's run function
    PressCallback OnPress;
    Callback OnDraw;
    Callback OnClose;
    Callback OnResize;
    int16_t bw = 0, bh = 0;

private:
    bool ItemInRange(int16_t item, const char* condition) const;
    void CellOf(int16_t item, int16_t* column, int16_t* row) const;
    int16_t BorderX() const;
    int16_t BorderY() const;

    bool rehighlight_ = false;
    int32_t drawCount_ = 0;

public:
    // The skin element type the last skinned cell was drawn with (tests).
    int16_t LastElementType() const { return lastElementType_; }

private:
    int16_t lastElementType_ = -1;
};

// Stores palette->ToOtherOrder(index) in *out and answers 1.
int16_t PopUp_ToOtherOrder(PopUpClass* palette, int16_t index, int16_t* out);
