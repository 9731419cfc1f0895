// The small value dialogs of the pen menu: a typed number with its unit (the line weight of
// other sizes) and the arrowhead sizes of the selection or of the default pen.
#pragma once

#include <cstdint>

class dsLineFont;

// Shows the value with the unit's name under the title; true and the typed value (an
// expression is evaluated) when confirmed with a finite number; false when cancelled or when
// the text is not a finite number (the value is then unchanged).
bool FontSizeDlg_RunFloat(float* value, const char* unitName, const char* title);

// Bits of the arrow sizes' mixed word: the selection differs in length (1) or width (2).
constexpr uint8_t kArrowMixedLength = 1;
constexpr uint8_t kArrowMixedWidth = 2;

// The Arrow Sizes dialog on the pen's arrow length and width, titled "<text> Arrow Sizes". A
// mixed field starts empty. On OK (answer 1) the pen holds the typed values; a mixed field
// left empty, or a value that is not a positive finite number, comes back as 0 (which leaves
// each curve's own size as it is). Cancel (answer 0) leaves the pen alone.
int16_t ArrowSizeDlg_Run(dsLineFont* pen, uint8_t mixed, const char* text);

// The Pen Style dialog, modal: n 0 defines a new user style (starting from the default pen's
// style), n of 1 or more edits user style n; 1 for OK, 0 for Cancel (what Apply stored stays).
int16_t PenStylesDlg_Run(int16_t n);

class TextSizeDialog;
// The text-size dialog of the font size item "Other" (FontSizeDlg_Run): the typed-value dialog
// titled "Text Size" on the value with the unit's name; false when cancelled.
bool FontSizeDlg_Run(float* value, const char* unitName, const char* prompt);
// The same as the font table's text-size dialog (installed at start-up).
TextSizeDialog& Menus_TextSizeDialog();
