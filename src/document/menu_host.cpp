// The installed menus and their default.
#include "document/menu_host.h"

namespace {
MenuHost gDefaultMenus;
MenuHost* gMenus = nullptr;
}  // namespace

MenuHost& Menus() { return gMenus ? *gMenus : gDefaultMenus; }

MenuHost* Menus_Install(MenuHost* host) {
    MenuHost* before = gMenus;
    gMenus = host;
    return before;
}
