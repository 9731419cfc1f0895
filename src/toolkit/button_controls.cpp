// Push buttons, drawn buttons and radio buttons.
#include "toolkit/button_controls.h"

#include <algorithm>

#include "dimensions/gdt_symbols.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/win2d.h"
#include "toolkit/cell_look.h"
#include "toolkit/native_controls.h"

#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

// Implements a dialog's push, drawn and radio buttons on top of native windows. When a dialog is
// given, the constructors create the native button and attach it. Events then arrive in
// HandleEvent, which picks out its own group and reason and sets handled only for what it dealt
// with. Drawn buttons paint themselves on the draw event, while a radio button passes its click to
// a qenRadioBtnSet, which holds the chosen id until Refresh turns it back into check marks. Button
// and set point at each other, and each destructor cuts the link, so either may go first.
qenPushBtnControl::qenPushBtnControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                     const char* text, const Rect16& rect)
    : qenControl(dialog, kObjPushBtn, id, flags & ~kBtnDrawnBits) {
    if (dialog)
        AttachWindow(Win_CreateButton(dialog->GetSysObj(), id, rect, text, flags & ~kBtnDrawnBits));
}

// ---- drawn buttons ----------------------------------------------------------------------------

qenDrawnBtnControl::qenDrawnBtnControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                       const Rect16& rect)
    : qenControl(dialog, kObjPushBtn, id, (flags | kBtnOwnerDrawn) & ~kBtnBitmap) {
    // Uses the same flag arithmetic as the base class call, so the control and its native window
    // agree: owner drawing is forced on and the bitmap bit removed.
    if (dialog)
        AttachWindow(Win_CreateButton(dialog->GetSysObj(), id, rect, "",
                                      (flags | kBtnOwnerDrawn) & ~kBtnBitmap));
}

qenBitmapBtnControl::qenBitmapBtnControl(qenDialog* dialog, int32_t id, int32_t bitmapId,
                                         uint32_t flags, const Rect16& rect)
    : qenDrawnBtnControl(dialog, id, flags, rect), bitmapId_(bitmapId) {}

void qenBitmapBtnControl::HandleEvent(qenDialog*, qenEvent* event) {
    if (!event || event->group != kEvGroupPushBtn || event->reason != kEvDrawBtn)
        return;
    const auto* e = static_cast<const qenEventPushBtn*>(event);
    // A copy, so the shrinking below leaves the event's own rectangle alone.
    Rect16 r = e->itemRect;
    --r.right;
    --r.bottom;
    const bool pressed = (e->itemState & 2) != 0;
    PopUp_DrawCell(r, pressed ? kCellLookPressed : kCellLookRaised);
    if (bitmapId_) {
        // A pressed button moves its picture one pixel right and down without resizing it. For an
        // item from 0 to 30 the picture spans 2 to 27, or 3 to 28 when pressed.
        const int16_t shift = pressed ? 1 : 0;
        // The picture at its own size, centred in the face.
        W2D_DrawBitmap(16, static_cast<int16_t>(r.left + 2 + shift),
                       static_cast<int16_t>(r.top + 2 + shift),
                       static_cast<int16_t>(r.right - 2 + shift),
                       static_cast<int16_t>(r.bottom - 2 + shift), bitmapId_, 1);
    }
    event->handled = 1;
}

void qenBitmapBtnControl::SetBitmap(int32_t id) {
    // Ids below 1 are refused, so a picture can be exchanged but not removed here, and the id
    // already shown causes no repaint.
    if (id < 1 || id == bitmapId_)
        return;
    bitmapId_ = id;
    // Without a window the new id is just kept for the next draw event; with one the button is
    // repainted at once.
    if (GetSysObj())
        w32::RedrawWindow(GetSysObj(), nullptr, nullptr,
                          w32::RDW_INVALIDATE | w32::RDW_UPDATENOW);
}

qenFrameBtnControl::qenFrameBtnControl(qenDialog* dialog, int32_t id, int32_t frameStyle,
                                       uint32_t flags, const Rect16& rect)
    : qenDrawnBtnControl(dialog, id, flags, rect), frameStyle_(frameStyle) {}

void qenFrameBtnControl::HandleEvent(qenDialog* dialog, qenEvent* event) {
    if (!event || event->group != kEvGroupPushBtn)
        return;
    const auto* e = static_cast<const qenEventPushBtn*>(event);
    switch (event->reason) {
    case kEvPushed: {
        // The dialog passed in has precedence over the control's own. If neither has a window, the
        // push stays unhandled.
        qenDialog* owner = dialog ? dialog : GetDialog();
        w32::HWND window = owner ? owner->GetSysObj() : nullptr;
        if (!window)
            return;
        if (w32::HWND none = w32::GetDlgItem(window, kFrameRadioNone))
            Win_SetCheck(none, 0);
        // The style values double as the control ids of their radio buttons. A push on the
        // double-frame preview checks that one and clears the other two; radios the dialog does
        // not have are skipped.
        for (int32_t style : {kFrameStyleSingle, kFrameStyleDouble, kFrameStyleShared})
            if (w32::HWND radio = w32::GetDlgItem(window, style))
                Win_SetCheck(radio, style == frameStyle_ ? 1 : 0);
        break;
    }
    // Nothing is measured, but the event is still marked as handled.
    case kEvMeasureBtn: break;
    case kEvDrawBtn: Draw(e->itemRect); break;
    default: return;
    }
    event->handled = 1;
}

// The preview: a cell at the left holding the symbol, the frame's top, left and bottom edges,
// the middle line of the two-row styles and a brace closing the right side.
void qenFrameBtnControl::Draw(const Rect16& item) const {
    w32::HDC dc = W2D_GetTargetDC();
    if (!dc)
        return;
    // Two pixels are kept free above and below for the brace. An item 40 wide and 24 high gives
    // right 39, top 2, bottom 21 and so h = 19.
    int left = item.left, top = item.top + 2, right = item.right - 1, bottom = item.bottom - 1 - 2;
    const int h = bottom - top;
    // The face first, so a preview never lies over the previous one.
    w32::RECT face{item.left, item.top, item.right, item.bottom};
    w32::FillRect(dc, &face, w32::GetSysColorBrush(w32::COLOR_BTNFACE));
    if (h <= 0 || right <= left)
        return;
    // Taken from the height before the single style shrinks it, so the symbol cell is equally wide
    // in all styles: 3 * 19 / 4 = 14 pixels.
    const int cell = left + 3 * h / 4;
    if (frameStyle_ == kFrameStyleSingle) {
        // The single frame loses a quarter at each end: with h = 19 that is 4 pixels, giving top 6
        // and bottom 17.
        top += h / 4;
        bottom -= h / 4;
    }
    w32::HPEN pen = w32::CreatePen(w32::PS_SOLID, 1, 0);
    w32::HGDIOBJ oldPen = w32::SelectObject(dc, pen);
    auto line = [&](int x1, int y1, int x2, int y2) {
        w32::MoveToEx(dc, x1, y1, nullptr);
        w32::LineTo(dc, x2, y2);
        w32::SetPixelV(dc, x2, y2, 0);  // both ends inclusive
    };
    // The horizontal lines stop three pixels short of the right side, which the brace closes.
    line(right - 3, top, left, top);
    line(left, top, left, bottom);
    line(left, bottom, right - 3, bottom);
    line(cell, top, cell, bottom);
    const int middle = (top + bottom) / 2;
    // The double style divides the symbol cell too, while the shared style starts its line at the
    // cell's edge, so one symbol serves both rows.
    if (frameStyle_ == kFrameStyleDouble)
        line(left, middle, right - 3, middle);
    else if (frameStyle_ == kFrameStyleShared)
        line(cell, middle, right - 3, middle);

    // The symbol, centred in the cell: in both rows of the two-row style, else once.
    // The diameter symbol of the tolerance font (none when gdt.ini does not give it).
    const char* symbol = GDT_GetSymbol(3);
    if (!symbol)
        symbol = "";
    // Half the height less one pixel, so the symbol fits one row: h = 19 gives 8. Very flat
    // buttons still get 4.
    w32::HFONT font = GDT_CreateSymbolHFont(0, static_cast<int16_t>(std::max(h / 2 - 1, 4)));
    // If no font could be made, the symbol is drawn in the font the device context already has,
    // and there is nothing to put back later.
    w32::HGDIOBJ oldFont = font ? w32::SelectObject(dc, font) : nullptr;
    const int oldMode = w32::SetBkMode(dc, w32::TRANSPARENT);
    const w32::COLORREF oldColour = w32::SetTextColor(dc, 0);
    auto text = [&](int y0, int y1) {
        w32::RECT box{left + 1, y0 + 1, cell, y1};
        w32::DrawTextA(dc, symbol, -1, &box,
                       w32::DT_CENTER | w32::DT_VCENTER | w32::DT_SINGLELINE | w32::DT_NOPREFIX);
    };
    if (frameStyle_ == kFrameStyleDouble) {
        text(top, middle);
        text(middle, bottom);
    } else {
        text(top, bottom);
    }
    w32::SetTextColor(dc, oldColour);
    w32::SetBkMode(dc, oldMode);
    if (font) {
        // The old font goes back in first, because GDI objects should not be deleted while they
        // are selected.
        w32::SelectObject(dc, oldFont);
        w32::DeleteObject(font);
    }

    // The brace over the height before the two-pixel inset.
    top -= 2;
    bottom += 2;
    const int H = bottom - top;
    // The bends sit at tenths of the height, multiplied before dividing to keep precision. With H
    // = 23 the upper ones lie 4, 6 and 9 pixels below the top, and the lower ones mirror them from
    // the bottom.
    const w32::POINT brace[] = {{right - 6, top},
                                {right - 3, top + 2},
                                {right, top + 2 * H / 10},
                                {right, top + 3 * H / 10},
                                {right - 1, top + 4 * H / 10},
                                {right - 4, bottom - 4 * H / 10},
                                {right - 6, bottom - 3 * H / 10},
                                {right - 6, bottom - 2 * H / 10},
                                {right - 3, bottom - 2},
                                {right + 1, bottom + 1}};
    w32::Polyline(dc, brace, static_cast<int>(std::size(brace)));
    w32::SelectObject(dc, oldPen);
    w32::DeleteObject(pen);
}

// ---- radio buttons ----------------------------------------------------------------------------

qenRadioBtnControl::qenRadioBtnControl(qenDialog* dialog, int32_t id, uint32_t flags,
                                       const char* text, const Rect16& rect)
    : qenControl(dialog, kObjRadioBtn, id, flags) {
    if (dialog)
        AttachWindow(Win_CreateRadioButton(dialog->GetSysObj(), id, rect, text, flags));
}

qenRadioBtnControl::~qenRadioBtnControl() {
    // Without this the set would keep a pointer to a destroyed button.
    if (set_)
        set_->Forget(this);
}

void qenRadioBtnControl::HandleEvent(qenDialog*, qenEvent* event) {
    if (!event || !set_ || event->group != kEvGroupRadioBtn || event->reason != kEvRadioClicked)
        return;
    // Only the id is recorded; the check marks are not touched here. A button without a set leaves
    // the event unhandled.
    set_->Choose(GetId());
    event->handled = 1;
}

void qenRadioBtnControl::Refresh() {
    // A mixed set checks none of its buttons; otherwise the one whose id is current is checked.
    if (set_)
        SetChecked(!set_->IsMixed() && set_->GetCurrentId() == GetId() ? 1 : 0);
}

void qenRadioBtnControl::Reset() {
    // Only the first button of the set clears it, so resetting all the buttons in turn empties the
    // shared state once.
    if (set_ && set_->GetButton(0) == this)
        set_->Clear();
}

int16_t qenRadioBtnControl::IsChecked() const { return Win_IsChecked(GetSysObj()) ? 1 : 0; }

int16_t qenRadioBtnControl::SetChecked(int16_t flag) { return Win_SetCheck(GetSysObj(), flag ? 1 : 0); }

qenRadioBtnSet::~qenRadioBtnSet() {
    // A button that has since joined another set keeps that link.
    for (qenRadioBtnControl* b : buttons_)
        if (b && b->set_ == this)
            b->set_ = nullptr;
}

int16_t qenRadioBtnSet::Add(qenRadioBtnControl* button) {
    // Null and a button already in the set are refused with 0, so each button appears once.
    if (!button || std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end())
        return 0;
    buttons_.push_back(button);
    button->set_ = this;
    return 1;
}

void qenRadioBtnSet::Forget(qenRadioBtnControl* button) {
    // Later buttons move down one place, so an index from before this call may mean another
    // button.
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
}

int16_t qenRadioBtnSet::AddValue(int32_t id) {
    ++count_;
    // Loading 5, 5 and 7 in turn makes 5 both loaded and current, leaves it at the second call,
    // and at the third marks the set mixed with both ids -1. Further values cannot undo the mixed
    // state.
    if (count_ == 1) {
        mixed_ = 0;
        loadedId_ = currentId_ = id;
    } else if (!mixed_ && id != currentId_) {
        mixed_ = 1;
        loadedId_ = currentId_ = -1;
    }
    return mixed_;
}

int16_t qenRadioBtnSet::GetChangedValue(int32_t* id) const {
    // Compares with what was loaded, not with the last click: 5 loaded, then 7 and 5 chosen,
    // counts as unchanged. A mixed set left alone gives 0 and -1; after choosing 7 it gives 1 and
    // 7.
    const int16_t changed = (!mixed_ && currentId_ != loadedId_) ? 1 : 0;
    if (id)
        *id = changed ? currentId_ : loadedId_;
    return changed;
}

qenRadioBtnControl* qenRadioBtnSet::GetButton(int16_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size())
        return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

void qenRadioBtnSet::Choose(int32_t id) {
    // A choice ends the mixed state. The loaded id is left alone because GetChangedValue measures
    // the change against it.
    mixed_ = 0;
    currentId_ = id;
}

void qenRadioBtnSet::Clear() {
    // With the count at zero the next AddValue is treated as the first one again.
    count_ = 0;
    mixed_ = 0;
    loadedId_ = currentId_ = 0;
}
