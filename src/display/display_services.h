// What the display offers the rungs below it through their interfaces; start-up installs each.
#pragma once

class DrawingDevice;
class InputDisplay;
class PaletteClassRoutes;

// W2D_InstallDevice: OpenGL follows every colour, and the display settings give
// black-and-white output and the colour bits.
DrawingDevice& Display_DrawingDevice();
// Input_InstallDisplay: point marks, the main view's redraw, the status area's and the rotation
// panel's clicks.
InputDisplay& Display_ForInput();
// PaletteWnd_InstallRoutes: the message line, the message bar and the rotation panel, the
// captions' context menu and second button, and the value-entry bar's commands.
PaletteClassRoutes& Display_PaletteRoutes();
