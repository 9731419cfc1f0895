// TextClass: the text entity (type 5): a run of Windows-1252 characters in one font, height and
// angle on a plane at an insertion point. Subtype 1 a plain text, 2 a transformed one (an angle,
// the stroke font or a turning transform), 3 a text along a curve (LINK_TEXT_CURVE), 4 a text
// box whose box text is wrapped in the rectangle of its two points.
#pragma once

#include <cstdint>
#include <vector>
#include <optional>
#include <string>

#include "document/ent_data.h"
#include "entities/text_style.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"

class qenList;

constexpr int32_t kTextChars = 256;  // the text field: 255 characters and a terminator

// One contour of a character's outline: one flag per point (1 on the outline, 0 a quadratic
// control point). Counts are 32-bit: real glyphs exceed 255 points.
struct GlyphContour {
    DPt3D* points = nullptr;
    uint8_t* pointFlags = nullptr;
    int32_t pointCount = 0;
    uint8_t isHole = 0;
};
// The outline of one character.
struct TextGlyph {
    GlyphContour* contours = nullptr;
    int32_t contourCount = 0;
};

class TextClass : public EntData {
public:
    TextClass();
    // A text at the point (the importers' text).
    explicit TextClass(const Pt3D& at);
    // A text at the point with its characters (at most 255 kept), then regenerated.
    TextClass(const Pt3D& at, const char* characters);
    ~TextClass() override;
    TextClass(const TextClass&) = delete;
    TextClass& operator=(const TextClass&) = delete;

    // Axes from the current work plane ((1,0,0), (0,1,0), (0,0,1) without one), empty text and
    // box text, no glyphs, subtype 1, the solid pen pattern at scale 1 without arrowheads.
    void InitDefaults();

    // ---- accessors (unscaled off: values times the entity's drawing scale) -----------------
    int16_t GetFontId() const { return style.fontId; }
    void SetFontId(int16_t id) { style.fontId = id; }
    uint8_t GetStyleFlags() const { return style.flags; }
    void SetFontFlags(uint8_t flags) { style.flags = flags; }
    double GetHeight(float* out, bool unscaled) const;
    void SetHeight(double height, bool unscaled);
    void SetHeightScaled(float height, bool unscaled) { SetHeight(height, unscaled); }
    void SetHeightPoints(float points, bool unscaled);
    float GetHeightPoints(float* out, bool unscaled) const;
    // Answers the height; the ascent is the whole height for the stroke font, else the font's
    // ascent share at the style's pixel height; descent = height - ascent.
    double GetAscentDescent(double* ascent, double* descent, bool unscaled) const;
    float GetAngle(float* out = nullptr) const { return style.GetAngle(out); }
    // Stores the angle (0 to 360) and moves between subtypes 1 and 2 (a stroke-font text is
    // always 2; subtype 3 keeps its subtype and glyphs); the glyphs are freed.
    void SetAngle(double degrees);
    // Copies at most 255 characters into the text field, terminated.
    void SetText(const char* characters);
    const char* GetText() const { return text; }
    // The box text: an owned copy (empty for null); answers 1.
    int16_t SetString(const char* characters);
    // The box text, null when there is none.
    const char* GetString() const { return boxText ? boxText->c_str() : nullptr; }
    // The box text copied into the buffer (at most length - 1 characters) when all are given;
    // answers the box text.
    const char* CopyBoxText(char* buffer, int32_t length) const;
    uint8_t GetBoxAlign() const { return boxAlign; }
    // Only 0 (left), 1 (centred) and 2 (right) are taken.
    void SetBoxAlign(uint8_t align);
    // The outline flag (header bit 0x20000000): set, a plain text is drawn from its outlines.
    // 1 while it is clear.
    int16_t IsOutlineHidden() const { return TestFlags(ENT_FLAG_NO_OUTLINE, true) ? 0 : 1; }
    // Sets the outline flag when on is 0, clears it otherwise.
    void SetFlagBit29(int16_t on);
    // Frees the glyph records.
    void FreeGlyphs();
    // The text's outlines as lines appended to the list (not the document), by the outline
    // conversion of Change Type in its list mode; a dimension's explode hands its texts here.
    // 0 when no conversion is installed or it failed.
    int16_t ExplodeToList(qenList* list);
    // The outline conversion (text, as lines, list) that ExplodeToList runs; the conversions
    // install it (null: none). Answers the one installed before.
    using OutlineConverter = int16_t (*)(TextClass* text, int16_t asLines, qenList* list);
    static OutlineConverter InstallOutlineConverter(OutlineConverter converter);

    // ---- layout (text_layout.cpp) --------------------------------------------------------------
    // Width of the longest line in model units (the stored height; times the X axis's length).
    double GetWidth();
    // Builds the glyph records: none for a plain text drawn by the system's text output; the
    // stroke font's or the outline font's glyphs placed on the baseline, broken into lines.
    // Texts along a curve get none yet.
    void RegenerateGlyphs();
    // One empty record per character (for the stroke font with its contours of 20 points);
    // false when the records cannot be had.
    bool AllocGlyphs();
    // Fills the records from glyph g on for the characters and places them at point p.
    void LayoutGlyphs(const char* characters, int32_t p, int32_t g);
    // Places the characters one by one along the curve from its start: each glyph's x along
    // the tangent at its arc length, every glyph rolled by the first one's turn towards the up
    // hint (point 2 - point 1); a space advances one height. Stops where a glyph or a point of
    // the curve cannot be had.
    void LayoutAlongCurve(EntData* curve);
    // Moves the glyphs after each line break to the margin, one height lower per line.
    void BreakGlyphLines();
    // Transforms the points of count records from the first.
    void TransformGlyphs(const Matrix3D* matrix, int32_t count, int32_t first);

    // The glyph outlines as curve entities that are not in the document (the caller owns
    // them), appended to curves by the installed builder (entities/text_outline_curves.h);
    // with groups also one group per glyph. A plain text is laid out as a transformed one for
    // it and is plain again afterwards; the pen pattern becomes 0.
    void BuildOutlineCurves(qenList* curves, qenList* groups);
    // The collected outline of the character at the index: each contour of its glyph walked
    // as the drawing walks it but gathered instead of drawn (the stroke font's strokes open,
    // every other contour closed), a line as its two ends and a
    // quadratic spline as 5 points (20 while printing), one polyline per contour in contour
    // order, with whether it is a hole. Answers the number of contours (outlines emptied
    // first); 0 without glyph records or for an index outside them. The callers that explode
    // or convert a text into polylines take the outlines from here.
    struct CollectedContour {
        std::vector<Pt3D> points;
        bool hole = false;
    };
    int32_t GetGlyphOutline(int32_t index, std::vector<CollectedContour>* outlines) const;
    // 1 when the text's font is a TrueType face (the first font record from index 1 with its
    // id), else 0: the stroke font and unknown fonts give no outline curves.
    int32_t GetFontAttr() const;
    // The text's box, five points (the fifth the first): from the point, up by the height less
    // the font's descent (times the lines of a backslash-P text, which grow it downwards) and
    // along by the width (0.0001 at least; one height along a curve), turned by the angle; a
    // plain outline-font text stands on the current view's axes; a text box is its corners. 0
    // for a text without points.
    int16_t ComputeLayout(Pt3D box[5]);

    // ---- drawing and picking (text_draw.cpp) ---------------------------------------------------
    // The text's colour for the mode (10 while highlighted), then a text box wrapped in its
    // rectangle or the text by text output or from its outlines, its point and selection marks.
    void DrawGeometry(int16_t mode) override;
    // Subtypes 1 to 3: text output for a plain text without outlines and for one that faces the
    // screen exactly; otherwise the glyphs, filled for a TrueType face, stroked for the rest.
    // Text output draws nothing at 2 pixels or less.
    void DrawGdiText(int16_t mode);
    // Each line of the text at (x, y) and below, line step times 1.1 (truncated) apart.
    void DrawTextLine(int32_t lineStep, int16_t x, int16_t y, const char* characters);
    // A text box: its box text wrapped into the pixel rectangle of its two points.
    void DrawTextBox(int16_t mode);
    // Whether drawing uses the window layer's text output in the current view.
    bool DrawnByTextOutput() const;
    // The box of a text box's points, of the glyph points, or of the layout's corners without
    // glyphs (a plain text standing on the view's axes); request -2 gives the baseline of a
    // text without glyphs.
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    // A text box's corners, the insertion point, a glyph point in the pick box, or the pick's
    // centre inside the layout box (kind 3, the point on the text's plane). 1 on a hit.
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;

    // ---- entity operations ------------------------------------------------------------------
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    int16_t Tessellate(int16_t mode, int32_t a, int32_t b) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // Regenerate: parents brought up to date, the glyphs rebuilt, extents, snap points and
    // dependants told.
    int16_t Changed() override;
    int16_t ScaleLineWeight(double first, double second) override;

    // The restore of the undo snapshot (kind 6).
    static int16_t RestoreUndoSnapshot(EntData* entity, void* data, int32_t size);

    // ---- fields -----------------------------------------------------------------------------
    char text[kTextChars] = {};
    TextStyle style;
    Pt3D normal = Pt3D(0, 0, 1);
    Pt3D xAxis = Pt3D(1, 0, 0);  // its length is a width factor
    Pt3D yAxis = Pt3D(0, 1, 0);
    TextGlyph* glyphs = nullptr;  // built by layout, never stored
    int16_t glyphCount = 0;
    int16_t extentsViewKind = 0;
    uint8_t boxAlign = 0;
    std::optional<std::string> boxText;

private:
    double DrawingScale() const;
    // The stroke glyphs of the characters into the records from g, each moved along x by the
    // advances before it (times 120).
    void CopyStrokeGlyphs(const char* characters, int32_t g);
    // The shift that brings glyph `from` (after k blanks) to the margin line.
    Pt3D LineMarginShift(int32_t from) const;
    // No angle, glyphs, not the stroke font, the normal along the viewing direction and the X
    // axis along the view's x axis.
    bool FacesScreen() const;
};
