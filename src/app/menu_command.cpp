// Menu commands by (menu id, item).
#include "app/menu_command.h"

#include "menus/menu_bar.h"

namespace {
std::vector<std::pair<int16_t, int16_t>> gCommandsRun;
}  // namespace

int16_t DoMenuCommand(int16_t menu, int16_t item) {
    gCommandsRun.emplace_back(menu, item);
    qenMenuBar* bar = qenMenuBar::Attached();
    return bar && bar->RunItemCommand(MenuCommandId(menu, item)) ? 1 : 0;
}

const std::vector<std::pair<int16_t, int16_t>>& Menu_CommandsRun() { return gCommandsRun; }
void Menu_ResetCommandsRun() { gCommandsRun.clear(); }
