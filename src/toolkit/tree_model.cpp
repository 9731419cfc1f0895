// The tree model: trees of rows, their walks and searches, and the checked row.
#include "toolkit/tree_model.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace {

char* CopyText(const char* text) {
    // Null stays null, while "" becomes a one-byte copy, so the two remain distinct. The length
    // includes the terminator: "abc" takes 4 bytes. A failed allocation also yields null.
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

void ReplaceText(char*& slot, const char* text) {
    // The copy is made before the old block is freed, so text may point into slot itself, as when
    // a row is given the pointer its own GetDisplayText returned. On null text or a failed
    // allocation the slot ends up null and the old text is gone.
    char* copy = CopyText(text);
    delete[] slot;
    slot = copy;
}

// Stops at the first item whose user data matches.
class FindByDataIter : public qenIter {
public:
    explicit FindByDataIter(int32_t data) : data_(data) {}
    // Answering 1 lets ForEach start the walk; the row count isn't needed here.
    int16_t Begin(int32_t, void*) override { return 1; }
    int16_t Visit(void* item, void*) override {
        auto* row = static_cast<qenTreeItem*>(item);
        // Walk passes list entries on unchecked, so a null row has to be tolerated. With duplicate
        // data the first row in walk order wins, because answering 0 ends the walk.
        if (row && row->GetData() == data_) {
            found = row;
            return 0;
        }
        return 1;
    }
    int16_t End(void*) override { return found ? 1 : 0; }
    qenTreeItem* found = nullptr;

private:
    int32_t data_;
};

// The program-wide guard of double clicks.
bool gInDoubleClick = false;

}  // namespace

// ---- qenTree ------------------------------------------------------------------------------------

qenTree::qenTree(int32_t defaultOpenIcon, int32_t defaultIcon)
    : defaultOpenIcon_(defaultOpenIcon), defaultIcon_(defaultIcon) {}

qenTree::~qenTree() { DeleteAll(); }

// On success the tree owns the row and deletes it in DeleteAll. The row isn't taken out of a tree
// it is already in, so call RemoveItem there first, or both trees will delete it.
qenTreeItem* qenTree::AddItem(qenTreeItem* item, int16_t deleteOnFail) {
    if (!item)
        return nullptr;
    if (!Append(item)) {
        if (deleteOnFail)
            delete item;
        return nullptr;
    }
    item->SetParentTree(this);
    return item;
}

// Hands the row back without deleting it; the caller owns it from then on.
int16_t qenTree::RemoveItem(qenTreeItem* item) {
    if (!item || !Remove(item))
        return 0;
    if (item->GetParentTree() == this)
        item->SetParentTree(nullptr);
    return 1;
}

// A recursive count follows expanded subtrees only: 3 rows, one of them expanded with 2 leaf
// children, give 5, and 3 again once it is collapsed.
int32_t qenTree::CountItems(int16_t recursive) const {
    int32_t n = GetCount();
    if (recursive)
        for (int32_t i = 0; i < GetCount(); ++i) {
            int16_t expanded = 0;
            const qenTree* child = GetItemAt(i)->GetChildTree(&expanded);
            if (child && expanded)
                n += child->CountItems(1);
        }
    return n;
}

qenTreeItem* qenTree::GetItemAt(int32_t index) const {
    // Out-of-range indexes answer null, which GetNextSibling and GetPrevSibling rely on when they
    // ask for i + 1 or i - 1 at the ends of the list.
    return index >= 0 && index < GetCount() ? static_cast<qenTreeItem*>(GetItem(index)) : nullptr;
}

int16_t qenTree::FindIndex(const qenTreeItem* item, int32_t* index) const {
    return item ? Find(item, index) : 0;
}

int16_t qenTree::MoveItemUp(qenTreeItem* item) {
    int32_t i = 0;
    if (!FindIndex(item, &i) || i == 0)
        return 0;
    // Swapping the two pointers moves a whole subtree along with its row, and neither parent link
    // has to change. The row at index 2 goes to 1 and the one at 1 goes to 2.
    void* previous = GetItem(i - 1);
    SetAt(i - 1, item);
    SetAt(i, previous);
    return 1;
}

int16_t qenTree::MoveItemDown(qenTreeItem* item) {
    int32_t i = 0;
    if (!FindIndex(item, &i) || i + 1 >= GetCount())
        return 0;
    void* next = GetItem(i + 1);
    SetAt(i + 1, item);
    SetAt(i, next);
    return 1;
}

// Visits depth first, each row before its children, which is display order when collapsed subtrees
// are left out. A 0 from Visit is passed up through every level of the recursion, so the entire
// walk ends, not just the current subtree.
int16_t qenTree::Walk(qenIter* iter, void* context, int16_t recursive, int16_t includeCollapsed) {
    for (int32_t i = 0; i < GetCount(); ++i) {
        qenTreeItem* item = GetItemAt(i);
        if (!iter->Visit(item, context))
            return 0;
        int16_t expanded = 0;
        qenTree* child = item ? item->GetChildTree(&expanded) : nullptr;
        if (recursive && child && (expanded || includeCollapsed) &&
            !child->Walk(iter, context, recursive, includeCollapsed))
            return 0;
    }
    return 1;
}

int16_t qenTree::ForEach(qenIter* iter, void* context, int16_t recursive, int16_t includeCollapsed) {
    if (!iter)
        return 0;
    // If Begin answers 0 no row is visited, yet End still runs and supplies the result.
    if (iter->Begin(CountItems(recursive), context))
        Walk(iter, context, recursive, includeCollapsed);
    return iter->End(context);
}

qenTree* qenTree::GetRootTree() {
    qenTree* tree = this;
    // Climbs from tree to owner row to the tree holding that row. It stops at a tree with no
    // owner, or whose owner row is itself in no tree.
    while (tree->owner_ && tree->owner_->GetParentTree())
        tree = tree->owner_->GetParentTree();
    return tree;
}

qenTreeItem* qenTree::FindItemByData(int32_t data, int16_t recursive, int16_t includeCollapsed, int16_t fromRoot) {
    qenTree* tree = fromRoot ? GetRootTree() : this;
    FindByDataIter iter(data);
    tree->ForEach(&iter, nullptr, recursive, includeCollapsed);
    return iter.found;
}

// Collapsed subtrees are searched too, since GetChildTree is called without asking for the
// expanded state. The stopped flag is shared by all levels, so one hit with stopAtFirst ends the
// outer loops as well.
int16_t qenTree::ClearWalk(qenList* collect, int16_t stopAtFirst, int16_t* stopped) {
    int16_t any = 0;
    for (int32_t i = 0; i < GetCount() && !*stopped; ++i) {
        qenTreeItem* item = GetItemAt(i);
        if (item->IsSelected()) {
            item->SetSelected(0);
            any = 1;
            if (collect)
                collect->Append(item);
            if (stopAtFirst)
                *stopped = 1;
            continue;
        }
        if (qenTree* child = item->GetChildTree())
            any |= child->ClearWalk(collect, stopAtFirst, stopped);
    }
    return any;
}

int16_t qenTree::ClearSelection(qenList* collect, int16_t stopAtFirst) {
    int16_t stopped = 0;
    return ClearWalk(collect, stopAtFirst, &stopped);
}

int16_t qenTree::ExpandAll(int16_t expand, int16_t recursive) {
    int16_t any = 0;
    for (int32_t i = 0; i < GetCount(); ++i) {
        qenTreeItem* item = GetItemAt(i);
        // Rows without children are passed over, so they can't count as changed. For the rest,
        // SetExpanded calls back into ExpandAll on the child tree when recursive is set.
        if (item->CountChildren() < 1)
            continue;
        int16_t changed = 0;
        item->SetExpanded(expand, recursive, &changed);
        any |= changed;
    }
    return any;
}

void qenTree::DeleteAll() {
    // Deleting a row doesn't take it out of this list, so the list holds dead pointers until
    // RemoveAll empties it. Each row deletes its own child tree, which brings down the whole
    // subtree.
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        delete GetItemAt(i);
    RemoveAll(0, 0);
}

int16_t qenTree::TestFlags(uint32_t mask, int16_t ownOnly) const {
    // Without kTreeFlagExplicit the question goes to the tree holding the owner row; the flags of
    // that row itself are not consulted. All bits of mask must be set: flags 1 with mask 3 answer
    // 0.
    if (ownOnly || (flags_ & kTreeFlagExplicit) || !owner_ || !owner_->GetParentTree())
        return (flags_ & mask) == mask ? 1 : 0;
    return owner_->GetParentTree()->TestFlags(mask, 0);
}

// ---- qenTreeItem --------------------------------------------------------------------------------

qenTreeItem::qenTreeItem(const char* text, int32_t data, int32_t openIcon, int32_t icon)
    : data_(data), openIcon_(openIcon), icon_(icon) {
    text_ = CopyText(text);
}

qenTreeItem::~qenTreeItem() {
    delete[] text_;
    delete[] prefix_;
    delete[] suffix_;
    // Runs the child tree's destructor and so deletes all descendants. A tree handed over through
    // SetChildTree is owned in the same way.
    delete children_;
    SetToolTip(nullptr, 0);
}

qenTreeItem* qenTreeItem::AddChild(qenTreeItem* child, int16_t deleteOnFail) {
    if (!child)
        return nullptr;
    const bool made = children_ == nullptr;
    if (made) {
        children_ = new (std::nothrow) qenTree(0, 0);
        // The owner link is what GetParentItem, GetRootTree and the icon and flag lookups climb
        // by.
        if (children_)
            children_->SetOwnerItem(this);
    }
    // AddItem is told not to delete on failure, because deleteOnFail is handled below and the
    // child must not be deleted twice.
    if (children_ && AcceptChild(child) && children_->AddItem(child, 0))
        return child;
    // A list created by this call is dropped again if the child was refused; one that existed
    // before stays.
    if (made) {
        delete children_;
        children_ = nullptr;
    }
    if (deleteOnFail) {
        delete child;
        return nullptr;
    }
    return child;
}

qenTree* qenTreeItem::GetChildTree(int16_t* expanded) const {
    // An empty child list counts as no subtree and reports not expanded. The stored expanded_ is
    // kept, so it applies again once a child is added.
    qenTree* tree = children_ && children_->GetCount() > 0 ? children_ : nullptr;
    if (expanded)
        *expanded = tree ? expanded_ : 0;
    return tree;
}

qenTree* qenTreeItem::SetChildTree(qenTree* tree, int16_t expanded) {
    // The old tree is detached and returned, and the caller then owns it. Detaching comes before
    // attaching, so passing the current tree again leaves it linked to this row.
    qenTree* old = children_;
    if (old)
        old->SetOwnerItem(nullptr);
    children_ = tree;
    if (tree)
        tree->SetOwnerItem(this);
    expanded_ = expanded ? 1 : 0;
    return old;
}

int16_t qenTreeItem::SetExpanded(int16_t expand, int16_t recursive, int16_t* changed) {
    const int16_t want = expand ? 1 : 0;
    int16_t differs = want != expanded_;
    if (!children_) {
        if (changed)
            *changed = differs;
        return want;
    }
    const int16_t previous = expanded_;
    expanded_ = want;
    // A change anywhere below counts as well: recursively expanding an already open row with one
    // collapsed subtree returns 1 as the previous state and still sets *changed to 1.
    if (recursive && children_->ExpandAll(want, recursive))
        differs = 1;
    if (changed)
        *changed = differs;
    return previous;
}

int32_t qenTreeItem::CountChildren() const { return children_ ? children_->CountItems(0) : 0; }

qenTreeItem* qenTreeItem::GetParentItem() const { return parent_ ? parent_->GetOwnerItem() : nullptr; }

int32_t qenTreeItem::GetDepth() const {
    int32_t depth = 0;
    // A row of the outermost tree has depth 0, its child 1, its grandchild 2.
    for (const qenTreeItem* p = GetParentItem(); p; p = p->GetParentItem())
        ++depth;
    return depth;
}

qenTree* qenTreeItem::GetRootTree() const { return parent_ ? parent_->GetRootTree() : nullptr; }

qenTreeItem* qenTreeItem::GetNextSibling() const {
    int32_t i = 0;
    return parent_ && parent_->FindIndex(this, &i) ? parent_->GetItemAt(i + 1) : nullptr;
}

qenTreeItem* qenTreeItem::GetPrevSibling() const {
    int32_t i = 0;
    return parent_ && parent_->FindIndex(this, &i) ? parent_->GetItemAt(i - 1) : nullptr;
}

qenTreeItem* qenTreeItem::FindItemByData(int32_t data, int16_t recursive, int16_t includeCollapsed,
                                         int16_t fromRoot) const {
    return parent_ ? parent_->FindItemByData(data, recursive, includeCollapsed, fromRoot) : nullptr;
}

int32_t qenTreeItem::GetOpenIcon(int16_t inherit) const {
    if (openIcon_ || !inherit)
        return openIcon_;
    // At each level the tree's default is tried before the icon of its owner row, then the climb
    // goes one tree up; 0 means not set. Trees made by AddChild have defaults of 0, so an owner
    // row's icon 12 is found before a root default of 5.
    for (const qenTree* tree = parent_; tree; tree = tree->GetOwnerItem() ? tree->GetOwnerItem()->GetParentTree() : nullptr) {
        if (tree->GetDefaultOpenIcon())
            return tree->GetDefaultOpenIcon();
        if (const qenTreeItem* owner = tree->GetOwnerItem(); owner && owner->openIcon_)
            return owner->openIcon_;
    }
    return 0;
}

int32_t qenTreeItem::GetIcon(int16_t inherit) const {
    if (icon_ || !inherit)
        return icon_;
    // Same climb as GetOpenIcon but independent of it, so a row may inherit its two icons from
    // different levels.
    for (const qenTree* tree = parent_; tree; tree = tree->GetOwnerItem() ? tree->GetOwnerItem()->GetParentTree() : nullptr) {
        if (tree->GetDefaultIcon())
            return tree->GetDefaultIcon();
        if (const qenTreeItem* owner = tree->GetOwnerItem(); owner && owner->icon_)
            return owner->icon_;
    }
    return 0;
}

void qenTreeItem::SetAltText(const char* text) { ReplaceText(prefix_, text); }
void qenTreeItem::SetSuffixText(const char* text) { ReplaceText(suffix_, text); }
void qenTreeItem::SetText(const char* text) { ReplaceText(text_, text); }

const char* qenTreeItem::GetDisplayText(char* buffer, int32_t length) const {
    const char* text = GetTextOverride();
    if (!text)
        text = text_;
    // Without a buffer the caller gets the row's own pointer, which may be null and, when it is
    // text_, dies with the next SetText.
    if (!buffer)
        return text;
    if (length > 0) {
        std::strncpy(buffer, text ? text : "", static_cast<size_t>(length - 1));
        // strncpy adds no terminator when it truncates. With length 5, "Folder" becomes "Fold".
        buffer[length - 1] = '\0';
    }
    return buffer;
}

int32_t qenTreeItem::SetData(int32_t data) {
    const int32_t old = data_;
    data_ = data;
    return old;
}

int16_t qenTreeItem::SetSelected(int16_t flag) {
    const int16_t old = selected_;
    const int16_t want = flag ? 1 : 0;
    if (want != old) {
        // The new state is stored before the hook runs, so OnSelectionChanged sees it. Setting the
        // same state again doesn't call the hook.
        selected_ = want;
        OnSelectionChanged();
    }
    return old;
}

int16_t qenTreeItem::TestFlags(uint32_t mask, int16_t ownOnly) const {
    // Either of these bits makes the row answer from its own flags alone. Otherwise they are
    // ignored and the parent tree decides, with 0 for a row in no tree.
    if (ownOnly || (flags_ & (kTreeFlagExplicit | kTreeFlagItalic)))
        return (flags_ & mask) == mask ? 1 : 0;
    return parent_ ? parent_->TestFlags(mask, 0) : 0;
}

void qenTreeItem::SetToolTip(const char* text, int32_t value) {
    // Null and empty text both remove the tip and reset its value; the destructor uses this to
    // free the text.
    if (!text || !*text) {
        delete[] tipText_;
        tipText_ = nullptr;
        tipValue_ = 0;
        return;
    }
    ReplaceText(tipText_, text);
    tipValue_ = value;
}

int16_t qenTreeItem::DoubleClick(uint32_t* state, TreePoint point, const TreeRect& zone) {
    // While one handler runs, for example one that opens a modal dialog, a double click on any row
    // is answered with 0. After the handler returns no member of this row is touched, only the
    // global and a local.
    if (gInDoubleClick)
        return 0;
    gInDoubleClick = true;
    const int16_t handled = OnDoubleClick(state, point, zone);
    gInDoubleClick = false;
    return handled;
}

int16_t qenTreeItem::OnDoubleClick(uint32_t*, TreePoint, const TreeRect&) { return 0; }
int16_t qenTreeItem::OnContextMenu(uint32_t*, int32_t, int32_t) { return 0; }

void qenTreeItem::NotifyTree() {
    // Goes straight to the outermost tree; trees in between aren't told.
    if (qenTree* root = GetRootTree())
        root->OnNotify();
}

int16_t qenTreeItem::CanSelectAt(uint32_t state, TreePoint, const TreeRect&) {
    // Either zone is enough, so a click on the expander alone doesn't select the row.
    return (state & (kTreeZoneIcon | kTreeZoneText)) ? 1 : 0;
}

int16_t qenTreeItem::CanOpenContextAt(TreePoint point, const TreeRect& zone) {
    return zone.Contains(point.x, point.y) ? 1 : 0;
}

int16_t qenTreeItem::OnRightButtonDown(uint32_t*, TreePoint, int16_t, int16_t, const TreeRect&) { return 0; }
int16_t qenTreeItem::OnLeftButtonDown(uint32_t*, TreePoint, int16_t, int16_t, const TreeRect&) { return 0; }
const char* qenTreeItem::GetToolTip(uint32_t, const TreeRect&, TreePoint) { return tipText_; }
int16_t qenTreeItem::CanRename(const TreeRect&) { return 0; }

int16_t qenTreeItem::ApplyEditText(const char* text) {
    // Compares with the text on show, so an unedited override isn't written into text_.
    const char* shown = GetDisplayText(nullptr, 0);
    if (!text || !shown || strcasecmp(text, shown) != 0)
        SetText(text);
    return 1;
}

// ---- qenTreeItemChecked ------------------------------------------------------------------------

int16_t qenTreeItemChecked::OnLeftButtonDown(uint32_t* state, TreePoint, int16_t, int16_t, const TreeRect&) {
    if (!state || (*state & (kTreeZoneExpander | 0x40)))
        return 0;
    // Passing 1 limits the toggle to this row when its children are visible; a collapsed row takes
    // its hidden checked descendants along. Ancestors may change their mixed state too, hence the
    // full repaint.
    SetChecked(checked_ ? 0 : 1, 1);
    *state |= kTreeActRepaintAll;
    return 1;
}

void qenTreeItemChecked::SetChecked(int16_t checked, int16_t stopAtExpanded) {
    checked_ = checked ? 1 : 0;
    int16_t expanded = 0;
    qenTree* child = GetChildTree(&expanded);
    if (!child || (expanded && stopAtExpanded))
        return;
    for (int32_t i = 0; i < child->GetCount(); ++i)
        if (auto* c = dynamic_cast<qenTreeItemChecked*>(child->GetItemAt(i)))
            c->SetChecked(checked, 0);
}

int16_t qenTreeItemChecked::HasMixedDescendants(int16_t skipIfExpanded) const {
    int16_t expanded = 0;
    const qenTree* child = GetChildTree(&expanded);
    if (!child || (expanded && skipIfExpanded))
        return 0;
    for (int32_t i = 0; i < child->GetCount(); ++i)
        if (auto* c = dynamic_cast<const qenTreeItemChecked*>(child->GetItemAt(i)))
            if (c->checked_ != checked_ || c->HasMixedDescendants(0))
                return 1;
    return 0;
}
