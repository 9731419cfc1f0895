// The tree control: an owner-drawn control showing a qenTree of qenTreeItem rows. It paints the
// visible rows, scrolls them with the owner-drawn base's scroll bars, turns mouse, wheel and key
// input into item operations, opens the expand/collapse pop-up menu, shows tooltips, renames
// rows in place and tells its dialog when the selection changes. Rows decide through their
// virtual operations; the control owns geometry, walking and the order of calls. Geometry is
// 32-bit, so every row of a long tree can be reached.
#pragma once

#include <cstdint>
#include <functional>

#include "toolkit/owner_draw_control.h"
#include "toolkit/qen_event.h"
#include "toolkit/tree_model.h"

class qenTreeControl;

// The tree of a tree control, which knows its control.
class qenTreeCtrlData : public qenTree {
public:
    qenTreeCtrlData(qenTreeControl* owner, int32_t defaultOpenIcon, int32_t defaultIcon)
        : qenTree(defaultOpenIcon, defaultIcon), owner_(owner) {}
    qenTreeControl* GetOwnerControl() const { return owner_; }

private:
    qenTreeControl* owner_;
};

// Tree events.
constexpr int16_t kEvTreeSelChange = 2816;

class qenEventTree : public qenEvent {
public:
    qenEventTree(int16_t reason, qenControl* control) : qenEvent(reason, kEvGroupTree, control) {}
};

class qenEventTreeSelChange : public qenEventTree {
public:
    qenEventTreeSelChange(qenControl* control, qenTreeItem* selected)
        : qenEventTree(kEvTreeSelChange, control), item(selected) {}
    qenTreeItem* item;
};

// The pop-up menu of the expander: its menu id and entries.
constexpr int32_t kTreeMenuId = 100;
enum : int16_t {
    kTreeMenuExpand = 1, kTreeMenuCollapse = 2, kTreeMenuExpandAll = 3, kTreeMenuCollapseAll = 4,
    kTreeMenuExpandTree = 6, kTreeMenuCollapseTree = 7,
};

class qenTreeControl : public qenOwnerDrawControl {
public:
    // Rectangle right and bottom inclusive. Both auto-hide bits are set and the edit delay is
    // 0.8 s. The caller adds the control to its dialog.
    qenTreeControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect, int32_t defaultOpenIcon,
                   int32_t defaultIcon);
    ~qenTreeControl() override;

    // ---- rows ----
    qenTreeItem* AddItem(qenTreeItem* item, int16_t deleteOnFail) { return tree_.AddItem(item, deleteOnFail); }
    int16_t RemoveItem(qenTreeItem* item);
    // Closes the editor (applying) and deletes every row.
    void Clear();
    // Deletes every row without closing the editor.
    void DeleteAll();
    // Raised whenever the rows are deleted all at once (Clear, DeleteAll): after a row's own
    // operation returns, the control touches that row again only while this is unchanged.
    uint32_t Generation() const { return generation_; }
    qenTreeCtrlData* GetTreeData() { return &tree_; }
    void SetFlags(uint32_t bits) { tree_.SetFlags(bits); }
    void ClearFlags(uint32_t bits) { tree_.ClearFlags(bits); }
    int16_t TestFlags(uint32_t mask) const { return tree_.TestFlags(mask, 1); }
    int32_t SetLeadingWidth(int32_t width);
    int32_t SetTrailingWidth(int32_t width);
    int32_t GetLeadingWidth() const { return leading_; }
    int32_t GetTrailingWidth() const { return trailing_; }

    // ---- geometry (client coordinates; row rectangles run from top to top + row height) ----
    qenTreeItem* ItemAtPoint(TreePoint point, TreeRect* row, bool isScreenPoint);
    bool GetItemRect(const qenTreeItem* item, TreeRect* rect);
    qenTreeItem* GetSelectedItem();
    bool Select(qenTreeItem* item, bool clearOthers, bool notify = true, const TreeRect* row = nullptr);
    bool SelectByData(int32_t data);
    bool IsItemVisible(const qenTreeItem* item, bool partialAllowed);
    qenTreeItem* GetTopItem(bool partial);
    qenTreeItem* GetBottomItem(bool partial);
    // Row n (0-based; -1 the last); count receives the rows passed.
    qenTreeItem* GetNthItem(int32_t n, int32_t* count);
    int32_t GetItemIndex(const qenTreeItem* item);
    qenTreeItem* GetPrevItem(const qenTreeItem* item);
    qenTreeItem* GetNextItem(const qenTreeItem* item);
    bool ScrollToTop(const qenTreeItem* item);
    bool ScrollToBottom(const qenTreeItem* item);
    // The same keyed by user data (found from the root, including collapsed subtrees).
    qenTreeItem* FindByData(int32_t data);
    bool IsItemVisibleByData(int32_t data, bool partialAllowed) { return IsItemVisible(FindByData(data), partialAllowed); }
    bool ScrollToTopByData(int32_t data) { return ScrollToTop(FindByData(data)); }
    bool ScrollToBottomByData(int32_t data) { return ScrollToBottom(FindByData(data)); }
    int32_t GetItemIndexByData(int32_t data) { return GetItemIndex(FindByData(data)); }

    // The zone of a point in a row: the zone code, and the zone's rectangle into *zone.
    uint32_t ClassifyPoint(const qenTreeItem* item, const TreeRect& row, TreePoint point, TreeRect* zone) const;
    // The number of visible rows.
    int32_t CountVisibleRows();

    // ---- overrides ----
    const char* GetToolTipAt(int16_t x, int16_t y) override;
    void OnPaint(qenDialog* dialog, qenEvent* event) override;
    void OnMouseMove(qenDialog* dialog, qenEvent* event) override;
    void OnMouseButton(qenDialog* dialog, qenEvent* event) override;
    void OnKey(qenDialog* dialog, qenEvent* event) override;
    void OnWheel(qenDialog* dialog, qenEvent* event) override;
    bool GetEditRect(Rect16* rect) override;
    int32_t GetEditTextLimit() override;
    bool GetEditText(char* buffer, int32_t length) override;
    void OnBeginEdit() override;
    bool ApplyEditText(const char* text) override;
    void OnEndEdit() override {}
    bool GetCanvasSize(ODCanvasSize* size) override;

    // Paints the visible rows into the current drawing target (the paint event's work).
    void PaintRows(bool erase);
    // Expand/collapse through the pop-up menu's command (1..7); true when something changed.
    bool RunMenuCommand(qenTreeItem* item, int16_t command);

private:
    // Walks the visible rows in display order; visit answers false to stop. False when the walk
    // could not start (no window or dialog).
    bool WalkRows(const std::function<bool(qenTreeItem*, const TreeRect&)>& visit);
    bool MapEventPoint(const qenEvent* event, TreePoint* point);
    void CarryOut(uint32_t state, qenTreeItem* item, const TreeRect& row);
    void InvalidateRow(const TreeRect& row);
    bool ExpandItem(qenTreeItem* item, bool expand, bool recursive);

    int32_t leading_ = 0;
    int32_t trailing_ = 0;
    // The canvas width of the last canvas measurement; rows are at least this wide.
    int32_t cachedCanvasWidth_ = 0;
    uint32_t generation_ = 0;
    qenTreeCtrlData tree_;
};
