// The message line: the prompt strip in which tools show their prompts and messages, and the
// cursor coordinates.
#pragma once

#include <cstdint>
#include <string>

class ProgressSink;

// Field types of the message line.
constexpr uint8_t kMsgFieldCheckBox = 2;
constexpr uint8_t kMsgFieldChoiceList = 6;
constexpr uint8_t kMsgFieldPictureButton = 8;
constexpr int kMsgLineFieldCount = 10;
constexpr int kMsgLineTipSize = 255;
constexpr int kMsgLineLabelSize = 30;

// The message line's record: the line's rectangle and up to ten option fields (check boxes,
// choice lists and picture buttons) that a running tool defines and reads back. One instance,
// gMsgLine, made by MessageLine_Create.
class MessageLine {
public:
    struct Rect16 {
        int16_t left = 0, right = 0, top = 0, bottom = 0;
        // Strictly inside: left < x < right and top < y < bottom.
        bool ContainsInside(int16_t x, int16_t y) const {
            return left < x && x < right && top < y && y < bottom;
        }
    };

    MessageLine();

    // Lays the line out over a client area of width x height.
    void LayoutTo(int16_t width, int16_t height);
    // Reads the message-line window's size and lays the line out.
    void UpdateLayout();
    // All fields cleared and hidden; types, labels, tips, list ids and break flags are kept.
    void ResetFields();
    void ResetFocusField() { focusField = 255; }
    // Erases the line and hides every field.
    void Clear();
    // Defines field `index` (0..9, others ignored) after the fields defined before it.
    void SetField(uint8_t type, int index, uint8_t breakOnChange, double value, uint8_t group,
                  const char* label, const char* tip);
    // The field's value (0 for an index outside 0..9).
    double GetField(int index) const;
    // Stores the value and redraws the line.
    void SetFieldValue(int index, double value);
    // A mouse press in client coordinates of a window: 0 when it is not the message line's or
    // lies below the line; otherwise the field clicked (if any) acts and the answer is 1.
    int16_t HandleClick(int16_t windowId, int16_t x, int16_t y);
    // A click on field `index`: a check box toggles (clearing the rest of its group when it
    // becomes checked), a choice list pops up its items; a break-on-change field sets the break
    // state to 2.
    void EditField(int16_t x, int16_t y, int index);
    // Tool tips: the cursor at a screen point over a field with a tip shows it, unless the
    // cursor's x is within 2 pixels of the last request's.
    void TrackHover(int16_t screenX, int16_t screenY);
    // No field of this program takes typed text.
    int16_t HandleTab() { return 0; }
    int16_t HandleDigit() { return 0; }
    // The break state back to 0 when it holds 2 (an option change the tool has read).
    static void ClearPendingCancel();

    char tips[kMsgLineFieldCount][kMsgLineTipSize + 1] = {};
    int16_t left = 0, right = 0, top = 0, bottom = 0;
    int16_t promptX = 5;
    // Where the first field, or the prompt of a line without fields, starts: 5 pixels right of
    // the line's left end, or of the palettes that stand over it there.
    int16_t TextLeft() const;
    uint8_t listIds[kMsgLineFieldCount] = {};
    uint8_t fieldCount = 0;
    uint8_t clickedField = 0;
    uint8_t focusField = 255;
    Rect16 fields[kMsgLineFieldCount];
    char labels[kMsgLineFieldCount][kMsgLineLabelSize] = {};
    double values[kMsgLineFieldCount] = {};
    uint8_t types[kMsgLineFieldCount] = {};
    uint8_t groups[kMsgLineFieldCount] = {};
    uint8_t breakOnChange[kMsgLineFieldCount] = {};
    uint8_t shown[kMsgLineFieldCount] = {};
    int16_t baseline = 0;
    Rect16 coordinateBoxes[3];
};

// The record (null before MessageLine_Create and after MessageLine_Delete) and the id of the
// message-line window (-1 until it is made).
extern MessageLine* gMsgLine;
extern int16_t gMsgLineWindow;
// The message bar's id (-1 before it exists): the value-entry bar and the status area live in it.
extern int16_t gMessageBarWindow;

// Draws the line's fields and sets the prompt's start after the last one. Without the
// message-line window only the layout (the prompt's start) is updated.
void MsgLine_Draw();
// Draws the line again with the text it shows (after palettes over it were shown or hidden).
void MsgLine_Refresh();

// Shows a prompt (kind 1, remembered) or a message (kinds 2 and 4); kind 5 shows the remembered
// prompt again. The first text 49 in the text is replaced by text 50. Nothing happens (and
// nothing is remembered) without the message line, while drawing off-screen or while no
// document window is open. The second argument is not read.
void MsgLine_Show(int16_t kind, int32_t unused, const char* text);
// Where the prompt's text starts (0 without the message line).
int16_t MsgLine_PromptX();
// The remembered prompt (empty at start).
const char* MsgLine_GetPrompt();
// The text shown last (prompt or message).
const char* MsgLine_GetShown();
// Empties both (start of a run, tests).
void MsgLine_Reset();

// Shows the cursor's model point in the current units in the X=, Y=, Z= boxes of the message
// bar: mode 10 the drafting assistant's point, others the pixel on the work plane. The same
// pixel again changes nothing unless mode is 2, which also lays the boxes out again; the pixel
// (0, 0) shows nothing. A coordinate within the rounding of the decimals shown from 0 shows
// as 0 (not as the tiny remainder of a projection, -5.551E-16).
void MsgLine_ShowCoordinates(int16_t mode, int32_t x, int32_t y);
// The text a coordinate box shows now (axis 0 X, 1 Y, 2 Z; empty before the first).
std::string MsgLine_ShownCoordinate(int axis);
// Lays the three boxes out right of the status area: each 10 x (decimals + 6) pixels wide.
void MsgLine_LayoutCoordinateBoxes();
// Forgets the pixel shown last (tests).
void MsgLine_ResetCoordinates();

// Reports progress. Kind 3 is the busy cursor: it moves to its next frame (15, 16, 17, 18, then
// 15 again) when more than 2 ticks passed since it last moved. Kind 1 shows the progress dialog
// with current / total (nothing for a total below 5, without the message line or off-screen).
// Nothing while progress is not allowed (the run state), switched off, or the program was
// started with the HIDE argument.
void MsgLine_Progress(int16_t kind, const char* text, int32_t total, int32_t step,
                      int32_t current);
// Switches progress reports on or off (on at start).
void MsgLine_EnableProgress(int16_t on);
// Hides the progress dialog; the next report shows it again.
void MsgLine_EndProgress(int16_t mode);
// The progress dialog (null before the first kind-1 report).
class qenProgressDlgC* MsgLine_ProgressDialog();
// The spinner's current frame.
int16_t MsgLine_SpinnerFrame();
// The progress sink of the lower layers, advancing the message line; installed at start-up.
ProgressSink& MsgLine_ProgressSink();
// The message line's window across the top of the frame, and its object. The window comes
// with the message line's drawing; until then both only mark the line as made.
void MessageLine_CreateWindow();
void MessageLine_Create();
void MessageLine_Delete();
bool MessageLine_Exists();
