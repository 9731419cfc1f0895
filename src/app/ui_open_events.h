// The interface's side of opening and importing: a fresh window for an open when the active one
// shows entities, the view commands of a read, the window that remembers its view, the refresh
// of windows, menus, entry bar and palettes after an open, and whether the display shows facets.
// Installed at start-up.
#pragma once

#include <cstdint>

#include "files/open_events.h"

class UiOpenEvents : public OpenEvents {
public:
    void OpenStarting() override;
    // Closes the window OpenStarting made for the file and brings the one before back.
    void OpenFailed() override;
    void PictureImportStarting() override;
    void ShowModel(ReadView view) override;
    void DocumentOpened() override;
    // Remembered until the open ends, which then starts the spin (View_StartSpin).
    void SpinAsked() override;
    void OpenFinished(bool merged) override;
    // Not in the wireframe display modes (1 and 8), nor without display settings.
    bool ShowsFacets() const override;
    bool HasWindow() const override { return true; }

private:
    bool spinAsked_ = false;
    int16_t madeWindow_ = -1;     // the window OpenStarting made for the open running now
    int16_t windowBefore_ = -1;   // the window active when it began
};

// The instance installed at start-up.
UiOpenEvents& UiOpenEvts();
