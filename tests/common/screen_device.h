// The model windows' display as a plain screen shows it (colour output, 8 colour bits), for the
// suites below the display: while it is installed the 2D drawing wrappers draw screen colours.
#pragma once

#include "shell/win2d.h"

namespace zdtest {

class ScreenDrawingDevice : public DrawingDevice {
public:
    int16_t BlackAndWhite() const override { return 0; }
    int16_t ColourBits() const override { return colourBits; }
    // The display's colour bits (8 as on a plain screen).
    int16_t colourBits = 8;
};

}  // namespace zdtest
