// The Group submenu: grouping and ungrouping the selection, locking entities against picks and
// unlocking picked ones, each one undo step.
#pragma once

#include <cstdint>

// Item 1 Group, 2 Ungroup, 3 Lock, 4 Unlock; other items do nothing. Group, Ungroup and Lock
// need a selection (without one the message line says so and nothing changes).
void Group_MenuCommand(int16_t item);
