// The in-place text entry of the text tools: a one-line text typed at a pixel of the current
// view with its caret, drawn in the default text style, until a click, Escape or (when asked)
// Enter ends it.
#pragma once

#include <cstdint>

// Longest typed text (its buffer holds a terminator more).
constexpr int32_t kTextEntryChars = 255;

// Types a text with its baseline at pixel (x, y) of the current view into out (at least 256
// bytes). Size mode 1: the interface font at 10 pixels with the edit style's bits and the edit
// style's height in pixels; 2 and 4: the interface font and the default style's height; any
// other value is the pixel height itself. Ends on a button press (a press in another window
// goes to the palettes first and answers 1), on the key 27, and with acceptKeys 1 also on 3,
// 13, 7 and 5; Tab is ignored, 8 removes the last character, the 256th character is not
// taken. Mode 4 erases and repaints the typed text's area at the end. Answers the key that
// ended it; 0 (nothing typed) without an application context or a current view.
int16_t TextEntry_Run(int16_t x, int16_t y, int16_t sizeMode, char* out, int16_t acceptKeys);
// Draws the caret after the first `length` characters of the text (after "|" for 0) in the
// selected font: a one-pixel inverted line up from one pixel above the baseline. Drawn twice it
// is gone.
void TextClass_DrawCaret(int16_t x, int16_t y, const char* text, int32_t length);
