// A picture of the host's screen where the host can take one (an X11 screen under the Qt
// host); the headless host has none.
#pragma once

#include "platform/plat/image.h"
#include "platform/w32/types.h"

namespace plat {

// The screen's pixels inside the rectangle (screen coordinates); a null image when the host
// cannot grab its screen.
Image GrabScreen(const w32::RECT& area);

}  // namespace plat
