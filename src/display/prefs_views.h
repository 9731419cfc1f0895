// What the display offers the preferences (PREFS_InstallViewLink, PREFS_InstallPictureFiles):
// the current drawing window, the alpha values, the drawing mode, and background pictures
// from the textures folder; and the gradient fill of the model windows' background.
#pragma once

#include <cstdint>
#include <string>

#include "base/ds_line_font.h"
#include "shell/rect16.h"

class PrefsViewLink;
class BackgroundPictureFiles;

PrefsViewLink& Display_PrefsViews();
BackgroundPictureFiles& Display_BackgroundPictureFiles();

// One horizontal line per pixel row from the top colour to the bottom colour into the drawing
// target; nothing when the bottom is above the top.
void PREFS_DrawGradient(const Rect16& rect, const RGB8& top, const RGB8& bottom);
