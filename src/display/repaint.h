// Window repaint by kind, the status area of the message bar (memory figures, previous and next
// layer buttons, the current layer's name, the layer menu) and the clearing of the current
// document window before a plain redraw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DrawWindow;


// The status-area rectangles in message-bar client coordinates.
struct StatusRect {
    int16_t left = 0, right = 0, top = 0, bottom = 0;
};
struct StatusAreaLayout {
    StatusRect memory, previous, name, next;
};
// The status area's width, whatever the bar's.
constexpr int16_t STATUS_AREA_WIDTH = 300;
// The value-entry bar takes the bar's rows above this.
constexpr int16_t STATUS_AREA_TOP_LIMIT = 22;
// Characters of the current layer's name shown.
constexpr int STATUS_LAYER_NAME_CHARS = 22;
// Layer items the layer menu lists at most.
constexpr int STATUS_LAYER_MENU_MAX = 250;

// Redraws a window by kind: a document window draws its view (with its own document current
// for the time), palettes, the rotation panel, the message line and the message bar.
void DrawWindow_Repaint(DrawWindow* record);
// Clears the current document window to its background (not off-screen, not silently).
void DrawWindow_EraseCurrent();

// Computes the rectangles from the bar's height.
const StatusAreaLayout& StatusBar_Layout(int16_t messageBarId);
void StatusBar_Draw();
// A press in the message bar: 1 when the status area took it; presses above it, and elsewhere
// on the bar, go to the value-entry bar.
int16_t StatusBar_HandleClick(int16_t windowId, int16_t x, int16_t y);
// The layer menu at a point of the message bar.
void StatusBar_LayerMenu(int16_t windowId, int16_t x, int16_t y);
// The layer items of the layer menu in walk order (at most STATUS_LAYER_MENU_MAX): the item's
// text (3 spaces per depth level, then the name), its layer number and whether it is checked.
struct LayerMenuItem {
    std::string text;
    uint16_t layer = 0;
    bool checked = false;
};
std::vector<LayerMenuItem> StatusBar_LayerMenuItems();
// The layer name the status area shows (the first STATUS_LAYER_NAME_CHARS characters); empty
// without a layer tree or while a symbol is edited.
std::string StatusBar_LayerText();
