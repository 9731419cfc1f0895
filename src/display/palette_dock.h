// Placement, collapse and docking of the floating windows: tool palettes (kinds 2, 3 and 6),
// the palette tip (kind 4) and the view-rotation panel (kind 9). A window docked to an edge of
// its rectangle collapses to a 12-pixel strip along that edge while the mouse is elsewhere and
// expands when the mouse comes over it; the right-click menu of a palette's caption switches
// its style and its dock edge; placements are saved at the quit and restored at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/context_menus.h"
#include "toolkit/docked_windows.h"

class DrawWindow;

// Answers 1 with a placement for a table position: palettes by their owner (the name is the
// title, or the key text for the key form), the panel by its slot; 0 otherwise.
int16_t DrawWindow_GetPlacement(int16_t position, int16_t* left, int16_t* top, std::string* name,
                                int16_t all, int16_t* shown);
int16_t DrawWindow_GetPlacementKey(int16_t position, int16_t* left, int16_t* top,
                                   std::string* name, int16_t all, int16_t* shown);
// Places a palette or the panel of a table position, fitted into the work area when fit is set.
void DrawWindow_ApplyPlacement(int16_t position, int16_t left, int16_t top, int16_t shown,
                               int16_t fit);
// Keeps a rectangle on the screen's work area.
void DrawWindow_FitIntoWorkArea(int16_t* x, int16_t* y, int16_t* w, int16_t* h);
// The same against a given work area (right and bottom inclusive).
void DrawWindow_FitInto(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t* x, int16_t* y,
                        int16_t* w, int16_t* h);
// The zoom command (1025) of a palette window: kind 6 asks its owner, kind 9 switches the
// panel's state.
void DrawWindow_ZoomRequest(DrawWindow* record);

// The menu of a palette window, applied: -1 when the window is not found.
int16_t Palette_ContextMenu(int16_t id, int16_t x, int16_t y);
// Applies a chosen item of the menu to a window record (the menu's effect without the menu).
void Palette_ApplyMenuItem(DrawWindow* record, int16_t item);

// The placements of the model window, the palettes and the panel in the user's settings
// (zdPrefs.ini, "PalletPositions"): written at the quit, applied at start-up. A path overrides
// the file. The pen and fill colour pop-ups keep their place as "PenColor" and "FillColor" and
// their cell size, grid and whether they are shown in sections of those names; a pop-up the user
// had closed stays closed at the next start.
void WindowPlacements_Save(const std::string& path = std::string());
// Places the model window of a table position as the user file keeps it ("DrawWin": maximised
// when missing or damaged, minimised, or a rectangle in the frame); the start-up's placement
// restore then leaves the model window alone.
void DrawWindow_RestoreModelPlacement(int16_t position, const std::string& path = std::string());
void WindowPlacements_Load(const std::string& path = std::string());
// The General page's reset of the window layout: collapsed windows expand, the model windows,
// the message line and bar and the other fixed windows stay, the view-rotation panel goes to
// (200, 100) and every other palette to (100, 100); the colour pop-ups are hidden, then the pen
// pop-up is shown at (5, 14) with the fill pop-up placed 15 pixels below it.
void DrawWindow_ResetLayout();
