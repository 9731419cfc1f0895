// The program-wide flags of the interface: the quit request that ends the main loop, the break
// flag that ends the running tool, the palette a drawing tool was entered with, the end of
// start-up; and the numbers of the close requests and of the palettes of the dispatch table.
// State only: the main loop (app/main_loop.h) turns on them.
#pragma once

#include <cstdint>

// Ends the main loop after the current turn.
extern uint8_t gQuitRequest;
// Ends the running tool; cleared at the top of every turn.
extern uint8_t gBreakFlag;
// The palette id and item with which the last drawing-tool palette handler was entered;
// palettes 115 and 146 go back to them.
extern int16_t gLastPalette;
extern int16_t gLastPaletteItem;
// 1 once the run function has finished its start-up.
extern int16_t gStartupDone;

// Close requests of the application context.
constexpr int16_t kCloseNone = 0;
constexpr int16_t kCloseActiveWindow = 1;
constexpr int16_t kCloseAllAndQuit = 2;
constexpr int16_t kCloseHandled = -1;

// Palette ids of the dispatch table.
constexpr int16_t kPaletteMain = 100;
constexpr int16_t kPaletteMeshes = 110;
constexpr int16_t kPaletteLights = 112;
constexpr int16_t kPaletteShow = 114;
constexpr int16_t kPaletteView = 115;
constexpr int16_t kPaletteSurfaces = 120;
constexpr int16_t kPaletteSolids = 130;
constexpr int16_t kPaletteSymbols = 140;
constexpr int16_t kPaletteReturn = 146;
constexpr int16_t kPaletteDraftingViews = 150;
constexpr int16_t kPaletteAssemblies = 201;
constexpr int16_t kPaletteNone = 205;  // the parts catalog's palette while it runs
constexpr int16_t kPaletteCatalog = kPaletteNone;
constexpr int16_t kPaletteSketch = 206;
constexpr int16_t kPaletteMainAlt1 = 250;
constexpr int16_t kPaletteMainAlt2 = 251;

// While set, the whole interface is hidden (Window > Hide All): palettes and panels stay away.
extern bool gInterfaceHidden;
// The flag as the interface asks for it.
bool App_IsUiHidden();

// Back to the flags of a fresh start (tests).
void MainLoop_Reset();
