// The feature tree page of the Design Explorer: the page with its tree control and dirty flag,
// the tree nodes (each names its entity by id, looked up whenever it is used), the table of the
// nodes that carry an entity, their status marks and the expanded state kept on the entities
// across a rebuild.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/ctl_pages.h"
#include "toolkit/tree_control.h"

class EntData;
class qenDETreeItem;

// The base of both Design Explorer pages: Layout fits the page's controls into the tab control's
// display rectangle after every resize.
class qenDesignExplCtlPg : public qenCtlPage {
public:
    qenDesignExplCtlPg(qenDialog* dialog, int32_t id, const char* title, int32_t flags)
        : qenCtlPage(dialog, id, title, flags) {}
    virtual void Layout(const Rect16&) {}
};

// Status marks drawn beside a node.
constexpr int16_t kDEMarkNone = 0;
constexpr int16_t kDEMarkChanged = 2;
constexpr int16_t kDEMarkSuppressed = 3;
constexpr int16_t kDEMarkFailed = 4;

class qenDEObjectsCtlPgC : public qenDesignExplCtlPg {
public:
    static constexpr int32_t kTreeControlId = 65537;

    qenDEObjectsCtlPgC(qenDialog* dialog, const Rect16& rect, int32_t flags);
    ~qenDEObjectsCtlPgC() override;

    // Rebuilds the tree when shown while dirty.
    void Activate(int16_t show, int16_t focus) override;
    // Rebuilds the tree when the controls' refresh answered non-zero.
    int16_t Load() override;
    // Raw mouse events of the tree control are taken here, so the palette does nothing more.
    void HandleItem(int32_t id, qenEvent* event) override;
    // Creates the tree control on first call, then moves and sizes it.
    void Layout(const Rect16& rect) override;

    // Appends the node at the top level; null without a tree control or when the tree refuses
    // it (the node is deleted then when asked).
    qenDETreeItem* AddRootNode(qenDETreeItem* node, int16_t deleteOnFail);

    qenTreeControl* Tree() const { return tree_; }
    bool IsDirty() const { return dirty_ != 0; }
    void SetDirty(bool dirty) { dirty_ = dirty ? 1 : 0; }
    // How many full rebuilds the page made (status and tests).
    int32_t RebuildCount() const { return rebuilds_; }
    void CountRebuild() { ++rebuilds_; }

private:
    qenTreeControl* tree_ = nullptr;
    int16_t dirty_ = 1;
    int32_t rebuilds_ = 0;
};

// The registered feature tree page (the first one made); null when none exists.
qenDEObjectsCtlPgC* DEFeatTree_Page();
// Forgets the page and the nodes of the table (with the palette's DesignExplorer_Forget).
void DEFeatTree_ForgetPage();

// The tree item of both pages: callbacks run on selection and on a right click, and the node it
// was added under.
class qenDETreeItem : public qenTreeItem {
public:
    using SelectCallback = void (*)(qenDETreeItem* node, int32_t unused);
    using ContextCallback = int16_t (*)(qenDETreeItem* node, int16_t x, int16_t y);

    qenDETreeItem(const char* text, int32_t data, int32_t icon) : qenTreeItem(text, data, icon, icon) {}

    // The tree control that shows the item; null when it is in none.
    qenTreeControl* GetTreeControl() const;
    qenDialog* GetDialog() const;

    SelectCallback onSelect = nullptr;
    ContextCallback onContext = nullptr;
    qenDETreeItem* parentNode = nullptr;
};

// A node of the feature tree. Its data word is the entity's id (0 for the render group node);
// the entity is looked up whenever the node uses it, so a node whose entity is gone does nothing.
class qenDEObjsTreeItem : public qenDETreeItem {
public:
    static constexpr int32_t kEditLimit = 64;

    qenDEObjsTreeItem(const char* text, int32_t entityId, int32_t icon) : qenDETreeItem(text, entityId, icon) {}

    int32_t EntityId() const { return GetData(); }
    // The live entity of the node in the document; null for none or a gone one.
    EntData* Entity() const;

    // On the label: opens the Edit Object palette on the entity alone; the selection is put back.
    int16_t OnDoubleClick(uint32_t* state, TreePoint point, const TreeRect& zone) override;
    int16_t OnContextMenu(uint32_t* state, int32_t x, int32_t y) override;
    // Runs the selection callback, then selects the entity's other nodes too.
    void OnSelectionChanged() override;
    // Renames the entity (and a dimension's equation); the node's own text stays.
    void SetText(const char* text) override;
    // The entity's current name, so the label follows renames made elsewhere.
    const char* GetTextOverride() const override;
    int16_t CanRename(const TreeRect& zone) override;
    int32_t GetEditTextLimit() const override { return EntityId() ? kEditLimit : 0; }
    // A finished rename: the same text changes nothing.
    int16_t ApplyEditText(const char* text) override;
    // Draws the node's picture, or the default one when the icon has no picture.
    int16_t PaintIcon(int16_t phase, const TreeRect& rect) override;

private:
    mutable std::string name_;
};

// The live entity with the id in the current document; null for 0 or none.
EntData* DEFeatTree_FindEntity(int32_t id);

// ---- the node table ----
constexpr int32_t kDENodeTableCapacity = 10000;
struct DENodePair {
    int32_t entityId = 0;
    qenDEObjsTreeItem* node = nullptr;
};
// Count 0 (the table of 10000 pairs is made on first use).
void DEFeatTree_ResetNodeTable();
// Gives the node the selection and context callbacks and records it while the table has room;
// false unless both are given.
bool DEFeatTree_RegisterNode(qenDEObjsTreeItem* node, EntData* entity);
int32_t DEFeatTree_NodeCount();
const DENodePair* DEFeatTree_NodeAt(int32_t index);

// ---- marks ----
// The mark from the entity: 2 changed, 3 a suppressed solid, 4 a failed rebuild.
int16_t DEFeatTree_MarkOf(EntData* entity);
void DEFeatTree_SetNodeMark(EntData* entity, qenDETreeItem* node);
void DEFeatTree_UpdateAllMarks();

// The refresh of the page by mode: 0 full rebuild keeping the expanded state, 1 marks only,
// 2 clear the tree.
void DEFeatTree_SaveRestoreState(int16_t mode);
