// The grid preferences' link to the menu bar, the views and the drafting assistant.
#include "input/grid_prefs_link.h"

#include "input/draft_asst.h"
#include "menus/menu_bar.h"
#include "prefs/grid_prefs_group.h"
#include "views/view_class.h"
#include "views/view_env.h"
#include "workplane/cp_menu.h"

namespace {

constexpr int32_t kGridItem = 17;
constexpr int16_t kRefreshView = 1000;

class GridLink final : public GridPrefsLink {
public:
    void MarkGridShown(int16_t shown) override {
        qenMenuBar::CheckItem(kWorkPlaneMenuId, kGridItem, shown ? 1 : 0);
    }
    void RefreshView() override {
        if (gCurrentView)
            View_Env().ViewCommand(gCurrentView, kRefreshView);
    }
    void SetGridSnap(bool on) override { DraftAsst::SetSnapEnabled(SNAP_GRID, on ? 1 : 0, 1); }
};

}  // namespace

GridPrefsLink& Input_GridPrefsLink() {
    static GridLink link;
    return link;
}
