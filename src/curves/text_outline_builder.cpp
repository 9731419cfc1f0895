// Outline curves of a text: lines for the straight segments of its glyph contours, an exact
// cubic Bezier piece for each quadratic one, merged into chains character by character, and on
// request one group of each character's chains.
#include "curves/text_outline_builder.h"

#include <cmath>
#include <new>

#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_convert.h"
#include "curves/line_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "entities/text_layout.h"

namespace {

constexpr double kShortestSpline = 0.0001;

bool Same(const Pt3D& p, const Pt3D& q) {
    return std::fabs(p.x - q.x) <= 1e-6 && std::fabs(p.y - q.y) <= 1e-6 && std::fabs(p.z - q.z) <= 1e-6;
}

// The quadratic from a to c with control b as the cubic Bezier it equals.
EntData* QuadraticPiece(const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    const Pt3D points[4] = {a, a + (b - a) * (2.0 / 3.0), c + (b - c) * (2.0 / 3.0), c};
    BSplClass* spline = BSplClass::BSplClassFromPoints(points, 4, 2);
    if (!spline)
        return nullptr;
    spline->Changed();
    return spline;
}

// One contour's segments appended to the character's curves.
void ContourCurves(const GlyphContour& contour, qenList* out) {
    int32_t i = 0;
    Pt3D a, b, c, first;
    bool started = false;
    for (int32_t guard = 0; guard <= 2 * contour.pointCount; ++guard) {
        const int16_t kind = GlyphContour_NextSegment(&contour, &i, &a, &b, &c);
        if (kind == 0)
            break;
        if (!started) {
            first = a;
            started = true;
        }
        EntData* curve = nullptr;
        if (kind == 1) {
            if (!Same(a, b))
                curve = new (std::nothrow) LineClass(a, b);
        } else if ((c - a).Length() > kShortestSpline) {
            curve = QuadraticPiece(a, b, c);
        }
        if (curve && !out->Append(curve))
            delete curve;
        if (Same(c, first))
            break;
    }
}

}  // namespace

void TextOutlineBuilder::Build(TextClass* text, qenList* curves, qenList* groups) {
    if (!text || !curves || !text->glyphs)
        return;
    for (int32_t g = 0; g < text->glyphCount; ++g) {
        const TextGlyph& glyph = text->glyphs[g];
        qenList character;
        for (int32_t k = 0; glyph.contours && k < glyph.contourCount; ++k)
            if (glyph.contours[k].points && glyph.contours[k].pointFlags)
                ContourCurves(glyph.contours[k], &character);
        if (character.GetCount() == 0)
            continue;
        qenList merged;
        MergeCurveList(&character, &merged);
        qenList kept;
        for (int32_t m = 0; m < merged.GetCount(); ++m) {
            auto* e = static_cast<EntData*>(merged.GetItem(m));
            if (e && curves->Append(e))
                kept.Append(e);
            else
                delete e;
        }
        if (groups && kept.GetCount() > 0)
            if (GroupClass* group = Group_FromEntities(&kept); group && !groups->Append(group))
                delete group;
    }
}

TextOutlineBuilder& Curves_TextOutlineBuilder() {
    static TextOutlineBuilder builder;
    return builder;
}
