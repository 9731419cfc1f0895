// The Text cell of the Tools palette: horizontal text at a click, a text box dragged open, text
// along a picked curve and text at a typed angle; the text pop-up built at start-up, and the
// in-place editing of an existing text box.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"

class EntData;
class PopUpClass;
class TextClass;

// Start-up: the stroke font loaded, the text pop-up built on cell 7 of the Tools palette, the
// default text style read and the Text menu set up.
void TextModeMenu_Build();
// The pop-up while it exists (null before the start-up and in suites without one).
PopUpClass* TextTool_Popup();

// The tool of cell 7: the selection emptied, then the pop-up's current tool run again and again
// until the break flag is raised.
void TextTool_Run();
void TextCmd_Horizontal();
void TextCmd_TextBox();
void TextCmd_AlongCurve();
void TextCmd_AtAngle();

// The run's state back to the start: angle 0, no pop-up (tests).
void TextTool_Reset();
// The angle of At Angle texts (degrees, 0 at start).
double TextTool_Angle();
void TextTool_SetAngle(double degrees);
// The entry bar's angle field: a number (read whatever the locale) becomes the angle; with
// reason 0 the text bound to the bar turns to it in one undo step. A field that holds no number
// keeps the angle.
void TextTool_AngleChanged(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                           int16_t edited, int16_t reason);
// The leading number of a field, read without the locale; false when it holds none.
bool TextTool_ParseNumber(const char* field, double* value);

// A text's axes turned to face the current view (its normal towards the viewer).
void TextClass_FaceViewer(TextClass* text);
// Edits the box text of a text box (subtype 4) in place in its rectangle; no undo is recorded,
// a changed text marks the document modified. Answers whether the text was replaced.
int16_t Text_EditBoxInPlace(TextClass* text);
