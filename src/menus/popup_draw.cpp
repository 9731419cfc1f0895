// Raised and sunken frames and cells.
#include "menus/popup_draw.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/app_context.h"
#include "app/win2d.h"
#include "app/win_fonts.h"
#include "base/istring.h"
#include "base/log.h"
#include "display/render_options.h"
#include "display/window_table.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "prefs/prefs_store.h"
#include "platform/w32/user.h"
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

// ---- palette cells ----

namespace {

const RGB8 kMarkerGrey(64, 64, 64);
const RGB8 kLavender(217, 217, 243);

bool SkinHasPict(int16_t id, int16_t state) { return Skin_HasPict(id, state); }
bool SkinDrawPict(int16_t id, int16_t state, int16_t left, int16_t top, int16_t width, int16_t height) {
    return Skin_HasPict(id, state) &&
           Skin_DrawPict(left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height),
                         id, state, false);
}

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

void Bitmap(int16_t id, int16_t left, int16_t top, int16_t width, int16_t height) {
    W2D_DrawBitmap(1, left, top, static_cast<int16_t>(left + width),
                   static_cast<int16_t>(top + height), id, 0);
}

// The sunken look of a pressed plain or framed cell.
void SunkenOverlay(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
    if (PopUp_DisplayClass() > 1)
        W2D_OverlayFrame(left, top, right, bottom, style);
    else
        W2D_FillRect(3, left, top, right, bottom, 0);
}

// The icon a cell shows: its own, or the current icon of the open pop-up attached to it.
int16_t CellIcon(const PopUpClass& p, int16_t item) {
    const size_t i = static_cast<size_t>(item);
    int16_t icon = p.Icons[i];
    if (p.LinkId[i] != -1) {
        PopUpClass* child = nullptr;
        if (PopUp_FindByMenuId(p.ChildId[i], &child) && child && child != &p && child->sel >= 0 &&
            child->sel < child->numopt)
            icon = child->Icons[static_cast<size_t>(child->sel)];
    }
    return icon;
}

void RowText(const PopUpClass& p, int16_t item, int16_t top) {
    const size_t i = static_cast<size_t>(item);
    std::string text = p.Labels[i];
    const int16_t rowKind = p.Icons[i];
    const double value = p.Values[i];
    if (rowKind == kRowOnOff) {
        if (value == 1.0)
            text += Text(kTextOn);
        else if (value == 0.0)
            text += Text(kTextOff);
    } else if (rowKind == kRowNumber || rowKind == -kRowNumber) {
        char number[64];
        std::snprintf(number, sizeof number, "%7.3f", value);
        text += number;
    }
    const RGB8 black(0, 0, 0);
    W2D_SetColor(&black);
    W2D_TextOut(7, static_cast<int16_t>(top + p.bh - 2), text.c_str());
}

}  // namespace

bool PopUp_SkinOption(int n) {
    return gPrefsStore && gPrefsStore->SkinGroup() && gPrefsStore->SkinGroup()->IsOptionChanged(n);
}

RGB8 PopUp_SkinColor() {
    if (!gPrefsStore || !gPrefsStore->SkinGroup())
        return RGB8(117, 117, 143);
    const auto& c = gPrefsStore->SkinGroup()->GetSkinColor();
    return RGB8(static_cast<uint8_t>(c.red), static_cast<uint8_t>(c.green),
                static_cast<uint8_t>(c.blue));
}

int PopUp_DisplayClass() { return gRenderOptions ? gRenderOptions->ColorBits : 8; }

bool PopUp_DrawSkinButton(int16_t id, int16_t state, int16_t elementType, int16_t, int16_t width,
                          int16_t height, int32_t) {
    // The skin's own element records (type, background, coefficients) are not read from the
    // skin file yet: every element is built with the skin file's template values, skin type 0
    // against the picture itself with all coefficients 1.
    SkinPictSpec spec;
    spec.elementId = id;
    spec.sizeKey = state;
    spec.skinType = 0;
    spec.keyColour = RGB8(217, 217, 243);
    spec.folder = elementType == DE ? 4 : (elementType >= TLB_ITEM_HORZ_HI && elementType <= TLB_ITEM_MSGLINE_HI ? 2 : 1);
    spec.outWidth = width;
    spec.outHeight = height;
    Skin_GetOrCreatePict(spec);
    return Skin_HasPict(id, state);
}

void PopUp_PrepareSkinsOnce() {
    if (PopUp_SkinsPrepared())
        return;
    Skin_ClearCache();
    PopUp_SetSkinsPrepared();
    // Pre-build the palette icons' released faces.
    for (int s = 0; s < kPopUpTableSlots; ++s) {
        const PopUpClass* p = PopUpTable_At(s);
        if (!p || p->WindowId <= 0)
            continue;
        for (int16_t icon : p->Icons)
            PopUp_DrawSkinButton(icon, 0, TLB_ITEM_HORZ, 1, static_cast<int16_t>(p->bw + 1),
                                 static_cast<int16_t>(p->bh + 1), p->TintSet);
    }
}

void PopUp_DrawChildMarker(int16_t left, int16_t right, int16_t bottom, const RGB8& colour) {
    const int d = static_cast<int>((right - left) * 0.13);
    const int ax = right - d / 2;
    const int ay = bottom - static_cast<int>(1.3 * d);
    W2D_FillTriangle(&colour, static_cast<int16_t>(ax), static_cast<int16_t>(ay),
                     static_cast<int16_t>(ax - d), static_cast<int16_t>(ay - d),
                     static_cast<int16_t>(ax - d), static_cast<int16_t>(ay + d));
}

void PopUp_FrameCell(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    W2D_SetPen(1, 1, 1);
    W2D_FrameRect(left, top, right, bottom);
}

void PopUpClass::DrawItem(uint8_t pressed, int16_t item) {
    if (item < 0 || item >= numopt || static_cast<size_t>(item) >= Icons.size()) {
        LOGGER_Assert("i_id<GetNumItems()", "popup", -1);
        return;
    }
    PopUp_PrepareSkinsOnce();
    if (WindowId <= 0)
        return;
    SelectDrawWindow(WindowId, 0);
    W2D_SelectFont(0, 10, 0);
    W2D_SetPen(1, 1, 1);
    const RGB8 black(0, 0, 0);
    W2D_SetColor(&black);
    int16_t x = 0, y = 0;
    GetItemPos(item, &x, &y);
    int left = x, top = y;
    const size_t i = static_cast<size_t>(item);
    const int16_t link = LinkId[i];
    const int16_t icon = CellIcon(*this, item);
    auto r = [](int v) { return static_cast<int16_t>(v); };
    switch (kind) {
    case POPUP_ICONS:
    case POPUP_ICONS_BOXED:
        W2D_FillRect(1, r(left), r(top), r(left + bw), r(top + bh), 0);
        if (icon != 1)
            Bitmap(icon, r(left), r(top), bw, bh);
        W2D_SetColor(&black);
        PopUp_FrameCell(r(left), r(top), r(left + bw - 1), r(top + bh - 1));
        if (link >= 0)
            PopUp_DrawChildMarker(r(left), r(left + bw), r(top + bh), black);
        if (pressed && kind == POPUP_ICONS_BOXED) {
            W2D_SetColor(&black);
            W2D_FillRect(5, r(left), r(top), r(left + bw), r(top + bh), 0);
        } else if (pressed) {
            SunkenOverlay(r(left), r(top), r(left + bw), r(top + bh), kFrameSunken);
        }
        break;
    case POPUP_FRAMED:
        W2D_FillRect(1, r(left), r(top), r(left + bw), r(top + bh), 0);
        Bitmap(icon, r(left), r(top), bw, bh);
        if (pressed)
            SunkenOverlay(r(left), r(top), r(left + bw), r(top + bh),
                          link == -1 ? kFrameSunken : kFrameSunkenMarked);
        else
            W2D_OverlayFrame(r(left), r(top), r(left + bw), r(top + bh), link == -1 ? 0 : 1);
        break;
    case POPUP_SKINNED: {
        const bool down = pressed || Values[i] != 0.0;
        left += 2;
        top += 2;
        const bool strip = GetNumCols() > GetNumRows();
        const int16_t type = strip ? (down ? TLB_ITEM_HORZ_HI : TLB_ITEM_HORZ)
                                   : (down ? TLB_ITEM_VERT_HI : TLB_ITEM_VERT);
        lastElementType_ = type;
        const bool enabled = PopUp_SkinOption(type);
        if (enabled && !SkinHasPict(icon, type)) {
            PopUp_DrawSkinButton(icon, type, type, down ? 2 : 1, r(bw + 1), r(bh + 1), TintSet);
            SelectDrawWindow(WindowId, 0);
        }
        if (!(enabled && SkinDrawPict(icon, type, r(left), r(top), bw, bh)))
            Bitmap(down ? r(icon + kPressedIconOffset) : icon, r(left), r(top), bw, bh);
        if (link >= 0)
            PopUp_DrawChildMarker(r(left - 1), r(left - 1 + bw), r(top - 1 + bh), kMarkerGrey);
        break;
    }
    case POPUP_ALTERNATE:
        Bitmap(Values[i] != 0.0 ? r(icon + kPressedIconOffset) : icon, r(left), r(top), bw, bh);
        if (link >= 0)
            PopUp_DrawChildMarker(r(left), r(left + bw), r(top + bh), kMarkerGrey);
        break;
    case POPUP_STRS: {
        const int rows = GetNumRows();
        if (PopUp_SkinOption(SHOWHIDE)) {
            const int16_t skinId = numopt > 0 ? LinkId[0] : -1;
            if (!SkinHasPict(skinId, SHOWHIDE)) {
                PopUp_DrawSkinButton(skinId, SHOWHIDE, SHOWHIDE, 3, -1, -1, TintSet);
                SelectDrawWindow(WindowId, 0);
            }
            if (!SkinDrawPict(skinId, SHOWHIDE, r(left), 0, bw, r(bh * (rows + 1))))
                W2D_FillRect(2, r(left), 0, r(left + bw), r(bh * (rows + 1)), 0);
            for (int16_t row = 0; row < rows && row < numopt; ++row) {
                int16_t rx = 0, ry = 0;
                GetItemPos(row, &rx, &ry);
                RowText(*this, row, ry);
            }
        } else {
            W2D_SetColor(&kLavender);
            const int bottom = item == numopt - 1 ? bh * (rows + 1) : top + bh + 4;
            W2D_FillRect(2, r(left), r(top), r(left + bw), r(bottom), 0);
            RowText(*this, item, r(top));
        }
        if (pressed)
            W2D_FillRect(3, r(left + 2), r(top + 2), r(left + bw - 2), r(top + bh + 3), 0);
        break;
    }
    default: break;  // custom and blank palettes draw through their owners
    }
}
