// Contract tests of fonts and text: pinned faces and their metrics, the height rules, text out
// from the cell top, draw-text layout, family enumeration and glyph outlines.
#include "platform_test_support.h"

#include "platform/plat/fonts.h"

#include <cstring>
#include <set>

namespace zdtest::platform {
namespace {

class FontTest : public PlatformTest {
protected:
    FontTest() {
        dc_ = CreateCompatibleDC(nullptr);
        bmp_ = CreateBitmap(200, 60, 1, 32, nullptr);
        old_ = SelectObject(dc_, bmp_);
        RECT all{0, 0, 200, 60};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~FontTest() override {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
        for (HFONT f : fonts_)
            DeleteObject(f);
    }
    HFONT Use(int height, const char* face, int weight = FW_NORMAL) {
        HFONT f = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        fonts_.push_back(f);
        SelectObject(dc_, f);
        return f;
    }
    TEXTMETRICA Metrics() {
        TEXTMETRICA tm;
        EXPECT_TRUE(GetTextMetricsA(dc_, &tm));
        return tm;
    }
    int Width(const char* text) {
        SIZE s;
        EXPECT_TRUE(GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &s));
        return s.cx;
    }
    // Rows and columns holding pixels of the colour.
    zdtest::ui::Box Ink(uint32_t rgb) {
        zdtest::ui::Box b;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                const COLORREF c = GetPixel(dc_, x, y);
                const uint32_t v = (static_cast<uint32_t>(GetRValue(c)) << 16) |
                                   (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
                if (v != rgb)
                    continue;
                if (b.empty)
                    b = zdtest::ui::Box{x, y, x + 1, y + 1, false};
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
        return b;
    }
    HDC dc_ = nullptr;
    HBITMAP bmp_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::vector<HFONT> fonts_;
};

TEST_F(FontTest, PinnedFacesHaveFixedMetrics) {
    ASSERT_FALSE(plat::PinnedFontFolder().empty()) << "fonts-liberation2 is missing";
    EXPECT_EQ(plat::MapFaceName("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(plat::MapFaceName("Arial"), "Liberation Sans");
    EXPECT_EQ(plat::MapFaceName("Courier New"), "Liberation Mono");
    EXPECT_EQ(plat::MapFaceName("Some Face"), "Some Face");

    // A character height of 11 pixels ("MS Sans Serif", the interface font).
    Use(-11, "MS Sans Serif");
    TEXTMETRICA tm = Metrics();
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
    EXPECT_EQ(Width("Endpoint"), 41);
    // "Arial" is the same face.
    Use(-11, "Arial");
    EXPECT_EQ(Width("Endpoint"), 41);
    // No kerning: a text is as wide as its characters.
    Use(-40, "Arial");
    EXPECT_EQ(Width("AV"), Width("A") + Width("V"));
    // Courier New is fixed pitch.
    Use(-13, "Courier New");
    tm = Metrics();
    EXPECT_EQ(Width("iiii"), Width("WWWW"));
    EXPECT_EQ(Width("W"), tm.tmAveCharWidth);
    EXPECT_EQ(tm.tmPitchAndFamily & 0x01, 0);  // the "variable pitch" bit is clear
}

TEST_F(FontTest, PositiveHeightsAreCellHeights) {
    for (int cell : {13, 16, 20, 33}) {
        Use(cell, "Arial");
        const int h = Metrics().tmHeight;
        EXPECT_GE(h, cell - 1) << cell;
        EXPECT_LE(h, cell + 1) << cell;
    }
    Use(0, "Arial");
    EXPECT_NEAR(Metrics().tmHeight, 16, 1);
    // Bold is wider.
    Use(-20, "Arial");
    const int normal = Width("Mmmm");
    Use(-20, "Arial", FW_BOLD);
    EXPECT_GT(Width("Mmmm"), normal);
}

TEST_F(FontTest, TextOutStartsAtTheCellTopAndFillsTheCellWhenOpaque) {
    Use(-20, "Arial");
    const TEXTMETRICA tm = Metrics();
    SetTextColor(dc_, RGB(0, 0, 255));
    SetBkColor(dc_, RGB(255, 255, 0));
    SetBkMode(dc_, OPAQUE);
    TextOutA(dc_, 10, 5, "Hg", 2);
    const zdtest::ui::Box cell = Ink(0xFFFF00);
    const zdtest::ui::Box ink = Ink(0x0000FF);
    ASSERT_FALSE(ink.empty);
    EXPECT_EQ(cell.left, 10);
    EXPECT_EQ(cell.top, 5);
    EXPECT_EQ(cell.right, 10 + Width("Hg"));
    EXPECT_EQ(cell.bottom, 5 + tm.tmHeight);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + tm.tmHeight);
    // Text is never antialiased: only the two colours appear.
    for (int y = 5; y < 5 + tm.tmHeight; ++y)
        for (int x = 10; x < cell.right; ++x) {
            const COLORREF c = GetPixel(dc_, x, y);
            EXPECT_TRUE(c == RGB(0, 0, 255) || c == RGB(255, 255, 0)) << x << "," << y;
        }
    // Base line alignment puts the base line at y.
    RECT all{0, 0, 200, 60};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT);
    TextOutA(dc_, 10, 40, "H", 1);
    EXPECT_EQ(Ink(0x0000FF).bottom, 40);
}

TEST_F(FontTest, DrawTextMeasuresWrapsAndAligns) {
    Use(-11, "MS Sans Serif");
    const int lineHeight = Metrics().tmHeight;
    RECT r{0, 0, 0, 0};
    EXPECT_EQ(DrawTextA(dc_, "One line", -1, &r, DT_CALCRECT | DT_SINGLELINE), lineHeight);
    EXPECT_EQ(r.right, Width("One line"));
    EXPECT_EQ(r.bottom, lineHeight);
    // Word break at blanks within the width.
    RECT box{0, 0, Width("alpha beta") + 2, 0};
    EXPECT_EQ(DrawTextA(dc_, "alpha beta alpha beta", -1, &box, DT_CALCRECT | DT_WORDBREAK), 2 * lineHeight);
    EXPECT_EQ(box.right, Width("alpha beta"));
    // A word wider than the line stands alone.
    RECT narrow{0, 0, 10, 0};
    EXPECT_EQ(DrawTextA(dc_, "extraordinary word", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * lineHeight);
    EXPECT_EQ(narrow.right, Width("extraordinary"));
    // Explicit line breaks count without DT_SINGLELINE.
    RECT lines{0, 0, 100, 0};
    EXPECT_EQ(DrawTextA(dc_, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * lineHeight);
    // '&' underlines the next character and is not measured; "&&" is one '&'.
    RECT p1{0, 0, 0, 0}, p2{0, 0, 0, 0};
    DrawTextA(dc_, "&File", -1, &p1, DT_CALCRECT | DT_SINGLELINE);
    DrawTextA(dc_, "&File", -1, &p2, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(p1.right, Width("File"));
    EXPECT_EQ(p2.right, Width("&File"));
    // Centred in a single-line box.
    SetTextColor(dc_, RGB(255, 0, 0));
    SetBkMode(dc_, TRANSPARENT);
    RECT area{0, 0, 200, 60};
    DrawTextA(dc_, "I", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const zdtest::ui::Box ink = Ink(0xFF0000);
    ASSERT_FALSE(ink.empty);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 4);
    // An end ellipsis keeps the text inside its box.
    RECT cut{0, 0, Width("abcdef"), 0};
    DrawTextA(dc_, "abcdefghijklmnop", -1, &cut, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(cut.right, Width("abcdef"));
}

TEST_F(FontTest, FamiliesAreEnumeratedWithTheWindowsAliases) {
    struct Seen {
        std::set<std::string> names;
        std::set<DWORD> types;
    } seen;
    EnumFontFamiliesA(dc_, nullptr,
                      [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM lp) -> int {
                          auto* out = reinterpret_cast<Seen*>(lp);
                          out->names.insert(lf->lfFaceName);
                          if (std::string(lf->lfFaceName) == "Arial")
                              out->types.insert(type);
                          return 1;
                      },
                      reinterpret_cast<LPARAM>(&seen));
    const std::set<std::string>& names = seen.names;
    const std::set<DWORD>& types = seen.types;
    EXPECT_TRUE(names.count("Liberation Sans"));
    EXPECT_TRUE(names.count("Arial"));
    EXPECT_TRUE(names.count("Courier New"));
    EXPECT_EQ(types, std::set<DWORD>{TRUETYPE_FONTTYPE});
    // A callback answering 0 stops the enumeration.
    int calls = 0;
    EXPECT_EQ(EnumFontFamiliesA(dc_, nullptr,
                                [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lp) -> int {
                                    ++*reinterpret_cast<int*>(lp);
                                    return 0;
                                },
                                reinterpret_cast<LPARAM>(&calls)),
              0);
    EXPECT_EQ(calls, 1);
}

struct Contour {
    std::vector<std::pair<double, double>> points;
    double area = 0;  // signed, by the polygon of its points
};

std::vector<Contour> ParseOutline(const std::vector<uint8_t>& buf) {
    std::vector<Contour> out;
    size_t at = 0;
    auto fixed = [](const FIXED& f) { return f.value + f.fract / 65536.0; };
    while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
        TTPOLYGONHEADER h;
        std::memcpy(&h, buf.data() + at, sizeof(h));
        EXPECT_EQ(h.dwType, TT_POLYGON_TYPE);
        Contour c;
        c.points.emplace_back(fixed(h.pfxStart.x), fixed(h.pfxStart.y));
        size_t p = at + sizeof(h);
        while (p < at + h.cb) {
            WORD type, count;
            std::memcpy(&type, buf.data() + p, 2);
            std::memcpy(&count, buf.data() + p + 2, 2);
            EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE);
            for (WORD i = 0; i < count; ++i) {
                POINTFX pt;
                std::memcpy(&pt, buf.data() + p + 4 + i * sizeof(POINTFX), sizeof(pt));
                c.points.emplace_back(fixed(pt.x), fixed(pt.y));
            }
            p += 4 + count * sizeof(POINTFX);
        }
        EXPECT_EQ(p, at + h.cb);
        for (size_t i = 0; i < c.points.size(); ++i) {
            const auto& a = c.points[i];
            const auto& b = c.points[(i + 1) % c.points.size()];
            c.area += a.first * b.second - b.first * a.second;
        }
        out.push_back(c);
        at += h.cb;
    }
    EXPECT_EQ(at, buf.size());
    return out;
}

// A family with neither a bold nor an italic file gets both made from its regular face: the
// bold "O" is wider with its outline, the italic one leans to the right at the top.
TEST_F(FontTest, BoldAndItalicMissingInTheFamilyAreMadeFromItsRegularFace) {
    const char* const kFace = "Droid Sans Fallback";
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    struct Box {
        long left, right, top;
        int advance;
        size_t contours;
    };
    auto box = [&](int weight, BYTE italic) {
        HFONT f = CreateFontA(-120, 0, 0, 0, weight, italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
        fonts_.push_back(f);
        SelectObject(dc_, f);
        GLYPHMETRICS gm{};
        const DWORD size = GetGlyphOutlineA(dc_, 'O', GGO_NATIVE, &gm, 0, nullptr, &identity);
        EXPECT_NE(size, GDI_ERROR);
        std::vector<uint8_t> buf(size == GDI_ERROR ? 0 : size);
        if (size != GDI_ERROR)
            GetGlyphOutlineA(dc_, 'O', GGO_NATIVE, &gm, size, buf.data(), &identity);
        return Box{gm.gmptGlyphOrigin.x, gm.gmptGlyphOrigin.x + static_cast<long>(gm.gmBlackBoxX),
                   gm.gmptGlyphOrigin.y, gm.gmCellIncX, ParseOutline(buf).size()};
    };
    const Box regular = box(FW_NORMAL, 0);
    const Box bold = box(FW_BOLD, 0);
    const Box italic = box(FW_NORMAL, 1);
    ASSERT_EQ(regular.contours, 2u);
    EXPECT_EQ(bold.contours, 2u) << "bold still gives outlines";
    EXPECT_GT(bold.right - bold.left, regular.right - regular.left) << "and wider ones";
    EXPECT_GT(bold.advance, regular.advance);
    EXPECT_EQ(italic.contours, 2u);
    EXPECT_GT(italic.right, regular.right + 5) << "the top leans to the right";
}

TEST_F(FontTest, GlyphOutlinesAreQuadraticContoursWithHoles) {
    Use(-120, "Arial");
    GLYPHMETRICS gm;
    MAT2 identity{};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    auto outline = [&](char ch) {
        const DWORD size = GetGlyphOutlineA(dc_, static_cast<UINT>(ch), GGO_NATIVE, &gm, 0, nullptr, &identity);
        EXPECT_NE(size, GDI_ERROR);
        std::vector<uint8_t> buf(size);
        EXPECT_EQ(GetGlyphOutlineA(dc_, static_cast<UINT>(ch), GGO_NATIVE, &gm, size, buf.data(), &identity), size);
        if (size > 8) {
            std::vector<uint8_t> small(size - 8);
            EXPECT_EQ(GetGlyphOutlineA(dc_, static_cast<UINT>(ch), GGO_NATIVE, &gm, size - 8, small.data(), &identity),
                      GDI_ERROR);
        }
        return ParseOutline(buf);
    };
    const std::vector<Contour> o = outline('o');
    ASSERT_EQ(o.size(), 2u);
    EXPECT_LT(o[0].area * o[1].area, 0) << "one contour of 'o' is a hole";
    EXPECT_GT(std::abs(o[0].area), std::abs(o[1].area));
    EXPECT_GT(gm.gmCellIncX, 40);
    EXPECT_EQ(outline('B').size(), 3u);
    const std::vector<Contour> i = outline('i');
    ASSERT_EQ(i.size(), 2u);
    EXPECT_GT(i[0].area * i[1].area, 0) << "both contours of 'i' are outer";
    // Metrics only.
    EXPECT_EQ(GetGlyphOutlineA(dc_, 'o', GGO_METRICS, &gm, 0, nullptr, &identity), 0u);
    EXPECT_GT(gm.gmBlackBoxX, 30u);
    EXPECT_EQ(GetGlyphOutlineA(dc_, 'o', GGO_NATIVE, nullptr, 0, nullptr, &identity), GDI_ERROR);
}

}  // namespace
}  // namespace zdtest::platform
