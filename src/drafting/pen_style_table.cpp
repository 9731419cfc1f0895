// The user pen-style table.
#include "drafting/pen_style_table.h"

#include "base/document_units.h"
#include "base/istring.h"

#include <cstddef>
#include <string>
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

int32_t PenStyleTable::CountStyles() {
    int32_t n = 0;
    while (n < GetCount() && Styles()[static_cast<size_t>(n)].builtIn != 0)
        ++n;
    return n;
}

int32_t PenStyleTable::CountTrailingEmpty() {
    int32_t n = 0;
    for (auto it = Styles().rbegin(); it != Styles().rend() && it->builtIn == 0; ++it)
        ++n;
    return n;
}

int16_t PenStyleTable::RemoveStyle(int32_t n, uint8_t /*flag*/) {
    const int32_t entry = CountStyles() + n;
    if (n < 1 || entry > GetCount())
        return 0;
    Styles().erase(Styles().begin() + (entry - 1));
    return 1;
}

void PenStyleTable::AddBuiltInStyles(const std::string (&names)[9]) {
    if (CountStyles() > 0)
        return;
    // Heavy, extra heavy and patterned black pens, three heavy coloured pens and a heavy
    // dashed one.
    const struct {
        RGB8 colour;
        float weight;
        uint8_t pattern;
    } kStyles[9] = {{RGB8(0, 0, 0), 2.0f, 0},   {RGB8(0, 0, 0), 3.0f, 0},   {RGB8(0, 0, 0), 1.0f, 1},
                    {RGB8(0, 0, 0), 1.0f, 2},   {RGB8(0, 0, 0), 1.0f, 3},   {RGB8(255, 0, 0), 2.0f, 0},
                    {RGB8(0, 0, 255), 2.0f, 0}, {RGB8(0, 255, 0), 2.0f, 0}, {RGB8(0, 0, 0), 2.0f, 1}};
    std::vector<PenStyle> table;
    for (int i = 0; i < 9; ++i) {
        PenStyle style;
        style.color = kStyles[i].colour;
        style.weight = kStyles[i].weight;
        style.pattern = kStyles[i].pattern;
        style.builtIn = static_cast<int16_t>(i + 1);
        style.name = names[i];
        table.push_back(style);
    }
    table.insert(table.end(), Styles().begin(), Styles().end());
    Styles() = table;
}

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

namespace {
std::string BuiltInName(int i) {
    const uint32_t id = static_cast<uint32_t>(4781 + i);
    const char* text = gIString ? gIString->GetString(id) : nullptr;
    std::string name = text && *text ? text : "Style " + std::to_string(i + 1);
    if (gIString)
        gIString->ReleaseString(id);
    return name;
}
}  // namespace

void PenStyleTable::InitDefaults() {
    const int32_t builtIn = CountStyles();
    Styles().erase(Styles().begin(), Styles().begin() + builtIn);
    std::string names[9];
    for (int i = 0; i < 9; ++i)
        names[i] = BuiltInName(i);
    AddBuiltInStyles(names);
    // The heavy pens are physical widths (a weight of -w is w inches): round millimetres for a
    // metric unit, round inches otherwise.
    const bool metric = IsMetricUnit(-1) != 0;
    const float heavy = metric ? 0.5f / 25.4f : 0.02f;
    const float extraHeavy = metric ? 0.7f / 25.4f : 0.03f;
    for (int32_t n = 0; n < CountStyles(); ++n) {
        PenStyle& style = Styles()[static_cast<size_t>(n)];
        if (style.weight == 2.0f)
            style.weight = -heavy;
        else if (style.weight == 3.0f)
            style.weight = -extraHeavy;
    }
}

void PenStyleTable_Create() { PenStyleTable::InitDefaults(); }

void PenStyleTable_Write() {}
