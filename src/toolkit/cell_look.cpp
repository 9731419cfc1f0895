// The raised and sunken look: frames, cells and skinned buttons.
#include "toolkit/cell_look.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/istring.h"
#include "base/log.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "toolkit/skin_pict.h"

namespace {

// Colour roles of the system colours the frames use.
constexpr int16_t kButtonShadow = 0;
constexpr int16_t kWindow = 1;
constexpr int16_t kWindowFrame = 2;
constexpr int16_t kDarkShadow = 4;
constexpr int16_t kLight = 6;
constexpr int16_t kHighlight = 7;
constexpr int16_t kFace = 8;

// Fixed greys and black that do not follow the system colours. They are used for sunken faces,
// pop-up markers and the larger arrow glyphs.
const RGB8 kGrey(128, 128, 128);
const RGB8 kDarkGrey(90, 90, 90);
const RGB8 kGlyphGrey(60, 60, 60);
const RGB8 kBlack(0, 0, 0);

RGB8 Sys(int16_t role) {
    RGB8 c;
    W2D_GetSysColor(role, &c);
    return c;
}

// The menu colour is read on each call, so a changed system colour shows at the next draw. A
// COLORREF holds red in its lowest byte: 0x00F0C8A0 becomes RGB8(160, 200, 240).
RGB8 MenuColour() {
    const w32::COLORREF c = w32::GetSysColor(w32::COLOR_MENU);
    return RGB8(w32::GetRValue(c), w32::GetGValue(c), w32::GetBValue(c));
}

// Colours go to the window while a frame draws, never to an OpenGL pass.
class WindowColours {
public:
    // Remembers the flag and clears it for the object's lifetime. The destructor puts the old
    // value back, so nested frames and early returns leave the flag as they found it. With no
    // context there is nothing to save and nothing is written.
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

// Sets the colour as well as drawing, so the current W2D colour is changed afterwards. Callers
// here never rely on a colour set earlier.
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
    // W2D_FrameRect takes inclusive corners, hence the minus one: left 0 and right 20 outline the
    // columns 0 and 19.
    W2D_SetColor(&colour);
    W2D_FrameRect(left, top, static_cast<int16_t>(right - 1), static_cast<int16_t>(bottom - 1));
}

}  // namespace

void PopUp_DrawFrame(int16_t l, int16_t t, int16_t r, int16_t b, int16_t style) {
    if (!W2D_GetTargetDC())
        return;
    // Must stay a named local: it routes the colours until the function returns, and a temporary
    // would restore the flag before anything is drawn.
    WindowColours route;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    W2D_SetPen(0, 1, 1);  // solid, one pixel, copy
    const bool sunken = style == kFrameSunken || style == kFrameSunkenMarked;
    // The face goes down first because the outline, edges and glyph are all drawn over it. Both
    // sunken styles and kFrameGrey use the fixed grey; every other style takes the menu colour.
    Fill(style == kFrameGrey || sunken ? kGrey : MenuColour(), l, t, static_cast<int16_t>(r - 1), b);
    Outline(Sys(kWindowFrame), l, t, r, b);
    // A sunken frame uses the shadow colour for its upper left edges too, so it has no bright
    // side. Other styles get the window colour there.
    const RGB8 light = sunken ? Sys(kButtonShadow) : Sys(kWindow);
    // The inner edges lie one pixel inside the outline. For l = 0 and r = 20 the outline is at 0
    // and 19, the light edge at x = 1 and the dark one at x = 18.
    Line(light, l + 1, t + 1, l + 1, b - 2);
    Line(light, l + 1, t + 1, r - 2, t + 1);
    const RGB8 dark = Sys(kButtonShadow);
    Line(dark, l + 2, b - 2, r - 2, b - 2);
    Line(dark, r - 2, t + 2, r - 2, b - 2);
    // The style number also picks the glyph: 1 and kFrameSunkenMarked a small right-pointing
    // corner marker, 2 a small down-pointing one, 3 a large left arrow, 4 a large right arrow. The
    // rest, such as kFrameSunken and kFrameGrey, have none.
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
    // Corners are inclusive here and must be in order, unlike in PopUp_DrawFrame, which swaps
    // them. Equal left and right is still a box one pixel wide.
    if (rect.left > rect.right || rect.top > rect.bottom || !W2D_GetTargetDC())
        return;
    WindowColours route;
    W2D_SetPen(0, 1, 1);  // solid, one pixel, copy
    int16_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    // Moves all four working corners in by one after each ring, so what follows is drawn inside
    // it. With flags kCellOuterFrame | kCellPressed and a box 0..20, the frame is at 0 and 20, the
    // bevels at 1 and 19, then 2 and 18, and the face covers 3..17.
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
        // Runs even with kCellNoLines, so the face and the glyph keep the same place whether or
        // not the rings are drawn.
        shrink();
    }
    // Holds colour roles, not colours, listed from the outer ring inwards. A cell has at most two
    // rings: none when flat, one with kCellSingleBevel, otherwise two.
    struct Bevel {
        int16_t topLeft, bottomRight;
    };
    Bevel bevels[2];
    int count = 0;
    if (!(flags & kCellFlat)) {
        if (flags & kCellSingleBevel) {
            // Pressing swaps the dark and bright sides, which makes the same box look sunken
            // instead of raised.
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
    // The grey face wins over the menu face when both flags are set; with neither, the system face
    // colour is used.
    const RGB8 face = (flags & kCellGreyFace) ? kGrey : (flags & kCellMenuFace) ? MenuColour() : Sys(kFace);
    // The working corners are inclusive, so one is added for the fill to reach the last column and
    // row: a face of 3..17 is filled from 3 to 18.
    Fill(face, left, top, static_cast<int16_t>(right + 1), static_cast<int16_t>(bottom + 1));
    const bool small = (flags & kCellSmallGlyph) != 0;
    // Only one glyph flag counts, in the order down marker, left arrow, marker. The first one set
    // decides even if it has no shape for the chosen size. Positions are measured from the
    // shrunken face, so bevels and frame move the glyph inwards.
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

bool PopUp_SkinOption(int n) {
    // Answers false while the preferences or their skin group do not exist, so callers may ask at
    // any time.
    return gPrefsStore && gPrefsStore->SkinGroup() && gPrefsStore->SkinGroup()->IsElementEnabled(n);
}

RGB8 PopUp_SkinColor() {
    // A fixed colour stands in until the preferences and their skin group exist.
    if (!gPrefsStore || !gPrefsStore->SkinGroup())
        return RGB8(117, 117, 143);
    const SkinToolbarOptions& c = gPrefsStore->SkinGroup()->GetToolbarOptions();
    return RGB8(static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                static_cast<uint8_t>(c.blue));
}

int PopUp_DisplayClass() { return W2D_Device().ColourBits(); }

SkinPictSpec PopUp_SkinSpec(const SkinTypeRecord& record, int16_t elementType, int32_t variant) {
    SkinPictSpec spec;
    spec.skinType = record.skinType;
    spec.background = record.value;
    spec.backgroundFile = record.bitmapFile;
    spec.keyColour = RGB8(static_cast<uint8_t>(record.keyRed), static_cast<uint8_t>(record.keyGreen),
                          static_cast<uint8_t>(record.keyBlue));
    spec.vertSeparation = record.vertSeparate ? 1 : 0;
    spec.horzSeparation = record.horzSeparate ? 1 : 0;
    spec.bgRed = record.bg[0], spec.bgGreen = record.bg[1], spec.bgBlue = record.bg[2];
    // Buttons of the palettes and the message line take the triple of the palette's variant
    // while all of it is set; the other elements always the plain one.
    const double* fg = record.fg;
    if (elementType >= TLB_ITEM_HORZ && elementType <= TLB_ITEM_MSGLINE) {
        const double* chosen = variant == 0 ? record.fg2D
                               : variant == 1 ? record.fg3D
                               : variant == 2 ? record.fgLight
                                              : nullptr;
        // A negative component marks a triple as not set, and one is enough to reject it: (0.2,
        // -1, 0.5) keeps the plain colour. So does a variant other than 0, 1 or 2.
        if (chosen && chosen[0] >= 0.0 && chosen[1] >= 0.0 && chosen[2] >= 0.0)
            fg = chosen;
    }
    spec.fgRed = fg[0], spec.fgGreen = fg[1], spec.fgBlue = fg[2];
    return spec;
}

bool PopUp_DrawSkinButton(int16_t id, int16_t state, int16_t elementType, int16_t, int16_t width,
                          int16_t height, int32_t variant) {
    const qenSkinPrefsGroup* skin = gPrefsStore ? gPrefsStore->SkinGroup() : nullptr;
    // A default record stands in when there is no skin group or the element type is out of range,
    // which also keeps GetSkinType from being called with a bad index. It must live as long as the
    // reference below.
    const SkinTypeRecord kTemplate;
    const SkinTypeRecord& record =
        skin && elementType >= 0 && elementType < qenSkinPrefsGroup::kNumSkinTypes
            ? skin->GetSkinType(elementType)
            : kTemplate;
    SkinPictSpec spec = PopUp_SkinSpec(record, elementType, variant);
    spec.elementId = id;
    // The state doubles as the size key. The lookup at the end uses the same id and state pair, so
    // the two must stay in step.
    spec.sizeKey = state;
    // DE takes folder 4, the three highlighted types folder 2 and everything else folder 1.
    spec.folder = elementType == DE ? 4 : (elementType >= TLB_ITEM_HORZ_HI && elementType <= TLB_ITEM_MSGLINE_HI ? 2 : 1);
    // Pressed buttons sink by a row when both the skin and the user ask for it.
    const bool hilite = elementType >= TLB_ITEM_HORZ_HI && elementType <= TLB_ITEM_MSGLINE_HI;
    spec.rowShift = hilite && skin && skin->GetToolbarOptions().pressEffect != 0 && skin->GetPressEffect() ? 1 : 0;
    spec.outWidth = width;
    spec.outHeight = height;
    Skin_GetOrCreatePict(spec);
    // Success is judged by looking the picture up in the cache, not by the result of the call that
    // builds it.
    return Skin_HasPict(id, state);
}

void PopUp_DrawChildMarker(int16_t left, int16_t right, int16_t bottom, const RGB8& colour) {
    // The size follows the cell width. For left 0, right 40 and bottom 40, d is 5 and the tip (38,
    // 34), with the other corners at (33, 29) and (33, 39). Below a width of 8, d is 0 and the
    // three points coincide.
    const int d = static_cast<int>((right - left) * 0.13);
    const int ax = right - d / 2;
    const int ay = bottom - static_cast<int>(1.3 * d);
    W2D_FillTriangle(&colour, static_cast<int16_t>(ax), static_cast<int16_t>(ay),
                     static_cast<int16_t>(ax - d), static_cast<int16_t>(ay - d),
                     static_cast<int16_t>(ax - d), static_cast<int16_t>(ay + d));
}

void PopUp_FrameCell(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    // No colour is set here, so the caller chooses it beforehand.
    W2D_SetPen(1, 1, 1);
    W2D_FrameRect(left, top, right, bottom);
}

void W2D_OverlayFrame(int16_t x, int16_t y, int16_t right, int16_t bottom, int16_t style) {
    w32::HDC dc = W2D_GetTargetDC();
    if (!dc)
        return;
    // The frame is drawn off screen, then laid over the target with AND: its dark edges darken
    // what lies under them and its white parts leave it as it was.
    constexpr int kScratch = 150;
    w32::HDC memory = w32::CreateCompatibleDC(dc);
    // Made from the target dc, not from the memory one: a new memory DC holds a one-pixel
    // monochrome bitmap, and a bitmap compatible with that would have no colours. A null result
    // covers the failure of either call.
    w32::HBITMAP bitmap = memory ? w32::CreateCompatibleBitmap(dc, kScratch, kScratch) : nullptr;
    if (!bitmap) {
        if (memory)
            w32::DeleteDC(memory);
        return;
    }
    // The previous objects are kept because GDI needs them selected back before the bitmap and the
    // DC are deleted.
    w32::HGDIOBJ oldBitmap = w32::SelectObject(memory, bitmap);
    w32::HGDIOBJ oldPen = w32::SelectObject(memory, w32::GetStockObject(w32::NULL_PEN));
    w32::HGDIOBJ oldBrush = w32::SelectObject(memory, w32::GetStockObject(w32::NULL_BRUSH));
    w32::HGDIOBJ oldFont = w32::SelectObject(memory, w32::GetStockObject(w32::SYSTEM_FONT));
    {
        // Redirects the W2D drawing to the memory DC for this block only. PopUp_DrawFrame paints
        // into the current target, so without it the frame would land directly on the picture.
        W2D_DCScope scope(memory);
        PopUp_DrawFrame(0, 0, static_cast<int16_t>(right - x), static_cast<int16_t>(bottom - y),
                        style);
    }
    W2D_ApplyPen(w32::PS_SOLID, 1, w32::RGB(0, 0, 0));
    const w32::COLORREF oldBk = w32::SetBkColor(dc, w32::PALETTERGB(255, 255, 255));
    const int oldMode = w32::SetBkMode(dc, w32::OPAQUE);
    // AND works on each colour byte: white (255) keeps the target, black (0) clears it, and grey
    // 128 keeps only the top bit, so 200 becomes 128 and 100 becomes 0.
    w32::BitBlt(dc, x, y, right - x, bottom - y, memory, 0, 0, w32::SRCAND);
    w32::SetBkColor(dc, oldBk);
    w32::SetBkMode(dc, oldMode);
    w32::SelectObject(memory, oldFont);
    w32::SelectObject(memory, oldBrush);
    w32::SelectObject(memory, oldPen);
    // Has to come before DeleteObject, since GDI does not delete a bitmap that is still selected
    // into a DC.
    w32::SelectObject(memory, oldBitmap);
    w32::DeleteObject(bitmap);
    w32::DeleteDC(memory);
}
