// The palette cells: each item's icon, text row or drawn cell in the palette's look.
#include "menus/popup_draw.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/istring.h"
#include "base/log.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/user.h"
#include "prefs/skin_prefs_group.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "toolkit/cell_look.h"
#include "toolkit/skin_pict.h"

namespace {

// Paints one palette cell at a time. DrawItem has the skin pictures prepared on first use, selects
// the palette's window, works out the cell's position and icon, and then paints by the palette's
// kind. The skinned branches look in the picture cache first, build a missing picture and fall
// back to a plain bitmap or fill when the skin gives none. The helpers name no window and paint
// into the one last selected, so the selection must be renewed after a picture is built. The
// prebuild pass fills the same cache for the palettes in the table.
const RGB8 kMarkerGrey(64, 64, 64);
const RGB8 kLavender(217, 217, 243);

bool SkinHasPict(int16_t id, int16_t state) { return Skin_HasPict(id, state); }
bool SkinDrawPict(int16_t id, int16_t state, int16_t left, int16_t top, int16_t width, int16_t height) {
    return Skin_HasPict(id, state) &&
           Skin_DrawPict(left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height),
                         id, state, false);
}

// The text is copied before its id is released, so the result stays usable afterwards; without a
// string table it is empty.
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
    // With a display class of 1 or less the whole cell is filled in mode 3 and the style has no
    // effect.
    if (PopUp_DisplayClass() > 1)
        W2D_OverlayFrame(left, top, right, bottom, style);
    else
        W2D_FillRect(3, left, top, right, bottom, 0);
}

// The icon a cell shows: its own, or the current icon of the open pop-up attached to it.
int16_t CellIcon(const PopUpClass& p, int16_t item) {
    const size_t i = static_cast<size_t>(item);
    int16_t icon = p.Icons[i];
    // LinkId only decides whether to search; the attached palette is found by ChildId. The cell
    // keeps its own icon when that palette is not registered, is this same palette, or has no
    // current item within its range.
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
    // In a text list Icons holds the row's kind instead of a picture. An on/off row whose value is
    // neither 1 nor 0 shows its label alone.
    const int16_t rowKind = p.Icons[i];
    const double value = p.Values[i];
    if (rowKind == kRowOnOff) {
        if (value == 1.0)
            text += Text(kTextOn);
        else if (value == 0.0)
            text += Text(kTextOff);
    } else if (rowKind == kRowNumber || rowKind == -kRowNumber) {
        char number[64];
        // Pads to seven characters with three decimals, so 2.5 is appended as two spaces and
        // 2.500.
        std::snprintf(number, sizeof number, "%7.3f", value);
        text += number;
    }
    const RGB8 black(0, 0, 0);
    W2D_SetColor(&black);
    W2D_TextOut(7, static_cast<int16_t>(top + p.bh - 2), text.c_str());
}

}  // namespace

void Skin_PrebuildPaletteButtons() {
    if (!PopUp_SkinOption(TLB_ITEM_HORZ))
        return;
    for (int s = 0; s < kPopUpTableSlots; ++s) {
        const PopUpClass* p = PopUpTable_At(s);
        if (!p || p->WindowId <= 0)
            continue;
        // A negative item count is taken as 0, and the smaller of the two counts keeps the index
        // inside Icons.
        const size_t count = std::min(p->Icons.size(), static_cast<size_t>(std::max<int16_t>(p->numopt, 0)));
        for (size_t i = 0; i < count; ++i) {
            const int16_t icon = p->Icons[i];
            // Only the released horizontal face is built here, in the size DrawItem uses; DrawItem
            // builds the other faces when they are first needed.
            if (icon > 0 && !Skin_HasPict(icon, TLB_ITEM_HORZ))
                PopUp_DrawSkinButton(icon, TLB_ITEM_HORZ, TLB_ITEM_HORZ, 1, static_cast<int16_t>(p->bw + 1),
                                     static_cast<int16_t>(p->bh + 1), p->TintSet);
        }
    }
}

void PopUp_PrepareSkinsOnce() {
    if (PopUp_SkinsPrepared())
        return;
    Skin_ClearCache();
    // Set after the cache is cleared but before the building starts, so a cell drawn during the
    // build would return at once instead of clearing the cache again.
    PopUp_SetSkinsPrepared();
    Skin_PrebuildPaletteButtons();
}

namespace {

class PaletteSkinPictures final : public PrefsSkinPictures {
public:
    // Leaves the prepared flag set: after a clear, the faces return through PrebuildPaletteButtons
    // or one by one as skinned cells are drawn.
    void ClearCache() override { Skin_ClearCache(); }
    void PrebuildPaletteButtons() override { Skin_PrebuildPaletteButtons(); }
};

}  // namespace

PrefsSkinPictures& Menus_SkinPictures() {
    static PaletteSkinPictures pictures;
    return pictures;
}

void PopUpClass::DrawItem(uint8_t pressed, int16_t item) {
    // LinkId and Values are read below with the same index, so they must be at least as long as
    // Icons.
    if (item < 0 || item >= numopt || static_cast<size_t>(item) >= Icons.size()) {
        LOGGER_Assert("i_id<GetNumItems()", "popup", -1);
        return;
    }
    // Must precede the window selection, since building pictures can change where drawing goes.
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
        // The frame's far edges lie one pixel inside the fill: a cell at 10 with bw 20 is filled
        // to 30 and framed to 29.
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
        // A nonzero value keeps the button down even when it is not being pressed.
        const bool down = pressed || Values[i] != 0.0;
        left += 2;
        top += 2;
        // A palette with as many columns as rows counts as vertical.
        const bool strip = GetNumCols() > GetNumRows();
        const int16_t type = strip ? (down ? TLB_ITEM_HORZ_HI : TLB_ITEM_HORZ)
                                   : (down ? TLB_ITEM_VERT_HI : TLB_ITEM_VERT);
        lastElementType_ = type;
        const bool enabled = PopUp_SkinOption(type);
        if (enabled && !SkinHasPict(icon, type)) {
            PopUp_DrawSkinButton(icon, type, type, down ? 2 : 1, r(bw + 1), r(bh + 1), TintSet);
            SelectDrawWindow(WindowId, 0);
        }
        // Reached with the skin switched off as well as after a failed build or draw; the pressed
        // bitmap has its own id, kPressedIconOffset above the released one.
        if (!(enabled && SkinDrawPict(icon, type, r(left), r(top), bw, bh)))
            Bitmap(down ? r(icon + kPressedIconOffset) : icon, r(left), r(top), bw, bh);
        // The picture was moved by 2 and the marker goes back by 1, so for a cell at 10 they start
        // from 12 and 11.
        if (link >= 0)
            PopUp_DrawChildMarker(r(left - 1), r(left - 1 + bw), r(top - 1 + bh), kMarkerGrey);
        break;
    }
    case POPUP_ALTERNATE:
        // The value alone picks the bitmap here; the pressed argument changes nothing.
        Bitmap(Values[i] != 0.0 ? r(icon + kPressedIconOffset) : icon, r(left), r(top), bw, bh);
        if (link >= 0)
            PopUp_DrawChildMarker(r(left), r(left + bw), r(top + bh), kMarkerGrey);
        break;
    case POPUP_STRS: {
        const int rows = GetNumRows();
        if (PopUp_SkinOption(SHOWHIDE)) {
            // One picture, keyed by the first row's link id, covers the whole list. Painting it
            // wipes every row, so all the texts are written again whichever item was asked for.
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
            // The last row's fill runs to the bottom of the list. With bh 14 and 5 rows that is
            // 84, while a row at 28 stops at 46.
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
