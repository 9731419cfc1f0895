// Raised and sunken frames and cells.
#include "menus/popup_draw.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/win2d.h"
#include "platform/w32/user.h"

namespace {

// Colour roles of the system colours the frames use.
constexpr int16_t kButtonShadow = 0;
constexpr int16_t kWindow = 1;
constexpr int16_t kWindowFrame = 2;
constexpr int16_t kDarkShadow = 4;
constexpr int16_t kLight = 6;
constexpr int16_t kHighlight = 7;
constexpr int16_t kFace = 8;

const RGB8 kGrey(128, 128, 128);
const RGB8 kDarkGrey(90, 90, 90);
const RGB8 kGlyphGrey(60, 60, 60);
const RGB8 kBlack(0, 0, 0);

RGB8 Sys(int16_t role) {
    RGB8 c;
    W2D_GetSysColor(role, &c);
    return c;
}

RGB8 MenuColour() {
    const w32::COLORREF c = w32::GetSysColor(w32::COLOR_MENU);
    return RGB8(w32::GetRValue(c), w32::GetGValue(c), w32::GetBValue(c));
}

// Colours go to the window while a frame draws, never to an OpenGL pass.
class WindowColours {
public:
    WindowColours() : saved_(gAppContext ? gAppContext->glDrawing : 0) {
        if (gAppContext)
            gAppContext->glDrawing = 0;
    }
    ~WindowColours() {
        if (gAppContext)
            gAppContext->glDrawing = saved_;
    }

private:
    int16_t saved_;
};

void Line(const RGB8& colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    W2D_SetColor(&colour);
    W2D_LineTo(x1, y1, x2, y2);
}

void Fill(const RGB8& colour, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    W2D_SetColor(&colour);
    W2D_FillRect(2, left, top, right, bottom, 0);
}

// The outline of the pixels left..right - 1, top..bottom - 1.
void Outline(const RGB8& colour, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    W2D_SetColor(&colour);
    W2D_FrameRect(left, top, static_cast<int16_t>(right - 1), static_cast<int16_t>(bottom - 1));
}

}  // namespace

void PopUp_DrawFrame(int16_t l, int16_t t, int16_t r, int16_t b, int16_t style) {
    if (!W2D_GetTargetDC())
        return;
    WindowColours route;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    W2D_SetPen(0, 1, 1);  // solid, one pixel, copy
    const bool sunken = style == kFrameSunken || style == kFrameSunkenMarked;
    Fill(style == kFrameGrey || sunken ? kGrey : MenuColour(), l, t, static_cast<int16_t>(r - 1), b);
    Outline(Sys(kWindowFrame), l, t, r, b);
    const RGB8 light = sunken ? Sys(kButtonShadow) : Sys(kWindow);
    Line(light, l + 1, t + 1, l + 1, b - 2);
    Line(light, l + 1, t + 1, r - 2, t + 1);
    const RGB8 dark = Sys(kButtonShadow);
    Line(dark, l + 2, b - 2, r - 2, b - 2);
    Line(dark, r - 2, t + 2, r - 2, b - 2);
    switch (style) {
    case 1:
    case kFrameSunkenMarked: {
        const RGB8 marker = style == kFrameSunkenMarked ? kBlack : kDarkGrey;
        W2D_FillTriangle(&marker, r - 7, b - 7, r - 3, b - 5, r - 7, b - 3);
        break;
    }
    case 2: W2D_FillTriangle(&dark, r - 9, b - 7, r - 4, b - 7, r - 6, b - 3); break;
    case 3: W2D_FillTriangle(&kGlyphGrey, l + 4, (t + b) / 2, r - 4, t + 4, r - 4, b - 4); break;
    case 4: W2D_FillTriangle(&kGlyphGrey, l + 4, t + 4, r - 4, (t + b) / 2, l + 4, b - 4); break;
    default: break;
    }
}

void PopUp_DrawCell(const Rect16& rect, uint32_t flags) {
    if (rect.left > rect.right || rect.top > rect.bottom || !W2D_GetTargetDC())
        return;
    WindowColours route;
    W2D_SetPen(0, 1, 1);  // solid, one pixel, copy
    int16_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    auto shrink = [&]() { ++left, ++top, --right, --bottom; };
    const bool lines = !(flags & kCellNoLines);
    const bool pressed = (flags & kCellPressed) != 0;
    if (flags & kCellOuterFrame) {
        if (lines) {
            const RGB8 frame = Sys(kWindowFrame);
            Line(frame, left, top, right, top);
            Line(frame, right, top, right, bottom);
            Line(frame, right, bottom, left, bottom);
            Line(frame, left, bottom, left, top);
        }
        shrink();
    }
    struct Bevel {
        int16_t topLeft, bottomRight;
    };
    Bevel bevels[2];
    int count = 0;
    if (!(flags & kCellFlat)) {
        if (flags & kCellSingleBevel) {
            bevels[count++] = pressed ? Bevel{kButtonShadow, kHighlight} : Bevel{kHighlight, kButtonShadow};
        } else {
            bevels[count++] = pressed ? Bevel{kDarkShadow, kHighlight} : Bevel{kHighlight, kDarkShadow};
            bevels[count++] = pressed ? Bevel{kButtonShadow, kLight} : Bevel{kLight, kButtonShadow};
        }
    }
    for (int i = 0; i < count; ++i) {
        if (lines) {
            const RGB8 tl = Sys(bevels[i].topLeft), br = Sys(bevels[i].bottomRight);
            Line(tl, left, top, left, bottom);
            Line(tl, left, top, right, top);
            Line(br, right, bottom, right, top);
            Line(br, right, bottom, left, bottom);
        }
        shrink();
    }
    const RGB8 face = (flags & kCellGreyFace) ? kGrey : (flags & kCellMenuFace) ? MenuColour() : Sys(kFace);
    Fill(face, left, top, static_cast<int16_t>(right + 1), static_cast<int16_t>(bottom + 1));
    const bool small = (flags & kCellSmallGlyph) != 0;
    if (flags & kCellDownMarker) {
        if (small) {
            const RGB8 shadow = Sys(kButtonShadow);
            W2D_FillTriangle(&shadow, right - 9, bottom - 7, right - 4, bottom - 7, right - 6, bottom - 3);
        }
    } else if (flags & kCellLeftArrow) {
        if (!small)
            W2D_FillTriangle(&kGlyphGrey, left + 4, (top + bottom) / 2, right - 4, top + 4, right - 4,
                             bottom - 4);
    } else if (flags & kCellMarker) {
        if (small) {
            const RGB8& marker = pressed ? kBlack : kDarkGrey;
            W2D_FillTriangle(&marker, right - 7, bottom - 7, right - 3, bottom - 5, right - 7, bottom - 3);
        } else {
            W2D_FillTriangle(&kGlyphGrey, left + 4, top + 4, right - 4, (top + bottom) / 2, left + 4,
                             bottom - 4);
        }
    }
}
