// Which entities belong to a drawing view, the drawing view being edited, and the rebuild of
// every drawing view of the document.
#pragma once

#include <cstdint>

class EntData;

// While a drawing view is edited, whether the entity belongs to it (false when that view is
// deleted); otherwise whether the entity is a model entity (owner id 0).
bool IsInCurrentDrawingView(const EntData* entity);
// Gives a new entity to the drawing view being edited: its owner id (and that of each member
// of a group) and a link of kind 93 from the view. False with no view edited or for a drawing
// view.
bool AddToCurrentDrawingView(EntData* entity);
// Whether the entity was generated for a drawing view and is still linked to it (kind 91).
bool IsDrawingViewChild(EntData* entity);
// Ends the editing of every drawing view.
void LeaveDrawingViewEditing();
// Rebuilds every live drawing view of the document; answers how many were rebuilt.
int16_t RegenerateDrawingViews();
