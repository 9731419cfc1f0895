// Fonts and text: font creation with the height rules, text out, draw-text with its flags,
// extents and metrics, family enumeration, and glyph outlines through FreeType.
#include "platform/plat/fonts.h"
#include "platform/plat/qt_support.h"
#include "platform/w32/gdi.h"
#include "platform/w32/gdi_internal.h"
#include "platform/w32/glyph_outline.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_OUTLINE_H
#include FT_MODULE_H
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace w32 {
namespace detail {

namespace {

// The pixel size is left unset here because ResolveFont works it out from the finished family and
// style. A weight of zero or less becomes 400, and others are held to 100..900, so 1000 gives 900.
QFont BaseFont(const LOGFONTA& lf) {
    const std::string face = plat::MapFaceName(lf.lfFaceName);
    QFont f(QString::fromStdString(face));
    const int weight = lf.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(lf.lfWeight), 100, 900);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    // Without kerning, pair adjustments stay out of the widths that the layout code adds up from
    // pieces of a string.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Glyphs have to come out as plain on or off pixels: DrawRun reads one colour channel and cuts
    // it at a threshold, so grey or coloured edges would be lost or distort the shape.
    f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    if (lf.lfPitchAndFamily & FIXED_PITCH)
        f.setFixedPitch(true);
    return f;
}

// Cell height (ascent + descent) per 1000 pixels of em height, per family and style.
double CellRatio(const QFont& base) {
    // The key leaves out size, stretch and underline, as the ratio is taken at a fixed 1000
    // pixels. With an ascent of 905 and a descent of 212 the ratio is 1.117.
    static std::map<std::string, double> cache;
    const std::string key = base.family().toStdString() + "/" + std::to_string(base.weight()) +
                            (base.italic() ? "i" : "");
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    QFont f = base;
    f.setPixelSize(1000);
    QFontMetricsF m(f);
    const double cell = m.ascent() + m.descent();
    // Metrics that add up to nothing fall back to 1.15, which keeps the result above zero for the
    // division in ResolveFont.
    const double ratio = cell > 0 ? cell / 1000.0 : 1.15;
    cache[key] = ratio;
    return ratio;
}

// Text with its prefix marks taken out. The index counts in this stripped text, not in the input,
// and -1 means that nothing is underlined.
struct TextLayout {
    QString text;
    int underlineFrom = -1;  // character index of the prefixed character
};

// Turns "Save &As" into "Save As" with index 5, and "A&&B" into "A&B" with index -1. With several
// single marks the last one wins, since each overwrites the index.
TextLayout StripPrefix(const QString& s, bool noPrefix) {
    TextLayout out;
    if (noPrefix) {
        out.text = s;
        return out;
    }
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out.text += QLatin1Char('&');
                ++i;
                continue;
            }
            // A mark at the very end is dropped and leaves the index alone, because no character
            // follows it to be underlined.
            if (i + 1 < s.size())
                out.underlineFrom = static_cast<int>(out.text.size());
            continue;
        }
        out.text += s[i];
    }
    return out;
}

// Draws one run of text with its cell top at (x, top) (logical coordinates).
void DrawRun(DC& dc, Target& t, const QFont& font, const QString& s, int x, int top,
             bool opaqueCell, int underlineFrom, const QRect* clipLogical) {
    // The run is first painted white on black into a scratch image, then turned into a coverage
    // mask, and ApplyCoverage puts that mask on the target in the text colour.
    QFontMetrics m(font);
    const int ascent = m.ascent();
    const int height = ascent + m.descent();
    const int width = m.horizontalAdvance(s);
    const QRect cell(x + t.ox, top + t.oy, width, height);
    // Slanted or overhanging glyphs may reach outside their advance width, so the painted area is
    // one cell height wider on both sides. The opaque background still keeps to the cell itself.
    QRect bounds = cell.adjusted(-height, 0, height, 0);
    if (clipLogical)
        bounds &= clipLogical->translated(t.ox, t.oy);
    // Cutting to the clip and the image first keeps the scratch image small, and an area that ends
    // up empty means there is nothing to paint.
    const QRect area = bounds & t.clipBounds & t.image->rect();
    if (area.isEmpty() || s.isEmpty())
        return;
    QImage glyphs(area.size(), QImage::Format_RGB32);
    glyphs.fill(0xFF000000u);
    {
        QPainter p(&glyphs);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255));
        // Qt places text by its baseline, so the ascent is added to the cell top. Subtracting the
        // corner of the area moves target coordinates into the scratch image, here and for the
        // underline.
        p.drawText(QPoint(cell.left() - area.left(), cell.top() + ascent - area.top()), s);
        // The prefix underline is one pixel high, one row below the baseline, and spans the
        // advance of the single character at the index. An index outside the string draws none.
        if (underlineFrom >= 0 && underlineFrom < s.size()) {
            const int ux = m.horizontalAdvance(s.left(underlineFrom));
            const int uw = m.horizontalAdvance(s.mid(underlineFrom, 1));
            const int uy = cell.top() + ascent + 1 - area.top();
            p.fillRect(QRect(cell.left() + ux - area.left(), uy, std::max(1, uw), 1), Qt::white);
        }
    }
    Coverage c = MakeCoverage(area);
    // Background pixels are marked before the glyph pixels, so that the pen value set by the later
    // loop replaces the gap value wherever a glyph covers the cell.
    if (opaqueCell) {
        const QRect filled = cell & area;
        for (int y = filled.top(); y <= filled.bottom(); ++y)
            for (int xx = filled.left(); xx <= filled.right(); ++xx)
                c.Set(xx, y, kCoverGap);
    }
    for (int y = 0; y < area.height(); ++y) {
        // The image is 32 bits per pixel, so a row can be read as whole words. Text was drawn in
        // white on black, which makes the red byte alone enough to tell ink from ground.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(glyphs.constScanLine(y));
        for (int xx = 0; xx < area.width(); ++xx)
            if ((row[xx] >> 16 & 0xFF) > 127)
                c.Set(area.left() + xx, area.top() + y, kCoverPen);
    }
    ApplyCoverage(dc, t, c, ToArgb(dc.state.textColor, t.mono), R2_COPYPEN, nullptr);
}

// FreeType faces by file, shared for the run.
struct FreeTypeState {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;
};

// Created on first use and kept until the process ends, along with the faces in it. If FreeType
// can't start, library stays null and FaceForFile answers null for all paths.
FreeTypeState& FT() {
    static FreeTypeState* s = [] {
        auto* st = new FreeTypeState();
        if (FT_Init_FreeType(&st->library) != 0) {
            st->library = nullptr;
        } else {
            // The classic TrueType interpreter comes closest to the hinted outlines of Windows.
            FT_UInt version = TT_INTERPRETER_VERSION_35;
            FT_Property_Set(st->library, "truetype", "interpreter-version", &version);
        }
        return st;
    }();
    return *s;
}

// Opens the first face of a file and hands out the same object on later calls. Size and transform
// stay on that shared face, so a caller has to set both before loading a glyph.
FT_Face FaceForFile(const std::string& path) {
    FreeTypeState& s = FT();
    if (!s.library || path.empty())
        return nullptr;
    auto it = s.faces.find(path);
    if (it != s.faces.end())
        return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(s.library, path.c_str(), 0, &face) != 0)
        face = nullptr;
    // Failures are stored as null too, so a file that could not be opened isn't tried again.
    s.faces[path] = face;
    return face;
}

// Multiplying by 1024 adds the ten missing fraction bits. 96 (1.5 pixels) becomes 0x18000, that is
// value 1 and fract 0x8000. For negatives the value rounds down and the fraction stays positive:
// -32 gives value -1 and fract 0x8000. The input must lie within 32768 pixels of zero to fit.
FIXED ToFixed(FT_Pos v26_6) {
    const int32_t v = static_cast<int32_t>(v26_6) * 1024;  // 26.6 -> 16.16
    FIXED f;
    f.value = static_cast<int16_t>(v >> 16);
    f.fract = static_cast<WORD>(v & 0xFFFF);
    return f;
}

// The reverse joining of the two halves: value -1 with fract 0x8000 gives -32768, or -0.5 in
// 16.16. The matrix entries of GetGlyphOutlineA pass through here.
int32_t FromFixed(FIXED f) { return static_cast<int32_t>(f.value) * 65536 + f.fract; }

// Appending may move the buffer's storage, which is why NativeRecords remembers offsets into it
// rather than pointers when it has to fill in a size later.
void Put(std::vector<uint8_t>& buf, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    buf.insert(buf.end(), p, p + n);
}

void PutPoint(std::vector<uint8_t>& buf, const FT_Vector& v) {
    POINTFX p;
    p.x = ToFixed(v.x);
    p.y = ToFixed(v.y);
    Put(buf, &p, sizeof(p));
}

// One contour as points from an on-curve point on, every cubic segment replaced by quadratic
// ones: a piece of the cubic is met by the quadratic through its ends whose control point is
// (3 (c1 + c2) - (a + b)) / 4, off by at most sqrt(3) / 36 of the piece's third difference, so
// enough equal pieces keep within half a unit (32 in 26.6) of the cubic.
struct ContourPoint {
    // Position in 26.6 units, as in the FreeType outline.
    FT_Vector p;
    bool on;
};

// Rotates the contour so that it begins at its first on-curve point, since a cubic needs a known
// starting point. Lines and quadratic control points pass through unchanged, and pairs of cubic
// control points are replaced.
std::vector<ContourPoint> QuadraticContour(const std::vector<OutlinePoint>& in) {
    const int n = static_cast<int>(in.size());
    std::vector<ContourPoint> out;
    int first = -1;
    for (int i = 0; i < n; ++i)
        if (in[static_cast<size_t>(i)].tag == kOutlineOn) {
            first = i;
            break;
        }
    if (first < 0) {
        // No point on the curve: all taken as quadratic control points.
        for (const OutlinePoint& q : in)
            out.push_back({FT_Vector{q.x, q.y}, false});
        return out;
    }
    // Indexes count from the first on-curve point and wrap around, so at(n) is the start again.
    auto at = [&](int k) -> const OutlinePoint& { return in[static_cast<size_t>((first + k) % n)]; };
    for (int k = 0; k < n;) {
        const OutlinePoint& q = at(k);
        // A cubic segment needs two control points in a row. A cubic point without a partner is
        // kept as an on-curve point instead, so the contour goes on through it.
        if (q.tag != kOutlineCubic || k + 2 > n || at(k + 1).tag != kOutlineCubic || out.empty()) {
            out.push_back({FT_Vector{q.x, q.y}, q.tag == kOutlineOn || q.tag == kOutlineCubic});
            ++k;
            continue;
        }
        // The last point put out is the start of this cubic: either an on-curve point taken as it
        // is, or the end of the previous segment.
        const FT_Vector a = out.back().p;
        const double p0[2] = {double(a.x), double(a.y)};
        const double c1[2] = {double(q.x), double(q.y)};
        const double c2[2] = {double(at(k + 1).x), double(at(k + 1).y)};
        const OutlinePoint& e = at(k + 2);  // the start again when the contour closes here
        const double p3[2] = {double(e.x), double(e.y)};
        const double dx = p3[0] - 3 * c2[0] + 3 * c1[0] - p0[0];
        const double dy = p3[1] - 3 * c2[1] + 3 * c1[1] - p0[1];
        const double error = std::sqrt(3.0) / 36.0 * std::sqrt(dx * dx + dy * dy);
        // Splitting into k equal pieces divides the third difference by k cubed, hence the cube
        // root. For (0,0), (0,1280), (1280,1280), (1280,0) the difference is 2560 long, the error
        // about 123, and the cube root of 123/32 about 1.57, so 2 pieces are used. A cubic that is
        // already quadratic has error 0 and takes 1.
        const int pieces = std::clamp(static_cast<int>(std::ceil(std::cbrt(error / 32.0))), 1, 64);
        auto point = [&](double t, int c) {
            const double u = 1 - t;
            return u * u * u * p0[c] + 3 * u * u * t * c1[c] + 3 * u * t * t * c2[c] + t * t * t * p3[c];
        };
        auto slope = [&](double t, int c) {
            const double u = 1 - t;
            return 3 * u * u * (c1[c] - p0[c]) + 6 * u * t * (c2[c] - c1[c]) + 3 * t * t * (p3[c] - c2[c]);
        };
        for (int j = 0; j < pieces; ++j) {
            // h is a third of the piece's parameter length. Moving from either end along the slope
            // by h gives the control points of the piece as a cubic of its own, d1 and d2 below.
            // In the example the first piece gets the quadratic control (80,960) and ends at
            // (640,960).
            const double t0 = double(j) / pieces, t1 = double(j + 1) / pieces, h = (t1 - t0) / 3;
            FT_Vector control;
            double v[2];
            for (int c = 0; c < 2; ++c) {
                const double s0 = point(t0, c), s1 = point(t1, c);
                const double d1 = s0 + h * slope(t0, c), d2 = s1 - h * slope(t1, c);
                v[c] = (3 * (d1 + d2) - (s0 + s1)) / 4;
            }
            control.x = std::lround(v[0]);
            control.y = std::lround(v[1]);
            out.push_back({control, false});
            // The end of the last piece is left out, because the outer loop puts that point out
            // itself; adding it here would double it.
            if (j + 1 < pieces)
                out.push_back({FT_Vector{std::lround(point(t1, 0)), std::lround(point(t1, 1))}, true});
        }
        k += 2;  // the end point is the next one taken (or the start, closing the contour)
    }
    return out;
}

}  // namespace

// Writes one polygon header per contour, followed by its line and spline records. contourEnds
// holds the index of each contour's last point, in rising order. An end that is out of order or
// past the points stops the work and keeps the records made so far.
std::vector<uint8_t> NativeRecords(const std::vector<OutlinePoint>& points,
                                   const std::vector<int>& contourEnds) {
    std::vector<uint8_t> buf;
    int start = 0;
    for (int end : contourEnds) {
        if (end < start || end >= static_cast<int>(points.size()))
            break;
        const int n = end - start + 1;
        // A single point encloses nothing and gets no record, but start still has to move past it
        // for the next contour.
        if (n < 2) {
            start = end + 1;
            continue;
        }
        const std::vector<ContourPoint> contour = QuadraticContour(
            std::vector<OutlinePoint>(points.begin() + start, points.begin() + end + 1));
        start = end + 1;
        // Points of the contour, starting at an on-curve point (a midpoint when there is none).
        std::vector<FT_Vector> pts;
        std::vector<bool> on;
        const int m = static_cast<int>(contour.size());
        if (m < 2)
            continue;
        // QuadraticContour gives an off-curve first point just when the whole contour lacks
        // on-curve points. The curve then passes through the midpoint of two neighbouring
        // controls, so the one between points 0 and 1 serves as start.
        if (!contour[0].on) {
            const FT_Vector a = contour[0].p, b = contour[1].p;
            pts.push_back(FT_Vector{(a.x + b.x) / 2, (a.y + b.y) / 2});
            on.push_back(true);
            // Runs from 1 up to m so that point 0 comes last, right before the curve returns to
            // the midpoint. Four controls give the order midpoint, 1, 2, 3, 0.
            for (int i = 1; i <= m; ++i) {
                pts.push_back(contour[static_cast<size_t>(i % m)].p);
                on.push_back(false);
            }
        } else {
            for (const ContourPoint& c : contour) {
                pts.push_back(c.p);
                on.push_back(c.on);
            }
        }
        const size_t headerAt = buf.size();
        TTPOLYGONHEADER header;
        header.dwType = TT_POLYGON_TYPE;
        header.pfxStart.x = ToFixed(pts[0].x);
        header.pfxStart.y = ToFixed(pts[0].y);
        // The byte count in the header isn't known yet; it is written over the start of the header
        // once the contour's curves are in place.
        Put(buf, &header, sizeof(header));
        const size_t count = pts.size();
        size_t i = 1;
        // Groups neighbouring points of the same kind into one record. On-curve A, B, then control
        // C, then on-curve D gives a header starting at A, a line record with B, and a spline
        // record with C and D: 16 + 12 + 20 = 48 bytes. The closing line back to A isn't written.
        while (i < count) {
            const size_t curveAt = buf.size();
            TTPOLYCURVE curve;
            curve.wType = on[i] ? TT_PRIM_LINE : TT_PRIM_QSPLINE;
            Put(buf, &curve, 4);  // type and count; the points follow
            WORD cpfx = 0;
            const bool lineRun = on[i];
            do {
                PutPoint(buf, pts[i]);
                ++cpfx;
                ++i;
            } while (i < count && on[i] == lineRun);
            if (!lineRun) {
                // A spline ends on the next on-curve point, or back at the start.
                if (i < count) {
                    PutPoint(buf, pts[i]);
                    // The end point now belongs to the spline, so the next record starts after it.
                    // Left in place, it would be written again as a line of no length.
                    ++i;
                } else {
                    PutPoint(buf, pts[0]);
                }
                ++cpfx;
            }
            // The count sits right behind the two-byte type, hence the offset of 2.
            std::memcpy(buf.data() + curveAt + 2, &cpfx, sizeof(cpfx));
        }
        const DWORD cb = static_cast<DWORD>(buf.size() - headerAt);
        std::memcpy(buf.data() + headerAt, &cb, sizeof(cb));
    }
    return buf;
}

namespace {

// The GGO_NATIVE records of a FreeType outline.
std::vector<uint8_t> NativeOutline(const FT_Outline& o) {
    // Negative counts are taken as zero, which leaves an outline without points and hence without
    // records.
    std::vector<OutlinePoint> points(static_cast<size_t>(std::max<short>(o.n_points, 0)));
    for (int i = 0; i < o.n_points; ++i) {
        // The tag byte carries other flags besides the point kind, so the macro masks them off
        // before the comparison.
        const int tag = FT_CURVE_TAG(o.tags[i]);
        points[static_cast<size_t>(i)] = {o.points[i].x, o.points[i].y,
                                          static_cast<uint8_t>(tag == FT_CURVE_TAG_ON
                                                                   ? kOutlineOn
                                                                   : (tag == FT_CURVE_TAG_CUBIC ? kOutlineCubic
                                                                                                : kOutlineConic))};
    }
    std::vector<int> ends(o.contours, o.contours + std::max<short>(o.n_contours, 0));
    return NativeRecords(points, ends);
}

}  // namespace

// The count is in bytes, and a negative one means the text ends at its null. The result can be
// shorter than the count, since several UTF-8 bytes may form one character.
QString TextToQString(const char* text, int count) {
    if (!text)
        return QString();
    const size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    const QByteArray bytes(text, static_cast<qsizetype>(n));
    const QString utf8 = QString::fromUtf8(bytes);
    // A replacement character that the input didn't itself contain shows that the bytes are not
    // valid UTF-8. The whole text is then read as Latin-1: the bytes E9 74 E9 become "été".
    if (utf8.contains(QChar::ReplacementCharacter) && !bytes.contains("\xEF\xBF\xBD"))
        return QString::fromLatin1(bytes);
    return utf8;
}

// Turns a font request into a Qt font. Qt needs its application object before fonts are used, and
// the stretch needs the final pixel size, so the steps depend on this order.
QFont ResolveFont(const LOGFONTA& lf) {
    plat::EnsureGuiApplication();
    QFont f = BaseFont(lf);
    int em;
    // A negative height is the em size itself, while a positive one is the full cell with ascent
    // and descent. With a ratio of 1.25, a height of 20 gives 20 / 1.25 + 0.5 = 16.5, so an em of
    // 16, and -20 gives 20. Zero stands for a cell of 16.
    if (lf.lfHeight < 0)
        em = -lf.lfHeight;
    else {
        const int cell = lf.lfHeight == 0 ? 16 : lf.lfHeight;
        em = static_cast<int>(cell / CellRatio(f) + 0.5);
    }
    f.setPixelSize(std::clamp(em, 1, 4000));
    if (lf.lfWidth > 0) {
        QFontMetrics m(f);
        // The requested width is compared with the average width before stretching: 12 against a
        // natural 8 gives 150 percent. A width of zero or less keeps the natural proportions.
        const int natural = std::max(1, m.averageCharWidth());
        f.setStretch(std::clamp(static_cast<int>(lf.lfWidth * 100 / natural), 1, 4000));
    }
    return f;
}

}  // namespace detail

using namespace detail;

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  const char* face) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Reduced to 0 or 1 before the cast, as a plain cast to a byte would turn a flag value such as
    // 256 into 0.
    lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A small integer passed in the pointer's place is not an address and must not be read as a
    // string. Longer names are cut to LF_FACESIZE - 1 characters.
    if (face && !IS_INTRESOURCE(face))
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf)
        return nullptr;
    auto f = std::make_shared<GdiObject>();
    f->type = OBJ_FONT;
    f->logFont = *lf;
    // The caller's structure may fill the name field to its last byte. The forced terminator lets
    // later users of the name, such as the strlen in GetTextFaceA, stop inside the field.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(AddGdiObject(std::move(f)));
}

BOOL TextOutA(HDC h, int x, int y, const char* text, int count) {
    // A negative count is passed on as the largest UINT, which ExtTextOutA reads as text ending at
    // its null.
    return ExtTextOutA(h, x, y, 0, nullptr, text, count < 0 ? static_cast<UINT>(-1) : static_cast<UINT>(count),
                       nullptr);
}

// Works out the cell's left and top from the alignment, moves the current position if asked, fills
// the rectangle, then draws. A DC without a target to draw on counts as success, but leaves the
// current position as it was.
BOOL ExtTextOutA(HDC h, int x, int y, UINT options, const RECT* rect, const char* text,
                 UINT count, const int* dx) {
    DC* dc = FindDC(h);
    if (!dc)
        return FALSE;
    Target t;
    if (!ResolveTarget(*dc, t))
        return TRUE;
    const QString s = text ? TextToQString(text, count == static_cast<UINT>(-1) ? -1 : static_cast<int>(count))
                           : QString();
    const QFont font = DCFont(*dc)->font;
    QFontMetrics m(font);
    const UINT align = dc->state.textAlign;
    // With TA_UPDATECP the x and y arguments are ignored and the stored position is used.
    if (align & TA_UPDATECP) {
        x = dc->state.current.x;
        y = dc->state.current.y;
    }
    int width = 0;
    if (dx) {
        // dx must hold one entry for each character of the decoded string, not for each byte of
        // the input.
        for (int i = 0; i < s.size(); ++i)
            width += dx[i];
    } else {
        width = m.horizontalAdvance(s);
    }
    const int ascent = m.ascent(), height = m.ascent() + m.descent();
    int left = x;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider value
    // is compared in full and first. For x = 100 and a width of 41, centred text starts at 80 and
    // right-aligned text at 59.
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (align & TA_RIGHT)
        left = x - width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = y - ascent;
    else if (align & TA_BOTTOM)
        top = y - height;
    // The position moves to the far end of the text: its right edge for left alignment, its left
    // edge for right alignment. Centred text leaves it alone, and y doesn't change.
    if (align & TA_UPDATECP) {
        if ((align & TA_CENTER) == TA_CENTER) {
        } else if (align & TA_RIGHT) {
            dc->state.current.x = left;
        } else {
            dc->state.current.x = left + width;
        }
    }
    QRect clipRect;
    const QRect* clip = nullptr;
    if (rect) {
        clipRect = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        if (options & ETO_CLIPPED)
            clip = &clipRect;
        // The rectangle is filled whatever the background mode is, and before the text, which
        // would otherwise be painted over.
        if (options & ETO_OPAQUE) {
            const uint32_t bk = ToArgb(dc->state.bkColor, t.mono);
            const QRect r = clipRect.translated(t.ox, t.oy) & t.clipBounds & t.image->rect();
            for (int yy = r.top(); yy <= r.bottom(); ++yy) {
                uint32_t* row = reinterpret_cast<uint32_t*>(t.image->scanLine(yy));
                for (int xx = r.left(); xx <= r.right(); ++xx)
                    if (t.Contains(xx, yy))
                        row[xx] = bk;
            }
            TouchTarget(t, r);
        }
    }
    const bool opaque = dc->state.bkMode == OPAQUE;
    if (!dx) {
        DrawRun(*dc, t, font, s, left, top, opaque, -1, clip);
    } else {
        int pos = left;
        // With given distances each character is its own run, so the next one starts where dx puts
        // it and not at the natural advance.
        for (int i = 0; i < s.size(); ++i) {
            DrawRun(*dc, t, font, s.mid(i, 1), pos, top, opaque, -1, clip);
            pos += dx[i];
        }
    }
    return TRUE;
}

// Breaks the text into lines first and places them afterwards, so measuring and drawing share one
// layout. The result is the distance from the rectangle's top to the bottom of the text.
int DrawTextA(HDC h, const char* text, int count, RECT* rect, UINT format) {
    DC* dc = FindDC(h);
    if (!dc || !rect)
        return 0;
    const QFont font = DCFont(*dc)->font;
    QFontMetrics m(font);
    const int lineHeight = m.ascent() + m.descent();
    const int tabWidth = 8 * std::max(1, m.averageCharWidth());
    const int boxWidth = rect->right - rect->left;
    const TextLayout all = StripPrefix(TextToQString(text, count), (format & DT_NOPREFIX) != 0);

    struct Line {
        QString text;
        int underline = -1;
    };
    // Width with tabs expanded to stops of eight average characters. With stops at 56, text 14
    // wide before a tab moves on to 56, and text exactly 56 wide moves to 112. The drawing loop at
    // the end repeats this step and has to stay in line with it.
    auto widthOf = [&](const QString& s) {
        if (!(format & DT_EXPANDTABS) || !s.contains(QLatin1Char('\t')))
            return m.horizontalAdvance(s);
        int w = 0;
        const QStringList parts = s.split(QLatin1Char('\t'));
        for (int k = 0; k < parts.size(); ++k) {
            if (k > 0)
                w = ((w / tabWidth) + 1) * tabWidth;
            w += m.horizontalAdvance(parts[k]);
        }
        return w;
    };

    std::vector<Line> lines;
    std::vector<QString> paragraphs;
    std::vector<int> paragraphStart;
    if (format & DT_SINGLELINE) {
        QString s = all.text;
        s.remove(QLatin1Char('\r'));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        paragraphs.push_back(s);
        paragraphStart.push_back(0);
    } else {
        int pos = 0;
        const QStringList parts = QString(all.text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        for (const QString& part : parts) {
            paragraphs.push_back(part);
            paragraphStart.push_back(pos);
            // The newline that split took out still counts as one: "ab\ncd" gives the starts 0 and
            // 3.
            pos += static_cast<int>(part.size()) + 1;
        }
    }
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        const QString& para = paragraphs[p];
        const int base = paragraphStart[p];
        // DT_SINGLELINE wins over DT_WORDBREAK, so such text stays on one line however wide it is.
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            Line l;
            l.text = para;
            if (all.underlineFrom >= base && all.underlineFrom < base + para.size())
                l.underline = all.underlineFrom - base;
            lines.push_back(l);
            continue;
        }
        int i = 0;
        const int n = static_cast<int>(para.size());
        // An empty paragraph still gives a line, which keeps its height in the total.
        if (n == 0)
            lines.push_back(Line());
        while (i < n) {
            int lineEnd = i;
            int lastBreak = -1;
            while (lineEnd < n) {
                // Noted before the width test, so that a blank which itself no longer fits can
                // still end the line.
                if (para[lineEnd] == QLatin1Char(' '))
                    lastBreak = lineEnd;
                // The first character is accepted even if it is too wide, so the line is not empty
                // and the loop moves on. With characters 10 wide and a box of 50, "one two three"
                // overflows at index 5, the last blank is at 3, and the line is "one".
                if (widthOf(para.mid(i, lineEnd - i + 1)) > boxWidth && lineEnd > i) {
                    break;
                }
                ++lineEnd;
            }
            int next;
            int stop;
            if (lineEnd >= n) {
                stop = n;
                next = n;
            } else if (lastBreak > i) {
                stop = lastBreak;
                next = lastBreak + 1;
            } else {
                // A word wider than the line: it stands alone up to the next blank.
                int e = lineEnd;
                while (e < n && para[e] != QLatin1Char(' '))
                    ++e;
                stop = e;
                next = e < n ? e + 1 : n;
            }
            Line l;
            l.text = para.mid(i, stop - i);
            // Trailing blanks would shift centred and right-aligned lines. Blanks at the start of
            // a following line are skipped below, while those opening a paragraph stay.
            while (l.text.endsWith(QLatin1Char(' ')))
                l.text.chop(1);
            const int u = all.underlineFrom - base;
            if (u >= i && u < stop)
                l.underline = u - i;
            lines.push_back(l);
            i = next;
            while (i < n && para[i] == QLatin1Char(' '))
                ++i;
        }
    }

    if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE) == DT_SINGLELINE) {
        for (Line& l : lines) {
            if (widthOf(l.text) <= boxWidth)
                continue;
            const QString dots = QStringLiteral("...");
            QString t2 = l.text;
            // Characters go from the end until the rest fits together with the dots. With
            // characters 10 wide and a box of 60, "filename" becomes "fil...". In a box too narrow
            // even for the dots, the dots remain alone.
            while (!t2.isEmpty() && widthOf(t2 + dots) > boxWidth)
                t2.chop(1);
            l.text = t2 + dots;
            // The underlined character was cut away; keeping the index would put the line under a
            // dot.
            if (l.underline >= t2.size())
                l.underline = -1;
        }
    }

    int maxWidth = 0;
    for (const Line& l : lines)
        maxWidth = std::max(maxWidth, widthOf(l.text));
    const int total = static_cast<int>(lines.size()) * lineHeight;
    // Measuring changes the right and bottom edges and leaves before a target is looked up, so it
    // draws nothing.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        // For a rectangle 40 high and a line of 16, centring starts 12 down and the result is 28;
        // bottom alignment starts 24 down and the result is 40.
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    Target t;
    if (!ResolveTarget(*dc, t))
        return (y - rect->top) + total;
    const QRect clipRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    const QRect* clip = (format & DT_NOCLIP) ? nullptr : &clipRect;
    const bool opaque = dc->state.bkMode == OPAQUE;
    int lineTop = y;
    for (const Line& l : lines) {
        const int w = widthOf(l.text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (boxWidth - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        // Pieces between tabs are drawn on their own at their stops, measured from the line's left
        // edge, so that no tab character reaches DrawRun.
        if ((format & DT_EXPANDTABS) && l.text.contains(QLatin1Char('\t'))) {
            int pos = 0;
            const QStringList parts = l.text.split(QLatin1Char('\t'));
            for (int k = 0; k < parts.size(); ++k) {
                if (k > 0)
                    pos = ((pos / tabWidth) + 1) * tabWidth;
                DrawRun(*dc, t, font, parts[k], x + pos, lineTop, opaque, -1, clip);
                pos += m.horizontalAdvance(parts[k]);
            }
        } else {
            DrawRun(*dc, t, font, l.text, x, lineTop, opaque, l.underline, clip);
        }
        lineTop += lineHeight;
    }
    return (y - rect->top) + total;
}

// Unlike TextOutA, this refuses a negative count. Null text measures as width 0 but still reports
// the full cell height.
BOOL GetTextExtentPoint32A(HDC h, const char* text, int count, SIZE* size) {
    DC* dc = FindDC(h);
    if (!dc || !size || count < 0)
        return FALSE;
    QFontMetrics m(DCFont(*dc)->font);
    size->cx = text ? m.horizontalAdvance(TextToQString(text, count)) : 0;
    size->cy = m.ascent() + m.descent();
    return TRUE;
}

// Sizes are measured on the resolved font, while weight, italic, underline and strike-out repeat
// what the font's creator asked for.
BOOL GetTextMetricsA(HDC h, TEXTMETRICA* tm) {
    DC* dc = FindDC(h);
    if (!dc || !tm)
        return FALSE;
    GdiObject* fo = DCFont(*dc);
    const QFont& f = fo->font;
    QFontMetrics m(f);
    *tm = TEXTMETRICA();
    tm->tmAscent = m.ascent();
    tm->tmDescent = m.descent();
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    // The part of the cell above the em size: a cell of 18 at an em of 16 gives 2.
    tm->tmInternalLeading = std::max(0, tm->tmHeight - f.pixelSize());
    tm->tmExternalLeading = std::max(0, m.leading());
    tm->tmAveCharWidth = m.averageCharWidth();
    tm->tmMaxCharWidth = m.maxWidth();
    tm->tmWeight = fo->logFont.lfWeight <= 0 ? FW_NORMAL : fo->logFont.lfWeight;
    tm->tmItalic = fo->logFont.lfItalic;
    tm->tmUnderlined = fo->logFont.lfUnderline;
    tm->tmStruckOut = fo->logFont.lfStrikeOut;
    // QFontInfo describes the font Qt really matched, which may differ in pitch from the one
    // requested.
    const bool fixed = QFontInfo(f).fixedPitch();
    // Windows sets the pitch bit for variable-pitch fonts.
    tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 0x01) | 0x02 | 0x04);
    tm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

// Reports the name stored in the request. A null buffer asks for the room needed with the
// terminator, while a copy returns the length without it: "Courier" into 5 bytes gives "Cour" and
// 4.
int GetTextFaceA(HDC h, int size, char* face) {
    DC* dc = FindDC(h);
    if (!dc)
        return 0;
    const char* name = DCFont(*dc)->logFont.lfFaceName;
    const int len = static_cast<int>(std::strlen(name));
    if (!face)
        return len + 1;
    if (size <= 0)
        return 0;
    const int n = std::min(len, size - 1);
    std::memcpy(face, name, static_cast<size_t>(n));
    face[n] = 0;
    return n;
}

// Without a family, the callback gets one regular entry per family; with one, four entries of
// regular and bold, upright and italic. A zero from the callback ends the listing, and if no name
// matches the result is 1.
int EnumFontFamiliesA(HDC h, const char* family, FONTENUMPROCA proc, LPARAM lParam) {
    if (!FindDC(h) || !proc)
        return 0;
    auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    int result = 1;
    for (const plat::FontFamily& face : plat::FontFamilies()) {
        const std::string& name = face.name;
        if (family && !IS_INTRESOURCE(family) && lower(name) != lower(family))
            continue;
        const bool scalable = face.scalable;
        const bool fixed = face.fixedPitch;
        std::vector<std::pair<LONG, BYTE>> styles{{FW_NORMAL, 0}};
        if (family)
            styles = {{FW_NORMAL, 0}, {FW_BOLD, 0}, {FW_NORMAL, 1}, {FW_BOLD, 1}};
        for (const auto& [weight, italic] : styles) {
            LOGFONTA lf;
            lf.lfHeight = 16;
            lf.lfWeight = weight;
            lf.lfItalic = italic;
            lf.lfCharSet = ANSI_CHARSET;
            lf.lfPitchAndFamily = fixed ? FIXED_PITCH : VARIABLE_PITCH;
            std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
            TEXTMETRICA tm;
            QFontMetrics m(ResolveFont(lf));
            tm.tmAscent = m.ascent();
            tm.tmDescent = m.descent();
            tm.tmHeight = tm.tmAscent + tm.tmDescent;
            tm.tmAveCharWidth = m.averageCharWidth();
            tm.tmMaxCharWidth = m.maxWidth();
            tm.tmWeight = weight;
            tm.tmItalic = italic;
            tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | (scalable ? 0x06 : 0));
            // Both structures are locals of this loop, so the callback has to copy what it wants
            // to keep.
            result = proc(&lf, &tm, scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, lParam);
            if (!result)
                return 0;
        }
    }
    return result;
}

// Loads the glyph's outline at the font's em size, makes up missing styles, fills in the metrics
// and, for GGO_NATIVE, the outline records. The file is chosen by the family and style Qt matched,
// not by the requested name.
DWORD GetGlyphOutlineA(HDC h, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD size, void* buffer,
                       const MAT2* mat) {
    DC* dc = FindDC(h);
    if (!dc || !gm || (format != GGO_NATIVE && format != GGO_METRICS))
        return GDI_ERROR;
    GdiObject* fo = DCFont(*dc);
    const QFontInfo info(fo->font);
    const bool bold = info.weight() >= 600;
    const std::string path = plat::FontFilePath(info.family().toStdString(), bold, info.italic());
    FT_Face face = FaceForFile(path);
    if (!face)
        return GDI_ERROR;
    const int em = std::max(1, fo->font.pixelSize());
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0)
        return GDI_ERROR;
    bool identity = true;
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    if (mat) {
        // FreeType's xy is the share of y in the new x, which MAT2 keeps in eM21, so the two mixed
        // entries swap places.
        matrix.xx = FromFixed(mat->eM11);
        matrix.xy = FromFixed(mat->eM21);
        matrix.yx = FromFixed(mat->eM12);
        matrix.yy = FromFixed(mat->eM22);
        identity = matrix.xx == 0x10000 && matrix.yy == 0x10000 && !matrix.xy && !matrix.yx;
    }
    // The face is shared between calls, so a null transform is set even for the identity;
    // otherwise the matrix of an earlier call would still apply. It takes effect in FT_Load_Glyph
    // and so has to be set before it.
    FT_Set_Transform(face, identity ? nullptr : &matrix, nullptr);
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    // Embedded bitmaps are turned off because they would come in place of the outline. A character
    // the face lacks has index 0, which loads its missing-glyph shape.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return GDI_ERROR;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return GDI_ERROR;
    // A family without a bold or an italic face of its own gets them made: the outline widened
    // by a 24th of the em (the advance with it), or slanted by a fifth of its height.
    if (bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) {
        // In 26.6 units: an em of 24 gives 64, one whole pixel, and an em of 16 gives 42.
        const FT_Pos strength = std::max<FT_Pos>(1, static_cast<FT_Pos>(em) * 64 / 24);
        FT_Outline_Embolden(&slot->outline, strength);
        slot->advance.x += strength;
    }
    if (info.italic() && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
        // 0x3333 is 0.2 in 16.16, so a point 10 pixels above the baseline moves 2 to the right and
        // the baseline stays put.
        FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    FT_BBox box;
    // Taken after the style changes, so that it covers them. The control box includes off-curve
    // points and may be a little larger than the ink.
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Low edges round down and high edges up to whole pixels: -10 and 650 become -1 and 11, a box
    // 12 wide. A glyph without ink, such as a blank, still reports 1 by 1.
    const long left = box.xMin >> 6, right = (box.xMax + 63) >> 6;
    const long bottom = box.yMin >> 6, top = (box.yMax + 63) >> 6;
    *gm = GLYPHMETRICS();
    gm->gmBlackBoxX = static_cast<UINT>(std::max<long>(1, right - left));
    gm->gmBlackBoxY = static_cast<UINT>(std::max<long>(1, top - bottom));
    gm->gmptGlyphOrigin.x = static_cast<LONG>(left);
    gm->gmptGlyphOrigin.y = static_cast<LONG>(top);
    // Adding half a pixel rounds to the nearest: 620, or 9.69 pixels, gives 10.
    gm->gmCellIncX = static_cast<int16_t>((slot->advance.x + 32) >> 6);
    gm->gmCellIncY = static_cast<int16_t>((slot->advance.y + 32) >> 6);
    if (format == GGO_METRICS)
        return 0;
    const std::vector<uint8_t> data = NativeOutline(slot->outline);
    const DWORD needed = static_cast<DWORD>(data.size());
    // A null buffer or a size of zero asks how many bytes the records take, so a caller can
    // allocate and call again. The metrics are filled in by then, as they also are when the buffer
    // proves too small.
    if (!buffer || size == 0)
        return needed;
    if (size < needed)
        return GDI_ERROR;
    std::memcpy(buffer, data.data(), data.size());
    return needed;
}

// Gives code outside this namespace the same record building for points of its own, with no font
// or DC involved.
std::vector<uint8_t> NativeOutlineRecords(const std::vector<OutlinePoint>& points,
                                          const std::vector<int>& contourEnds) {
    return detail::NativeRecords(points, contourEnds);
}

}  // namespace w32
