// The View menu.
#include "app/menu_view.h"
#include "shell/ui_text.h"

#include "app/menu_bars.h"
#include "render/light_tools.h"
#include "shell/win_menus.h"

namespace {

constexpr int32_t kViewMenu = 132;
constexpr uint8_t kCtrl = kMenuModCtrl;
constexpr uint8_t kAlt = kMenuModAlt;

// Positions of the saved-view submenus and of the view properties item.
constexpr int32_t kGoToSavedPosition = 18;
constexpr int32_t kDeleteSavedPosition = 19;
constexpr int32_t kPropertiesPosition = 20;
constexpr int32_t kAmbientItem = 60;
// Texts of the View menu that the language file adds for this program.
constexpr uint32_t kPerspectiveDistanceText = 5820;  // "Perspective Distance..."

int16_t AmbientLightCallback(int16_t, int16_t) { return AmbientLightCommand(); }

struct Row {
    int32_t item;  // 0: a separator, -1: a submenu
    uint32_t text;
    uint8_t key = 0;
    uint8_t modifiers = 0;
};

}  // namespace

qenMenu* Menu_Build140() { return Menu_NewMenu(140, 1863); }

qenMenu* Menu_Build148() { return Menu_NewMenu(148, 1861); }

qenMenu* Menu_Build132() {
    qenMenu* menu = Menu_NewMenu(kViewMenu, 1754);
    static const Row kRows[] = {
        {1, 1755, 'R', kCtrl}, {0, 0},
        {3, 4013, '1', kAlt}, {4, 1757, '2', kAlt}, {5, 1758, '3', kAlt}, {6, 4012},
        {7, 4014}, {8, 2139}, {9, 1759}, {10, 1760}, {0, 0},
        {12, 1769}, {13, 5312}, {14, 4397}, {15, 4398}, {0, 0},
        {17, 1761}, {-1, 140}, {-1, 148}, {20, 4457}, {0, 0},
        {22, 1762, '[', kAlt}, {23, 1763, ']', kAlt}, {24, 1764}, {25, 1765, 'F', kCtrl},
        {26, 1766, '4', kAlt}, {27, 1767, '6', kAlt}, {28, 1768}, {29, 4403}, {30, 4452},
        {0, 0}, {32, 1743}, {0, 0}, {34, 4404, 'T', kCtrl}, {35, 4405},
        {36, kPerspectiveDistanceText},
    };
    for (const Row& r : kRows) {
        if (r.item == 0)
            menu->AppendSeparator();
        else if (r.item < 0)
            menu->AppendSubmenu(r.text == 140 ? Menu_Build140() : Menu_Build148());
        else
            Menu_AppendTextItem(menu, r.item, r.text, r.key, r.modifiers);
    }
    // The ambient light is edited by its own callback, not through DoMenuCommand.
    menu->AppendItem(new qenMenuItem(Menu_Text(3163).c_str(), kViewMenu * 256 + kAmbientItem, 0,
                                     0, AmbientLightCallback, 0, 0));
    menu->EnableNativeItem(kGoToSavedPosition, 0);
    menu->EnableNativeItem(kDeleteSavedPosition, 0);
    menu->EnableNativeItem(kPropertiesPosition, 1);
    return menu;
}
