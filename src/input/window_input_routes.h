// The routes the get-next-event function takes through the interface's windows: the pointer
// over a program window tracks its tips, and Tab in a drawing window moves through the
// value-entry bar's fields. Start-up installs them (EventPump_InstallWindowRoutes).
#pragma once

#include <cstdint>

class DrawWindow;
class WindowInputRoutes;

// Routes hover over a program window (screen point) to the tooltips of the message line and the
// palettes; the hover ends over any other window.
void Window_TrackHover(DrawWindow* record, int32_t x, int32_t y);

WindowInputRoutes& Input_WindowRoutes();
