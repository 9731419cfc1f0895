// Contract tests of GDI: XOR drawing twice restores the surface bit for bit, our line rule,
// rectangle and fill extents, masked blits, monochrome/colour conversion, brushes, clipping,
// DIBs, stale handles and the screen overlay.
#include "platform_test_support.h"

#include "platform/plat/image.h"

#include <cstring>
#include <functional>
#include <random>
#include <set>

namespace zdtest::platform {
namespace {

// All the literal coordinates in the tests are chosen to fit this 64 x 48 surface. At also takes
// kW as its default row length, so a change here needs the literals below checked as well.
constexpr int kW = 64;
constexpr int kH = 48;

// Gives each test its own memory DC with a 32-bit bitmap of random pixels selected into it. Tests
// draw through dc_, read the result with Pixels and look up single pixels with At. GoogleTest
// builds a new fixture object for each test, so pens, modes and clips left on dc_ do not reach the
// next one. The noise matters to the restore tests: on a plain surface, pixels put back in the
// wrong place could go unnoticed.
class GdiTest : public PlatformTest {
protected:
    GdiTest() {
        std::vector<uint8_t> bits(static_cast<size_t>(kW) * kH * 4);
        // The fixed seed gives the same noise on each run, so a failure can be repeated.
        std::mt19937 rng(7);
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = static_cast<uint8_t>(rng());
        dc_ = CreateCompatibleDC(nullptr);
        bmp_ = CreateBitmap(kW, kH, 1, 32, bits.data());
        old_ = SelectObject(dc_, bmp_);
    }
    ~GdiTest() override {
        // The original bitmap goes back first, so that bmp_ is no longer selected when it is
        // deleted.
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    // The bitmap's pixels, top row first, 0x00RRGGBB.
    std::vector<uint32_t> Pixels(HBITMAP bmp = nullptr) {
        // A default argument cannot name a non-static member, so null stands for the fixture's own
        // bitmap.
        if (!bmp)
            bmp = bmp_;
        BITMAPINFO info{};
        info.bmiHeader.biWidth = kW;
        info.bmiHeader.biHeight = -kH;
        info.bmiHeader.biBitCount = 32;
        BITMAP bm;
        GetObjectA(bmp, sizeof(bm), &bm);
        // The size comes from the bitmap itself and replaces the defaults above, so bitmaps of
        // other sizes can be read too. The negative height asks for rows from the top down, which
        // At relies on.
        info.bmiHeader.biWidth = bm.bmWidth;
        info.bmiHeader.biHeight = -bm.bmHeight;
        std::vector<uint32_t> out(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
        // The call must deliver all the rows. This is EXPECT and not ASSERT because a fatal
        // assertion cannot be used in a function that returns a value.
        EXPECT_EQ(GetDIBits(dc_, bmp, 0, static_cast<UINT>(bm.bmHeight), out.data(), &info, DIB_RGB_COLORS),
                  bm.bmHeight);
        return out;
    }
    // w must be the row length of the picture in px, and x and y are not range-checked. At(px, 3,
    // 2) reads element 2 * 64 + 3 = 131. The mask drops the top byte, which carries no colour.
    uint32_t At(const std::vector<uint32_t>& px, int x, int y, int w = kW) {
        return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
    }
    // Pixels hold red in the high byte, while a COLORREF holds it in the low one: Rgb(255, 0, 0)
    // is 0xFF0000 but RGB(255, 0, 0) is 0x0000FF. Expected values for At need this form, drawing
    // calls need the macro.
    static uint32_t Rgb(int r, int g, int b) {
        return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    }
    // Fills through dc_, so a clip region still selected there limits the clearing too.
    void Clear(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, kW, kH};
        FillRect(dc_, &r, b);
        DeleteObject(b);
    }
    HDC dc_ = nullptr;
    HBITMAP bmp_ = nullptr;
    // The bitmap that dc_ held before bmp_, kept only for the destructor to put back.
    HGDIOBJ old_ = nullptr;
};

TEST_F(GdiTest, EveryPrimitiveDrawnTwiceInXorModesRestoresTheSurface) {
    HBITMAP pattern8 = nullptr;
    {
        // Rows of a monochrome bitmap are padded to 16 bits, so each 8-pixel row is one data byte
        // and one zero byte. 0xAA and 0x55 alternate to make a checkerboard.
        const uint8_t rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
        pattern8 = CreateBitmap(8, 8, 1, 1, rows);
    }
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(10, 200, 30));
    HBRUSH patternBrush = CreatePatternBrush(pattern8);
    HBRUSH solid = CreateSolidBrush(RGB(200, 50, 90));
    HPEN dashed = CreatePen(PS_DASHDOT, 1, RGB(30, 60, 250));
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(250, 250, 0));
    HPEN thin = CreatePen(PS_SOLID, 1, RGB(90, 10, 160));
    // The points are joined in an order that makes the edges cross. The middle of the star is
    // therefore empty under ALTERNATE and filled under WINDING, which gives the two polygon cases
    // different areas.
    const POINT star[5] = {{32, 2}, {44, 44}, {4, 16}, {60, 16}, {20, 44}};
    const POINT vee[4] = {{2, 2}, {30, 40}, {58, 2}, {58, 30}};

    // draw has to select every pen, brush and mode it depends on, because the DC state is restored
    // after each case. It runs twice per drawing mode; what only labels the failure messages.
    struct Case {
        const char* what;
        std::function<void(HDC)> draw;
    };
    const std::vector<Case> cases = {
        {"line", [&](HDC d) { SelectObject(d, thin); MoveToEx(d, 3, 5, nullptr); LineTo(d, 61, 37); }},
        {"steep line", [&](HDC d) { SelectObject(d, thin); MoveToEx(d, 50, 1, nullptr); LineTo(d, 45, 46); }},
        {"dashed line, opaque gaps",
         [&](HDC d) { SelectObject(d, dashed); SetBkMode(d, OPAQUE); MoveToEx(d, 0, 20, nullptr); LineTo(d, 63, 25); }},
        {"polyline", [&](HDC d) { SelectObject(d, thin); Polyline(d, vee, 4); }},
        {"wide line", [&](HDC d) { SelectObject(d, wide); MoveToEx(d, 5, 40, nullptr); LineTo(d, 55, 8); }},
        {"rectangle", [&](HDC d) { SelectObject(d, thin); SelectObject(d, solid); Rectangle(d, 4, 4, 40, 30); }},
        {"rectangle, dashed transparent frame, hatched brush",
         [&](HDC d) { SelectObject(d, dashed); SelectObject(d, hatch); SetBkMode(d, TRANSPARENT); Rectangle(d, 10, 3, 60, 45); }},
        {"ellipse", [&](HDC d) { SelectObject(d, thin); SelectObject(d, solid); Ellipse(d, 3, 3, 61, 45); }},
        {"ellipse, wide pen, pattern brush",
         [&](HDC d) { SelectObject(d, wide); SelectObject(d, patternBrush); Ellipse(d, 8, 6, 50, 40); }},
        {"round rectangle", [&](HDC d) { SelectObject(d, thin); SelectObject(d, solid); RoundRect(d, 2, 2, 60, 44, 10, 10); }},
        {"polygon, alternate", [&](HDC d) { SelectObject(d, thin); SelectObject(d, solid); Polygon(d, star, 5); }},
        {"polygon, winding, dashed",
         [&](HDC d) { SetPolyFillMode(d, WINDING); SelectObject(d, dashed); SelectObject(d, hatch); Polygon(d, star, 5); }},
        {"polygon region",
         [&](HDC d) {
             SelectObject(d, solid);
             HRGN r = CreatePolygonRgn(star, 5, ALTERNATE);
             PaintRgn(d, r);
             DeleteObject(r);
         }},
    };
    // Each of these modes is its own inverse when the pen stays the same. With R2_NOTXORPEN,
    // surface 0x5A and pen 0x0F give 0xAA, and a second pass gives 0x5A again. A pixel touched
    // twice within one figure would cancel out as well and pass here; the polyline test below
    // covers that.
    for (const int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
        for (const Case& c : cases) {
            // Both passes run inside one save and restore pair, so they see the same drawing mode,
            // and the selections of one case do not leak into the next.
            SaveDC(dc_);
            SetROP2(dc_, rop);
            const std::vector<uint32_t> before = Pixels();
            c.draw(dc_);
            const std::vector<uint32_t> once = Pixels();
            c.draw(dc_);
            const std::vector<uint32_t> twice = Pixels();
            RestoreDC(dc_, -1);
            // Without this check a primitive that draws nothing would pass the restore check
            // below.
            EXPECT_NE(once, before) << c.what << " draws nothing, rop " << rop;
            EXPECT_EQ(twice, before) << c.what << " is not undone, rop " << rop;
        }
    }
    // Marks: inverted rectangles and pattern-invert blits are their own inverse too.
    const std::vector<uint32_t> before = Pixels();
    for (int i = 0; i < 2; ++i) {
        // The two rectangles overlap in x 12 to 14 and y 10 to 12. Those nine pixels are inverted
        // twice in each pass, and must still come out right after both.
        RECT a{10, 10, 17, 13}, b{12, 8, 15, 15};
        InvertRect(dc_, &a);
        InvertRect(dc_, &b);
        SelectObject(dc_, hatch);
        PatBlt(dc_, 30, 5, 20, 30, PATINVERT);
    }
    EXPECT_EQ(Pixels(), before);
    // The hatch brush is still selected from the loop above. Stock objects take over first, so
    // that no object is deleted while the DC uses it.
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    // The handles have different types, so the list names HGDIOBJ explicitly. Each deletion has to
    // succeed, which shows that drawing left the objects alive.
    for (HGDIOBJ o : std::initializer_list<HGDIOBJ>{hatch, patternBrush, solid, dashed, wide, thin, pattern8})
        EXPECT_TRUE(DeleteObject(o));
}

TEST_F(GdiTest, TextDrawnTwiceThroughAnXorLabelRestoresTheSurface) {
    // As the drafting assistant's labels: text rendered once into a monochrome bitmap, then
    // XOR-blitted with black background and white text colour.
    HDC mem = CreateCompatibleDC(dc_);
    HBITMAP label = CreateBitmap(48, 16, 1, 1, nullptr);
    HGDIOBJ oldLabel = SelectObject(mem, label);
    RECT all{0, 0, 48, 16};
    // The bitmap was created without initial bits, so it is whitened before the black text goes
    // on: background bits are 1, text bits are 0.
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT font = CreateFontA(-10, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(mem, font);
    SetTextColor(mem, RGB(0, 0, 0));
    SetBkMode(mem, TRANSPARENT);
    TextOutA(mem, 0, 0, "Endpoint", -1);
    const std::vector<uint32_t> before = Pixels();
    // In the blit, 1 bits take the background colour and 0 bits the text colour. Black XORed in
    // leaves the surface alone and white inverts it, so only the letters show. Swapping the two
    // colours would invert the box around them instead.
    SetBkColor(dc_, RGB(0, 0, 0));
    SetTextColor(dc_, RGB(255, 255, 255));
    BitBlt(dc_, 7, 9, 48, 16, mem, 0, 0, SRCINVERT);
    const std::vector<uint32_t> once = Pixels();
    BitBlt(dc_, 7, 9, 48, 16, mem, 0, 0, SRCINVERT);
    EXPECT_NE(once, before);
    EXPECT_EQ(Pixels(), before);
    // The label leaves its DC before it is deleted. The font is still selected there, so it is
    // deleted only after the DC.
    SelectObject(mem, oldLabel);
    DeleteObject(label);
    DeleteDC(mem);
    DeleteObject(font);
}

TEST_F(GdiTest, LineToLeavesOutTheEndPixelAndTiesArePinned) {
    Clear(RGB(255, 255, 255));
    MoveToEx(dc_, 2, 3, nullptr);
    LineTo(dc_, 12, 3);
    std::vector<uint32_t> px = Pixels();
    EXPECT_EQ(At(px, 2, 3), 0u);
    EXPECT_EQ(At(px, 11, 3), 0u);
    EXPECT_EQ(At(px, 12, 3), 0xFFFFFFu);
    POINT cur;
    GetCurrentPositionEx(dc_, &cur);
    // The current position moves to the end point although that pixel is not drawn, so a following
    // LineTo starts with the pixel left out here.
    EXPECT_EQ(cur.x, 12);
    // A line to the current point draws nothing.
    Clear(RGB(255, 255, 255));
    MoveToEx(dc_, 5, 5, nullptr);
    LineTo(dc_, 5, 5);
    px = Pixels();
    EXPECT_EQ(At(px, 5, 5), 0xFFFFFFu);

    // Exact half-way ties: (0,0)->(4,2) and its reverse.
    auto pixelsOf = [&](int x0, int y0, int x1, int y1) {
        // Clearing first means that the black pixels found afterwards belong to this one segment.
        Clear(RGB(255, 255, 255));
        MoveToEx(dc_, x0, y0, nullptr);
        LineTo(dc_, x1, y1);
        std::set<std::pair<int, int>> set;
        const std::vector<uint32_t> p = Pixels();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (At(p, x, y) == 0)
                    set.emplace(x, y);
        return set;
    };
    // At x = 11 the exact y is 10.5 and at x = 13 it is 11.5. Both ties go to the smaller y,
    // giving 10 and 11.
    EXPECT_EQ(pixelsOf(10, 10, 14, 12),
              (std::set<std::pair<int, int>>{{10, 10}, {11, 10}, {12, 11}, {13, 11}}));
    // Drawn backwards, the ties still go to the smaller y and not to the side the line comes from.
    // Only the omitted end differs: (10, 10) here, (14, 12) above.
    EXPECT_EQ(pixelsOf(14, 12, 10, 10),
              (std::set<std::pair<int, int>>{{14, 12}, {13, 11}, {12, 11}, {11, 10}}));
    // Whichever way a segment is drawn, it covers the same pixels (ends included).
    std::mt19937 rng(11);
    for (int i = 0; i < 150; ++i) {
        const int x0 = static_cast<int>(rng() % kW), y0 = static_cast<int>(rng() % kH);
        const int x1 = static_cast<int>(rng() % kW), y1 = static_cast<int>(rng() % kH);
        std::set<std::pair<int, int>> forward = pixelsOf(x0, y0, x1, y1);
        std::set<std::pair<int, int>> backward = pixelsOf(x1, y1, x0, y0);
        // Each direction leaves out its own end point, so that point is added before comparing. If
        // both ends coincide, nothing is drawn and both sets hold just that point.
        forward.emplace(x1, y1);
        backward.emplace(x0, y0);
        ASSERT_EQ(forward, backward) << x0 << "," << y0 << " - " << x1 << "," << y1;
    }
}

TEST_F(GdiTest, PolylineDrawsEachVertexOnceAndNotItsLastPoint) {
    // On black with a white XOR pen, a pixel drawn once is white and one drawn twice is black
    // again, so double drawing becomes visible. The first segment stops at (19, 5) and the second
    // starts with the corner (20, 5).
    Clear(RGB(0, 0, 0));
    SelectObject(dc_, GetStockObject(WHITE_PEN));
    SetROP2(dc_, R2_XORPEN);
    const POINT pts[3] = {{5, 5}, {20, 5}, {20, 20}};
    Polyline(dc_, pts, 3);
    const std::vector<uint32_t> px = Pixels();
    EXPECT_EQ(At(px, 20, 5), 0xFFFFFFu);  // the corner: drawn once, not twice
    EXPECT_EQ(At(px, 20, 19), 0xFFFFFFu);
    EXPECT_EQ(At(px, 20, 20), 0u);  // the last point is left out
    EXPECT_EQ(At(px, 5, 5), 0xFFFFFFu);
}

TEST_F(GdiTest, RectangleAndFillExtentsExcludeRightAndBottom) {
    Clear(RGB(255, 255, 255));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc_, red);
    Rectangle(dc_, 2, 2, 8, 6);
    std::vector<uint32_t> px = Pixels();
    // The loop also covers a ring one pixel wide around the figure. Rectangle(2, 2, 8, 6) has its
    // frame on columns 2 and 7 and rows 2 and 5, which leaves 4 x 2 red pixels inside.
    for (int y = 1; y <= 6; ++y)
        for (int x = 1; x <= 8; ++x) {
            const bool inside = x >= 2 && x <= 7 && y >= 2 && y <= 5;
            const bool frame = inside && (x == 2 || x == 7 || y == 2 || y == 5);
            const uint32_t want = !inside ? 0xFFFFFFu : frame ? 0u : Rgb(255, 0, 0);
            EXPECT_EQ(At(px, x, y), want) << x << "," << y;
        }
    // Without a pen the fill is one pixel smaller: [2, 7) x [2, 5).
    Clear(RGB(255, 255, 255));
    SelectObject(dc_, GetStockObject(NULL_PEN));
    Rectangle(dc_, 2, 2, 8, 6);
    px = Pixels();
    EXPECT_EQ(At(px, 6, 4), Rgb(255, 0, 0));
    EXPECT_EQ(At(px, 7, 4), 0xFFFFFFu);
    EXPECT_EQ(At(px, 6, 5), 0xFFFFFFu);
    // FillRect: exactly [l, r) x [t, b); reversed rectangles fill nothing.
    Clear(RGB(255, 255, 255));
    RECT r{3, 4, 9, 7};
    FillRect(dc_, &r, red);
    px = Pixels();
    int count = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (At(px, x, y) == Rgb(255, 0, 0)) {
                ++count;
                EXPECT_TRUE(x >= 3 && x < 9 && y >= 4 && y < 7);
            }
    // Six columns times three rows. Together with the position check in the loop, this proves that
    // the rectangle is filled completely and nothing else is red.
    EXPECT_EQ(count, 18);
    RECT reversed{9, 7, 3, 4};
    Clear(RGB(255, 255, 255));
    FillRect(dc_, &reversed, red);
    // This compares whole words, unlike At, so the unused top byte has to read back as zero too.
    EXPECT_EQ(Pixels(), std::vector<uint32_t>(kW * kH, 0xFFFFFFu));
    // A system-colour brush value fills with that colour.
    FillRect(dc_, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    px = Pixels();
    EXPECT_EQ(At(px, 3, 4), Rgb(240, 240, 240));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(GdiTest, FilledFiguresHaveNoGapBetweenFrameAndFill) {
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    SelectObject(dc_, green);
    for (int shape = 0; shape < 3; ++shape) {
        Clear(RGB(255, 255, 255));
        if (shape == 0)
            Ellipse(dc_, 4, 4, 58, 42);
        else if (shape == 1)
            RoundRect(dc_, 4, 4, 58, 42, 16, 12);
        else {
            const POINT tri[3] = {{5, 40}, {30, 3}, {58, 40}};
            Polygon(dc_, tri, 3);
        }
        // Every white pixel must be reachable from the border: none enclosed by the frame.
        std::vector<uint32_t> px = Pixels();
        std::vector<bool> seen(px.size(), false);
        // The flood fill starts in the corner, which lies outside all three shapes.
        std::vector<std::pair<int, int>> stack{{0, 0}};
        while (!stack.empty()) {
            auto [x, y] = stack.back();
            stack.pop_back();
            // Neighbours are pushed unchecked, so the range test has to come before the index is
            // computed.
            if (x < 0 || y < 0 || x >= kW || y >= kH)
                continue;
            const size_t i = static_cast<size_t>(y) * kW + x;
            if (seen[i] || (px[i] & 0xFFFFFF) != 0xFFFFFF)
                continue;
            seen[i] = true;
            // Only the four direct neighbours are followed. A frame whose pixels touch just at
            // their corners therefore still counts as closed, and a white pixel behind it is
            // reported as a gap.
            stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        int enclosedWhite = 0, frame = 0, fill = 0;
        for (size_t i = 0; i < px.size(); ++i) {
            const uint32_t c = px[i] & 0xFFFFFF;
            if (c == 0xFFFFFF && !seen[i])
                ++enclosedWhite;
            frame += c == 0;
            fill += c == Rgb(0, 255, 0);
        }
        EXPECT_EQ(enclosedWhite, 0) << "shape " << shape;
        // These loose lower bounds only show that frame and fill were drawn at all; otherwise an
        // empty surface would pass the gap check.
        EXPECT_GT(frame, 50) << "shape " << shape;
        EXPECT_GT(fill, 300) << "shape " << shape;
    }
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    DeleteObject(green);
}

TEST_F(GdiTest, MaskedBlitKeepsTheKeyColourTransparent) {
    const COLORREF key = RGB(217, 217, 243);
    // The picture: key colour with a red square.
    HDC img = CreateCompatibleDC(dc_);
    HBITMAP imgBmp = CreateBitmap(16, 16, 1, 32, nullptr);
    SelectObject(img, imgBmp);
    HBRUSH keyBrush = CreateSolidBrush(key);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 16, 16}, square{4, 4, 12, 12};
    FillRect(img, &all, keyBrush);
    FillRect(img, &square, red);
    // The mask: colour to monochrome through the picture's background colour.
    HDC mask = CreateCompatibleDC(dc_);
    HBITMAP maskBmp = CreateBitmap(16, 16, 1, 1, nullptr);
    SelectObject(mask, maskBmp);
    SetBkColor(img, key);
    // Going from colour to monochrome, pixels equal to the source DC's background colour become 1
    // and all others 0. The key area is thus 1 and the red square 0.
    BitBlt(mask, 0, 0, 16, 16, img, 0, 0, SRCCOPY);
    // Invert, and, invert onto the noisy destination.
    const std::vector<uint32_t> before = Pixels();
    // With these colours the mask's 1 bits act as white, which AND keeps, and its 0 bits as black,
    // which AND clears.
    SetBkColor(dc_, RGB(255, 255, 255));
    SetTextColor(dc_, RGB(0, 0, 0));
    // For surface D and picture P the three blits give ((D ^ P) & mask) ^ P. In the key area that
    // is D ^ P ^ P = D; in the square it is 0 ^ P, the red of the picture.
    BitBlt(dc_, 20, 10, 16, 16, img, 0, 0, SRCINVERT);
    BitBlt(dc_, 20, 10, 16, 16, mask, 0, 0, SRCAND);
    BitBlt(dc_, 20, 10, 16, 16, img, 0, 0, SRCINVERT);
    const std::vector<uint32_t> after = Pixels();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The picture's square from 4 to 12 is moved by the blit position (20, 10). The loops
            // visit the whole surface, so stray changes outside the 16 x 16 area are caught as
            // well.
            const bool inSquare = x >= 24 && x < 32 && y >= 14 && y < 22;
            if (inSquare)
                EXPECT_EQ(At(after, x, y), Rgb(255, 0, 0)) << x << "," << y;
            else
                EXPECT_EQ(At(after, x, y), At(before, x, y)) << x << "," << y;
        }
    // The bitmaps were never selected out again, so their DCs are deleted first.
    DeleteDC(img);
    DeleteDC(mask);
    DeleteObject(imgBmp);
    DeleteObject(maskBmp);
    DeleteObject(keyBrush);
    DeleteObject(red);
}

TEST_F(GdiTest, MonochromeBecomesTextAndBackgroundColours) {
    const uint8_t rows[4] = {0xF0, 0, 0x0F, 0};  // 8 x 2: 11110000 / 00001111
    HBITMAP mono = CreateBitmap(8, 2, 1, 1, rows);
    HDC m = CreateCompatibleDC(dc_);
    SelectObject(m, mono);
    // The colours are set on the destination DC, which is the one that decides how monochrome bits
    // are coloured in this blit.
    SetTextColor(dc_, RGB(0, 0, 255));
    SetBkColor(dc_, RGB(255, 255, 0));
    BitBlt(dc_, 0, 0, 8, 2, m, 0, 0, SRCCOPY);
    const std::vector<uint32_t> px = Pixels();
    EXPECT_EQ(At(px, 0, 0), Rgb(255, 255, 0));  // 1 bits: background colour
    EXPECT_EQ(At(px, 7, 0), Rgb(0, 0, 255));    // 0 bits: text colour
    EXPECT_EQ(At(px, 0, 1), Rgb(0, 0, 255));
    EXPECT_EQ(At(px, 7, 1), Rgb(255, 255, 0));
    // A monochrome pattern brush uses the same rule.
    HBRUSH pat = CreatePatternBrush(mono);
    RECT r{0, 10, 16, 12};
    FillRect(dc_, &r, pat);
    const std::vector<uint32_t> p2 = Pixels();
    EXPECT_EQ(At(p2, 0, 10), Rgb(255, 255, 0));
    EXPECT_EQ(At(p2, 4, 10), Rgb(0, 0, 255));
    EXPECT_EQ(At(p2, 8, 10), Rgb(255, 255, 0));  // repeats every 8 pixels
    // A transparent hatch leaves the gaps alone.
    const std::vector<uint32_t> before = Pixels();
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(1, 2, 3));
    SelectObject(dc_, hatch);
    SelectObject(dc_, GetStockObject(NULL_PEN));
    SetBkMode(dc_, TRANSPARENT);
    Rectangle(dc_, 0, 16, 9, 33);  // fill [0, 8) x [16, 32)
    const std::vector<uint32_t> p3 = Pixels();
    // The hatch lines fall on rows 20 and 28, where y % 8 is 4. The other rows must match the
    // picture taken before, as the background mode is transparent.
    for (int y = 16; y < 32; ++y)
        EXPECT_EQ(At(p3, 3, y), (y % 8 == 4) ? Rgb(1, 2, 3) : At(before, 3, y)) << y;
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
    DeleteObject(pat);
    DeleteDC(m);
    DeleteObject(mono);
}

TEST_F(GdiTest, StaleObjectsAndDCsAreRefusedAndSelectAnswersThePrevious) {
    HPEN a = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
    HPEN b = CreatePen(PS_SOLID, 1, RGB(2, 2, 2));
    // A new DC starts with the stock black pen, so that is the first previous object returned.
    EXPECT_EQ(SelectObject(dc_, a), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc_, b), static_cast<HGDIOBJ>(a));
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), static_cast<HGDIOBJ>(b));
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(a));
    // A refused selection returns null and leaves pen b selected, which the drawing check below
    // depends on.
    EXPECT_EQ(SelectObject(dc_, a), nullptr);
    EXPECT_EQ(GetObjectType(a), 0u);
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
    // A pen deleted while selected still draws until it is replaced.
    EXPECT_TRUE(DeleteObject(b));
    Clear(RGB(255, 255, 255));
    MoveToEx(dc_, 0, 0, nullptr);
    LineTo(dc_, 5, 0);
    // The line has the colour of pen b although its handle has already been deleted.
    EXPECT_EQ(At(Pixels(), 1, 0), Rgb(2, 2, 2));
    // DCs: a released window DC and a deleted memory DC are stale.
    HDC m = CreateCompatibleDC(dc_);
    EXPECT_TRUE(DeleteDC(m));
    EXPECT_FALSE(DeleteDC(m));
    EXPECT_EQ(SetPixel(m, 0, 0, 0), CLR_INVALID);
    RegisterTestClass("Gdi");
    HWND w = MakeTop("Gdi", 0, 0, 20, 20);
    HDC wdc = GetDC(w);
    EXPECT_EQ(ReleaseDC(w, wdc), 1);
    EXPECT_EQ(ReleaseDC(w, wdc), 0);
    EXPECT_FALSE(LineTo(wdc, 3, 3));
    // A bitmap goes into one memory DC at a time.
    HDC m1 = CreateCompatibleDC(dc_), m2 = CreateCompatibleDC(dc_);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    // A successful selection returns the bitmap the DC held before, so any non-null answer means
    // success.
    EXPECT_NE(SelectObject(m1, bmp), nullptr);
    EXPECT_EQ(SelectObject(m2, bmp), nullptr);
    // Deleting the DC that holds the bitmap frees it, and the same selection into m2 then
    // succeeds.
    DeleteDC(m1);
    EXPECT_NE(SelectObject(m2, bmp), nullptr);
    DeleteDC(m2);
    DeleteObject(bmp);
}

// Objects and DCs are asked about through the same calls (GetObjectType, SelectObject): a
// font's handle is never that of a live DC, so a control's font keeps its type however many
// DCs the program holds.
TEST_F(GdiTest, ObjectAndDcHandlesNeverMeet) {
    // The DCs stay alive until the end of the test, so each font handle is compared with handles
    // that are all still in use.
    std::vector<HDC> dcs;
    std::set<uintptr_t> dcHandles;
    for (int i = 0; i < 40; ++i) {
        dcs.push_back(CreateCompatibleDC(dc_));
        dcHandles.insert(reinterpret_cast<uintptr_t>(dcs.back()));
    }
    std::vector<HFONT> fonts;
    for (int i = 0; i < 40; ++i) {
        // The heights run from -12 to -51, so no two requests ask for the same font.
        fonts.push_back(CreateFontA(-12 - i, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans"));
        EXPECT_EQ(dcHandles.count(reinterpret_cast<uintptr_t>(fonts.back())), 0u) << i;
        EXPECT_EQ(GetObjectType(fonts.back()), static_cast<DWORD>(OBJ_FONT)) << i;
    }
    for (HDC m : dcs)
        EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(m)), static_cast<DWORD>(OBJ_MEMDC));
    for (HFONT f : fonts)
        DeleteObject(f);
    for (HDC m : dcs)
        DeleteDC(m);
}

TEST_F(GdiTest, ClipRegionsLimitEveryDrawing) {
    Clear(RGB(255, 255, 255));
    HRGN clip = CreateEllipticRgn(10, 10, 30, 30);
    SelectClipRgn(dc_, clip);
    RECT box;
    // An ellipse is not a single rectangle, hence COMPLEXREGION; the box returned is its bounding
    // rectangle.
    EXPECT_EQ(GetClipBox(dc_, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 30);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, kW, kH};
    FillRect(dc_, &all, blue);
    std::vector<uint32_t> px = Pixels();
    // Each pixel is compared with PtInRegion, so the filling and the hit test must agree along the
    // whole curved edge.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            EXPECT_EQ(At(px, x, y) == Rgb(0, 0, 255), PtInRegion(clip, x, y) != 0) << x << "," << y;
    // The clip is removed before Clear, which would otherwise whiten only the ellipse.
    SelectClipRgn(dc_, nullptr);
    Clear(RGB(255, 255, 255));
    SelectClipRgn(dc_, clip);
    // This takes rows 0 to 19 away from the current clip. (20, 15) lies in the ellipse but is now
    // shut out, while (20, 25) is still drawn.
    ExcludeClipRect(dc_, 0, 0, kW, 20);
    FillRect(dc_, &all, blue);
    px = Pixels();
    EXPECT_EQ(At(px, 20, 15), 0xFFFFFFu);
    EXPECT_EQ(At(px, 20, 25), Rgb(0, 0, 255));
    SelectClipRgn(dc_, nullptr);
    DeleteObject(clip);
    DeleteObject(blue);
}

TEST_F(GdiTest, DibsRoundTripAndStretchesMirror) {
    // 3 x 2, 24 bits, bottom-up: the first stored row is the bottom one.
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    // Each pixel is stored as blue, green, red. Three pixels take 9 bytes, padded to 12 because
    // DIB rows are aligned to 4 bytes.
    const uint8_t bits[2 * 12] = {
        255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0,        // bottom: blue, green, red
        0, 0, 0, 255, 255, 255, 10, 20, 30, 0, 0, 0};    // top: black, white, (30,20,10)
    SetDIBitsToDevice(dc_, 1, 1, 3, 2, 0, 0, 0, 2, bits, &info, DIB_RGB_COLORS);
    std::vector<uint32_t> px = Pixels();
    EXPECT_EQ(At(px, 1, 1), 0u);
    EXPECT_EQ(At(px, 2, 1), 0xFFFFFFu);
    EXPECT_EQ(At(px, 3, 1), Rgb(30, 20, 10));
    EXPECT_EQ(At(px, 1, 2), Rgb(0, 0, 255));
    EXPECT_EQ(At(px, 3, 2), Rgb(255, 0, 0));
    // Mirrored and doubled: a negative width flips.
    StretchDIBits(dc_, 20 + 6, 10, -6, 4, 0, 0, 3, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    px = Pixels();
    EXPECT_EQ(At(px, 20, 10), Rgb(30, 20, 10));
    EXPECT_EQ(At(px, 21, 11), Rgb(30, 20, 10));
    EXPECT_EQ(At(px, 25, 13), Rgb(0, 0, 255));
    // GetDIBits / SetDIBits round trip through a bitmap.
    HBITMAP copy = CreateBitmap(kW, kH, 1, 32, nullptr);
    const std::vector<uint32_t> src = Pixels();
    BITMAPINFO top{};
    top.bmiHeader.biWidth = kW;
    top.bmiHeader.biHeight = -kH;
    top.bmiHeader.biBitCount = 32;
    EXPECT_EQ(SetDIBits(dc_, copy, 0, kH, src.data(), &top, DIB_RGB_COLORS), kH);
    std::vector<uint32_t> back = Pixels(copy);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(back[i] & 0xFFFFFF, src[i] & 0xFFFFFF) << i;
    // Header only.
    BITMAPINFO query{};
    // With no buffer and a line count of zero the call only fills in the header, and answers 1
    // instead of a number of rows.
    EXPECT_EQ(GetDIBits(dc_, copy, 0, 0, nullptr, &query, DIB_RGB_COLORS), 1);
    EXPECT_EQ(query.bmiHeader.biWidth, kW);
    EXPECT_EQ(query.bmiHeader.biBitCount, 32);
    DeleteObject(copy);
}

TEST_F(GdiTest, StretchBltScalesByNearestPixel) {
    Clear(RGB(255, 255, 255));
    SetPixel(dc_, 0, 0, RGB(255, 0, 0));
    SetPixel(dc_, 1, 0, RGB(0, 255, 0));
    SetPixel(dc_, 0, 1, RGB(0, 0, 255));
    SetPixel(dc_, 1, 1, RGB(0, 0, 0));
    // GetPixel returns a COLORREF, so the expected value uses the RGB macro and not the fixture's
    // Rgb.
    EXPECT_EQ(GetPixel(dc_, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc_, -1, 0), CLR_INVALID);
    // Each source pixel covers a 2 x 2 block: (12, 10) is offset by 2, and 2 * 2 / 4 = 1 selects
    // source column 1, the green one.
    StretchBlt(dc_, 10, 10, 4, 4, dc_, 0, 0, 2, 2, SRCCOPY);
    const std::vector<uint32_t> px = Pixels();
    EXPECT_EQ(At(px, 10, 10), Rgb(255, 0, 0));
    EXPECT_EQ(At(px, 11, 11), Rgb(255, 0, 0));
    EXPECT_EQ(At(px, 12, 10), Rgb(0, 255, 0));
    EXPECT_EQ(At(px, 13, 13), 0u);
    EXPECT_EQ(At(px, 10, 13), Rgb(0, 0, 255));
    // An overlapping blit within one surface reads the picture as it was.
    BitBlt(dc_, 1, 0, 2, 1, dc_, 0, 0, SRCCOPY);
    const std::vector<uint32_t> p2 = Pixels();
    EXPECT_EQ(At(p2, 1, 0), Rgb(255, 0, 0));
    EXPECT_EQ(At(p2, 2, 0), Rgb(0, 255, 0));
    EXPECT_EQ(GetDeviceCaps(dc_, LOGPIXELSX), 96);
}

TEST_F(GdiTest, TheScreenOverlayXorsOverWindowsAndErasesItself) {
    RegisterTestClass("Screen");
    HWND w = MakeTop("Screen", 100, 100, 80, 60);
    HDC wdc = GetDC(w);
    HBRUSH fill = CreateSolidBrush(RGB(20, 120, 220));
    RECT all{0, 0, 80, 60};
    FillRect(wdc, &all, fill);
    ReleaseDC(w, wdc);
    const plat::Image before = zdtest::ui::Snapshot(w);
    // A null window gives a DC for the whole screen, so coordinates are screen ones: (110, 110) is
    // (10, 10) inside the window placed at (100, 100).
    HDC screen = GetDC(nullptr);
    HPEN pen = CreatePen(PS_DASHDOTDOT, 3, RGB(112, 112, 112));
    SelectObject(screen, pen);
    // The null brush limits the drawing to the outline; any other brush would be combined with the
    // window's interior too.
    SelectObject(screen, GetStockObject(NULL_BRUSH));
    SetROP2(screen, R2_NOTXORPEN);
    Rectangle(screen, 110, 110, 150, 140);
    const plat::Image outlined = zdtest::ui::Snapshot(w);
    EXPECT_GT(zdtest::ui::CountDifferences(before, outlined), 50);
    // The second call repeats the same pen, mode and coordinates. A change to any of them between
    // the two calls would leave traces of the first outline.
    Rectangle(screen, 110, 110, 150, 140);
    EXPECT_EQ(zdtest::ui::CompareImages(zdtest::ui::Snapshot(w), before), "");
    // The pen is still selected in the screen DC, so the DC is released before the pen is deleted.
    ReleaseDC(nullptr, screen);
    DeleteObject(pen);
    DeleteObject(fill);
}

}  // namespace
}  // namespace zdtest::platform
