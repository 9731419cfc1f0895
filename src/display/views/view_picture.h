// The window side of the picture export: the active drawing window's client size, the view
// drawn (fitted to the model when asked) and its pixels read from the window as it shows them,
// and the tool cursor. Installed at start-up for the picture filter.
#pragma once

#include "files/filters/picture_filter.h"

ActiveViewPicture& Display_ActiveViewPicture();
