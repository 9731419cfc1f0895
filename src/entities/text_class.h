// TextClass: the text entity (type 5), placed in the plane of the work plane it was made on.
#pragma once

#include "document/ent_data.h"
#include "math/pt3d.h"

class qenList;

class TextClass : public EntData {
public:
    // A text at the point; its normal is the current work plane's ((0, 0, 1) without one).
    explicit TextClass(const Pt3D& at);

    // The glyph outlines as curve entities that are not in the document (the caller owns
    // them), appended to curves; with groups also one group per glyph holding its curves.
    // Texts keep no glyph records yet, so nothing is made unless an outline source is set.
    void BuildOutlineCurves(qenList* curves, qenList* groups);
    // Where BuildOutlineCurves takes its outlines from (tests stand in for the glyphs); null
    // resets it.
    using OutlineSource = void (*)(TextClass* text, qenList* curves, qenList* groups);
    static void SetOutlineSource(OutlineSource source);
    // The attribute word of the text's font; 0 when the font gives no outlines (texts keep no
    // fonts yet: only an outline source gives outlines).
    int32_t GetFontAttr() const;
    // Lays the text out and gives the outline of its box: points 0 to 3 its corners (counter-
    // clockwise about the normal from the lower left), point 4 the first again. The box is that
    // of the glyph outlines in the text's plane; a text without outlines is laid out as its
    // insertion point alone, all five points on it. 0 for a text without points.
    int16_t ComputeLayout(Pt3D outline[5]);

    Pt3D Normal = Pt3D(0, 0, 1);
};
