// The Edit menu (130), menu 131 (layers and sheet), the View menu (132), menus 139 and 183,
// the drafting assistant's menu (166), the Render menu (202) and the Window menu (138): each
// a table from item number to an action, with the items that end the running tool (they
// raise the break flag) and those that toggle a state and its check mark.
#pragma once

#include <cstdint>

void DoEditMenuCommand(int16_t item);
void DoMenuCommand131(int16_t item);
void DoViewMenuCommand(int16_t item);
void DoMenuCommand139(int16_t item);
void DoMenuCommand183(int16_t item);
void DoAssistantMenuCommand(int16_t item);
void DoRenderMenuCommand(int16_t item);
void DoWindowMenuCommand(int16_t item);

