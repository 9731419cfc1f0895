// The view palette and the show/hide palette as the shell calls them. The view commands come
// with the view tools; an item run here is recorded.
#include "display/view_palette.h"

#include <vector>

#include "input/tool_events.h"

namespace {
std::vector<int16_t> gRunLog;
}  // namespace

void ViewToolPalette_Run(int16_t item) { gRunLog.push_back(item); }

void ViewPalette_RefreshItems(int16_t) {}

void ViewPalette_UpdateMarks() {}

void ShowTool_RunPalette() { EVT_IdleUntilCommand(); }

const int16_t* ViewPalette_RunLog(int32_t* count) {
    if (count)
        *count = static_cast<int32_t>(gRunLog.size());
    return gRunLog.data();
}

void ViewPalette_ResetLog() { gRunLog.clear(); }
