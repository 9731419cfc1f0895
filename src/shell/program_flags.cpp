// The program-wide flags of the interface.
#include "shell/program_flags.h"

uint8_t gQuitRequest = 0;
uint8_t gBreakFlag = 0;
int16_t gLastPalette = kPaletteMain;
int16_t gLastPaletteItem = 0;
int16_t gStartupDone = 0;
bool gInterfaceHidden = false;

bool App_IsUiHidden() { return gInterfaceHidden; }

void MainLoop_Reset() {
    gQuitRequest = 0;
    gBreakFlag = 0;
    gLastPalette = kPaletteMain;
    gLastPaletteItem = 0;
    gStartupDone = 0;
    gInterfaceHidden = false;
}
