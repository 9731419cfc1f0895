// The rows of the Layer Manager page: one per layer item, showing the current-layer pencil, the
// eye, the name, the padlock, the colour box and the object count, all read from the layer tree
// of the active document whenever the row paints or answers.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/explorer/feature_tree_page.h"

class LayerClass;

// Parts of a row under a point.
constexpr int16_t kLayerRowNone = 0;
constexpr int16_t kLayerRowCurrentBox = 1;
constexpr int16_t kLayerRowName = 2;
constexpr int16_t kLayerRowEyeBox = 3;
constexpr int16_t kLayerRowLockBox = 4;
constexpr int16_t kLayerRowColourBox = 5;
constexpr int16_t kLayerRowCount = 6;

// The expanded mark the page keeps on each listed layer item across rebuilds.
constexpr uint32_t kLayerRowExpandedMark = 0x01000000u;

// Zone kinds of HitTest.
constexpr int16_t kLayerZoneLeft = 7;
constexpr int16_t kLayerZoneName = 8;
constexpr int16_t kLayerZoneRight = 9;

class qenDELayerTreeItem : public qenDETreeItem {
public:
    static constexpr int32_t kRowHeight = 21;
    static constexpr int32_t kEditLimit = 256;

    explicit qenDELayerTreeItem(uint16_t layer);

    uint16_t Layer() const { return static_cast<uint16_t>(GetData()); }

    // The six boxes (current, name, eye, lock, colour, count) for a part's rectangle.
    void LayoutRow(const Rect16& rect);
    const Rect16& Box(int32_t index) const { return boxes_[index]; }
    // The part under a point for a zone kind (7 left column, 8 name, 9 right column), from the
    // boxes last laid out.
    int16_t HitTest(int16_t zoneKind, int16_t x, int16_t y) const;

    // The pictures of the boxes: 0 draws nothing.
    int32_t CurrentMarkBitmap() const;
    int32_t VisibleBitmap() const;
    int32_t LockBitmap() const;
    // The count text as painted ("12", "3+").
    std::string CountText() const;

    int32_t GetRowHeight() const override { return kRowHeight; }
    int32_t GetLevelWidth() const override { return kRowHeight; }
    int32_t GetIconWidth() const override { return 0; }
    int32_t GetTextWidth() const override { return 80; }
    int16_t PaintIcon(int16_t, const TreeRect&) override { return 0; }
    int16_t PaintLeading(int16_t phase, const TreeRect& rect) override;
    int16_t PaintTrailing(int16_t phase, const TreeRect& rect) override;
    const char* GetTextOverride() const override;
    void SetText(const char* text) override;
    int32_t GetEditTextLimit() const override { return kEditLimit; }
    // A sibling's name is refused (with a message); the own name changes nothing.
    int16_t ApplyEditText(const char* text) override;
    const char* GetToolTip(uint32_t state, const TreeRect& zone, TreePoint point) override;
    // Only a press on the name selects the row.
    int16_t CanSelectAt(uint32_t state, TreePoint point, const TreeRect& zone) override;
    // A press on the pencil box makes the layer current, on the eye shows or hides it, on the
    // lock box locks or unlocks it, on the colour box steps its colour.
    int16_t OnLeftButtonDown(uint32_t* state, TreePoint point, int16_t shift, int16_t ctrl,
                             const TreeRect& zone) override;
    // On the name: makes the layer current; on the lock box: toggles the lock once more.
    int16_t OnDoubleClick(uint32_t* state, TreePoint point, const TreeRect& zone) override;
    // On the eye, lock and colour boxes: their menus.
    int16_t OnRightButtonDown(uint32_t* state, TreePoint point, int16_t shift, int16_t ctrl,
                              const TreeRect& zone) override;
    // Only a right press on the name selects the row and opens its context menu.
    int16_t CanOpenContextAt(TreePoint point, const TreeRect& zone) override;
    int16_t OnContextMenu(uint32_t* state, int32_t x, int32_t y) override;

private:
    Rect16 boxes_[6];
    bool rightOnName_ = false;
    mutable std::string name_;
    mutable std::string tip_;
};

// The active document's layer tree; null without one.
LayerClass* LayerRows_Layers();
