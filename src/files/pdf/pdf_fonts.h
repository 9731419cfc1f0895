// The PDF writer's font tables: the 161 font resources ("F1" to "F161") with their base-font
// names and width lists, and the 100 font families whose four styles select them.
#pragma once

#include <cstdint>

#include "files/pdf/pdf_widths.h"

constexpr int32_t kPdfFontResourceCount = 161;
constexpr int32_t kPdfFontFamilyCount = 100;
// The font number the text drawing uses when no family matches (Helvetica, regular).
constexpr int32_t kPdfDefaultFontNumber = 316;

struct PdfFontResource {
    const char* baseFont;  // "/BaseFont" and "/FontName"
    PdfWidthList widths;
};

// A family and the resource numbers of its styles: regular, bold, bold italic, italic.
struct PdfFontFamily {
    const char* name;
    int16_t resources[4];
};

// Resource k, 1 to 161 (others read as 1).
const PdfFontResource& PdfFonts_Resource(int32_t k);
// Family 0 to 99 (others read as 0).
const PdfFontFamily& PdfFonts_Family(int32_t index);
// The resource a font number (4 x family index + style) selects; 1 outside 0 to 399.
int32_t PdfFonts_ResourceOfFontNumber(int32_t number);
