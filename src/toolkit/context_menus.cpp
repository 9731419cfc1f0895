// The palette context menu.
#include "toolkit/context_menus.h"
#include "shell/ui_text.h"

#include "toolkit/popup_menu.h"
#include "toolkit/qen_dialog.h"

namespace {
constexpr int32_t kPaletteMenuId = 60;
constexpr uint32_t kTexts[8] = {0, 4621, 4622, 0, 4623, 4624, 4625, 4626};

int16_t* FlagOf(PaletteMenuRequest* r, int16_t item) {
    switch (item) {
    case kPaletteItemStyle2: return &r->style2;
    case kPaletteItemStyle3: return &r->style3;
    case kPaletteItemDockTop: return &r->dockTop;
    case kPaletteItemDockRight: return &r->dockRight;
    case kPaletteItemDockBottom: return &r->dockBottom;
    case kPaletteItemDockLeft: return &r->dockLeft;
    default: return nullptr;
    }
}
}  // namespace

PaletteMenuRequest PaletteMenuRequest_ForWindow(int16_t id) {
    PaletteMenuRequest r;
    r.windowId = id;
    return r;
}

PaletteMenuRequest PaletteMenuRequest_ForDialog(qenDialog* dialog) {
    PaletteMenuRequest r;
    r.dialog = dialog;
    return r;
}

int16_t Palette_ShowContextMenu(PaletteMenuRequest* request, int16_t x, int16_t y) {
    if (!request)
        return 0;
    PopupMenu menu(kPaletteMenuId);
    for (int16_t i = 1; i <= 7; ++i) {
        if (i == 3) {
            menu.AppendSeparator(i);
            continue;
        }
        menu.AddItem(i, Menu_Text(kTexts[i]).c_str());
        const int16_t* flag = FlagOf(request, i);
        if (i <= 2 && !request->styleSwitch)
            menu.EnableItem(i, 0);
        else
            menu.CheckItem(i, flag && *flag ? 1 : 0);
    }
    const int16_t chosen = request->dialog
                               ? menu.TrackAtControl(request->dialog, x, y, 0, nullptr)
                               : menu.TrackAtWindow(request->windowId, x, y, 0, nullptr);
    if (int16_t* flag = FlagOf(request, chosen))
        *flag = *flag ? 0 : 1;
    return chosen > 0 ? chosen : 0;
}
