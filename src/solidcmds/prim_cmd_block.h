// The Block command: blocks by their base centre (kind 120), their axis (121) or two base
// corners and a height (122), from picks in a view or typed values, each one undo step; and the
// re-opening of a selected block's sizes in the value-entry bar.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"

class EntData;

// The command: runs until the break flag holds 1.
void PrimCmd_Block();
// One step of a method (0 base centre, 1 axis, 2 corners): its passes until the break flag.
void PrimCmd_BlockStep(int16_t method);
// The value-entry bar's handlers of the three methods and of a selected block's sizes.
void PrimCmd_ApplyBlockCenterValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* kinds, int16_t focused, int16_t applyFlag);
void PrimCmd_ApplyBlockAxisValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t* kinds, int16_t focused, int16_t applyFlag);
void PrimCmd_ApplyBlockCornerValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* kinds, int16_t focused, int16_t applyFlag);
void PrimCmd_ApplyBlockEdit(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                            int16_t focused, int16_t applyFlag);
// A selected block (kinds 120-122) becomes the block being edited and its sizes are shown;
// any other entity only clears the block being edited.
void PrimCmd_EditBlockFields(EntData* entity);
// Shows the block's three sizes in the bar.
void PrimCmd_ShowBlockSizeFields(EntData* block);

// The remembered sizes (inches) and the block being edited (null when none or gone).
void PrimCmd_GetBlockSizes(double sizes[3]);
void PrimCmd_SetBlockSizes(const double sizes[3]);
EntData* PrimCmd_EditedBlock();
// The metric first-run sizes (10 mm, 1 cm) when the current unit asks for them.
void PrimCmd_SetBlockDefaultSizes();
// Back to the start state: sizes 1 inch, first run pending, no block being edited (tests).
void PrimCmd_ResetBlock();
