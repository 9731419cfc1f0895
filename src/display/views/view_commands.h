// The view command table (ViewClass::HandleViewCommand): redraws, the view normal to the work
// plane, the opposite views, zooms, fits and Back, with the after-steps that keep the scroll
// bars, the status area, the window title and the rotation panel in step; the views-menu
// actions and the record of the commands run.
#pragma once

#include <cstdint>
#include <vector>

class ViewClass;

// A views-menu item: 3-15 the standard view of subtype item - 2, -n the n-th named view.
void SetViewFromMenu(int16_t item);
// Deletes the saved view named by an item of the views menu 140 (not the shown view: that is
// refused with a message).
void View_DeleteSavedView(int16_t item);
// Deletes the first saved view of that name unless it is the shown one; answers whether one was
// deleted (the message is shown when only the shown view has the name).
bool View_DeleteSavedViewNamed(const char* name);
// The view properties of the main view (the View Properties dialog); the palette marks follow an
// accepted change.
void View_EditProperties();
// View command 13 on the main view.
void View_NormalToWorkPlaneCommand();

// The commands run since the last reset, oldest first (a diagnostic record).
const std::vector<int16_t>& View_CommandLog();
// Redraws run through ViewClass::DrawView since the last reset.
int32_t View_DrawViewCount();
void View_CountDrawView();
void View_ResetCommandLog();
