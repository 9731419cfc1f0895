// The model windows' display as the 2D drawing wrappers see it: OpenGL follows every colour,
// and the display settings give black-and-white output and the colour bits.
#pragma once

class DrawingDevice;

// What start-up installs (W2D_InstallDevice).
DrawingDevice& Display_DrawingDevice();
