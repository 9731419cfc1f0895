// Menu commands by (menu id, item): the command id is menu id x 256 + item. The menu bar runs
// the item's callback when it knows the item.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

constexpr int32_t MenuCommandId(int16_t menu, int16_t item) { return menu * 256 + item; }

// Runs a menu command; 1 when the menu bar ran a callback for it. Every command is kept in the
// command list in order.
int16_t DoMenuCommand(int16_t menu, int16_t item);
// The commands run so far (menu, item), and their reset (tests).
const std::vector<std::pair<int16_t, int16_t>>& Menu_CommandsRun();
void Menu_ResetCommandsRun();
