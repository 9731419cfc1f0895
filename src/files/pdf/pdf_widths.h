// The width lists of the PDF writer's font resources: the advance widths of codes 31 to 255 in
// thousandths of the text size, one list per metric-compatible face and the common list.
#pragma once

#include <cstdint>

constexpr int kPdfWidthCount = 225;  // codes 31 to 255

enum class PdfWidthList : uint8_t {
    Common,  // the resources without a face of their own
    SansRegular,
    SansBold,
    SansItalic,
    SerifRegular,
    SerifBold,
    SerifBoldItalic,
    SerifItalic,
    MonoRegular,
    MonoBold,
    MonoBoldItalic,
    MonoItalic,
};

// The list's kPdfWidthCount values.
const int16_t* PdfWidths(PdfWidthList list);
// The font file the list was measured from.
const char* PdfWidthSource(PdfWidthList list);
