// Rows of the Layer Manager page: their boxes, painting, hit testing, tooltips, rename and the
// clicks on their boxes. A row keeps its layer number only; every answer is read from the
// active document's layer tree, so a row of a closed document or a deleted layer does nothing.
#include "dialogs/explorer/layer_rows.h"

#include <cstdio>
#include <cstring>

#include "base/istring.h"
#include "dialogs/explorer/layer_row_commands.h"
#include "document/doc_change.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "shell/rect16.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/win_layer.h"
#include "toolkit/cell_look.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/tree_control.h"

namespace {

constexpr Rect16 kEmpty{0, 0, -1, -1};

int16_t S(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

Rect16 ToRect16(const TreeRect& r) {
    // Tree rectangles end one past their last pixel; boxes are inclusive.
    return Rect16{S(r.left), S(r.top), S(r.right - 1), S(r.bottom - 1)};
}

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* s = gIString->GetString(id);
    std::string out = s ? s : "";
    gIString->ReleaseString(id);
    return out;
}

bool In(const Rect16& r, int32_t x, int32_t y) { return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom; }

void DrawPicture(int32_t id, const Rect16& box) {
    if (id == 0)
        return;
    const RGB8 black(0, 0, 0);
    W2D_SetColor(&black);
    W2D_DrawBitmap(16, box.left, box.top, box.right, box.bottom, -intptr_t(id), 0);
}

void Cell(const Rect16& r, uint32_t style) { PopUp_DrawCell(r, style); }

Rect16 Inset(Rect16 r, int by) {
    Rect16_Inset(r, by, by, 1);
    return r;
}

// Toggles the layer's own lock flag and tells which way it went.
void ToggleLock(uint16_t layer, uint32_t* state) {
    LayerClass* layers = DocLayers();
    const bool wasLocked = layers->TestItemFlag(layer, LAYER_LOCKED);
    layers->ToggleLocked(layer);
    *state |= kTreeActRepaintAll;
    NotifyDocumentChange(wasLocked ? kDocChangeLayerUnlocked : kDocChangeLayerLocked, 0);
}

}  // namespace

LayerClass* LayerRows_Layers() { return DocLayers(); }

qenDELayerTreeItem::qenDELayerTreeItem(uint16_t layer) : qenDETreeItem("", layer, 0) {
    for (Rect16& r : boxes_)
        r = kEmpty;
}

void qenDELayerTreeItem::LayoutRow(const Rect16& r) {
    for (Rect16& b : boxes_)
        b = kEmpty;
    if (r.left > r.right || r.top > r.bottom)
        return;
    const int16_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    boxes_[0] = Rect16{L, T, S(L + 21), B};
    boxes_[1] = Rect16{L, T, R, B};
    boxes_[2] = Rect16{S(L + 23), T, S(L + 43), B};
    boxes_[3] = Rect16{L, T, S(L + 21), B};
    boxes_[4] = Rect16{S(L + 22), T, S(L + 43), B};
    boxes_[5] = Rect16{S(L + 44), T, R, B};
}

int16_t qenDELayerTreeItem::HitTest(int16_t zoneKind, int16_t x, int16_t y) const {
    switch (zoneKind) {
    case kLayerZoneLeft:
        return In(boxes_[0], x, y) ? kLayerRowCurrentBox : In(boxes_[2], x, y) ? kLayerRowEyeBox : kLayerRowNone;
    case kLayerZoneName: return In(boxes_[1], x, y) ? kLayerRowName : kLayerRowNone;
    case kLayerZoneRight:
        return In(boxes_[3], x, y)   ? kLayerRowLockBox
               : In(boxes_[4], x, y) ? kLayerRowColourBox
               : In(boxes_[5], x, y) ? kLayerRowCount
                                     : kLayerRowNone;
    default: return kLayerRowNone;
    }
}

int32_t qenDELayerTreeItem::CurrentMarkBitmap() const {
    LayerClass* layers = LayerRows_Layers();
    if (!layers || !layers->FindItem(Layer()))
        return 0;
    if (layers->GetCurrentLayer() == Layer())
        return 155;
    if (!IsExpanded() && layers->HoldsCurrentLayer(Layer()))
        return 1543;
    return 0;
}

int32_t qenDELayerTreeItem::VisibleBitmap() const {
    LayerClass* layers = LayerRows_Layers();
    if (!layers || !layers->TestItemFlag(Layer(), LAYER_SHOWN))
        return 0;
    return layers->IsVisible(Layer()) ? 156 : 1542;
}

int32_t qenDELayerTreeItem::LockBitmap() const {
    LayerClass* layers = LayerRows_Layers();
    if (!layers)
        return 0;
    bool own = false, above = false;
    layers->IsLocked(Layer(), &own, &above);
    return own ? 154 : above ? 1541 : 0;
}

std::string qenDELayerTreeItem::CountText() const {
    LayerClass* layers = LayerRows_Layers();
    if (!layers)
        return std::string();
    int32_t own = 0;
    const int32_t total = layers->CountEntities(Layer(), &own);
    const bool children = CountChildren() > 0;
    const bool expanded = children && IsExpanded();
    char text[48];
    std::snprintf(text, sizeof text, "%ld%s", static_cast<long>(expanded ? own : total),
                  children && !expanded && total != own ? "+" : "");
    return text;
}

int16_t qenDELayerTreeItem::PaintLeading(int16_t phase, const TreeRect& rect) {
    if (phase != -1 || !LayerRows_Layers())
        return 1;
    const Rect16 column = ToRect16(rect);
    LayoutRow(column);
    Cell(column, 18);
    const Rect16 current = Inset(boxes_[0], 2), eye = Inset(boxes_[2], 2);
    Cell(current, 10);
    Cell(eye, 10);
    DrawPicture(CurrentMarkBitmap(), current);
    DrawPicture(VisibleBitmap(), eye);
    return 2;
}

int16_t qenDELayerTreeItem::PaintTrailing(int16_t phase, const TreeRect& rect) {
    LayerClass* layers = LayerRows_Layers();
    if (phase != -1 || !layers)
        return 1;
    const Rect16 column = ToRect16(rect);
    LayoutRow(column);
    Cell(column, 18);
    const Rect16 lock = Inset(boxes_[3], 3);
    Cell(lock, 10);
    DrawPicture(LockBitmap(), Inset(lock, 1));

    Rect16 colour = Inset(boxes_[4], 3);
    Cell(colour, 10);
    colour = Inset(colour, 2);
    RGB8 shadow;
    W2D_GetSysColor(5, &shadow);
    bool own = false, above = false;
    if (!layers->UsesLayerPen(Layer(), &own, &above)) {
        W2D_SetColor(&shadow);
        W2D_LineTo(colour.left, colour.top, colour.right, colour.bottom);
        W2D_LineTo(colour.left, colour.bottom, colour.right, colour.top);
    } else {
        RGB8 effective, ownRgb;
        layers->GetLayerRGB(Layer(), &effective, &ownRgb);
        W2D_SetColor(&effective);
        W2D_FillRect(2, colour.left, colour.top, colour.right, colour.bottom, 0);
        if (above && own) {
            W2D_SetColor(&ownRgb);
            W2D_FillRect(2, S(colour.right - 3), S(colour.bottom - 3), colour.right, colour.bottom, 0);
            W2D_SetColor(&shadow);
            W2D_LineTo(S(colour.right - 4), S(colour.bottom - 4), colour.right, S(colour.bottom - 4));
            W2D_LineTo(S(colour.right - 4), S(colour.bottom - 4), S(colour.right - 4), colour.bottom);
        }
    }

    const std::string count = CountText();
    const RGB8 ink = GetTextColour();
    W2D_SelectFont(0, 10, 0);
    W2D_SetColor(&ink);
    W2D_TextOut(S(boxes_[5].left + 3), S(boxes_[5].bottom - 6), count.c_str());
    return 2;
}

const char* qenDELayerTreeItem::GetTextOverride() const {
    LayerClass* layers = LayerRows_Layers();
    if (!layers || !layers->FindItem(Layer()))
        return "";
    name_ = layers->DisplayName(Layer());
    return name_.c_str();
}

void qenDELayerTreeItem::SetText(const char* text) {
    LayerClass* layers = LayerRows_Layers();
    if (!layers || !text)
        return;
    layers->SetLayerName(Layer(), text);
    NotifyDocumentChange(kDocChangeLayerRenamed, 1);
}

int16_t qenDELayerTreeItem::ApplyEditText(const char* text) {
    LayerClass* layers = LayerRows_Layers();
    if (!layers || !text)
        return 0;
    const int32_t parent = layers->GetParentLayer(Layer());
    if (Layer() == 0 || parent < 0 || !layers->FindItem(Layer()))
        return 0;
    if (layers->DisplayName(Layer()) == text)
        return 1;
    if (layers->FindByName(text, 0xFF, 0, parent) < 0) {
        SetText(text);
        return 1;
    }
    if (qenDialog* dialog = GetDialog())
        dialog->MessageBox(1, Text(2968).c_str(), Text(4973).c_str());
    else
        Win_Beep();
    return 0;
}

const char* qenDELayerTreeItem::GetToolTip(uint32_t state, const TreeRect& zone, TreePoint point) {
    LayerClass* layers = LayerRows_Layers();
    if (!layers || !layers->FindItem(Layer()))
        return nullptr;
    LayoutRow(ToRect16(zone));
    const int16_t x = S(point.x), y = S(point.y);
    const uint16_t n = Layer();
    tip_.clear();
    if (state & kTreeZoneLeading) {
        const int16_t part = HitTest(kLayerZoneLeft, x, y);
        if (part == kLayerRowCurrentBox)
            tip_ = Text(layers->GetCurrentLayer() == n ? 3187 : 3188);
        else if (part == kLayerRowEyeBox)
            tip_ = Text(layers->TestItemFlag(n, LAYER_SHOWN) ? 3180 : 3181);
    } else if (state & kTreeZoneText) {
        if (layers->GetCurrentLayer() != n)
            tip_ = Text(3217);
        if (IsSelected())
            tip_ += (tip_.empty() ? "" : " / ") + Text(3218);
        tip_ += (tip_.empty() ? "" : " / ") + Text(3219);
    } else if (state & kTreeZoneTrailing) {
        const int16_t part = HitTest(kLayerZoneRight, x, y);
        int32_t own = 0;
        const int32_t total = layers->CountEntities(n, &own);
        char text[600];
        if (part == kLayerRowLockBox)
            tip_ = Text(layers->TestItemFlag(n, LAYER_LOCKED) ? 3182 : 3183);
        else if (part == kLayerRowColourBox)
            tip_ = Text(3189);
        else if (part == kLayerRowCount) {
            if (CountChildren() == 0)
                std::snprintf(text, sizeof text, "%s: %ld", Text(3190).c_str(), static_cast<long>(total));
            else if (IsExpanded())
                std::snprintf(text, sizeof text, "%s: %ld / %s: %ld", Text(3191).c_str(), static_cast<long>(total),
                              Text(3192).c_str(), static_cast<long>(total - own));
            else
                std::snprintf(text, sizeof text, "%s: %ld / %s: %ld", Text(3190).c_str(), static_cast<long>(own),
                              Text(3192).c_str(), static_cast<long>(total - own));
            tip_ = text;
        }
    }
    return tip_.empty() ? nullptr : tip_.c_str();
}

int16_t qenDELayerTreeItem::CanSelectAt(uint32_t state, TreePoint, const TreeRect&) {
    return (state & kTreeZoneText) ? 1 : 0;
}

int16_t qenDELayerTreeItem::OnLeftButtonDown(uint32_t* state, TreePoint point, int16_t, int16_t, const TreeRect& zone) {
    LayerClass* layers = LayerRows_Layers();
    if (!state || !layers || !layers->FindItem(Layer()))
        return 0;
    LayoutRow(ToRect16(zone));
    const int16_t x = S(point.x), y = S(point.y);
    const uint16_t n = Layer();
    if (*state & kTreeZoneLeading) {
        const int16_t part = HitTest(kLayerZoneLeft, x, y);
        if (part == kLayerRowCurrentBox) {
            DELayerRow_MakeCurrent(this, state);
        } else if (part == kLayerRowEyeBox && layers->GetCurrentLayer() != n) {
            // The current layer always stays shown.
            DELayerRow_RepaintByExtent(n, state);
            layers->ToggleVisible(n);  // tells the change itself
            DELayerRow_RedrawActiveView();
        }
    } else if (*state & kTreeZoneTrailing) {
        const int16_t part = HitTest(kLayerZoneRight, x, y);
        if (part == kLayerRowLockBox)
            ToggleLock(n, state);
        else if (part == kLayerRowColourBox)
            DELayerRow_StepColour(n, state);
    }
    return 0;
}

int16_t qenDELayerTreeItem::OnDoubleClick(uint32_t* state, TreePoint point, const TreeRect& zone) {
    LayerClass* layers = LayerRows_Layers();
    if (!state || !layers || !layers->FindItem(Layer()))
        return 0;
    if (*state & kTreeZoneText) {
        DELayerRow_MakeCurrent(this, state);
        return 1;
    }
    if (*state & kTreeZoneTrailing) {
        LayoutRow(ToRect16(zone));
        if (HitTest(kLayerZoneRight, S(point.x), S(point.y)) == kLayerRowLockBox) {
            ToggleLock(Layer(), state);
            return 1;
        }
    }
    return 0;
}

int16_t qenDELayerTreeItem::OnRightButtonDown(uint32_t* state, TreePoint point, int16_t, int16_t,
                                              const TreeRect& zone) {
    rightOnName_ = false;
    LayerClass* layers = LayerRows_Layers();
    if (!state || !layers || !layers->FindItem(Layer()))
        return 0;
    if (*state & kTreeZoneText) {
        rightOnName_ = true;
        return 1;
    }
    LayoutRow(ToRect16(zone));
    const int16_t x = S(point.x), y = S(point.y);
    if (*state & kTreeZoneLeading) {
        if (HitTest(kLayerZoneLeft, x, y) == kLayerRowEyeBox)
            DELayerRow_VisibilityMenu(this, state, point.x, point.y);
    } else if (*state & kTreeZoneTrailing) {
        const int16_t part = HitTest(kLayerZoneRight, x, y);
        if (part == kLayerRowLockBox)
            DELayerRow_LockMenu(this, state, point.x, point.y);
        else if (part == kLayerRowColourBox)
            DELayerRow_ColorMenu(this, state, point.x, point.y);
    }
    return 0;
}

int16_t qenDELayerTreeItem::CanOpenContextAt(TreePoint, const TreeRect&) { return rightOnName_ ? 1 : 0; }

int16_t qenDELayerTreeItem::OnContextMenu(uint32_t* state, int32_t x, int32_t y) {
    rightOnName_ = false;
    DELayerRow_ContextMenu(this, state, x, y);
    return 1;
}
