// The pen values every entity and layer carries: the colour RGB8, the double colour DColor and
// the line style dsLineFont (pattern, arrowheads, colour, pattern scale, weight).
#pragma once

// Their stored forms (Write, Read) belong to the document layer, which defines them in
// document/stream/ds_line_font_stream.cpp; only the document layer and those above it call them.

#include <cstdint>

class DocumentStream;

// A colour of three doubles from 0 to 1.
struct DColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    // The three doubles; the group forms enclose them in a group with the caller's label.
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t Read(DocumentStream* s, uint8_t type);
    int16_t WriteGroup(DocumentStream* s, uint8_t type, const char* label) const;
    int16_t ReadGroup(DocumentStream* s, uint8_t type);
};

// Red, green and blue, one byte each, in this order.
struct RGB8 {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    RGB8() = default;
    RGB8(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}

    // From doubles: above 1 gives 255, below 0 gives 0, else the value times 255, truncated.
    void Set(double r, double g, double b);
    void SetFromVector(const DColor& colour) { Set(colour.red, colour.green, colour.blue); }
    int16_t Equals(const RGB8& other) const {
        return red == other.red && green == other.green && blue == other.blue ? 1 : 0;
    }
    int16_t Differs(const RGB8& other) const { return Equals(other) ? 0 : 1; }

    // The record "RGB8": group, three bytes, group end.
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t Read(DocumentStream* s, uint8_t type);
};

// Bits of the arrow bytes: bits 0 to 6 the style, bit 7 set while the arrowhead is shown.
constexpr uint8_t ARROW_STYLE_MASK = 0x7F;
constexpr uint8_t ARROW_SHOWN_FLAG = 0x80;

// The line style (pen) of an entity or a layer.
class dsLineFont {
public:
    uint8_t styleIndex = 0;  // user pen style followed (1-based), 0 none
    uint8_t pattern = 0;     // index into the line-pattern table
    uint8_t arrowStart = 1;  // style and shown flag at the start; a point keeps its symbol here
    uint8_t arrowEnd = 1;    // the same at the end
    float arrowLength = 0.25f;
    float arrowWidth = 0.1f;
    RGB8 color;              // black
    float scale = 1.0f;      // pattern scale
    float weight = 1.0f;     // above 0 pixels; 0 or less a width in model units
    uint8_t editedMask = 0;  // fields the pen pages changed; never stored
    uint8_t mixedMask = 0;   // the arrow sizes of the edited entities differ; never stored

    // The user pen style followed; the pen-style table (drafting/pen_style_table.h) makes a
    // line style follow one. Changing the colour, pattern, scale or weight ends it.
    uint8_t GetStyleIndex() const { return styleIndex; }

    uint8_t GetPattern() const { return pattern; }
    void SetPattern(uint8_t p);
    void GetColor(RGB8* out) const;
    const RGB8& GetColor() const { return color; }
    void SetColor(const RGB8& c);
    float GetScale() const { return scale; }
    void SetScale(float s);
    float GetWeight() const { return weight; }
    void SetWeight(float w);

    uint8_t GetArrowStart() const { return arrowStart & ARROW_STYLE_MASK; }
    uint8_t GetArrowEnd() const { return arrowEnd & ARROW_STYLE_MASK; }
    void SetArrowStart(uint8_t v) { arrowStart = static_cast<uint8_t>((arrowStart & ARROW_SHOWN_FLAG) | (v & ARROW_STYLE_MASK)); }
    void SetArrowEnd(uint8_t v) { arrowEnd = static_cast<uint8_t>((arrowEnd & ARROW_SHOWN_FLAG) | (v & ARROW_STYLE_MASK)); }
    int16_t GetArrowStartFlag() const { return (arrowStart & ARROW_SHOWN_FLAG) ? 1 : 0; }
    int16_t GetArrowEndFlag() const { return (arrowEnd & ARROW_SHOWN_FLAG) ? 1 : 0; }
    void SetArrowStartFlag(int16_t on);
    void SetArrowEndFlag(int16_t on);

    float GetArrowLength() const { return arrowLength; }
    float GetArrowWidth() const { return arrowWidth; }
    // Values of 1e-6 and below, and values that are not finite, leave the field as it was.
    void SetArrowLength(float v);
    void SetArrowWidth(float v);
    // The size of dot and slash terminators: the arrow length under another name.
    float GetDotSize() const { return arrowLength; }
    void SetDotSize(float v) { SetArrowLength(v); }
    // Length of an arrowhead's side: sqrt(length^2 + width^2 / 4).
    double GetArrowSide() const;
    // Full opening angle of an arrowhead in degrees: 2 atan2(width / 2, length).
    double GetArrowOpening() const;
    // Keeps the angle and gives the side s (nothing for s of 1e-6 or less, or not finite).
    void SetArrowSide(double s);
    // Keeps the side and gives the full angle a in degrees (nothing outside (1e-6, 180)).
    void SetArrowOpening(double a);

    // Bits of the mixed flags: the edited entities differ in arrow length (1) or width (2).
    static constexpr uint8_t kMixedLength = 1;
    static constexpr uint8_t kMixedWidth = 2;
    uint8_t TestMixed(uint8_t bits) const { return mixedMask & bits; }

    uint8_t TestEdited(uint8_t bits) const { return editedMask & bits; }
    void MarkEdited(uint8_t bits) { editedMask |= bits; }
    void ClearEdited() { editedMask = 0; }

    // The record "dsLineFont". Format versions above 5 add the record version and the style
    // index; a reader with record format above 5 expects them.
    int16_t Write(DocumentStream* s, uint8_t type, int16_t formatVersion) const;
    int16_t Read(DocumentStream* s, uint8_t type, int16_t recordFormat);
};
