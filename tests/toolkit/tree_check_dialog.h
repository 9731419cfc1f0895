// The dialog of the tree's headless and real checks: a tree of 300 rows, 30 checked groups of
// nine plain rows each, with icons from fixture pictures and a check-box column.
#pragma once

#include <string>

#include "paint_fixture.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/tree_control.h"

namespace zdtest {

// Rows that may be renamed.
class CheckTreeRow : public qenTreeItem {
public:
    using qenTreeItem::qenTreeItem;
    int16_t CanRename(const TreeRect&) override { return 1; }
};

class CheckTreeGroup : public qenTreeItemChecked {
public:
    using qenTreeItemChecked::qenTreeItemChecked;
    int16_t CanRename(const TreeRect&) override { return 1; }
};

// Fixture pictures: a closed and an open group icon and a row icon, 16 x 16 with a magenta
// (key colour) border.
inline void WriteTreeIcons(const std::string& folder) {
    auto icon = [&](int id, w32::COLORREF fill) {
        WriteBmp24(folder + "/" + std::to_string(id) + ".bmp", 16, 16, [fill](int x, int y) {
            return (x == 0 || y == 0 || x == 15 || y == 15) ? w32::RGB(255, 0, 255) : fill;
        });
    };
    icon(7201, w32::RGB(0, 160, 0));
    icon(7202, w32::RGB(0, 0, 160));
    icon(7203, w32::RGB(160, 0, 0));
}

class TreeCheckDialog : public qenDialog {
public:
    static constexpr int32_t kTree = 0x10000 + 201;
    explicit TreeCheckDialog(uint32_t style = kDlgModal)
        : qenDialog(kIdDialog, "Tree check", Rect16{0, 0, 280, 330}, style, 0, nullptr) {
        tree = new qenTreeControl(this, kTree, 0, Rect16{10, 10, 259, 309}, 7201, 7202);
        AddControl(tree);
        tree->SetLeadingWidth(22);
        for (int g = 0; g < 30; ++g) {
            auto* group = tree->AddItem(new CheckTreeGroup(("Group " + std::to_string(g)).c_str(), g * 100, 0, 0), 1);
            static_cast<qenTreeItemChecked*>(group)->SetChecked(g % 2);
            for (int r = 1; r <= 9; ++r)
                group->AddChild(new CheckTreeRow(("Row " + std::to_string(g) + "." + std::to_string(r)).c_str(),
                                                 g * 100 + r, 0, 7203),
                                1);
        }
        tree->UpdateScrollBars(true);
    }
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupTree && e->reason == kEvTreeSelChange)
            ++selectionNotices;
        qenDialog::HandleItem(id, e);
    }
    qenTreeControl* tree = nullptr;
    int selectionNotices = 0;
};

}  // namespace zdtest
