// The default text metrics: the stroke font alone.
#include "entities/text_metrics.h"

#include <cmath>

#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_style.h"

namespace {

// Answers font questions from the stroke font alone until Text_InstallMetrics puts another object
// in gMetrics; Text_Metrics then hands out that one. The installed object is only pointed to, not
// deleted here.
TextMetrics gStrokeOnly;
TextMetrics* gMetrics = nullptr;

}  // namespace

bool TextMetrics::FontAscentDescent(int16_t fontId, int16_t pixelHeight, uint8_t /*flags*/,
                                    int16_t* ascent, int16_t* descent) {
    if (fontId != kFontPlotterId)
        return false;
    if (ascent)
        *ascent = pixelHeight;
    if (descent)
        *descent = 0;
    return true;
}

int32_t TextMetrics::TextWidth(const TextStyle& style, const char* text) {
    if (style.fontId != kFontPlotterId)
        return -1;
    // lround takes the width to the nearest pixel, where a plain cast would cut 7.6 to 7.
    return static_cast<int32_t>(std::lround(StrokeFont_TextWidth(text, style.pixelHeight)));
}

TextMetrics& Text_Metrics() { return gMetrics ? *gMetrics : gStrokeOnly; }

TextMetrics* Text_InstallMetrics(TextMetrics* metrics) {
    TextMetrics* before = gMetrics;
    gMetrics = metrics;
    return before;
}
