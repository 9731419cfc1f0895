// Marks for a script that drives the program through the X server (the roads under Xvfb): it
// knows when the program has handled every input sent so far, instead of guessing a time.
//
// With ZD_INPUT_SYNC_FILE set and the program on an X server, a script sends its input, then
// sets the root window's _ZD_INPUT_SYNC property to a new mark (any short text). The X server
// delivers the property change after the input before it; the program writes the mark into
// ZD_INPUT_SYNC_FILE with ".<program name>" appended ("….zandor", "….zandor-filedialog") once
// it has handled everything that came before and is about to wait for more. Without the
// variable, or on another platform, nothing is done.
#pragma once

#include <string>

namespace plat {

// Installs the watch of the property; called once the Qt application exists.
void InputSync_Install();

// The file the marks of this process go to ("" when the watch is off).
std::string InputSync_File();

}  // namespace plat
