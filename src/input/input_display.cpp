// The installed display of the tool input, and the default that draws nothing.
#include "input/input_display.h"

namespace {
InputDisplay gNoDisplay;
InputDisplay* gDisplay = nullptr;
} // namespace

InputDisplay& Input_Display() { return gDisplay ? *gDisplay : gNoDisplay; }

InputDisplay* Input_InstallDisplay(InputDisplay* display) {
    InputDisplay* before = gDisplay;
    gDisplay = display;
    return before;
}
