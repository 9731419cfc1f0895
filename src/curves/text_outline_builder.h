// The builder of a text's outline curves: each glyph contour walked segment by segment into
// lines and exact quadratic pieces (cubic Bezier chains), joined into chains per character.
#pragma once

#include "entities/text_outline_curves.h"

class TextOutlineBuilder : public TextOutlineCurves {
public:
    void Build(TextClass* text, qenList* curves, qenList* groups) override;
};

// The one instance the program installs (Text_InstallOutlineCurves).
TextOutlineBuilder& Curves_TextOutlineBuilder();
