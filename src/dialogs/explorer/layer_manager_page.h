// The Layer Manager page of the Design Explorer: the active document's layer tree as rows under
// the root layer, with the new layer, new sub-layer and delete buttons under it, rebuilt when
// the layers change and lending its kind mask and root layer to the other layer lists.
#pragma once

#include <cstdint>

#include "dialogs/explorer/feature_tree_page.h"

class qenBitmapBtnControl;
class qenDELayerTreeItem;

class qenDELayerMgrCtlPgC : public qenDesignExplCtlPg {
public:
    static constexpr int32_t kTreeId = 131073;
    static constexpr int32_t kNewLayerId = 131074;
    static constexpr int32_t kNewSubLayerId = 131075;
    static constexpr int32_t kDeleteId = 131076;
    static constexpr int16_t kButtonStrip = 27;
    // Drawing layers and groups.
    static constexpr uint32_t kDefaultKindMask = 6;

    qenDELayerMgrCtlPgC(qenDialog* dialog, const Rect16& rect, int32_t flags);
    ~qenDELayerMgrCtlPgC() override;

    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // The tree above a 27-pixel strip holding the three buttons at its right edge.
    void Layout(const Rect16& rect) override;

    uint32_t GetKindMask() const { return kindMask_; }
    uint16_t GetRootLayer() const { return rootLayer_; }
    // Answers the previous mask; rebuilds when asked (forced when the mask changed).
    uint32_t SetKindMask(uint32_t mask, int16_t rebuild);
    qenTreeControl* GetTreeControl() const { return tree_; }
    // Rebuilds the rows; while the palette is hidden, or the page is not shown and force is 0,
    // only counts a pending rebuild.
    void RebuildTree(int16_t force);
    int32_t PendingRebuilds() const { return pending_; }
    // While held, rebuilds only count as pending (a row command that deletes its own row).
    void HoldRebuilds(int16_t hold) { held_ += hold ? 1 : -1; }
    int32_t RebuildCount() const { return rebuilds_; }
    qenBitmapBtnControl* Button(int32_t id) const;

private:
    void AddChildRows(qenDELayerTreeItem* row, uint16_t layer);
    void SaveExpanded();

    qenTreeControl* tree_ = nullptr;
    qenBitmapBtnControl* newLayer_ = nullptr;
    qenBitmapBtnControl* newSubLayer_ = nullptr;
    qenBitmapBtnControl* delete_ = nullptr;
    uint32_t kindMask_ = kDefaultKindMask;
    uint16_t rootLayer_ = 0;
    int32_t pending_ = 1;
    int32_t held_ = 0;
    int32_t rebuilds_ = 0;
};

// The layer page while it exists.
qenDELayerMgrCtlPgC* DELayerMgr_Page();
// Forgets the page without destroying it (with the palette's DesignExplorer_Forget).
void DELayerMgr_ForgetPage();
// The rebuild of the layer page when it exists and a drawing window is active.
void DELayerMgr_Rebuild(int16_t force);
uint32_t DELayerMgr_SetKindMask(uint32_t mask, int16_t rebuild);
uint32_t DELayerMgr_GetKindMask();
// A new layer under the parent row's layer (or the parent layer without a row), of the parent's
// kind (a layer under the root); its row is added, and the layer removed again when it cannot be.
bool DELayerMgr_NewLayer(qenTreeControl* tree, uint16_t parentLayer, qenDELayerTreeItem* parentRow,
                         int16_t expandParent, uint16_t* outLayer);
// The row's style flags: the current layer's name bold, a layer with its own pen italic.
void DELayerMgr_SetRowStyles(qenTreeItem* row, uint16_t layer);
// The layer whose row is selected after the row's layer is deleted: the next sibling's, else
// the previous one's, else the parent's; -1 for an only row at the top.
int32_t DELayerMgr_RowAfterDelete(const qenTreeItem* row);
// Holds the layer page's rebuilds while it lives.
class DELayerMgr_RebuildHold {
public:
    DELayerMgr_RebuildHold();
    ~DELayerMgr_RebuildHold();
    DELayerMgr_RebuildHold(const DELayerMgr_RebuildHold&) = delete;
    DELayerMgr_RebuildHold& operator=(const DELayerMgr_RebuildHold&) = delete;

private:
    qenDELayerMgrCtlPgC* page_;
};
// Greys the delete button for a layer that cannot be deleted (current, locked, dimension).
void DELayerMgr_UpdateDeleteButton(qenTreeItem* item);
// Whether the layer may be deleted from the page.
bool DELayerMgr_CanDelete(uint16_t layer);
