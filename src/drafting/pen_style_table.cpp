// The user pen-style table.
#include "drafting/pen_style_table.h"

#include <cstddef>
#include <vector>

namespace {
std::vector<PenStyle>& Styles() {
    static std::vector<PenStyle> styles;
    return styles;
}
} // namespace

int32_t PenStyleTable::GetCount() { return static_cast<int32_t>(Styles().size()); }

const PenStyle* PenStyleTable::GetStyle(int32_t n) {
    if (n < 1 || n > GetCount())
        return nullptr;
    return &Styles()[static_cast<size_t>(n - 1)];
}

int32_t PenStyleTable::AddStyle(const PenStyle& style) {
    Styles().push_back(style);
    return GetCount();
}

int32_t PenStyleTable::Find(const RGB8& colour, float weight, uint8_t pattern, float scale) {
    for (int32_t n = 1; n <= GetCount(); ++n) {
        const PenStyle& s = Styles()[static_cast<size_t>(n - 1)];
        if (s.color.Equals(colour) && s.weight == weight && s.pattern == pattern && s.scale == scale)
            return n;
    }
    return 0;
}

void PenStyleTable::Reset() { Styles().clear(); }

void PenStyleTable::SetStyle(dsLineFont& font, uint8_t index) {
    if (GetCount() == 0 || index > GetCount())
        return;
    font.styleIndex = index;
    ApplyStyle(font);
    // The setters clear the index when they change a field; the line style follows the style.
    font.styleIndex = index;
}

void PenStyleTable::ApplyStyle(dsLineFont& font) {
    if (font.styleIndex == 0)
        return;
    const PenStyle* style = GetStyle(font.styleIndex);
    if (!style)
        return;
    font.SetColor(style->color);
    font.SetPattern(style->pattern);
    font.SetScale(style->scale);
    font.SetWeight(style->weight);
}

void PenStyleTable_Create() {}

void PenStyleTable_Write() {}
