// The real program on an X server of its own (xvfb-run), driven by a shell script with the X
// tools (xdotool, xwd) standing in for the user, and the window dumps those tools write.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/plat/image.h"

namespace zdtest::ui {

// An X window dump (ZPixmap, 32 bits per pixel) as a picture; null when it cannot be read.
plat::Image ReadXwd(const std::string& path);

// The first of the tools that is not installed ("" when all are).
std::string MissingTool(std::initializer_list<const char*> tools);

// Writes the script into out/drive.sh and runs it with bash under xvfb-run (a 1280 x 1024
// screen) as `drive.sh out scriptArgs... env -u QT_QPA_PLATFORM HOME=... program`: the script
// starts the program from its last arguments, with HOME, the XDG folders, ZD_SHARED_DATA_DIR and
// TMPDIR all fresh folders under out/env. Answers xvfb-run's exit code.
int RunUnderXvfb(const std::string& script, const std::filesystem::path& out,
                 const std::vector<std::string>& scriptArgs, const std::string& program);

}  // namespace zdtest::ui
