// The import of one catalog 2D part (a DXF or DWG file the parts catalog wrote) into the open
// document: options from a DXF filter, the progress window, the open, the conversion, the hand-
// over of the new entities, the removal of the layers it made and left empty, the report of the
// kinds it does not convert, and the answers to the drawing reader's errors.
#pragma once

#include <cstdint>
#include <string>

#include "base/file_spec.h"

class qenDXFFilterC;

// The texts of the import (the language file's numbers).
namespace catalog_text {
constexpr uint32_t kTitle = 3195;            // line 1 of the progress window
constexpr uint32_t kOpening = 747;           // line 2 while the file is opened
constexpr uint32_t kReading = 748;           // line 2 once the reader reports progress
constexpr uint32_t kErrorTitle = 749;        // "%s: %s" title of the reader's error boxes
constexpr uint32_t kErrorGoOn = 750;         // kinds 1 and 3
constexpr uint32_t kErrorRead = 751;         // kind 4
constexpr uint32_t kErrorMessage = 752;      // kind 2: "%s # %d\n%s %d (%s)"
constexpr uint32_t kErrorCode = 753;
constexpr uint32_t kErrorVersion = 755;      // kind 6
constexpr uint32_t kErrorOther = 756;        // any other kind
constexpr uint32_t kOpenFailedTitle = 757;   // the box of a file that cannot be opened
constexpr uint32_t kReportTitle = 746;       // the box of the kinds not converted
constexpr uint32_t kSkipQuestion = 5325;     // kind 5, and an exception while opening
}  // namespace catalog_text

// Reads the part of the file (its folder followed by its name, as they stand) into the open
// document with the filter's options (null: create layers, remove empty ones, show all, inches;
// a units index outside 0..4 keeps the unit of the previous import). The flag is taken as it is
// given (callers pass 1). 1 when the file was read and converted, else 0; an import the reader's
// error abandons adds no entity.
int16_t DxfToolkit_ImportFile(FileSpec spec, int16_t flag, const qenDXFFilterC* filter);

// The reader's error routine: 1 lets the reader go on (kind 3 answered OK); every other answer
// leaves the import through DxfToolkitAbandon or, for kind 5 answered OK, DxfToolkitSkip.
int16_t DxfToolkit_OnKitError(int16_t kind);
// The reader's progress in percent while it loads the file and while it reads the drawing.
void DxfToolkit_OnLoadProgress(int16_t percent);
void DxfToolkit_OnReadProgress(int16_t percent);

// What the error routine throws: the import is abandoned (result 0, nothing added), or the
// conversion starts over once (a second skip abandons).
struct DxfToolkitAbandon {};
struct DxfToolkitSkip {};

// The reader's last error: its code (0 none) and the reader's description of it.
int16_t DxfToolkit_LastError();
const std::string& DxfToolkit_ErrorText();
// Sets the reader's last error (the reader's own calls and the tests).
void DxfToolkit_SetLastError(int16_t code, const std::string& text);

// The report's text of the counts of DxfToolkit_State(), empty when no box is due (every count
// 0, or only the multi-line texts').
std::string DxfToolkit_ReportText();

// The unit code of the previous import (1 inches at start); Reset sets it back (tests).
int16_t DxfToolkit_LastUnitCode();
void DxfToolkit_ResetImportState();
