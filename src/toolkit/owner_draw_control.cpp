// Owner-drawn controls, their scroll bars and in-place editing.
#include "toolkit/owner_draw_control.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/istring.h"
#include "base/log.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "shell/hover_tips.h"
#include "shell/win2d.h"
#include "shell/win_layer.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dialog_wnd.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

// Key codes of the arrow keys.
constexpr int8_t kCodeLeft = -128, kCodeDown = -125;
constexpr int8_t kCodeEsc = 5, kCodeEnter = 7;

// A window's own show state, whether or not its dialog is shown yet.
bool Shown(w32::HWND hwnd) { return hwnd && (w32::GetWindowLongA(hwnd, w32::GWL_STYLE) & w32::WS_VISIBLE); }
bool Shown(const qenUserObj* o) { return o && Shown(o->GetSysObj()); }

int32_t SubId(const qenControl* owner, int32_t low) { return (owner->GetId() & ~0xFFFF) + low; }

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* s = gIString->GetString(id);
    std::string out = s ? s : "";
    gIString->ReleaseString(id);
    return out;
}

}  // namespace

// ---- qenODSliderControl -------------------------------------------------------------------------

qenODSliderControl::qenODSliderControl(qenOwnerDrawControl* owner, int32_t id, bool vertical)
    : qenSliderControl(owner->GetDialog(), id, vertical ? (kSliderScrollBar | kSliderVertical) : kSliderScrollBar,
                       Rect16{0, 0, 10, 10}),
      owner_(owner), vertical_(vertical) {
    SetRange32(0, 0);
}

void qenODSliderControl::SetRange32(int32_t minimum, int32_t maximum) {
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    if (!GetSysObj())
        return;
    w32::SCROLLINFO info;
    info.fMask = w32::SIF_RANGE;
    info.nMin = min_;
    info.nMax = max_;
    w32::SetScrollInfo(GetSysObj(), w32::SB_CTL, &info, w32::TRUE);
    SetPos32(GetPos32());
}

void qenODSliderControl::SetPos32(int32_t position) {
    if (!GetSysObj())
        return;
    w32::SCROLLINFO info;
    info.fMask = w32::SIF_POS;
    info.nPos = std::clamp(position, min_, max_);
    w32::SetScrollInfo(GetSysObj(), w32::SB_CTL, &info, w32::TRUE);
}

int32_t qenODSliderControl::GetPos32() const {
    if (!GetSysObj())
        return min_;
    w32::SCROLLINFO info;
    info.fMask = w32::SIF_POS;
    if (!w32::GetScrollInfo(GetSysObj(), w32::SB_CTL, &info))
        return min_;
    return info.nPos;
}

bool qenODSliderControl::SetLineStep32(int32_t step) {
    if (step <= 0 || int64_t(step) >= int64_t(max_) - min_ + 1)
        return false;
    line_ = step;
    Win_SetWindowUserWords(GetSysObj(), int16_t(std::min(line_, 32767)), int16_t(std::min(page_, 32767)));
    return true;
}

bool qenODSliderControl::SetPageStep32(int32_t step) {
    if (step <= 0 || int64_t(step) >= int64_t(max_) - min_ + 1)
        return false;
    page_ = step;
    Win_SetWindowUserWords(GetSysObj(), int16_t(std::min(line_, 32767)), int16_t(std::min(page_, 32767)));
    return true;
}

void qenODSliderControl::HandleEvent(qenDialog*, qenEvent* event) {
    if (!event || event->group != kEvGroupSlider)
        return;
    if (event->reason >= 2304 && event->reason <= 2309 && owner_) {
        const int32_t position = static_cast<qenEventSlider*>(event)->position32;
        if (vertical_)
            owner_->ScrollVertTo(position);
        else
            owner_->ScrollHorzTo(position);
    }
    if (event->reason >= 2304 && event->reason <= 2312)
        event->handled = 1;
}

// ---- qenIPEditControl ---------------------------------------------------------------------------

qenIPEditControl::qenIPEditControl(qenOwnerDrawControl* owner)
    : qenEditControl(owner, SubId(owner, kODEditId), 4, "", Rect16{0, 0, 20, 20}), owner_(owner) {}

qenIPEditControl::~qenIPEditControl() {
    if (owner_)
        owner_->ForgetInPlaceEdit(this);
}

void qenIPEditControl::HandleEvent(qenDialog* dialog, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupBasic && event->reason == kEvKeyDown) {
        if (event->key == kCodeEsc || event->key == kCodeEnter) {
            event->handled = 1;
            if (owner_)
                owner_->EndInPlaceEdit(event->key == kCodeEnter);
        }
        return;
    }
    if (event->group == kEvGroupBasic && event->reason == kEvMouseBtn) {
        PopUp_StopHoverTimer(0);
        event->handled = 1;
        return;
    }
    switch (event->reason) {
    case kEvDlgShown:
        PopUp_StopHoverTimer(0);
        event->handled = 1;
        break;
    case kEvSetFocus: event->handled = 1; break;
    case kEvKillFocus:
        event->handled = 1;
        if (owner_)
            owner_->EndInPlaceEdit(true);
        break;
    case kEvTextChange:
        if (owner_)
            owner_->CallHandleEvent(dialog, event);
        break;
    default: break;
    }
}

// ---- qenIPETimer --------------------------------------------------------------------------------

qenIPETimer::qenIPETimer() : qenTimer(nullptr, 0) { oneShot = 1; }

void qenIPETimer::Notify(int32_t code) {
    qenTimer::Notify(code);
    if (code == kTimerFired && owner_)
        owner_->BeginInPlaceEdit(false);
}

void qenIPETimer::Start(qenOwnerDrawControl* owner) {
    owner_ = owner;
    SetActive(1);
}

// ---- qenOwnerDrawControl ------------------------------------------------------------------------

qenOwnerDrawControl::qenOwnerDrawControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                                         const Rect16& rect)
    : qenControl(dialog, kObjOwnerDraw, id, flags) {
    width_ = rect.right - rect.left + 1;
    height_ = rect.bottom - rect.top + 1;
    if (!dialog)
        return;
    AttachWindow(Win_CreateOwnerDrawWindow(dialog->GetSysObj(), rect, text ? text : "", id, flags));
    if (GetSysObj()) {
        W2D_GetSysColor(1, &backColour_);
        SetSize(width_, height_);
    }
}

qenOwnerDrawControl::~qenOwnerDrawControl() {
    EndInPlaceEdit(false);
    if (edit_)
        edit_->ForgetOwner();
    delete timer_;
    timer_ = nullptr;
}

void qenOwnerDrawControl::HandleEvent(qenDialog* dialog, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupOwnerDraw && event->reason == kEvOwnerDrawPaint) {
        OnPaint(dialog, event);
        return;
    }
    if (event->group != kEvGroupBasic)
        return;
    switch (event->reason) {
    case kEvMouseMove: OnMouseMove(dialog, event); break;
    case kEvMouseBtn: OnMouseButton(dialog, event); break;
    case kEvMouseWheel: OnWheel(dialog, event); break;
    case kEvKeyDown:
        OnKey(dialog, event);
        // Arrow keys never reach the dialog.
        if (event->key >= kCodeLeft && event->key <= kCodeDown)
            event->handled = 1;
        break;
    default: break;
    }
}

// ---- rectangle, show and enable hooks ----

void qenOwnerDrawControl::OnGetRect(Rect16* rect, int16_t) {
    if (!rect)
        return;
    rect->right = static_cast<int16_t>(rect->left + width_);
    rect->bottom = static_cast<int16_t>(rect->top + height_);
}

void qenOwnerDrawControl::BeforeSetRect(Rect16* rect, int16_t, int16_t) {
    if (!rect)
        return;
    SetSize(rect->right - rect->left + 1, rect->bottom - rect->top + 1);
    if (scrollFlags_ & kODVertShown)
        rect->right = static_cast<int16_t>(rect->right - kODBarSize);
    if (scrollFlags_ & kODHorzShown)
        rect->bottom = static_cast<int16_t>(rect->bottom - kODBarSize);
}

void qenOwnerDrawControl::AfterSetRect(const Rect16*, int16_t, int16_t) {
    EndInPlaceEdit(true);
    UpdateScrollBars(false);
}

void qenOwnerDrawControl::BeforeResize(Size16* size) {
    if (!size)
        return;
    SetSize(size->x, size->y);
    if (scrollFlags_ & kODVertShown)
        size->x = static_cast<int16_t>(size->x - kODBarSize);
    if (scrollFlags_ & kODHorzShown)
        size->y = static_cast<int16_t>(size->y - kODBarSize);
}

void qenOwnerDrawControl::AfterResize(const Size16*) {
    EndInPlaceEdit(true);
    UpdateScrollBars(false);
}

void qenOwnerDrawControl::AfterShow(int16_t show) {
    EndInPlaceEdit(true);
    auto apply = [&](qenODSliderControl* bar, uint32_t shownBit, int32_t pos) {
        if (!bar)
            return;
        if (show && (scrollFlags_ & shownBit)) {
            if (!Shown(bar))
                bar->SetPos32(pos);
            Win_ShowNoActivate(bar->GetSysObj(), 1);
        } else {
            Win_ShowNoActivate(bar->GetSysObj(), 0);
        }
    };
    apply(vertBar_, kODVertShown, vertPos_);
    apply(horzBar_, kODHorzShown, horzPos_);
}

void qenOwnerDrawControl::AfterEnable(int16_t enable) {
    EndInPlaceEdit(true);
    auto apply = [&](qenODSliderControl* bar, uint32_t neededBit, int32_t pos) {
        if (!bar)
            return;
        if (Shown(bar))
            bar->SetPos32(pos);
        Win_Enable(bar->GetSysObj(), enable && (scrollFlags_ & neededBit) ? 1 : 0);
    };
    apply(vertBar_, kODVertNeeded, vertPos_);
    apply(horzBar_, kODHorzNeeded, horzPos_);
}

// ---- size and scrolling ----

int16_t qenOwnerDrawControl::SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0)
        return 1;
    width_ = width, height_ = height;
    UpdateScrollFlags();
    return 1;
}

bool qenOwnerDrawControl::UpdateScrollFlags() {
    ODCanvasSize canvas;
    if (!GetCanvasSize(&canvas))
        return false;
    scrollFlags_ &= ~(kODVertShown | kODVertNeeded | kODHorzShown | kODHorzNeeded);
    int32_t viewW = width_, viewH = height_;
    if (canvas.height > viewH) {
        scrollFlags_ |= kODVertNeeded;
        viewW -= kODBarSize;
    }
    if (canvas.width > viewW) {
        scrollFlags_ |= kODHorzNeeded;
        viewH -= kODBarSize;
        if (!(scrollFlags_ & kODVertNeeded) && canvas.height > viewH)
            scrollFlags_ |= kODVertNeeded;
    }
    if (scrollFlags_ & kODNeverVert)
        scrollFlags_ &= ~(kODVertNeeded | kODVertShown);
    else if ((scrollFlags_ & kODVertNeeded) || !(scrollFlags_ & kODAutoHideVert))
        scrollFlags_ |= kODVertShown;
    if (scrollFlags_ & kODNeverHorz)
        scrollFlags_ &= ~(kODHorzNeeded | kODHorzShown);
    else if ((scrollFlags_ & kODHorzNeeded) || !(scrollFlags_ & kODAutoHideHorz))
        scrollFlags_ |= kODHorzShown;
    return true;
}

bool qenOwnerDrawControl::GetContentRect(Rect16* rect) {
    if (!rect || !GetRect(rect, 1))
        return false;
    if (scrollFlags_ & kODVertShown)
        rect->right = static_cast<int16_t>(rect->right - kODBarSize);
    if (scrollFlags_ & kODHorzShown)
        rect->bottom = static_cast<int16_t>(rect->bottom - kODBarSize);
    return true;
}

bool qenOwnerDrawControl::UpdateScrollBars(bool recompute) {
    if (recompute && !UpdateScrollFlags())
        return false;
    ODCanvasSize canvas;
    Rect16 full;
    if (!GetCanvasSize(&canvas) || !GetRect(&full, 1))
        return false;
    qenDialog* dialog = GetDialog();
    const bool vertWasVisible = Shown(vertBar_);
    const bool horzWasVisible = Shown(horzBar_);
    auto make = [&](qenODSliderControl*& bar, bool vertical) {
        if (bar || !dialog)
            return;
        bar = new qenODSliderControl(this, SubId(this, vertical ? kODVertBarId : kODHorzBarId), vertical);
        dialog->AddControl(bar);
        bar->SetZOrder(0);
        Win_ShowNoActivate(bar->GetSysObj(), 0);
    };
    if (scrollFlags_ & kODVertShown)
        make(vertBar_, true);
    if (scrollFlags_ & kODHorzShown)
        make(horzBar_, false);

    Rect16 content;
    GetContentRect(&content);
    const int32_t contentW = content.right - content.left, contentH = content.bottom - content.top;
    const bool visible = Shown(this);

    if (vertBar_) {
        Win_Enable(vertBar_->GetSysObj(), (scrollFlags_ & kODVertNeeded) ? 1 : 0);
        Win_ShowNoActivate(vertBar_->GetSysObj(), (scrollFlags_ & kODVertShown) && visible ? 1 : 0);
    }
    if (!(scrollFlags_ & kODVertShown)) {
        vertPos_ = 0;
        if (vertBar_)
            vertBar_->SetPos32(0);
    } else if (vertBar_) {
        Win_SetRect16(vertBar_->GetSysObj(),
                      Rect16{content.right, content.top, static_cast<int16_t>(content.right + kODBarSize - 1),
                             static_cast<int16_t>(content.bottom - 1)},
                      0);
        const int32_t end = std::max(0, canvas.height - contentH);
        vertBar_->SetRange32(0, end);
        vertBar_->SetLineStep32(canvas.vertLine);
        vertBar_->SetPageStep32(contentH);
        if (vertPos_ > end)
            vertPos_ = end;
        vertBar_->SetPos32(vertPos_);
    }

    if (horzBar_) {
        Win_Enable(horzBar_->GetSysObj(), (scrollFlags_ & kODHorzNeeded) ? 1 : 0);
        Win_ShowNoActivate(horzBar_->GetSysObj(), (scrollFlags_ & kODHorzShown) && visible ? 1 : 0);
    }
    if (!(scrollFlags_ & kODHorzShown)) {
        horzPos_ = 0;
        if (horzBar_)
            horzBar_->SetPos32(0);
    } else if (horzBar_) {
        Win_SetRect16(horzBar_->GetSysObj(),
                      Rect16{content.left, content.bottom, static_cast<int16_t>(content.right - 1),
                             static_cast<int16_t>(content.bottom + kODBarSize - 1)},
                      0);
        const int32_t end = std::max(0, canvas.width - contentW);
        horzBar_->SetRange32(0, end);
        horzBar_->SetLineStep32(canvas.horzLine);
        horzBar_->SetPageStep32(contentW);
        if (horzPos_ > end)
            horzPos_ = end;
        horzBar_->SetPos32(horzPos_);
    }

    const bool vertVisible = Shown(vertBar_);
    const bool horzVisible = Shown(horzBar_);
    if ((vertVisible != vertWasVisible || horzVisible != horzWasVisible) && GetSysObj())
        Win_SetRect16(GetSysObj(),
                      Rect16{content.left, content.top, static_cast<int16_t>(content.right - 1),
                             static_cast<int16_t>(content.bottom - 1)},
                      0);
    return vertBar_ || horzBar_;
}

int32_t qenOwnerDrawControl::ScrollVertTo(int32_t position) {
    const int32_t previous = vertPos_;
    if (Shown(vertBar_)) {
        vertPos_ = std::clamp(position, vertBar_->GetMin32(), vertBar_->GetMax32());
        vertBar_->SetPos32(vertPos_);
    }
    EndInPlaceEdit(true);
    if (vertPos_ != previous)
        Repaint(true);
    return previous;
}

int32_t qenOwnerDrawControl::ScrollHorzTo(int32_t position) {
    const int32_t previous = horzPos_;
    if (Shown(horzBar_)) {
        horzPos_ = std::clamp(position, horzBar_->GetMin32(), horzBar_->GetMax32());
        horzBar_->SetPos32(horzPos_);
    }
    EndInPlaceEdit(true);
    if (horzPos_ != previous)
        Repaint(true);
    return previous;
}

// ---- in-place editing ----

bool qenOwnerDrawControl::GetEditText(char* buffer, int32_t length) {
    if (buffer && length > 0)
        buffer[0] = '\0';
    return true;
}

bool qenOwnerDrawControl::ApplyEditText(const char*) {
    Win_Beep();
    return false;
}

bool qenOwnerDrawControl::BeginInPlaceEdit(bool delayed) {
    qenDialog* dialog = GetDialog();
    if (!edit_ && dialog && GetSysObj()) {
        edit_ = new qenIPEditControl(this);
        dialog->AddControl(edit_);
        const std::string tip = Text(4761);
        edit_->SetToolTip(tip.c_str(), 0);
        Win_ShowNoActivate(edit_->GetSysObj(), 0);
    }
    if (!edit_)
        return false;
    if (delayed && editDelay_ != 0) {
        if (!timer_)
            timer_ = new qenIPETimer();
        timer_->SetIntervalTenths(static_cast<uint32_t>(std::max(editDelay_, 0)));
        timer_->Start(this);
        return true;
    }
    if (editing_) {
        LOGGER_Error("DUPLICATE BeginInPlaceEdit()", "ui/OwnerDrawCC", 886);
        return false;
    }
    int32_t limit = GetEditTextLimit();
    if (limit < 1)
        limit = 512;
    Rect16 rect{0, 0, -1, -1};
    std::vector<char> buffer(static_cast<size_t>(std::max(limit, 512)) + 1, '\0');
    if (!GetEditRect(&rect) || rect.right < rect.left || rect.bottom < rect.top ||
        !GetEditText(buffer.data(), static_cast<int32_t>(buffer.size())))
        return false;
    editing_ = true;
    Win_ShowNoActivate(edit_->GetSysObj(), 1);
    edit_->SetZOrder(0);
    Win_SetRect16(edit_->GetSysObj(), rect, 0);
    edit_->LimitText(limit);
    Win_SetText(edit_->GetSysObj(), buffer.data());
    edit_->SetFocus(1);
    edit_->SelectAll();
    if (dialog) {
        savedCollapse_ = dialog->collapseAllowed;
        dialog->collapseAllowed = 0;
        LOGGER_Message("SetAllowCollapse (FALSE)", "ui/OwnerDrawCC", 920);
    }
    OnBeginEdit();
    return true;
}

bool qenOwnerDrawControl::EndInPlaceEdit(bool apply) {
    if (timer_ && timer_->IsActive())
        timer_->Stop();
    if (!editing_)
        return false;
    editing_ = false;
    qenDialog* dialog = GetDialog();
    if (!dialog) {
        LOGGER_Error("NIL == GetParentDlg()", "ui/OwnerDrawCC", 969);
    } else if (savedCollapse_ == -1) {
        LOGGER_Error("-1 == _SaveDlgAllowCollapse in EndInPlaceEdit()", "ui/OwnerDrawCC", 959);
    } else {
        dialog->collapseAllowed = savedCollapse_;
        savedCollapse_ = -1;
        LOGGER_Message("SetAllowCollapse (_SaveDlgAllowCollapse)", "ui/OwnerDrawCC", 965);
    }
    bool result = false;
    if (apply && edit_) {
        int32_t limit = GetEditTextLimit();
        limit = std::max(limit, 512);
        std::vector<char> buffer(static_cast<size_t>(limit) + 1, '\0');
        edit_->GetText(buffer.data(), static_cast<int16_t>(std::min<int32_t>(limit + 1, 32767)));
        result = ApplyEditText(buffer.data());
        UpdateScrollBars(true);
    }
    // The field may still hold the focus; hiding it must not apply a second time.
    if (edit_)
        Win_ShowNoActivate(edit_->GetSysObj(), 0);
    OnEndEdit();
    Repaint(true);
    return result;
}

// ---- painting ----

RGB8 qenOwnerDrawControl::SetBackColor(const RGB8& colour) {
    const RGB8 previous = backColour_;
    backColour_ = colour;
    return previous;
}

void qenOwnerDrawControl::Repaint(bool erase) {
    if (!GetSysObj())
        return;
    Win_RedrawWindow(GetSysObj(), erase ? 1 : 0);
}

void qenOwnerDrawControl::InvalidateRect(const Rect16& rect, bool erase) {
    if (GetSysObj())
        Win_InvalidateRect(GetSysObj(), rect, erase ? 1 : 0);
}

bool qenOwnerDrawControl::GetClientRect(Rect16* rect) const {
    return rect && GetSysObj() && Win_GetClientRect16(GetSysObj(), rect);
}
