// The data behind the toolkit's own trees: qenTree, an ordered list of rows that nest through
// child trees, and qenTreeItem, the row that owns its texts, icons, flags and child tree and
// answers the tree control's questions through its virtual operations. qenTreeItemChecked
// adds a check box that carries down into collapsed subtrees.
#pragma once

#include <cstdint>
#include <string>

#include "base/ds_line_font.h"
#include "base/qen_list.h"
#include "toolkit/qen_dialog.h"

class qenTreeItem;

// Flag word bits of items and trees.
enum : uint32_t {
    kTreeFlagExplicit = 0x01,       // tests stop here instead of asking the parent tree
    kTreeFlagNoTopExpander = 0x02,  // a top-level leaf ignores clicks on its expander zone
    kTreeFlagBold = 0x04,
    kTreeFlagItalic = 0x08,         // on an item it also makes the word explicit
    kTreeFlagWideMark = 0x10,       // the selection mark spans to the text zone's right edge
    kTreeFlagRepaint = 0x20,        // the control repaints the row and clears the bit
    kTreeFlagElbow = 0x40,          // an elbow connector to the parent item's expander
    kTreeFlagNoRightLine = 0x8000,  // no connector right of an expanded item's box
};

// Zone codes of the state word handed to the mouse and tooltip operations.
enum : uint32_t {
    kTreeZoneLeading = 0x2000000,
    kTreeZoneLevels = 0x4000000,
    kTreeZoneExpander = 0x8000000,
    kTreeZoneIcon = 0x10000000,
    kTreeZoneText = 0x20000000,
    kTreeZoneTrailing = 0x40000000,
};

// Action bits an item ORs into the state word; the control acts on them after the call.
enum : uint32_t {
    kTreeActRepaintRow = 0x02,
    kTreeActRepaintAll = 0x04,
    kTreeActRepaintTagged = 0x08,
    kTreeActDeleteItem = 0x10,
    kTreeActShapeChanged = 0x40,
};

// Level flags handed to PaintLevel.
enum : uint32_t {
    kTreeLevelNone = 0x01,
    kTreeLevelUp = 0x02,       // line from the top edge to the centre
    kTreeLevelDown = 0x04,     // line from the centre to the bottom edge
    kTreeLevelRight = 0x08,    // line from the centre to the right edge
    kTreeLevelLeft = 0x20,     // line from the left edge to the centre
    kTreeLevelElbow = 0x40,    // elbow to the parent's expander
    kTreeLevelNoRightLine = 0x8000,
    kTreeLevelLeaf = 0x20000000,
    kTreeLevelCollapsed = 0x40000000,
    kTreeLevelExpanded = 0x80000000,
};

struct TreeRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct TreePoint {
    int32_t x = 0, y = 0;
};

class qenTree : public qenList {
public:
    qenTree(int32_t defaultOpenIcon, int32_t defaultIcon);
    ~qenTree() override;
    qenTree(const qenTree&) = delete;
    qenTree& operator=(const qenTree&) = delete;

    // The root tree's notification hook (NotifyTree); empty here.
    virtual void OnNotify() {}

    // Appends the item and makes this its parent tree; on failure deletes it when asked and
    // answers null.
    qenTreeItem* AddItem(qenTreeItem* item, int16_t deleteOnFail);
    // Takes the item out without deleting it.
    int16_t RemoveItem(qenTreeItem* item);
    // With recursive, also the rows of the child trees of expanded items.
    int32_t CountItems(int16_t recursive) const;
    qenTreeItem* GetItemAt(int32_t index) const;
    int16_t FindIndex(const qenTreeItem* item, int32_t* index) const;
    int16_t MoveItemUp(qenTreeItem* item);
    int16_t MoveItemDown(qenTreeItem* item);
    // Pre-order walk: Begin(count), Visit each item before its children, End.
    int16_t ForEach(qenIter* iter, void* context, int16_t recursive, int16_t includeCollapsed);
    qenTree* GetRootTree();
    qenTreeItem* FindItemByData(int32_t data, int16_t recursive, int16_t includeCollapsed, int16_t fromRoot);
    // Deselects every item here and below; a selected item's own subtree is not searched.
    int16_t ClearSelection(qenList* collect, int16_t stopAtFirst);
    int16_t ExpandAll(int16_t expand, int16_t recursive);
    void DeleteAll();

    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    int16_t TestFlags(uint32_t mask, int16_t ownOnly) const;

    int32_t GetDefaultOpenIcon() const { return defaultOpenIcon_; }
    int32_t GetDefaultIcon() const { return defaultIcon_; }
    qenTreeItem* GetOwnerItem() const { return owner_; }
    void SetOwnerItem(qenTreeItem* owner) { owner_ = owner; }

private:
    // One walk; false when a Visit stopped it.
    int16_t Walk(qenIter* iter, void* context, int16_t recursive, int16_t includeCollapsed);
    int16_t ClearWalk(qenList* collect, int16_t stopAtFirst, int16_t* stopped);

    int32_t defaultOpenIcon_;
    int32_t defaultIcon_;
    qenTreeItem* owner_ = nullptr;
    uint32_t flags_ = 0;
};

class qenTreeItem {
public:
    qenTreeItem(const char* text, int32_t data, int32_t openIcon, int32_t icon);
    virtual ~qenTreeItem();
    qenTreeItem(const qenTreeItem&) = delete;
    qenTreeItem& operator=(const qenTreeItem&) = delete;

    // ---- structure ----
    qenTreeItem* AddChild(qenTreeItem* child, int16_t deleteOnFail);
    // Only a child tree holding at least one item; `expanded` gets the item's flag then.
    qenTree* GetChildTree(int16_t* expanded = nullptr) const;
    // Detaches and returns the old child tree.
    qenTree* SetChildTree(qenTree* tree, int16_t expanded);
    // Returns the previous flag (the request when there is no child tree, then nothing is
    // stored); `changed` tells whether the request differed, here or below.
    int16_t SetExpanded(int16_t expand, int16_t recursive, int16_t* changed);
    int16_t IsExpanded() const { return expanded_; }
    int32_t CountChildren() const;
    qenTree* GetParentTree() const { return parent_; }
    void SetParentTree(qenTree* tree) { parent_ = tree; }
    qenTreeItem* GetParentItem() const;
    int32_t GetDepth() const;
    qenTree* GetRootTree() const;
    qenTreeItem* GetNextSibling() const;
    qenTreeItem* GetPrevSibling() const;
    qenTreeItem* FindItemByData(int32_t data, int16_t recursive, int16_t includeCollapsed, int16_t fromRoot) const;

    // ---- icons, texts, data, flags ----
    int32_t GetOpenIcon(int16_t inherit) const;
    int32_t GetIcon(int16_t inherit) const;
    void SetOpenIcon(int32_t id) { openIcon_ = id; }
    void SetIcon(int32_t id) { icon_ = id; }
    void SetAltText(const char* text);
    void SetSuffixText(const char* text);
    const char* GetText() const { return text_; }
    const char* GetAltText() const { return prefix_; }
    const char* GetSuffixText() const { return suffix_; }
    // The override text, else the item's text; copied into buffer when one is given.
    const char* GetDisplayText(char* buffer, int32_t length) const;
    int32_t GetData() const { return data_; }
    int32_t SetData(int32_t data);
    int16_t IsSelected() const { return selected_; }
    int16_t SetSelected(int16_t flag);
    void AddFlags(uint32_t bits) { flags_ |= bits; }
    void RemoveFlags(uint32_t bits) { flags_ &= ~bits; }
    uint32_t GetFlags() const { return flags_; }
    int16_t TestFlags(uint32_t mask, int16_t ownOnly) const;
    void SetOverlayMark(int16_t mark) { overlay_ = mark; }
    int16_t GetOverlayMark() const { return overlay_; }
    // An empty or null text clears the tip and its value.
    void SetToolTip(const char* text, int32_t value);
    int32_t GetToolTipValue() const { return tipValue_; }
    RGB8 GetTextColour() const { return textColour_; }
    void SetTextColour(RGB8 colour) { textColour_ = colour; }
    void SetExpanderCentre(int32_t x, int32_t y) { expanderX_ = x, expanderY_ = y; }
    TreePoint GetExpanderCentre() const { return {expanderX_, expanderY_}; }

    // ---- virtual operations ----
    // Primary double click; a second double click while one runs answers false at once.
    int16_t DoubleClick(uint32_t* state, TreePoint point, const TreeRect& zone);
    virtual int16_t OnDoubleClick(uint32_t* state, TreePoint point, const TreeRect& zone);
    virtual int16_t OnContextMenu(uint32_t* state, int32_t x, int32_t y);
    virtual void NotifyTree();
    virtual int32_t GetRowHeight() const { return 22; }
    virtual int32_t GetLevelWidth() const { return 22; }
    virtual int32_t GetIconWidth() const { return 22; }
    virtual int16_t CanSelectAt(uint32_t state, TreePoint point, const TreeRect& zone);
    virtual int16_t CanOpenContextAt(TreePoint point, const TreeRect& zone);
    virtual void OnSelectionChanged() {}
    virtual int16_t OnRightButtonDown(uint32_t* state, TreePoint point, int16_t shift, int16_t ctrl,
                                      const TreeRect& zone);
    virtual int16_t OnLeftButtonDown(uint32_t* state, TreePoint point, int16_t shift, int16_t ctrl,
                                     const TreeRect& zone);
    virtual void SetText(const char* text);
    virtual const char* GetTextOverride() const { return nullptr; }
    virtual const char* GetToolTip(uint32_t state, const TreeRect& zone, TreePoint point);
    virtual int16_t CanRename(const TreeRect& zone);
    virtual int32_t GetEditTextLimit() const { return 0; }
    virtual void OnBeginEdit(const char* text) {}
    // Sets the text when it differs from the display text other than in case.
    virtual int16_t ApplyEditText(const char* text);
    // Null refuses the child in AddChild.
    virtual qenTreeItem* AcceptChild(qenTreeItem* child) { return child; }

    // ---- painting (tree_paint.cpp) ----
    // Every part is asked twice, phase -1 then 1. Answers to phase -1: 1 runs this class's own
    // drawing of the part (drawn when that answers non-zero), 2 the part is drawn, anything
    // else skips it. A drawn part is asked again with phase 1 (1 runs the own drawing again)
    // and then takes its width of the row.
    // Paints the row into the drawing target; false for an inverted rectangle.
    bool PaintRow(int32_t leadingWidth, int32_t trailingWidth, int32_t left, int32_t top, int32_t right,
                  int32_t bottom);
    // Connectors and the expander box of one level; flags are the kTreeLevel bits.
    virtual int16_t PaintLevel(int16_t phase, const TreeRect& rect, uint32_t levelFlags);
    // Phase -1 before the row (0 skips its parts), phase 1 after it (the row's answer).
    virtual int16_t PaintRowHook(int16_t phase, const TreeRect& row) { return 1; }
    virtual int16_t PaintLeading(int16_t phase, const TreeRect& rect) { return 2; }
    virtual int16_t PaintIcon(int16_t phase, const TreeRect& rect);
    virtual int16_t PaintText(int16_t phase, const TreeRect& rect);
    virtual int16_t PaintTrailing(int16_t phase, const TreeRect& rect) { return 1; }
    // 0 for an empty display text, else its width in the item's font plus 11.
    virtual int32_t GetTextWidth() const;
    // The display text: prefix + text + suffix.
    std::string GetFullDisplayText() const;

private:
    qenTree* parent_ = nullptr;
    char* text_ = nullptr;
    char* prefix_ = nullptr;
    char* suffix_ = nullptr;
    int16_t expanded_ = 0;
    qenTree* children_ = nullptr;
    int32_t data_ = 0;
    int32_t openIcon_ = 0;
    int32_t icon_ = 0;
    int16_t selected_ = 0;
    int16_t overlay_ = 0;
    uint32_t flags_ = 0;
    char* tipText_ = nullptr;
    int32_t tipValue_ = 0;
    int32_t expanderX_ = 0;
    int32_t expanderY_ = 0;
    RGB8 textColour_;
};

class qenTreeItemChecked : public qenTreeItem {
public:
    using qenTreeItem::qenTreeItem;
    // Anywhere but the expander (or an elbow press): toggles the box and asks for a full repaint.
    int16_t OnLeftButtonDown(uint32_t* state, TreePoint point, int16_t shift, int16_t ctrl,
                             const TreeRect& zone) override;
    int16_t IsChecked() const { return checked_; }
    void SetChecked(int16_t checked) { SetChecked(checked, 1); }
    // Carries the value down to every child unless the item is expanded and stopAtExpanded.
    void SetChecked(int16_t checked, int16_t stopAtExpanded);
    // Whether an item below holds another state than this one's; with skipIfExpanded an
    // expanded item answers false.
    int16_t HasMixedDescendants(int16_t skipIfExpanded) const;
    // The check box in the leading strip.
    int16_t PaintLeading(int16_t phase, const TreeRect& rect) override;

private:
    uint8_t checked_ = 0;
};
