// Painting of tree rows: the part protocol (own drawing, base drawing, skipped parts), the
// connectors and expander boxes of each level, icons, texts and the check box of checked rows,
// probed in a memory canvas.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "base/folder_search.h"
#include "common/screen_device.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "prefs/skin_prefs_group.h"
#include "paint_fixture.h"
#include "toolkit/skin_pict.h"
#include "toolkit/toolkit_fixture.h"
#include "toolkit/tree_model.h"

namespace zdtest {
namespace {

using namespace w32;

COLORREF Ref(const RGB8& c) { return RGB(c.red, c.green, c.blue); }
COLORREF SysRef(int16_t role) {
    RGB8 c;
    W2D_GetSysColor(role, &c);
    return Ref(c);
}

class TreePaint : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        saved_ = W2D_InstallDevice(&screenDevice_);
        canvas = std::make_unique<MemCanvas>(200, 120);
        canvas->Clear(RGB(255, 255, 255));
    }
    void TearDown() override {
        canvas.reset();
        W2D_InstallDevice(saved_);
        ToolkitTest::TearDown();
    }
    // Paints row `index` (0-based, 23 px apart) of the item with no leading or trailing strip.
    void Paint(qenTreeItem* item, int row, int32_t leading = 0) {
        ASSERT_TRUE(item->PaintRow(leading, 0, 0, row * 23, 199, row * 23 + 22));
    }
    std::unique_ptr<MemCanvas> canvas;

private:
    DrawingDevice* saved_ = nullptr;
    zdtest::ScreenDrawingDevice screenDevice_;
};

// Level geometry: a level of width 22 on a row of height 22 has its centre at (+11, +11).
constexpr int kC = 11;

TEST_F(TreePaint, ExpanderBoxesAndConnectorsOfTheItemsOwnLevel) {
    const COLORREF shadow = SysRef(5), text = SysRef(3);
    struct Case {
        const char* what;
        int children;        // -1: no child tree, 0: an empty one, n: n children
        bool expanded;
        int siblingsAfter;
        bool centreIsText;   // the minus or plus sign crosses the centre
        bool plusBar;        // the vertical bar of the plus sign
    };
    const Case cases[] = {
        {"leaf without child tree", -1, false, 0, false, false},
        {"empty child tree paints as a leaf", 0, false, 0, false, false},
        {"collapsed", 2, false, 0, true, true},
        {"expanded", 2, true, 0, true, false},
        {"with a next sibling", -1, false, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->Clear(RGB(255, 255, 255));
        qenTree tree(0, 0);
        auto* item = tree.AddItem(new qenTreeItem("a", 1, 0, 0), 1);
        if (c.children == 0)
            item->SetChildTree(new qenTree(0, 0), 0);
        for (int i = 0; i < c.children; ++i)
            item->AddChild(new qenTreeItem("c", 10 + i, 0, 0), 1);
        int16_t changed = 0;
        item->SetExpanded(c.expanded, 0, &changed);
        for (int i = 0; i < c.siblingsAfter; ++i)
            tree.AddItem(new qenTreeItem("s", 20 + i, 0, 0), 1);
        Paint(item, 0);
        EXPECT_EQ(item->GetExpanderCentre().x, kC);
        EXPECT_EQ(item->GetExpanderCentre().y, kC);
        EXPECT_EQ(canvas->At(kC, kC) == text, c.centreIsText);
        EXPECT_EQ(canvas->At(kC, kC - 2) == text, c.plusBar);
        // The connector to the right of the box, etched: its shadow line one pixel below.
        EXPECT_EQ(canvas->At(kC + 8, kC + 1), shadow);
        EXPECT_EQ(canvas->At(21, kC + 1), shadow);
        // A root row without a previous sibling has no line up; a line down only with a next
        // sibling.
        EXPECT_NE(canvas->At(kC + 1, 1), shadow);
        EXPECT_EQ(canvas->At(kC + 1, 21) == shadow, c.siblingsAfter > 0);
        // Leaves get the small square (centre ± 3), boxes the 11 x 11 one (centre ± 5).
        const bool box = c.children > 0;
        EXPECT_EQ(canvas->At(kC + 5, kC + 5) != RGB(255, 255, 255), box);
        EXPECT_NE(canvas->At(kC + 3, kC + 3), RGB(255, 255, 255));
    }
}

TEST_F(TreePaint, AncestorLevelsCarryLinesOnlyForAncestorsWithANextSibling) {
    const COLORREF shadow = SysRef(5);
    qenTree tree(0, 0);
    auto* last = tree.AddItem(new qenTreeItem("last root", 1, 0, 0), 1);
    auto* mid = last->AddChild(new qenTreeItem("mid", 2, 0, 0), 1);
    mid->AddChild(new qenTreeItem("mid sibling", 3, 0, 0), 1);
    auto* midNext = last->AddChild(new qenTreeItem("next of mid", 4, 0, 0), 1);
    auto* leaf = mid->GetChildTree()->GetItemAt(0);
    (void)midNext;
    int16_t changed = 0;
    last->SetExpanded(1, 1, &changed);
    Paint(leaf, 0);
    // Level 0 (the root without a next sibling): blank over the whole row.
    EXPECT_EQ(canvas->Count(RGB(255, 255, 255), RECT{0, 0, 22, 23}), 22 * 23);
    // Level 1 (mid has a next sibling): a vertical line from top to bottom.
    EXPECT_EQ(canvas->At(22 + kC + 1, 0), shadow);
    EXPECT_EQ(canvas->At(22 + kC + 1, 22), shadow);
    // The item's own level: a line up (it has an ancestor), none down, a leaf square.
    EXPECT_EQ(canvas->At(44 + kC + 1, 1), shadow);
    EXPECT_NE(canvas->At(44 + kC + 1, 21), shadow);
    EXPECT_EQ(leaf->GetExpanderCentre().x, 44 + kC);
}

// Records where the parts land and what the base was asked to do.
class ProbeItem : public qenTreeItem {
public:
    using qenTreeItem::qenTreeItem;
    int16_t PaintRowHook(int16_t phase, const TreeRect& row) override {
        hooks.push_back(phase);
        return phase == -1 ? hookBefore : 1;
    }
    int16_t PaintText(int16_t phase, const TreeRect& rect) override {
        textLeft = rect.left;
        textPhases.push_back(phase);
        return phase == -1 ? textAnswer : 0;
    }
    int16_t PaintTrailing(int16_t phase, const TreeRect& rect) override {
        trailing = rect;
        return qenTreeItem::PaintTrailing(phase, rect);
    }
    int16_t hookBefore = 1;
    int16_t textAnswer = 1;
    int32_t textLeft = -1;
    std::vector<int16_t> hooks, textPhases;
    TreeRect trailing{-1, -1, -1, -1};
};

TEST_F(TreePaint, ThePartProtocol) {
    qenTree plain(0, 0);
    auto* item = static_cast<ProbeItem*>(plain.AddItem(new ProbeItem("text", 1, 0, 0), 1));
    // No icons anywhere: the icon part takes no space, the text starts right after the level.
    ASSERT_TRUE(item->PaintRow(0, 30, 0, 0, 199, 22));
    EXPECT_EQ(item->textLeft, 22);
    EXPECT_EQ(item->textPhases, (std::vector<int16_t>{-1, 1}));
    EXPECT_EQ(item->hooks, (std::vector<int16_t>{-1, 1}));
    EXPECT_EQ(item->trailing.left, 170);
    EXPECT_EQ(item->trailing.right, 199);
    // With a leading strip and tree default icons, the text moves by both.
    qenTree withIcons(7001, 7002);
    auto* iconItem = static_cast<ProbeItem*>(withIcons.AddItem(new ProbeItem("text", 1, 0, 0), 1));
    ASSERT_TRUE(iconItem->PaintRow(10, 0, 0, 0, 199, 22));
    EXPECT_EQ(iconItem->textLeft, 10 + 22 + 22);
    // An answer other than 1 or 2 skips the part: no phase-1 call.
    item->textPhases.clear();
    item->textAnswer = 0;
    item->PaintRow(0, 0, 0, 0, 199, 22);
    EXPECT_EQ(item->textPhases, (std::vector<int16_t>{-1}));
    // The hook's 0 skips every part; the phase-1 answer is still asked.
    item->textPhases.clear();
    item->hooks.clear();
    item->hookBefore = 0;
    canvas->Clear(RGB(255, 255, 255));
    EXPECT_TRUE(item->PaintRow(0, 0, 0, 0, 199, 22));
    EXPECT_TRUE(item->textPhases.empty());
    EXPECT_EQ(item->hooks, (std::vector<int16_t>{-1, 1}));
    EXPECT_EQ(canvas->Count(RGB(255, 255, 255)), 200 * 120);
    // An inverted rectangle paints nothing.
    item->hooks.clear();
    EXPECT_FALSE(item->PaintRow(0, 0, 10, 0, 5, 22));
    EXPECT_TRUE(item->hooks.empty());
}

TEST_F(TreePaint, CheckBoxesShowMixedSubtreesOnlyWhileCollapsed) {
    qenTree tree(0, 0);
    auto* item = static_cast<qenTreeItemChecked*>(tree.AddItem(new qenTreeItemChecked("a", 1, 0, 0), 1));
    item->AddChild(new qenTreeItemChecked("b", 2, 0, 0), 1);
    item->SetChecked(1);
    // Box: x0 = 6, y0 = 5, x1 = 17, y1 = 18 for a strip of 22 on a row 0..22.
    Paint(item, 0, 22);
    EXPECT_EQ(canvas->At(10, 10), RGB(0, 0, 0)) << "checked: filled";
    static_cast<qenTreeItemChecked*>(item->GetChildTree()->GetItemAt(0))->SetChecked(0);
    ASSERT_TRUE(item->HasMixedDescendants(1));
    canvas->Clear(RGB(255, 255, 255));
    Paint(item, 0, 22);
    // Two triangles meeting at the centre (11, 11): the left edge and the right edge are black,
    // the top middle is not.
    EXPECT_EQ(canvas->At(7, 11), RGB(0, 0, 0));
    EXPECT_EQ(canvas->At(16, 11), RGB(0, 0, 0));
    EXPECT_NE(canvas->At(11, 6), RGB(0, 0, 0));
    // Expanded: its own (checked) state.
    int16_t changed = 0;
    item->SetExpanded(1, 0, &changed);
    canvas->Clear(RGB(255, 255, 255));
    Paint(item, 0, 22);
    EXPECT_EQ(canvas->At(11, 6), RGB(0, 0, 0));
    // Unchecked without mixed children: a sunken cell, not black.
    item->SetChecked(0);
    canvas->Clear(RGB(255, 255, 255));
    Paint(item, 0, 22);
    EXPECT_NE(canvas->At(11, 11), RGB(0, 0, 0));
}

TEST_F(TreePaint, TextColourAndSelectionMark) {
    LayerClass* layers = DocLayers();
    ASSERT_NE(layers, nullptr);
    const int32_t number = layers->AddLayer("Dimensions", 0);
    ASSERT_GT(number, 0);
    layers->SetDimLayerId(static_cast<uint16_t>(number));
    const std::string dim = "Dimensions";
    qenTree tree(0, 0);
    auto* dimItem = tree.AddItem(new qenTreeItem(dim.c_str(), 1, 0, 0), 1);
    auto* other = tree.AddItem(new qenTreeItem((dim + "x").c_str(), 2, 0, 0), 1);
    Paint(dimItem, 0);
    Paint(other, 1);
    EXPECT_EQ(Ref(dimItem->GetTextColour()), RGB(0, 0, 255));
    EXPECT_EQ(Ref(other->GetTextColour()), SysRef(3));
    // A selected row inverts its mark: from text zone left + 2 (here 24) at rows 3..20.
    canvas->Clear(RGB(255, 255, 255));
    other->SetSelected(1);
    other->SetText("");
    Paint(other, 0);
    EXPECT_EQ(canvas->At(24, 3), RGB(0, 0, 0));
    EXPECT_EQ(canvas->At(24 + 4, 19), RGB(0, 0, 0));
    EXPECT_EQ(canvas->At(24 + 5, 10), RGB(255, 255, 255)) << "an empty text: a 5 px mark";
    other->AddFlags(kTreeFlagWideMark | kTreeFlagExplicit);
    canvas->Clear(RGB(255, 255, 255));
    Paint(other, 0);
    EXPECT_EQ(canvas->At(190, 10), RGB(0, 0, 0)) << "the wide mark spans the zone";
}

TEST_F(TreePaint, IconsFromTheProgramsBitmapsOrTheSkin) {
    const std::string folder = root + "bitmaps";
    WriteBmp24(folder + "/7101.bmp", 10, 10, [](int, int) { return RGB(0, 128, 0); });
    WriteBmp24(folder + "/7102.bmp", 10, 10, [](int, int) { return RGB(128, 0, 0); });
    SetBitmapFolder(folder);
    qenTree tree(0, 0);
    auto* item = tree.AddItem(new qenTreeItem("a", 1, 7102, 7101), 1);
    auto* child = item->AddChild(new qenTreeItem("b", 2, 0, 7101), 1);
    (void)child;
    Paint(item, 0);
    // Collapsed: the plain icon, centred in the icon zone 22..43.
    EXPECT_EQ(canvas->At(33, 11), RGB(0, 128, 0));
    int16_t changed = 0;
    item->SetExpanded(1, 0, &changed);
    canvas->Clear(RGB(255, 255, 255));
    Paint(item, 0);
    EXPECT_EQ(canvas->At(33, 11), RGB(128, 0, 0));
    // With the tree element skinned, the icon goes through the skin picture cache.
    std::string path;
    FILE_ResolvePath(path, qenSkinPrefsGroup::kSkinsFolder, "TreeOnly.ini", false, false);
    // A skin the installation ships: its folder is the program tree's, which a lookup never
    // makes.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        IniFile skinFile(path);
        skinFile.SetBOOL("Main options", "DE.Enable", 1);
    }
    std::string name = "TreeOnly";
    gPrefsStore->SkinGroup()->SetSkinName(name, false);
    ASSERT_TRUE(gPrefsStore->SkinGroup()->IsElementEnabled(8));
    FILE_GetSkinFilePath(path, 4, "7101.bmp");
    WriteBmp24(path, 6, 6, [](int, int) { return RGB(0, 0, 128); });
    canvas->Clear(RGB(255, 255, 255));
    Paint(child, 1);
    EXPECT_TRUE(Skin_HasPict(7101, 8));
    EXPECT_EQ(canvas->At(22 + 22 + 11, 23 + 11), RGB(0, 0, 128));
    SetBitmapFolder("");
}

}  // namespace
}  // namespace zdtest
