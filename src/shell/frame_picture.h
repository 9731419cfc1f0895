// The main frame as the screen shows it: its own picture with the shown palettes it owns drawn
// over it, bottom first. Used by movie captures of the frame and the headless start's picture.
#pragma once

#include "platform/plat/image.h"

// An empty picture without a frame.
plat::Image Win_ComposedFramePicture();
