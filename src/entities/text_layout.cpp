// Text layout: lines, widths, the glyph records of the stroke font and of outline fonts placed
// on the text's baseline and broken into lines, and the walk of a glyph contour.
#include "entities/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "document/links/link_mgr.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"
#include "entities/text_metrics.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/body_entity.h"
#include "views/view_class.h"

namespace {

constexpr double kGlyphUnits = 120.0;
constexpr int16_t kMeasurePixels = 18;

bool IsBreakAt(const char* t, size_t i, size_t n) {
    return i + 1 < n && ((t[i] == '\r' && t[i + 1] == '\n') || (t[i] == '\\' && t[i + 1] == 'P'));
}

// The stroke glyph a character is drawn with: the degree sign as 161, a missing one as the
// space's.
const StrokeGlyph* LayoutStrokeGlyph(unsigned char c) {
    const StrokeGlyph* glyph = StrokeFont_Glyph(c == 176 ? 161 : c);
    return glyph ? glyph : StrokeFont_Glyph(32);
}

// The advance in text heights of a character as layout places it.
double LayoutAdvance(unsigned char c) {
    if (c == ' ')
        return kStrokeSpaceAdvance;
    const StrokeGlyph* glyph = LayoutStrokeGlyph(c);
    if (!glyph || !glyph->strokes || glyph->strokeCount == 0 || glyph->strokes[0].pointCount == 0 ||
        !glyph->strokes[0].points)
        return kStrokeSpaceAdvance;
    return glyph->strokes[0].points[0].z;
}

void FreeContours(TextGlyph& glyph) {
    for (int32_t c = 0; glyph.contours && c < glyph.contourCount; ++c) {
        MemFree(glyph.contours[c].points);
        MemFree(glyph.contours[c].pointFlags);
    }
    MemFree(glyph.contours);
    glyph.contours = nullptr;
    glyph.contourCount = 0;
}

Pt3D ToPt(const DPt3D& p) { return Pt3D(p.x, p.y, p.z); }

}  // namespace

std::vector<std::string> SplitTextLines(const char* text, int32_t capacity) {
    std::vector<std::string> lines(1);
    const char* t = text ? text : "";
    const size_t n = std::strlen(t);
    for (size_t i = 0; i < n; ++i) {
        // A break that starts at the last character is a character of the line.
        if (IsBreakAt(t, i, n) && i + 1 < n) {
            ++i;
            if (static_cast<int32_t>(lines.size()) >= capacity)
                break;
            lines.emplace_back();
            continue;
        }
        if (lines.back().size() < 255)
            lines.back().push_back(t[i]);
    }
    return lines;
}

std::string LongestTextLine(const char* text) {
    const char* t = text ? text : "";
    if (!std::strstr(t, "\\P"))
        return t;
    std::string longest;
    bool first = true;
    for (const std::string& line : SplitTextLines(t)) {
        if (first || line.size() > longest.size())
            longest = line;
        first = false;
    }
    return longest;
}

bool TextHasLineBreak(const char* text) {
    const char* t = text ? text : "";
    const size_t n = std::strlen(t);
    for (size_t i = 0; i < n; ++i)
        if (IsBreakAt(t, i, n))
            return true;
    return false;
}

int16_t GlyphContour_NextSegment(const GlyphContour* contour, int32_t* index, Pt3D* a, Pt3D* b,
                                 Pt3D* c) {
    if (!contour || !contour->points || !contour->pointFlags || !index || !a || !b || !c)
        return 0;
    const int32_t n = contour->pointCount;
    const int32_t i = *index;
    if (n < 2 || i < 0 || i >= n)
        return 0;
    const int32_t i1 = (i + 1) % n, i2 = (i + 2) % n;
    const Pt3D p0 = ToPt(contour->points[i]), p1 = ToPt(contour->points[i1]),
               p2 = ToPt(contour->points[i2]);
    const uint8_t f0 = contour->pointFlags[i] ? 1 : 0, f1 = contour->pointFlags[i1] ? 1 : 0,
                  f2 = contour->pointFlags[i2] ? 1 : 0;
    auto mid = [](const Pt3D& u, const Pt3D& v) { return (u + v) * 0.5; };
    if (f0 && f1) {
        *a = p0;
        *b = *c = p1;
        *index = i + 1;
        return 1;
    }
    if (f0 && !f1) {
        *a = p0;
        *b = p1;
        if (f2) {
            *c = p2;
            *index = i + 2;
        } else {
            *c = mid(p1, p2);
            *index = i + 1;
        }
        return 2;
    }
    if (!f0 && !f1) {
        *a = mid(p0, p1);
        *b = p1;
        if (f2) {
            *c = p2;
            *index = i + 2;
        } else {
            *c = mid(p1, p2);
            *index = i + 1;
        }
        return 2;
    }
    // A control point followed by a point on the outline: the spline from the point before.
    const int32_t before = i == 0 ? n - 1 : i - 1;
    const Pt3D pb = ToPt(contour->points[before]);
    *a = contour->pointFlags[before] ? pb : mid(p0, pb);
    *b = p0;
    *c = p1;
    *index = i + 1;
    return 2;
}

// ---- TextClass: width, glyph records, placement, lines -------------------------------------

double TextClass::GetWidth() {
    const std::string line = LongestTextLine(text);
    double width = 0.0;
    if (style.fontId == kFontPlotterId) {
        width = StrokeFont_TextWidth(line.c_str(), style.height);
    } else {
        TextStyle measuring = style;
        measuring.pixelHeight = kMeasurePixels;
        const int32_t pixels = Text_Metrics().TextWidth(measuring, line.c_str());
        width = pixels > 0 ? style.height * pixels / kMeasurePixels : 0.0;
    }
    const double factor = xAxis.Length();
    if (std::fabs(factor - 1.0) > 0.0001)
        width *= factor;
    return width;
}

bool TextClass::AllocGlyphs() {
    FreeGlyphs();
    const int32_t n = static_cast<int32_t>(strnlen(text, sizeof text));
    if (n == 0)
        return true;
    auto* records = static_cast<TextGlyph*>(MemAlloc(sizeof(TextGlyph) * static_cast<size_t>(n)));
    if (!records)
        return false;
    for (int32_t k = 0; k < n; ++k)
        records[k] = TextGlyph{};
    glyphs = records;
    glyphCount = static_cast<int16_t>(n);
    if (style.fontId != kFontPlotterId)
        return true;
    for (int32_t k = 0; k < n; ++k) {
        const StrokeGlyph* stroke = LayoutStrokeGlyph(static_cast<unsigned char>(text[k]));
        const int32_t strokes = stroke ? stroke->strokeCount : 0;
        if (strokes == 0)
            continue;
        auto* contours = static_cast<GlyphContour*>(MemAlloc(sizeof(GlyphContour) * static_cast<size_t>(strokes)));
        if (!contours)
            return true;  // the records made so far stay
        for (int32_t s = 0; s < strokes; ++s)
            contours[s] = GlyphContour{};
        records[k].contours = contours;
        records[k].contourCount = strokes;
        for (int32_t s = 0; s < strokes; ++s) {
            contours[s].points = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * kStrokeCopyPoints));
            contours[s].pointFlags = static_cast<uint8_t*>(MemAlloc(kStrokeCopyPoints));
            if (!contours[s].points || !contours[s].pointFlags)
                return true;
        }
    }
    return true;
}

void TextClass::CopyStrokeGlyphs(const char* characters, int32_t g) {
    double advance = 0.0;
    for (int32_t k = 0; characters[k] && g + k < glyphCount; ++k) {
        const auto c = static_cast<unsigned char>(characters[k]);
        const StrokeGlyph* stroke = LayoutStrokeGlyph(c);
        TextGlyph& glyph = glyphs[g + k];
        const int32_t strokes = stroke ? std::min<int32_t>(stroke->strokeCount, glyph.contourCount) : 0;
        for (int32_t s = 0; s < glyph.contourCount; ++s) {
            GlyphContour& contour = glyph.contours[s];
            contour.pointCount = 0;
            contour.isHole = 0;
            if (s >= strokes || !contour.points || !contour.pointFlags || !stroke->strokes[s].points)
                continue;
            // A text's copy keeps at most 20 points of a stroke.
            const int32_t n = std::min<int32_t>(stroke->strokes[s].pointCount, kStrokeCopyPoints);
            for (int32_t q = 0; q < n; ++q) {
                const DPt3D& p = stroke->strokes[s].points[q];
                contour.points[q] = DPt3D(static_cast<float>(p.x + advance * kGlyphUnits), p.y, 0.0f);
                contour.pointFlags[q] = stroke->strokes[s].flags[q];
            }
            contour.pointCount = n;
        }
        advance += LayoutAdvance(c);
    }
}

void TextClass::TransformGlyphs(const Matrix3D* matrix, int32_t count, int32_t first) {
    if (!glyphs || !matrix)
        return;
    for (int32_t k = std::max(first, 0); k < std::min<int32_t>(first + count, glyphCount); ++k)
        for (int32_t c = 0; glyphs[k].contours && c < glyphs[k].contourCount; ++c)
            if (glyphs[k].contours[c].points)
                TransformDPt3Ds(glyphs[k].contours[c].pointCount, glyphs[k].contours[c].points, matrix);
}

void TextClass::LayoutGlyphs(const char* characters, int32_t p, int32_t g) {
    if (!glyphs || !characters)
        return;
    const int16_t fontId = style.fontId;
    bool strokes = style.fontId == kFontPlotterId;
    if (!strokes) {
        const int32_t count = glyphCount - g;
        bool got = Text_Metrics().GlyphOutlines(style, characters, glyphs + g, count);
        if (!got && style.flags != 0) {
            // Without its style the font may still give outlines; the text keeps it cleared.
            style.flags = 0;
            got = Text_Metrics().GlyphOutlines(style, characters, glyphs + g, count);
        }
        if (!got) {
            style.fontId = kFontPlotterId;
            AllocGlyphs();
            strokes = true;
        }
    }
    if (strokes)
        CopyStrokeGlyphs(characters, g);
    const int32_t count = glyphCount - g;
    // Glyph space into the text's frame: glyph x along the X axis, z along the normal.
    const Pt3D origin(0, 0, 0);
    const Pt3D from[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    Pt3D x = xAxis, n = normal;
    x.Normalize();
    n.Normalize();
    const Pt3D to[3] = {x, n.Cross(x), n};
    Matrix3D frame;
    MakeFrameAlignTransform(&origin, from, &origin, to, &frame);
    TransformGlyphs(&frame, count, g);
    const double factor = xAxis.Length();
    if (std::fabs(factor - 1.0) > 0.0001) {
        Matrix3D widen;
        widen.Scale(factor, 1.0, 1.0);
        TransformGlyphs(&widen, count, g);
    }
    Matrix3D place;
    if (style.angle != 0.0f)
        MakeAxisRotation(&origin, normal, style.angle, &place);
    Matrix3D scale;
    scale.ScaleUniform(style.height / kGlyphUnits);
    place = Matrix3DMultiply(&place, &scale);
    Pt3D at(0, 0, 0);
    if (Pts && p >= 0 && p < NumDefPts)
        at = Pts[p];
    if (Header.subtype == 4)
        at.y -= style.height;
    Matrix3D move;
    move.Translate(at.x, at.y, at.z);
    place = Matrix3DMultiply(&place, &move);
    TransformGlyphs(&place, count, g);
    style.fontId = fontId;
}

Pt3D TextClass::LineMarginShift(int32_t from) const {
    int32_t k = 0;
    int32_t at = from;
    while (at < glyphCount - 1 && glyphs[at].contourCount == 0) {
        ++k;
        ++at;
    }
    if (at >= glyphCount || glyphs[at].contourCount == 0)
        return Pt3D(0, 0, 0);
    // The point nearest the margin line through point 0 along the Y axis.
    const Pt3D base = Pts && NumDefPts > 0 ? Pts[0] : Pt3D(0, 0, 0);
    Pt3D up = yAxis;
    up.Normalize();
    bool any = false;
    double best = 0.0;
    Pt3D shift(0, 0, 0);
    for (int32_t c = 0; c < glyphs[at].contourCount; ++c) {
        const GlyphContour& contour = glyphs[at].contours[c];
        for (int32_t q = 0; contour.points && q < contour.pointCount; ++q) {
            const Pt3D pt = ToPt(contour.points[q]);
            const Pt3D foot = base + up * (pt - base).Dot(up);
            const double d = (foot - pt).Length();
            if (!any || d < best) {
                best = d;
                shift = foot - pt;
                any = true;
            }
        }
    }
    if (k > 0 && shift.Length() > 0.0) {
        Pt3D direction = shift;
        direction.Normalize();
        shift = shift - direction * (kStrokeSpaceAdvance * style.height * k);
    }
    return shift;
}

void TextClass::BreakGlyphLines() {
    if (!glyphs)
        return;
    const int32_t n = std::min<int32_t>(glyphCount, static_cast<int32_t>(strnlen(text, sizeof text)));
    Pt3D step = yAxis;
    step.Normalize();
    step = step * style.height;
    for (int32_t i = 0; i < n - 2; ++i) {
        if (!IsBreakAt(text, static_cast<size_t>(i), static_cast<size_t>(n)))
            continue;
        FreeContours(glyphs[i]);
        FreeContours(glyphs[i + 1]);
        const Pt3D m = LineMarginShift(i + 2) - step;
        Matrix3D move;
        move.Translate(m.x, m.y, m.z);
        TransformGlyphs(&move, glyphCount - i, i);
        ++i;
    }
}

void TextClass::RegenerateGlyphs() {
    const bool stroke = style.fontId == kFontPlotterId;
    if (Header.subtype == 1 && !stroke && IsOutlineHidden())
        return;
    const int32_t n = static_cast<int32_t>(strnlen(text, sizeof text));
    if (glyphCount < n || !glyphs) {
        if (!AllocGlyphs())
            return;
    }
    if (Header.subtype == 3) {
        // Without its curve the records stay empty and draw nothing.
        EntData* curve = nullptr;
        LinkMgr::ForEachParent(
            this, LINK_TEXT_CURVE,
            [](EntData* other, void* found) -> int16_t {
                *static_cast<EntData**>(found) = other;
                return 0;
            },
            &curve);
        if (curve)
            LayoutAlongCurve(curve);
        return;
    }
    if (n == 0)
        return;
    const std::string copy(text, static_cast<size_t>(n));
    LayoutGlyphs(copy.c_str(), 0, 0);
    if (TextHasLineBreak(text))
        BreakGlyphLines();
}

void TextClass::LayoutAlongCurve(EntData* curveEntity) {
    auto* curve = dynamic_cast<BodyEntity*>(curveEntity);
    if (!glyphs || !curve)
        return;
    Pt3D up = Pts && NumDefPts >= 3 ? Pts[2] - Pts[1] : yAxis;
    up.Normalize();
    const bool strokes = style.fontId == kFontPlotterId;
    const double height = style.height;
    const Pt3D origin(0, 0, 0);
    const int32_t n = std::min<int32_t>(glyphCount, static_cast<int32_t>(strnlen(text, sizeof text)));
    double along = 0.0;
    bool rolled = false;
    double roll = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        const char one[2] = {text[k], '\0'};
        // The character's glyph alone, at glyph-space x 0.
        if (strokes)
            CopyStrokeGlyphs(one, k);
        else if (!Text_Metrics().GlyphOutlines(style, one, glyphs + k, 1))
            return;
        Pt3D at, tangent;
        double fraction = 0.0;
        if (!curve->PointAtLength(along, &at, &tangent, &fraction))
            return;
        tangent.Normalize();
        Matrix3D scale;
        scale.ScaleUniform(height / kGlyphUnits);
        TransformGlyphs(&scale, 1, k);
        // The advance: a height for a space, else the glyph's width (doubled for a narrow one)
        // past its left edge.
        if (one[0] == ' ') {
            along += height;
        } else {
            double lo = 0, hi = 0, bottom = 0, top = 0;
            int32_t seen = 0;
            for (int32_t c = 0; glyphs[k].contours && c < glyphs[k].contourCount && seen < 150; ++c)
                for (int32_t q = 0; glyphs[k].contours[c].points && q < glyphs[k].contours[c].pointCount &&
                                    seen < 150;
                     ++q, ++seen) {
                    const DPt3D& pt = glyphs[k].contours[c].points[q];
                    lo = seen ? std::min<double>(lo, pt.x) : pt.x;
                    hi = seen ? std::max<double>(hi, pt.x) : pt.x;
                    bottom = seen ? std::min<double>(bottom, pt.y) : pt.y;
                    top = seen ? std::max<double>(top, pt.y) : pt.y;
                }
            double w = hi - lo;
            if (w == 0.0)
                w = std::hypot(hi - lo, top - bottom);
            const double narrow = w > 0.0 && (top - bottom) / w > 7.0 ? 2.0 : 1.075;
            along += w * narrow + std::fabs(lo);
        }
        // Glyph x along the tangent, y and z along the other two axes of its frame.
        Pt3D fx, fy;
        MakeFrameFromNormal(tangent, &fx, &fy);
        const Pt3D from[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        const Pt3D to[3] = {tangent, fx, fy};
        Matrix3D frame;
        MakeFrameAlignTransform(&origin, from, &origin, to, &frame);
        TransformGlyphs(&frame, 1, k);
        if (!rolled) {
            // One roll for every character: the first glyph's up turned towards the hint.
            Pt3D v = tangent.Cross(up);
            if (v.Length() < 0.001)
                v = fy;
            const Pt3D target = v.Cross(tangent);
            roll = AngleAroundAxis(&fx, &origin, &target, &tangent);
            rolled = true;
        }
        Matrix3D turn;
        MakeAxisRotation(&origin, tangent, roll, &turn);
        TransformGlyphs(&turn, 1, k);
        Matrix3D move;
        move.Translate(at.x, at.y, at.z);
        TransformGlyphs(&move, 1, k);
    }
}

int16_t TextClass::ComputeLayout(Pt3D box[5]) {
    if (!box || !Pts || NumDefPts < 1)
        return 0;
    const Pt3D origin = Pts[0];
    if (Header.subtype == 4) {
        // The box's corners: point 0 where the first line starts, point 1 opposite.
        const Pt3D p1 = NumDefPts > 1 ? Pts[1] : origin;
        Pt3D x = xAxis, y = yAxis;
        x.Normalize();
        y.Normalize();
        box[1] = origin;
        box[3] = p1;
        box[2] = origin + x * (p1 - origin).Dot(x);
        box[0] = origin + y * (p1 - origin).Dot(y);
        box[4] = box[0];
        return 1;
    }
    double w = GetWidth();
    double h = style.height;
    if (style.fontId != kFontPlotterId) {
        const int16_t pixels = std::max<int16_t>(style.GetHeightPixels(), 1);
        int16_t ascent = 0, descent = 0;
        if (Text_Metrics().FontAscentDescent(style.fontId, pixels, style.flags, &ascent, &descent)) {
            const double down = h * descent / pixels;
            h -= down;
        }
    }
    box[0] = origin;
    if (Header.subtype == 3)
        w = h;
    Pt3D dx = xAxis, dy = yAxis;
    dx.Normalize();
    // A plain text in an outline font drawn by text output stands upright on the screen: the
    // view's axes. Drawn from its outlines it lies on its own axes.
    if (Header.subtype == 1 && style.fontId != kFontPlotterId && Header.drawingViewId == 0 &&
        gCurrentView && DrawnByTextOutput()) {
        Pt3D o, ox, oy;
        gCurrentView->ViewToWorld(0, 0, 0, &o);
        gCurrentView->ViewToWorld(1, 0, 0, &ox);
        gCurrentView->ViewToWorld(0, 1, 0, &oy);
        dx = ox - o;
        dy = oy - o;
        dx.Normalize();
        dy.Normalize();
    }
    if (w < 1e-8)
        w = 0.0001;
    if (std::strstr(text, "\\P")) {
        // The lines below the first hang under the baseline: the box grows down by them.
        const auto lines = static_cast<double>(SplitTextLines(text).size());
        Pt3D down = dy;
        down.Normalize();
        box[0] = box[0] - down * ((lines - 1) * h);
        h *= lines;
    }
    auto along = [](Pt3D v, double length) {
        v.Normalize();
        return v * length;
    };
    box[1] = box[0] + along(dy, h);
    box[2] = box[1] + along(dx, w);
    box[3] = box[0] + along(dx, w);
    box[4] = box[0];
    if (style.angle != 0.0f) {
        Matrix3D turn;
        MakeAxisRotation(&origin, normal, style.angle, &turn);
        TransformPoints(5, box, &turn);
    }
    return 1;
}
