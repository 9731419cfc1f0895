// The main loop: each turn runs the pending palette command (a tool that keeps working on the
// user's input until the break flag rises), then the post-command step that carries out a
// pending window close or quit. The shell's program-wide flags live here.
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
constexpr int16_t kPaletteNone = 205;
constexpr int16_t kPaletteSketch = 206;
constexpr int16_t kPaletteMainAlt1 = 250;
constexpr int16_t kPaletteMainAlt2 = 251;

// The message-line prompt of a palette id without a handler.
constexpr uint32_t kPromptUnknownPalette = 874;

// Turns the loop until gQuitRequest is set.
void RunMainLoop();
// One turn: flatten the document, refresh the selection-mask palette, clear the break flag,
// check memory, dispatch the pending pair, finish the command, free the kernel's states.
void MainLoop_Turn();
// Runs one pending command (palette id, item); Escape first empties the selection, a second
// Escape returns to the Select tool.
void DispatchPaletteCommand(int16_t palette, int16_t item);
// The palette handlers.
void RunMainToolPalette(int16_t item);
void RunToolPalette110(int16_t item);
void RunToolPalette120(int16_t item);
void RunSolidToolPalette(int16_t item);
void RunToolPalette140(int16_t item);
void RestoreSavedCommand(int16_t item);
// The post-command step: a pending close of the active window or of everything and quit.
void FinishCommand();
// The memory check of each turn (not while a close is pending).
void CheckMemoryStep();

// Back to the flags of a fresh start (tests).
void MainLoop_Reset();
