// The tool palettes as the shell needs them: the main tool palette (palette 100), their
// creation at start-up (which also starts the kernel and makes (100, 0) the pending command),
// the palette-item hook and the hover timer of the palettes.
#pragma once

#include <cstdint>

class PopUpClass;

// A palette item as the palette-item hook sees it.
struct PopUpItemRecord {
    int16_t chosen = 0;
    void (*callback)(int32_t) = nullptr;
};

// Creates the tool palettes, starts the kernel and makes (100, 0) the pending command.
void Palettes_CreateToolPalettes();
// Closes them (tests): the Tools palette's window is destroyed and the palette deleted.
void Palettes_DestroyToolPalettes();
// Forgets the Tools palette before the palette table deletes the registered palettes.
void Palettes_ForgetToolPalettes();
// The Tools palette (palette 100): thirteen skinned cells of 30 x 24 in one column at (0, 72),
// each linked to the pop-up of its tool family.
int16_t ToolsPalette_Build();
// The Tools palette's bottom edge (its top plus its height), 0 before it is built.
int16_t ToolsPalette_Bottom();
// The main tool palette, null while it does not exist.
PopUpClass* PopUp_MainToolPalette();
// Decides whether a palette's pop-up chain stays open after its tool returned.
void PopUp_ResolveCancel(PopUpClass* palette);
// The application context's palette-item hook: marks the item chosen and calls its callback
// with 1; answers 1 (0 for no record).
int16_t PopUp_ItemHook(PopUpItemRecord* record);
// Stops the palette hover timer (and clears the tooltip state); restarts it when asked.
void PopUp_StopHoverTimer(int16_t restart);
// Stops and deletes the hover timer (part of the palettes' shut-down).
void PopUp_FreeHoverTimer();
// Makes (palette, item) the pending command, remembering the pair it replaces; (0, 0) puts the
// remembered pair back. Raises the break flag so that the running tool ends.
void PopUp_PostCommand(int16_t palette, int16_t item);
// Makes the selection tool (tool 100, item 0) current and ends the running tool.
void TOOL_ActivateSelect();
