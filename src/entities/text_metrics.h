// TextMetrics: what texts need to know of the window layer's fonts: the ascent and descent of a
// font at a pixel height and style, and the width of a text. The window layer installs it over
// its font selection; the default answers for the stroke font only.
#pragma once

#include <cstdint>

struct TextGlyph;
struct TextStyle;

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Ascent and descent in pixels of the font (by id) at the pixel height with the style bits;
    // false when the font cannot be had. The stroke font: all ascent.
    virtual bool FontAscentDescent(int16_t fontId, int16_t pixelHeight, uint8_t flags,
                                   int16_t* ascent, int16_t* descent);
    // The width of a text in the style's font at its pixel height, in pixels; -1 when the font
    // cannot be had. The stroke font: the sum of its advances.
    virtual int32_t TextWidth(const TextStyle& style, const char* text);
    // The outlines of the characters in the style's font and flags at 120 pixels into the
    // records (one per character, as many as the text has; glyph units, each character after
    // the advances before it): every contour's start point last, flags 1 on the outline and 0
    // quadratic control points, the contour holding the leftmost point first and outer, the
    // others holes (all outer for ! " # % * : ; = ? i j). The records' old contours are freed.
    // False when the font gives no outlines (the default: only the window layer has them).
    virtual bool GlyphOutlines(const TextStyle& /*style*/, const char* /*text*/,
                               TextGlyph* /*records*/, int32_t /*count*/) {
        return false;
    }
};

// The installed metrics (the default while none is).
TextMetrics& Text_Metrics();
// Installs one (null restores the default); answers the one installed before.
TextMetrics* Text_InstallMetrics(TextMetrics* metrics);
