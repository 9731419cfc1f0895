// The palette tools' loops until each tool is built: they wait for the next command.
#include "select/palette_tools.h"

#include <string>

#include "input/tool_events.h"

namespace {

std::string gRunning;
std::string gLastRun;

void WaitForCommand(const char* tool) {
    gRunning = tool;
    gLastRun = tool;
    EVT_IdleUntilCommand();
    gRunning.clear();
}

}  // namespace

void DraftingViewToolDispatch() { WaitForCommand("DraftingViewToolDispatch"); }
void SketchTool_Run() { WaitForCommand("SketchTool_Run"); }

void PaletteTools_Enter(const char* tool) {
    gRunning = tool ? tool : "";
    gLastRun = gRunning;
}

void PaletteTools_Leave() { gRunning.clear(); }

const char* PaletteTools_Running() { return gRunning.c_str(); }
const char* PaletteTools_LastRun() { return gLastRun.c_str(); }

void PaletteTools_Reset() {
    gRunning.clear();
    gLastRun.clear();
}
