// Painting of tree rows: the row is cut into its parts (leading strip, one level per ancestor
// and the item's own level, icon, text, trailing strip) and each part asks the item's paint
// operation, which may draw it itself or ask for the base drawing here.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "base/log.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "toolkit/cell_look.h"
#include "toolkit/skin_pict.h"
#include "toolkit/tree_model.h"

namespace {

// The skin element of tree icons, also their size key in the skin picture cache.
constexpr int16_t kTreeSkinElement = 8;

// Positions are computed in 32 bits but drawn in 16. A value out of range is pinned to the nearest
// end, so 40000 becomes 32767 instead of wrapping to a negative position.
int16_t S(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

RGB8 Sys(int16_t role) {
    RGB8 c;
    W2D_GetSysColor(role, &c);
    return c;
}

void Line(const RGB8& colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    W2D_SetColor(&colour);
    W2D_LineTo(S(x1), S(y1), S(x2), S(y2));
}

// An etched connector: highlight colour with the shadow colour one pixel below or right of it.
void Etched(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Equal x values mean a vertical line, whose shadow goes to its right; any other line is
    // shadowed below.
    const bool vertical = x1 == x2;
    Line(Sys(7), x1, y1, x2, y2);
    if (vertical)
        Line(Sys(5), x1 + 1, y1, x2 + 1, y2);
    else
        Line(Sys(5), x1, y1 + 1, x2, y2 + 1);
}

void Cell(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t flags) {
    PopUp_DrawCell(Rect16{S(left), S(top), S(right), S(bottom)}, flags);
}

// One part of the row through the paint protocol; true when the part was drawn.
bool RunPart(const std::function<int16_t(int16_t)>& own, const std::function<int16_t(int16_t)>& base) {
    // `own` makes the virtual call and `base` the class-qualified one, so an override that answers
    // 1 gets the base drawing without being entered again.
    const int16_t first = own(-1);
    bool drawn = false;
    if (first == 1)
        drawn = base(-1) != 0;
    else
        drawn = first == 2;
    // Callers move their left edge on only after a true answer, so a skipped part leaves no gap.
    if (!drawn)
        return false;
    if (own(1) == 1)
        base(1);
    return true;
}

// The name of the layer that new dimensions go to; empty without a document.
std::string DimLayerName() {
    LayerClass* layers = DocLayers();
    if (!layers)
        return std::string();
    char buffer[256] = {};
    const char* name = layers->GetLayerName(layers->GetDimLayerId(), buffer, sizeof buffer);
    return name ? std::string(name) : std::string();
}

uint8_t FontFlags(const qenTreeItem& item) {
    uint8_t flags = 0;
    // With ownOnly 0 a style set on an enclosing tree counts for the item too, unless the explicit
    // flag ends the search.
    if (item.TestFlags(kTreeFlagBold, 0))
        flags |= kFontBold;
    if (item.TestFlags(kTreeFlagItalic, 0))
        flags |= kFontItalic;
    return flags;
}

}  // namespace

std::string qenTreeItem::GetFullDisplayText() const {
    const char* text = GetDisplayText(nullptr, 0);
    std::string out = text ? text : "";
    // A null prefix or suffix counts as empty: prefix "A-", text "B" and no suffix give "A-B".
    if ((prefix_ && *prefix_) || (suffix_ && *suffix_))
        out = std::string(prefix_ ? prefix_ : "") + out + (suffix_ ? suffix_ : "");
    return out;
}

int32_t qenTreeItem::GetTextWidth() const {
    const std::string text = GetFullDisplayText();
    if (text.empty() || !W2D_GetTargetDC())
        return 0;
    W2D_SelectFont(0, 10, FontFlags(*this));
    // An extent of 40 gives 51 for a regular name and 52 for a bold one, which PaintText strikes
    // again one pixel to the right.
    const int32_t strike = (FontFlags(*this) & kFontBold) ? 1 : 0;  // the second stroke of bold
    return int32_t(W2D_GetTextExtent(text.c_str(), nullptr)) + 11 + strike;
}

bool qenTreeItem::PaintRow(int32_t leadingWidth, int32_t trailingWidth, int32_t left, int32_t top,
                           int32_t right, int32_t bottom) {
    if (right < left || bottom < top)
        return false;
    const TreeRect row{left, top, right, bottom};
    if (PaintRowHook(-1, row) != 0) {
        // r.left is the cursor that each drawn part moves on. Edges are inclusive, hence the -1 in
        // the part rectangles: a leading strip of 20 at left 0 covers 0 to 19 and the next part
        // starts at 20.
        TreeRect r = row;
        if (leadingWidth > 0) {
            const TreeRect part{r.left, top, r.left + leadingWidth - 1, bottom};
            if (RunPart([&](int16_t p) { return PaintLeading(p, part); },
                        [&](int16_t p) { return qenTreeItem::PaintLeading(p, part); }))
                r.left += leadingWidth;
        }
        // Levels: the root-most ancestor first, the item itself last.
        std::vector<qenTreeItem*> chain;
        for (qenTreeItem* a = GetParentItem(); a; a = a->GetParentItem())
            chain.push_back(a);
        std::reverse(chain.begin(), chain.end());
        chain.push_back(this);
        for (qenTreeItem* item : chain) {
            uint32_t flags = 0;
            if (item != this) {
                // An ancestor with a later sibling needs its vertical line carried through this
                // row to reach that sibling. Otherwise the column stays blank but still takes its
                // width, because PaintLevel answers 2 for kTreeLevelNone.
                flags = item->GetNextSibling() ? (kTreeLevelUp | kTreeLevelDown) : kTreeLevelNone;
            } else {
                flags = kTreeLevelRight;
                // Only the very first row of the root tree has nothing above it to connect to.
                if (GetParentItem() || GetPrevSibling())
                    flags |= kTreeLevelUp;
                if (GetNextSibling())
                    flags |= kTreeLevelDown;
                // These two bits have the same values in the item flags and the level flags (0x40
                // and 0x8000), so they pass through unconverted; the two enums must stay in step.
                flags |= GetFlags() & (kTreeFlagElbow | kTreeFlagNoRightLine);
                // GetChildTree answers only for a tree that holds items, so an item with an empty
                // child tree is drawn as a leaf.
                if (!GetChildTree())
                    flags |= kTreeLevelLeaf;
                else
                    flags |= IsExpanded() ? kTreeLevelExpanded : kTreeLevelCollapsed;
            }
            const int32_t w = item->GetLevelWidth();
            const TreeRect part{r.left, top, r.left + w - 1, bottom};
            // Each level is painted by the item of the row, which knows its ancestors.
            if (RunPart([&](int16_t p) { return PaintLevel(p, part, flags); },
                        [&](int16_t p) { return qenTreeItem::PaintLevel(p, part, flags); }))
                r.left += w;
        }
        const int32_t iconWidth = GetIconWidth();
        if (iconWidth > 0) {
            const TreeRect part{r.left, top, r.left + iconWidth - 1, bottom};
            if (RunPart([&](int16_t p) { return PaintIcon(p, part); },
                        [&](int16_t p) { return qenTreeItem::PaintIcon(p, part); }))
                r.left += iconWidth;
        }
        if (r.left <= r.right) {
            // The text gets whatever is left before the trailing strip. With right 199 and a
            // trailing width of 20 it ends at 179 and the strip covers 180 to 199.
            const TreeRect part{r.left, top, r.right - std::max<int32_t>(trailingWidth, 0), bottom};
            if (part.left <= part.right &&
                RunPart([&](int16_t p) { return PaintText(p, part); },
                        [&](int16_t p) { return qenTreeItem::PaintText(p, part); }))
                r.left = part.right + 1;
        }
        if (trailingWidth > 0) {
            // The strip is placed from the right edge, not from the cursor, so skipped parts on
            // the left do not shift it.
            const TreeRect part{right - trailingWidth + 1, top, right, bottom};
            RunPart([&](int16_t p) { return PaintTrailing(p, part); },
                    [&](int16_t p) { return qenTreeItem::PaintTrailing(p, part); });
        }
    }
    return PaintRowHook(1, row) != 0;
}

int16_t qenTreeItem::PaintLevel(int16_t phase, const TreeRect& rect, uint32_t flags) {
    // All drawing happens in phase -1. Answer 2 marks the level as drawn, so RunPart does not run
    // this function a second time for an item that does not override it.
    if (phase != -1 || (flags & kTreeLevelNone))
        return 2;
    const int32_t cx = rect.left + (rect.right - rect.left + 1) / 2;
    const int32_t cy = rect.top + (rect.bottom - rect.top + 1) / 2;
    // Only the item's own level carries a box; its centre is where children's elbows end.
    const bool own = flags & (kTreeLevelLeaf | kTreeLevelCollapsed | kTreeLevelExpanded);
    if (own)
        SetExpanderCentre(cx, cy);
    W2D_SetPen(0, 1, 1);
    if (flags & kTreeLevelUp)
        Etched(cx, rect.top, cx, cy);
    if (flags & kTreeLevelDown)
        Etched(cx, cy, cx, rect.bottom);
    if (flags & kTreeLevelLeft)
        Etched(rect.left, cy, cx, cy);
    if ((flags & kTreeLevelRight) && !((flags & kTreeLevelNoRightLine) && IsExpanded()))
        Etched(cx, cy, rect.right, cy);
    if (flags & kTreeLevelElbow) {
        qenTree* parent = GetParentTree();
        qenTreeItem* owner = parent ? parent->GetOwnerItem() : nullptr;
        if (!parent)
            LOGGER_Assert("!_pParentTree", "treec", -1);
        else if (!owner)
            LOGGER_Assert("!PrevRoot", "treec", -1);
        if (owner) {
            // The owner's centre was stored when its own level was last painted, so the owner's
            // row has to be painted before this one for the elbow to meet it.
            const TreePoint oc = owner->GetExpanderCentre();
            Etched(oc.x + 1, cy, cx, cy);
            // The line stops just under the owner's box. For a centre at y 11 and a row height of
            // 22 it ends at 11 + 11 - 5 = 17, while the box reaches down to 16.
            Etched(oc.x, cy, oc.x, oc.y + GetRowHeight() / 2 - 5);
        }
    }
    // The box comes after the connectors because they all run to its centre. The horizontal stroke
    // alone is a minus; a collapsed item adds the vertical one to make a plus.
    if (flags & (kTreeLevelCollapsed | kTreeLevelExpanded)) {
        Cell(cx - 5, cy - 5, cx + 5, cy + 5, 18);
        W2D_SetPen(0, 1, 1);
        Line(Sys(3), cx - 2, cy, cx + 2, cy);
        if (flags & kTreeLevelCollapsed)
            Line(Sys(3), cx, cy - 2, cx, cy + 2);
    } else if (flags & kTreeLevelLeaf) {
        Cell(cx - 3, cy - 3, cx + 3, cy + 3, 18);
    }
    return 2;
}

int16_t qenTreeItem::PaintIcon(int16_t phase, const TreeRect& rect) {
    int32_t open = GetOpenIcon(1), closed = GetIcon(1);
    // Either icon stands in for the other, so an item with just one shows it in both states.
    if (!open)
        open = closed;
    if (!closed)
        closed = open;
    const int32_t id = GetChildTree() && IsExpanded() ? open : closed;
    // Answering 0 makes RunPart skip the icon, and the text then starts where the icon would have
    // been.
    if (!id)
        return 0;
    if (phase != -1)
        return 2;
    bool drawn = false;
    const bool skinned = gPrefsStore && gPrefsStore->SkinGroup() &&
                         gPrefsStore->SkinGroup()->IsElementEnabled(kTreeSkinElement);
    // Skin pictures are looked up only for ids that survive the cast to int16_t below; other ids
    // go straight to the bitmap.
    if (skinned && id > 0 && id <= 0x7FFF) {
        bool have = Skin_HasPict(id, kTreeSkinElement);
        if (!have)
            have = PopUp_DrawSkinButton(int16_t(id), kTreeSkinElement, kTreeSkinElement, 4, -1, -1, 3);
        drawn = have && Skin_DrawPict(S(rect.left - 3), S(rect.top), S(rect.right + 4), S(rect.bottom + 1), id,
                                      kTreeSkinElement, true);
    }
    // The bitmap is the fallback for a disabled skin, an id out of range and a skin picture that
    // could not be drawn.
    if (!drawn)
        W2D_DrawBitmap(18, S(rect.left), S(rect.top), S(rect.right), S(rect.bottom), -intptr_t(id), 0);

    const int16_t mark = GetOverlayMark();
    if (mark >= 2 && mark <= 4) {
        W2D_SetPen(0, 1, 1);
        const int16_t l = S(rect.left), t = S(rect.top), r = S(rect.right), b = S(rect.bottom);
        auto letter = [&](const char* text, int16_t colour, const RGB8& back) {
            RGB8 previous;
            // The text background belongs to the drawing target, so the former colour is put back
            // for the texts painted later.
            W2D_SetTextBackColor(&previous, &back);
            W2D_SetStdColor(colour);
            W2D_SelectFont(0, 12, kFontBold);
            W2D_TextOut(S(l + 1), S(b - 1), text);
            W2D_SetTextBackColor(nullptr, &previous);
        };
        if (mark == 2) {
            W2D_SetStdColor(2);
            W2D_FillEllipse(4, l, S(t + 6), S(r - 6), b, 1);
            letter("R", 1, RGB8(255, 0, 0));
        } else if (mark == 3) {
            W2D_SetStdColor(8);
            W2D_FillRect(4, l, S(t + 6), S(r - 6), b, 1);
            letter("S", 0, RGB8(0, 255, 255));
        } else {
            W2D_SetStdColor(2);
            W2D_FillEllipse(5, l, t, r, b, 1);
            W2D_LineTo(l, b, r, t);
        }
        W2D_SetStdColor(0);
    }
    return 2;
}

int16_t qenTreeItem::PaintText(int16_t phase, const TreeRect& rect) {
    if (phase != -1)
        return 2;
    const std::string text = GetFullDisplayText();
    W2D_SelectFont(0, 10, FontFlags(*this));
    RGB8 colour = Sys(3);
    const std::string dim = DimLayerName();
    // The whole display text is compared, case included, so a row with a prefix or suffix matches
    // only if the layer name contains it as well.
    if (!dim.empty() && text == dim)
        colour = RGB8(0, 0, 255);
    // Painting overwrites the item's stored colour, so GetTextColour afterwards gives the colour
    // of the last paint.
    SetTextColour(colour);
    W2D_SetColor(&colour);
    if (!text.empty()) {
        W2D_TextOut(S(rect.left + 3), S(rect.bottom - 6), text.c_str());
        // Hinted without smoothing at the tree's 10-pixel size, the bold face keeps the
        // regular face's one-pixel stems; a bold name is struck a second time a pixel to the
        // right so that it shows.
        if (FontFlags(*this) & kFontBold)
            W2D_TextOut(S(rect.left + 4), S(rect.bottom - 6), text.c_str());
    }
    if (IsSelected()) {
        const int32_t extent = text.empty() ? 0 : W2D_GetTextExtent(text.c_str(), nullptr);
        // The mark hugs the text unless the wide flag is set: with left 66 and an extent of 40 it
        // runs from 68 to 113. An empty text still gets a short mark, up to 73.
        const int32_t r = TestFlags(kTreeFlagWideMark, 0) ? rect.right : rect.left + extent + 7;
        W2D_FillRect(3, S(rect.left + 2), S(rect.top + 3), S(r), S(rect.bottom - 2), 0);
    }
    return 2;
}

int16_t qenTreeItemChecked::PaintLeading(int16_t phase, const TreeRect& rect) {
    // Answer 1 in both phases also runs the base PaintLeading, which draws nothing and answers 2;
    // that non-zero answer is what makes the strip count as drawn and take its width.
    if (phase != -1)
        return 1;
    Cell(rect.left, rect.top, rect.right, rect.bottom, 18);
    const int32_t x0 = rect.left + 6, y0 = rect.top + 5;
    // The box hangs from the left edge at a fixed width, while its height follows the row. A strip
    // from 0,0 to 21,21 gives x 6 to 17 and y 5 to 17, with the middle at 11,11.
    const int32_t x1 = (rect.left + 21 - 6 + 1) + 1, y1 = rect.bottom - 5 + 1;
    const int32_t mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const RGB8 black(0, 0, 0);
    // A mixed subtree wins over the item's own check and shows as two triangles meeting in the
    // middle. An expanded item is never mixed here, since its children show their own boxes.
    if (HasMixedDescendants(1)) {
        W2D_FillTriangle(&black, S(x0), S(y0), S(mx), S(my), S(x0), S(y1));
        W2D_FillTriangle(&black, S(x1), S(y0), S(mx), S(my), S(x1), S(y1));
    } else if (IsChecked()) {
        W2D_SetColor(&black);
        W2D_FillRect(2, S(x0), S(y0), S(x1), S(y1), 0);
    } else {
        Cell(x0, y0, x1 - 1, y1 - 1, 10);
    }
    return 1;
}
