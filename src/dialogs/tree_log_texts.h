// Texts of the feature tree's node menu and of the Check Object log that have no number of
// their own in the language file elsewhere: one block, so their numbers live in one place.
#pragma once

#include <cstdint>

constexpr uint32_t kTextTreeRefresh = 5815;         // "Refresh"
constexpr uint32_t kTextRemoveHolePosition = 5816;  // "Remove Hole Position"
constexpr uint32_t kTextMoveHolePosition = 5817;    // "Move Hole Position"
constexpr uint32_t kTextTopologyLumps = 5818;       // "lumps"
