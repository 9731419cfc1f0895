// The small value dialogs of the pen and dimension menus: Set Text Size (one size in points or
// in any length unit, for text heights and line weights) and Arrow Sizes (the dot size and the
// arrowhead of one line style, as length and width or as side and opening angle).
#pragma once

#include <cstdint>
#include <string>

#include "base/ds_line_font.h"
#include "toolkit/qen_dialog.h"

// The size dialog on a signed size: 0 or more is points, negative is minus a length in inches.
// The title is the prompt when one is given. 1 on OK (the value rewritten), 0 on Cancel.
int16_t FontSizeDlg_Run(double* value, const char* unitText, const char* prompt);
// The same on a float; 0 at once without a value.
int16_t FontSizeDlg_RunFloat(float* value, const char* unitText, const char* prompt);

// Reads a typed size: a number (commas are decimal points while the number format uses a
// decimal comma) and the word after it (at most 19 characters, empty when none). False, with
// nothing written, when the text does not start with a finite number.
bool FontSize_ParseTyped(const char* text, double* number, std::string* word);

class qenFontSizeDlgC : public qenDialog {
public:
    static constexpr int32_t kField = 101, kUnits = 104;
    static constexpr int16_t kUnitCount = 9;
    // Without a value or a unit text no control is built and the dialog ends at once with 0.
    qenFontSizeDlgC(double* value, const char* unitText, uint32_t flags, uint32_t style);
    ~qenFontSizeDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

private:
    void WriteField();
    bool ReadField();
    void ChangeUnit(int16_t index);
    void SelectEntry(int16_t index);

    double* value_;
    double inches_ = 0.0;       // the size as a length
    double shown_ = 0.0;        // the number in the field, in shownUnit_
    int16_t shownUnit_ = kUnitPointsCode;
    int16_t selUnit_ = -1;
    int16_t selIndex_ = 0;
    int16_t lastChosen_ = 0;    // the entry last chosen from the list
    std::string lastText_;      // the text the dialog wrote last
    int16_t writing_ = 0;
    bool built_ = false;
    static constexpr int16_t kUnitPointsCode = 10;
};

// Bits of the arrow sizes' mixed flags (also dsLineFont::kMixedLength and kMixedWidth).
constexpr uint8_t kArrowMixedLength = dsLineFont::kMixedLength;
constexpr uint8_t kArrowMixedWidth = dsLineFont::kMixedWidth;

// The Arrow Sizes dialog on the caller's line style, edited in place while it is open; Cancel
// puts back the record as it was when the dialog was shown. Lengths in the document unit,
// the angle in degrees. The title is "<prefix> Arrow Sizes" when a prefix is given.
class qenArrowSizeDlgC : public qenDialog {
public:
    static constexpr int32_t kDot = 101, kLength = 102, kWidth = 103, kSide = 104, kAngle = 105;
    qenArrowSizeDlgC(dsLineFont* record, const char* prefix, uint32_t flags, uint32_t style);
    ~qenArrowSizeDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

private:
    void ShowLength(int32_t id, double inches);
    void ShowField(int32_t id);
    void ShowAll();
    void UpdateFrom(int32_t id);

    dsLineFont* record_;
    dsLineFont backup_;
    int16_t updating_ = 0;
};

// Runs the Arrow Sizes dialog on the pen; mixed tells which sizes of the edited entities differ
// (their fields start empty). On OK (answer 1) the pen holds the values; a mixed size the user
// did not change comes back as 0 (each entity keeps its own). Cancel (answer 0) leaves the pen
// as it was.
int16_t ArrowSizeDlg_Run(dsLineFont* pen, uint8_t mixed, const char* prefix);

// The Pen Style dialog, modal: n 0 defines a new user style (starting from the default pen's
// style), n of 1 or more edits user style n; 1 for OK, 0 for Cancel (what Apply stored stays).
int16_t PenStylesDlg_Run(int16_t n);

class TextSizeDialog;
// The same as the font table's text-size dialog (installed at start-up).
TextSizeDialog& Menus_TextSizeDialog();
