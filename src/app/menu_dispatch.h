// Every menu command of the program, from a menu bar, a keyboard shortcut, a document window
// or a dialog, ends in DoMenuCommand (menu id, item); its command id is menu id x 256 + item.
// Commands run at once, inside whatever tool is running; a command that must end the tool
// raises the break flag itself.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

constexpr int32_t MenuCommandId(int16_t menu, int16_t item) { return menu * 256 + item; }

// Dispatches one command by menu id: the menu hook (application context hook 4) sees
// (menu, item, 1) before and (menu, item, 0) after; stale extents are recomputed after.
// Answers 1 when a handler took the menu id.
int16_t DoMenuCommand(int16_t menu, int16_t item);

class MenuCommands;
// The dispatch as the menus' runner of menu commands (Menu_InstallCommands at start-up).
MenuCommands& App_MenuCommands();

// The handler of a menu id.
using MenuHandler = void (*)(int16_t menu, int16_t item);
// The menu ids that have a handler, in table order.
std::vector<int16_t> MenuDispatch_MenuIds();
// Replaces the handler of a menu id (tests record with it); answers the previous one (null
// for an id without a handler, which then gets none).
MenuHandler MenuDispatch_SetHandler(int16_t menu, MenuHandler handler);

// The one stand-in of a menu item whose command is not in the program yet: "<item> is not
// available yet." in the log and on the message line, the item named by its text in the menu
// bar (without its shortcut, mnemonic and ellipsis), else as "Menu command (menu, item)".
// Nothing else happens: no dialog, no change to the document.
void Menu_NotInYet(int16_t menu, int16_t item);
// The stand-ins shown so far (menu, item), and their reset (tests).
const std::vector<std::pair<int16_t, int16_t>>& Menu_NotInYetShown();
void Menu_ResetNotInYetShown();

// The commands run so far (menu, item), and their reset (tests).
const std::vector<std::pair<int16_t, int16_t>>& Menu_CommandsRun();
void Menu_ResetCommandsRun();
