// The main loop: each turn runs the pending palette command (a tool that keeps working on the
// user's input until the break flag rises), then the post-command step that carries out a
// pending window close or quit. The program-wide flags it turns on are the shell's
// (shell/program_flags.h).
#pragma once

#include <cstdint>

#include "shell/program_flags.h"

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

