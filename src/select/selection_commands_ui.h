// The Edit menu's commands on the selection (Change Direction, Change Resolution, Change
// Layer, Simplify, Show Points), the layer change of a handed-over list and the eyedropper
// tool: the questions, messages and redraws around the document's commands.
#pragma once

#include <vector>

class EntData;
class qenEyeDropperFiltersDlgC;

// Edit item 15: nothing without a selection or while a symbol is edited; otherwise the Change
// Layer dialog on the first selected entity's layer, then the move.
void ChangeLayer_Command();
// The layer change of a list (from the context menu): the dialog, then every listed entity
// moved in one undo step.
void ChangeLayerOfList(const std::vector<EntData*>& entities);
// Edit item 14: the Object Resolution dialog over the selected curves, solids, polygons and
// kernel surfaces; the values the user changed are written back in one undo step.
void ChangeResolution_Command();
// Edit item 13: text 696 on the message line without a selection; otherwise the selection
// reversed in one undo step (regenerated when AutoRegen is on).
void ChangeDirection_Command();
// Edit item 19 (Ctrl+D): the defining points of the selection switched, or the default.
void ShowPoints_Command();
// Edit item 17: Simplify, with its report in a message box (text 4743).
void Simplify_Command();
// Select palette item 1: copies attributes from a picked entity to picked targets until the
// break flag is raised; Ctrl pressed meanwhile opens the filter palette.
void Eyedropper_Tool();
// The eyedropper's filter palette while the tool runs (null otherwise); made and shown.
qenEyeDropperFiltersDlgC* Eyedropper_FilterDialog();
qenEyeDropperFiltersDlgC* Eyedropper_ShowFilterDialog();
void Eyedropper_DestroyFilterDialog();
