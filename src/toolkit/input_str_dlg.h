// The small modal prompts for one value: "Input String" (a line of text, also read as an
// expression or a 16-bit whole number) and "Input XYZ" (the three coordinates of a point).
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/qen_dialog.h"

// "Input String": a group box holding the caller's prompt around one edit field, OK and Cancel.
// The caller owns the prompt and the buffer; the field shows the buffer when the prompt opens
// and OK copies the typed text back (at most bufferLength - 1 characters and a terminating
// zero). Build it on the stack, optionally replace the title (SetTextGetOld), run DoModal: 1
// after OK, 0 after Cancel or closing.
class qenInputStrDlgC : public qenDialog {
public:
    enum : int32_t { kGroupId = 101, kFieldId = 102 };

    // owner: the window the prompt is placed over (none: placed on the screen); userData and
    // flags as for every dialog (callers pass 0 and 1, modal).
    qenInputStrDlgC(qenUserObj* owner, const char* prompt, char* buffer, int16_t bufferLength,
                    uint32_t userData = 0, uint32_t flags = kDlgModal);
    ~qenInputStrDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;

private:
    const char* prompt_;
    char* buffer_;
    int16_t bufferLength_;
    bool hasOwner_;
};

// "Input XYZ": three coordinate fields with their labels, the caller's prompt below, OK and
// Cancel. The fields show *x, *y, *z when the prompt opens; OK takes each field that holds a
// text that evaluates as an expression (the whole text) and keeps the others' coordinates.
class qenInputXYZDlgC : public qenDialog {
public:
    enum : int32_t { kXField = 102, kYField = 103, kZField = 104, kPromptId = 105 };

    qenInputXYZDlgC(const char* prompt, double* x, double* y, double* z, uint32_t userData = 0,
                    uint32_t flags = kDlgModal);
    ~qenInputXYZDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;
    // The X field opens holding the key, with the keyboard and the caret after it.
    void BeginWithKey(char key) { firstKey_ = key; }

private:
    double* x_;
    double* y_;
    double* z_;
    char firstKey_ = 0;
};

// Asks for a text, proposing *text; true and the typed text (at most maxLength characters) after
// OK, false after Cancel or closing (the text is then unchanged).
bool InputStrDlg_RunText(const char* prompt, std::string* text, int16_t maxLength = 255);
// Asks for a number, proposing *value in the document's precision; the confirmed text is
// evaluated as an expression (arithmetic, units, variables). 1 and the result in *value; 0
// after Cancel or closing, or when the text does not evaluate (the value is then unchanged).
int16_t InputStrDlg_RunExpression(const char* prompt, double* value);
// Asks for a 16-bit whole number, proposing *value. After OK the leading number of the text is
// read ("12ab" gives 12): 1 and the number in *value; 0 when the text does not begin with a
// number or the number lies outside -32768..32767, and after Cancel (the value unchanged).
int16_t InputStrDlg_RunNumber(const char* prompt, int16_t* value);
// Asks for a point in "Input XYZ"; 1 after OK (fields that do not evaluate keep their
// coordinates), 0 after Cancel or closing. A first key (the one a user began typing the point
// with) stands in the X field, which then has the keyboard with the caret after it.
int16_t InputXYZDlg_Run(const char* prompt, double* x, double* y, double* z, char firstKey = 0);
