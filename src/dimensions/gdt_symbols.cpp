// Tolerance symbols: stand-in characters in the pinned sans face.
#include "dimensions/gdt_symbols.h"

#include <algorithm>
#include <array>

#include "platform/w32/gdi.h"

namespace {

// Straightness, flatness, circularity, cylindricity, line and surface profile, angularity,
// perpendicularity, parallelism, position, concentricity, symmetry, circular and total runout.
constexpr std::array<const char*, 14> kSymbols = {"-", "#", "o", "O", "n", "d", "<", "L",
                                                  "/", "+", "@", "=", "r", "t"};

}  // namespace

const char* GDT_GetSymbol(int16_t index) {
    if (index < 0 || static_cast<size_t>(index) >= kSymbols.size())
        return "";
    return kSymbols[static_cast<size_t>(index)];
}

w32::HFONT GDT_GetSymbolFont(int16_t style, int16_t size) {
    const int height = std::max<int>(size, 4);
    return w32::CreateFontA(-height, 0, 0, 0, (style & 1) ? 700 : 400, (style & 2) ? 1 : 0, 0, 0,
                            0, 0, 0, 0, 0, "Arial");
}
