// Fonts and text of the window layer: the font table filled from the system's families, font
// selection with its cache, text drawn and measured in the target (program text is
// Windows-1252, converted at the window system's edge), and the XOR labels of the drafting
// assistant.
#pragma once

#include <cstdint>
#include <string>

// Font style flags of W2D_SelectFont.
constexpr uint8_t kFontBold = 1;
constexpr uint8_t kFontItalic = 2;
constexpr uint8_t kFontUnderline = 4;
constexpr uint8_t kFontForceNew = 128;

// Fills the font table: the fixed records, then the system's families (each once), TrueType
// first, then by name; ids renumbered by index.
void FONT_LoadSystemFonts();
// Shut-down hook of the table (the table lives for the run).
void FONT_FreeSystemFonts();
// Selects a font of the table into the target (see the cache rule); nothing for an index
// outside the table.
void W2D_SelectFont(int16_t index, int16_t height, uint8_t flags);
// The fonts W2D_SelectFont created so far (tests and benchmarks).
int32_t W2D_FontsCreated();
// Metrics of the target's font; 0 without a target.
int16_t W2D_GetTextMetrics(int16_t* height, int16_t* ascent);
// Draws a text with its baseline the external leading above y.
void W2D_TextOut(int16_t x, int16_t y, const char* text);
// Width (and height) of a text in the target's font; 0 without a target.
int16_t W2D_GetTextExtent(const char* text, int16_t* height);
// Draws a text so that drawing it again at the same place erases it.
void W2D_DrawXorLabel(int16_t x, int16_t y, const char* text, bool bold);
// Number of cached XOR labels.
int32_t W2D_XorLabelCount();
// Windows-1252 text as UTF-8.
std::string Win_TextToUtf8(const char* text);
