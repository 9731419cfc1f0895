// What the colour, display and selection preferences change in the drawing layer (the current
// drawing window, the two alpha values, the drawing mode) and how the background picture is
// found and loaded; the program installs both.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/ds_line_font.h"

class PictClass;

// The views as the preferences reach them.
class PrefsViewLink {
public:
    virtual ~PrefsViewLink() = default;
    // The current drawing window takes the back colour (when given) and is invalidated whole;
    // nothing without a drawing window.
    virtual void InvalidateDrawWindow(const RGB8* backColour) = 0;
    // The alpha value of selected shaded objects, set from a transparency percentage.
    virtual void SetSelectedAlpha(float percent) = 0;
    virtual uint8_t SelectedAlpha() const = 0;
    // The alpha value that plane entities are drawn with.
    virtual void SetPlaneAlpha(float percent) = 0;
    // The display mode in which the views are being drawn.
    virtual int16_t DrawingMode() const = 0;
};
// Installs it (null: nothing is reached); answers the one installed before.
PrefsViewLink* PREFS_InstallViewLink(PrefsViewLink* link);
PrefsViewLink* PREFS_ViewLink();

// A background picture loaded from a file; the colour group owns it.
class BackgroundPicture {
public:
    virtual ~BackgroundPicture() = default;
    virtual PictClass* Picture() const = 0;
    virtual bool LoadFailed() const = 0;
};

// The texture files the background picture comes from.
class BackgroundPictureFiles {
public:
    virtual ~BackgroundPictureFiles() = default;
    // 1 when the file is in the folder under that name (the texture file resolution).
    virtual int16_t FixTextureFileName(const std::string& name, int16_t folderId) = 0;
    // The picture of a file (its load-failed flag tells whether it read).
    virtual std::unique_ptr<BackgroundPicture> Load(const std::string& path) = 0;
};
BackgroundPictureFiles* PREFS_InstallPictureFiles(BackgroundPictureFiles* files);
BackgroundPictureFiles* PREFS_PictureFiles();
