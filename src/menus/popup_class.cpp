// Pop-up palettes: the table of open pop-ups and their current item.
#include "menus/popup_class.h"

#include <algorithm>
#include <vector>

#include "display/window_table.h"

namespace {
std::vector<PopUpClass*>& OpenPopUps() {
    static std::vector<PopUpClass*> list;
    return list;
}
}  // namespace

PopUpClass::~PopUpClass() { Close(); }

void PopUpClass::Open(bool shown) {
    shown_ = shown;
    if (!open_)
        OpenPopUps().push_back(this);
    open_ = true;
}

void PopUpClass::Close() {
    if (open_) {
        auto& list = OpenPopUps();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    open_ = false;
    shown_ = false;
}

void PopUpClass::Draw(int16_t, int16_t, int16_t) { ++drawCount_; }

void PopUpClass::SelectItem(int16_t item, int16_t) {
    currentItem_ = item;
    Draw(2, -1, -1);
}

int16_t PopUp_FindByMenuId(int16_t menuId, PopUpClass** out) {
    for (PopUpClass* p : OpenPopUps()) {
        if (p->GetMenuId() == menuId) {
            if (out)
                *out = p;
            return 1;
        }
    }
    return 0;
}

void PopUp_Command(int16_t windowId, int16_t, int16_t, int16_t kind) {
    if (kind == 7) {
        const std::vector<PopUpClass*> open = OpenPopUps();
        for (PopUpClass* p : open)
            p->Close();
        return;
    }
    if (windowId < 0 || (kind != 4 && kind != 8))
        return;
    SelectDrawWindow(windowId, kind == 8 ? 2 : 4);
}
