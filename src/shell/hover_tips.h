// Hover tips and the hover timer: one hover state, one one-shot timer and one tooltip window
// serve the palettes, the dialogs' controls and the message line. A tooltip shows when the
// mouse, having entered an item, moves once more inside it and then rests for the timer's
// first delay; any change of item or window, a click or a key hides it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/w32/types.h"

struct Rect16;

// The first delay of the hover timer, in tenths of a second (48 ticks), and the delay after a
// tooltip has shown until the next reset.
constexpr uint32_t kHoverFirstDelayTenths = 8;
constexpr uint32_t kHoverReshowDelayTenths = 0;
// The longest tip text kept.
constexpr size_t kHoverTipMax = 255;

// Reports the mouse at screen point (x, y) over an item of a window (any ids the caller uses)
// with the text its tooltip would show.
void PopUp_TrackHoverTip(intptr_t window, int32_t item, int16_t x, int16_t y, const char* text);
// The dialogs report their controls by native window.
void PopUp_TrackHoverTip(w32::HWND window, int32_t item, int16_t x, int16_t y, const char* text);
// Ends the current hover and hides the tooltip; with reset the timer returns to its first
// delay. Nothing while the timer does not exist.
void PopUp_StopHoverTimer(int16_t reset);
// The timer's callback (1 started, 2 fired, 3 stopped): on firing shows the tooltip.
void PopUp_HoverTimerCallback(int32_t code);

// The hover timer: created one-shot with the first delay (start-up), freed at shut-down.
void PopUp_CreateHoverTimer();
void PopUp_FreeHoverTimer();
class qenTimer;
qenTimer* PopUp_HoverTimer();

// The tip text with its shortcut key: a character 33..127 as "[c]", -16..-8 as "[F1]".."[F9]",
// -7..-2 as "[F10]".."[F15]"; any other code gives the text alone.
std::string PopUp_BuildTipText(const std::string& text, int key);

// Places rectangle r beside anchor a inside area: right of a (or left of it when it would leave
// the area), below a (or above it). Width and height count both edges.
void PopUp_PlaceRect(Rect16* out, const Rect16& r, const Rect16& anchor, const Rect16& area,
                     int16_t right, int16_t below);
// The same inside the screen's work area.
void PopUp_PlaceRectOnScreen(Rect16* out, const Rect16& r, const Rect16& anchor, int16_t right,
                             int16_t below);
// The tooltip's rectangle for the mouse pointer at (x, y): right of and below the pointer's box
// (x, y, x + 6, y + 16), flipped where it would leave the work area.
void PopUp_PlaceTipAtPoint(Rect16* out, const Rect16& r, int16_t x, int16_t y);

// The hover state (tests and the dialogs' tests).
const std::string& PopUp_HoverTipText();
bool PopUp_HoverTipShown();
intptr_t PopUp_HoverWindow();
int32_t PopUp_HoverItem();
void PopUp_ResetHoverTip();
