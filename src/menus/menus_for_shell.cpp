// The menus' side of what the shell asks of them: check marks and enabled states on the menu
// bars, the colour the open colour pop-ups show, and palette snapping.
#include "menus/menus_for_shell.h"

#include "base/ds_line_font.h"
#include "base/named_color_table.h"
#include "menus/menu_bar.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "shell/menu_marks.h"
#include "shell/small_caption.h"

namespace {

class BarMarks : public MenuMarks {
public:
    void CheckItem(int32_t menu, int32_t item, int16_t checked) override {
        qenMenuBar::CheckItem(menu, item, checked);
    }
    void EnableItem(int32_t menu, int32_t item, int16_t enabled) override {
        qenMenuBar::EnableItem(menu, item, enabled);
    }
    void ShowColour(int16_t popUpMenuId, const RGB8& colour) override {
        PopUpClass* popUp = nullptr;
        if (!PopUp_FindByMenuId(popUpMenuId, &popUp) || !popUp || !popUp->IsShown())
            return;
        const int32_t index = gNamedColorTable ? gNamedColorTable->FindByColor(colour, -1, 0) : -1;
        if (index >= 0 && index != popUp->GetCurrentItem()) {
            popUp->SetCurrentItem(static_cast<int16_t>(index));
            popUp->Draw(2, -1, -1);
        }
    }
};

class PaletteSnap : public WindowSnap {
public:
    void SnapPosition(int16_t moving, int16_t* x, int16_t* y, int16_t width,
                      int16_t height) override {
        PopUp_SnapWindowPos(moving, x, y, width, height);
    }
};

} // namespace

WindowSnap& Menus_PaletteSnap() {
    static PaletteSnap snap;
    return snap;
}

MenuMarks& Menus_MenuMarks() {
    static BarMarks marks;
    return marks;
}
