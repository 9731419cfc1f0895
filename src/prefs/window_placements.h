// The window layout the general preferences save and restore: the frame, the model window and
// the palettes, written into the user's settings by the interface that owns those windows.
#pragma once

#include <cstdint>
#include <string>

// What places the windows; the program installs it.
class WindowLayout {
public:
    virtual ~WindowLayout() = default;
    // Writes the frame's, the model window's and the palettes' placement into the user file.
    virtual void Save() = 0;
    // Reads the layout and applies it; with reset the palettes without a stored place take
    // their default places.
    virtual void Load(int16_t reset) = 0;
    // Places the model window of a window slot as the user file (or the file at path) keeps it.
    virtual void RestoreModelWindow(int16_t slot, const std::string& path) = 0;
    // Puts every palette back at its default place at once.
    virtual void ResetPalettes() = 0;
};

// Installs the layout (null: nothing is placed); answers the one installed before.
WindowLayout* PREFS_InstallWindowLayout(WindowLayout* layout);
WindowLayout* PREFS_WindowLayout();
