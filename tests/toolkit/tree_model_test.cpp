// The tree model: structure, walks and searches, expansion, icons by inheritance, selection,
// renaming, and the checked row's box carrying down into collapsed subtrees.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/tree_model.h"

namespace {

// root tree: A(1) [A1(11), A2(12) [A21(121)]], B(2)
struct Fixture {
    Fixture() : tree(std::make_unique<qenTree>(700, 701)) {
        a = tree->AddItem(new qenTreeItem("A", 1, 0, 0), 1);
        a1 = a->AddChild(new qenTreeItem("A1", 11, 0, 0), 1);
        a2 = a->AddChild(new qenTreeItem("A2", 12, 0, 0), 1);
        a21 = a2->AddChild(new qenTreeItem("A21", 121, 0, 0), 1);
        b = tree->AddItem(new qenTreeItem("B", 2, 0, 0), 1);
    }
    std::unique_ptr<qenTree> tree;
    qenTreeItem *a, *a1, *a2, *a21, *b;
};

class Collect : public qenIter {
public:
    int16_t Begin(int32_t count, void*) override {
        begun = count;
        return 1;
    }
    int16_t Visit(void* item, void*) override {
        names += static_cast<qenTreeItem*>(item)->GetText();
        names += ' ';
        return names.size() < limit;
    }
    int16_t End(void*) override { return 1; }
    int32_t begun = -1;
    std::string names;
    size_t limit = 1000;
};

TEST(TreeModel, StructureWalksAndSearchesFollowExpansion) {
    Fixture f;
    EXPECT_EQ(f.a21->GetDepth(), 2);
    EXPECT_EQ(f.a21->GetParentItem(), f.a2);
    EXPECT_EQ(f.a21->GetRootTree(), f.tree.get());
    EXPECT_EQ(f.a1->GetNextSibling(), f.a2);
    EXPECT_EQ(f.a1->GetPrevSibling(), nullptr);
    EXPECT_EQ(f.tree->CountItems(1), 2);  // everything collapsed
    int16_t changed = 0;
    f.a->SetExpanded(1, 0, &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(f.tree->CountItems(1), 4);

    struct Case {
        int16_t recursive, includeCollapsed;
        const char* names;
    };
    for (const Case& c : {Case{0, 0, "A B "}, Case{1, 0, "A A1 A2 B "}, Case{1, 1, "A A1 A2 A21 B "}}) {
        Collect it;
        f.tree->ForEach(&it, nullptr, c.recursive, c.includeCollapsed);
        EXPECT_EQ(it.names, c.names);
    }
    Collect stop;
    stop.limit = 5;  // "A A1 " stops the walk
    f.tree->ForEach(&stop, nullptr, 1, 1);
    EXPECT_EQ(stop.names, "A A1 ");
    EXPECT_EQ(stop.begun, 4);

    // A21 sits in the collapsed A2.
    EXPECT_EQ(f.tree->FindItemByData(121, 1, 0, 0), nullptr);
    EXPECT_EQ(f.tree->FindItemByData(121, 1, 1, 0), f.a21);
    EXPECT_EQ(f.a21->FindItemByData(2, 0, 0, 1), f.b);  // from the root
    EXPECT_EQ(f.a21->FindItemByData(2, 0, 0, 0), nullptr);

    EXPECT_TRUE(f.tree->MoveItemDown(f.a));
    EXPECT_EQ(f.tree->GetItemAt(0), f.b);
    EXPECT_FALSE(f.tree->MoveItemDown(f.a));
    EXPECT_TRUE(f.tree->MoveItemUp(f.a));
    EXPECT_EQ(f.tree->GetItemAt(0), f.a);
}

TEST(TreeModel, LeavesExpansionAndExpandAll) {
    Fixture f;
    // An item whose child tree was emptied is a leaf.
    qenTree* kids = f.a2->GetChildTree();
    ASSERT_NE(kids, nullptr);
    ASSERT_TRUE(kids->RemoveItem(f.a21));
    delete f.a21;
    int16_t expanded = 7;
    EXPECT_EQ(f.a2->GetChildTree(&expanded), nullptr);
    EXPECT_EQ(expanded, 0);
    EXPECT_EQ(f.a2->CountChildren(), 0);

    // Without a child tree nothing is stored, but the difference is reported.
    int16_t changed = 0;
    EXPECT_EQ(f.b->SetExpanded(1, 0, &changed), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(f.b->IsExpanded(), 0);

    auto c = std::make_unique<qenTree>(0, 0);
    auto* p = c->AddItem(new qenTreeItem("P", 1, 0, 0), 1);
    auto* q = p->AddChild(new qenTreeItem("Q", 2, 0, 0), 1);
    q->AddChild(new qenTreeItem("R", 3, 0, 0), 1);
    EXPECT_TRUE(c->ExpandAll(1, 1));
    EXPECT_EQ(c->CountItems(1), 3);
    EXPECT_FALSE(c->ExpandAll(1, 1));  // nothing left to change
    p->SetExpanded(0, 0, &changed);
    EXPECT_EQ(q->IsExpanded(), 1);  // not recursive: the inner state stays
    EXPECT_EQ(c->CountItems(1), 1);
}

TEST(TreeModel, IconsComeFromTheItemItsTreeOrItsAncestors) {
    Fixture f;
    EXPECT_EQ(f.a->GetOpenIcon(1), 700);
    EXPECT_EQ(f.a->GetIcon(1), 701);
    EXPECT_EQ(f.a->GetIcon(0), 0);
    // A child tree has no defaults: the owner item answers, and its tree after it.
    EXPECT_EQ(f.a21->GetIcon(1), 701);
    f.a2->SetIcon(55);
    EXPECT_EQ(f.a21->GetIcon(1), 55);
    EXPECT_EQ(f.a21->GetOpenIcon(1), 700);
    qenTreeItem lone("x", 0, 0, 9);
    EXPECT_EQ(lone.GetOpenIcon(1), 0);
    EXPECT_EQ(lone.GetIcon(1), 9);
}

TEST(TreeModel, SelectionClearingCollectsAndCanStopAtTheFirst) {
    struct Counting : qenTreeItem {
        using qenTreeItem::qenTreeItem;
        void OnSelectionChanged() override { ++calls; }
        int calls = 0;
    };
    Fixture f;
    auto* c = static_cast<Counting*>(f.a1->AddChild(new Counting("C", 5, 0, 0), 1));
    c->SetSelected(1);
    c->SetSelected(1);
    EXPECT_EQ(c->calls, 1);  // only changes are reported
    f.a21->SetSelected(1);
    f.b->SetSelected(1);
    qenList got;
    EXPECT_TRUE(f.tree->ClearSelection(&got, 1));
    EXPECT_EQ(got.GetCount(), 1);
    EXPECT_EQ(got.GetItem(0), c);
    EXPECT_EQ(f.a21->IsSelected(), 1);
    EXPECT_EQ(f.b->IsSelected(), 1);
    EXPECT_TRUE(f.tree->ClearSelection(&got, 0));
    EXPECT_EQ(got.GetCount(), 3);
    EXPECT_FALSE(f.tree->ClearSelection(nullptr, 0));

    // A selected item's own subtree is not searched.
    f.a->SetSelected(1);
    f.a21->SetSelected(1);
    EXPECT_TRUE(f.tree->ClearSelection(nullptr, 0));
    EXPECT_EQ(f.a21->IsSelected(), 1);
}

TEST(TreeModel, TextsFlagsAndRenaming) {
    Fixture f;
    f.a->ApplyEditText("a");  // differs only in case: kept
    EXPECT_STREQ(f.a->GetText(), "A");
    f.a->ApplyEditText("Alpha");
    EXPECT_STREQ(f.a->GetText(), "Alpha");
    char buf[4];
    EXPECT_STREQ(f.a->GetDisplayText(buf, sizeof buf), "Alp");
    f.a->SetText(nullptr);
    EXPECT_EQ(f.a->GetDisplayText(nullptr, 0), nullptr);
    EXPECT_STREQ(f.a->GetDisplayText(buf, sizeof buf), "");

    f.a21->SetToolTip("tip", 4);
    EXPECT_STREQ(f.a21->GetToolTip(0, {}, {}), "tip");
    f.a21->SetToolTip("", 4);
    EXPECT_EQ(f.a21->GetToolTip(0, {}, {}), nullptr);
    EXPECT_EQ(f.a21->GetToolTipValue(), 0);

    // Flags are inherited up the trees until a word is explicit.
    f.tree->SetFlags(kTreeFlagBold);
    EXPECT_TRUE(f.a21->TestFlags(kTreeFlagBold, 0));
    EXPECT_FALSE(f.a21->TestFlags(kTreeFlagBold, 1));
    f.a2->GetChildTree()->SetFlags(kTreeFlagExplicit);
    EXPECT_FALSE(f.a21->TestFlags(kTreeFlagBold, 0));
    f.b->AddFlags(kTreeFlagItalic);  // italic makes the item's word explicit
    EXPECT_FALSE(f.b->TestFlags(kTreeFlagBold, 0));
    qenTreeItem lone("x", 0, 0, 0);
    EXPECT_FALSE(lone.TestFlags(0, 0));
}

TEST(TreeModel, RefusedChildrenAndChildTreeSwaps) {
    struct Picky : qenTreeItem {
        using qenTreeItem::qenTreeItem;
        qenTreeItem* AcceptChild(qenTreeItem* c) override { return c->GetData() < 0 ? nullptr : c; }
    };
    Picky p("p", 0, 0, 0);
    auto* kept = new qenTreeItem("bad", -1, 0, 0);
    EXPECT_EQ(p.AddChild(kept, 0), kept);  // refused, handed back
    EXPECT_EQ(p.GetChildTree(), nullptr);
    EXPECT_EQ(kept->GetParentTree(), nullptr);
    EXPECT_EQ(p.AddChild(kept, 1), nullptr);  // refused and deleted
    ASSERT_NE(p.AddChild(new qenTreeItem("ok", 1, 0, 0), 1), nullptr);
    EXPECT_EQ(p.CountChildren(), 1);

    auto* other = new qenTree(0, 0);
    qenTree* old = p.SetChildTree(other, 1);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetOwnerItem(), nullptr);
    EXPECT_EQ(other->GetOwnerItem(), &p);
    delete old;
}

TEST(TreeModel, CheckedBoxesCarryDownIntoCollapsedSubtrees) {
    auto tree = std::make_unique<qenTree>(0, 0);
    auto* top = static_cast<qenTreeItemChecked*>(tree->AddItem(new qenTreeItemChecked("t", 0, 0, 0), 1));
    auto* mid = static_cast<qenTreeItemChecked*>(top->AddChild(new qenTreeItemChecked("m", 1, 0, 0), 1));
    auto* leaf = static_cast<qenTreeItemChecked*>(mid->AddChild(new qenTreeItemChecked("l", 2, 0, 0), 1));
    mid->SetExpanded(1, 0, nullptr);

    uint32_t state = kTreeZoneText;
    EXPECT_TRUE(top->OnLeftButtonDown(&state, {}, 0, 0, {}));  // collapsed: the whole subtree
    EXPECT_TRUE(state & kTreeActRepaintAll);
    EXPECT_EQ(top->IsChecked(), 1);
    EXPECT_EQ(mid->IsChecked(), 1);
    EXPECT_EQ(leaf->IsChecked(), 1);  // carried past the expanded inner item too

    top->SetExpanded(1, 0, nullptr);
    state = kTreeZoneIcon;
    EXPECT_TRUE(top->OnLeftButtonDown(&state, {}, 0, 0, {}));  // expanded: only the item
    EXPECT_EQ(top->IsChecked(), 0);
    EXPECT_EQ(mid->IsChecked(), 1);

    state = kTreeZoneExpander;
    EXPECT_FALSE(top->OnLeftButtonDown(&state, {}, 0, 0, {}));
    EXPECT_EQ(top->IsChecked(), 0);

    leaf->SetChecked(0);
    EXPECT_FALSE(top->HasMixedDescendants(1));  // expanded: its own state shows
    EXPECT_TRUE(mid->HasMixedDescendants(0));
    top->SetExpanded(0, 0, nullptr);
    EXPECT_TRUE(top->HasMixedDescendants(1));
}

}  // namespace
