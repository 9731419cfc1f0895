// Layer > Model to Sheet: the wizard on a sheet set-up record, then drawing views of the
// selected solids computed in the chosen passes and dissolved onto the sheet as plain curves.
#pragma once

#include <cstdint>

struct SheetSetup;

// The command of the menu item. Nothing selected: text 3741 on the message line, nothing else.
void ModelToSheet_Command();

// Builds the sheet from a confirmed record: one drawing view of the selected solids as the
// current view shows them, in the record's passes, scale and pen styles, computed and dissolved
// onto the sheet in one undo step. Answers the number of sheet curves made; 0 (and nothing
// changed) without a selected solid or when the computation fails.
int32_t ModelToSheet_Build(const SheetSetup& setup);
