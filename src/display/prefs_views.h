// What the display offers the preferences (PREFS_InstallViewLink, PREFS_InstallPictureFiles):
// the current drawing window, the alpha values, the drawing mode, and background pictures
// from the textures folder; and the least texture file resolution of the renderer.
#pragma once

#include <cstdint>
#include <string>

class PrefsViewLink;
class BackgroundPictureFiles;

PrefsViewLink& Display_PrefsViews();
BackgroundPictureFiles& Display_BackgroundPictureFiles();

// 1 when the file is in the folder under that name; 0 for a name of 4 characters or fewer and
// for a missing file (searching the image paths for it comes with the renderer's settings).
int16_t RENDER_FixTextureFileName(const std::string& name, int16_t folderId);
