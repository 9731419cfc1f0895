// The "Dimen:" pop-up under the Tools palette's Dimension cell (its items run by the dispatch).
#pragma once

#include <cstdint>

#include "dimcmds/dim_tool_dispatch.h"

class PopUpClass;

// The items in their order (the index the dispatch receives).
constexpr int16_t kDimItemSmart = 0;
constexpr int16_t kDimItemCount = 13;

// Start-up: the standards table built, the pop-up with its thirteen items made under cell 8 of
// the Tools palette, then the dimension defaults read.
void DimensionToolPopup();
// The pop-up while it exists (null before the start-up and in suites without one).
PopUpClass* DimensionTool_Popup();
// Forgets the pop-up (its window and palette are freed with the others at shut-down).
void DimensionTool_ForgetPopup();
