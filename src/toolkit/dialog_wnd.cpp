// The dialog and owner-drawn window procedures (native messages into toolkit events), the key
// routing of open dialogs and the list of dialog windows that get IsDialogMessage.
#include "toolkit/dialog_wnd.h"

#include <strings.h>
#include <algorithm>
#include <vector>

#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/win2d.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

using w32::HWND;
using w32::LPARAM;
using w32::LRESULT;
using w32::UINT;
using w32::WPARAM;

constexpr UINT kWmDeleteItem = 0x002D;
constexpr UINT kWmVKeyToItem = 0x002E;
constexpr UINT kWmCharToItem = 0x002F;
constexpr UINT kWmSizing = w32::WM_SIZING;
constexpr UINT kWmMoving = w32::WM_MOVING;
constexpr UINT kTcnKeyDown = static_cast<UINT>(-550);

std::vector<HWND> gModeless;
bool gScrollBusy = false;

qenDialog* ObjectOf(HWND hwnd) {
    qenDialog* d = nullptr;
    if (!Win_GetWindowObject(hwnd, &d))
        return nullptr;
    return d;
}

int16_t SignedLo(LPARAM l) { return static_cast<int16_t>(w32::LOWORD(static_cast<uintptr_t>(l))); }
int16_t SignedHi(LPARAM l) { return static_cast<int16_t>(w32::HIWORD(static_cast<uintptr_t>(l))); }

// MK_* mouse keys into the toolkit's state bits.
uint32_t ConvertKeys(WPARAM keys) {
    uint32_t s = 0;
    if (keys & w32::MK_SHIFT)
        s |= 96;
    if (keys & w32::MK_CONTROL)
        s |= 24;
    if (keys & w32::MK_LBUTTON)
        s |= 1;
    if (keys & w32::MK_RBUTTON)
        s |= 2;
    if (keys & w32::MK_MBUTTON)
        s |= 4;
    return s;
}

// The button bit of a client or non-client mouse message (513..521 or 161..169).
uint32_t ButtonBit(UINT msg) {
    const UINT base = msg >= w32::WM_LBUTTONDOWN ? msg - w32::WM_LBUTTONDOWN : msg - w32::WM_NCLBUTTONDOWN;
    static const uint32_t bits[9] = {1, 128, 1024, 2, 256, 2048, 4, 512, 4096};
    return base < 9 ? bits[base] : 0;
}

int16_t Dispatch(qenDialog* dlg, int32_t id, qenEvent& e) {
    qenDialog::DispatchEvent(dlg, id, &e);
    return e.handled;
}

int16_t EditFocusEvent(qenDialog* dlg, WPARAM reason, HWND window) {
    qenControl* c = dlg->FindControlByWindow(window);
    if (!c)
        return 0;
    qenEventEdit e(static_cast<int16_t>(reason), c);
    e.source = window;
    return Dispatch(dlg, c->GetId(), e);
}

int32_t MapCommandId(int32_t id) {
    switch (id) {
    case w32::IDOK: return 98;
    case w32::IDCANCEL: return 99;
    case w32::IDABORT: return 96;
    case w32::IDRETRY: return 95;
    case w32::IDIGNORE: return 94;
    case w32::IDYES: return 93;
    case w32::IDNO: return 92;
    case 8: return 91;
    case 9: return 90;
    default: return id;
    }
}

int16_t TranslateCommand(qenDialog* dlg, HWND dialogWindow, WPARAM wParam, LPARAM lParam) {
    HWND from = reinterpret_cast<HWND>(lParam);
    const int32_t commandId = static_cast<int32_t>(w32::LOWORD(wParam));
    const int code = w32::HIWORD(wParam);
    qenControl* c = from ? dlg->FindControlByWindow(from)
                         : dlg->FindControl(MapCommandId(static_cast<int16_t>(commandId)));
    if (!c)
        return 0;
    const int32_t id = c->GetId();
    switch (c->GetKind()) {
    case kObjText:
    case kObjGroupBox:
    case kObjBox:
    case kObjBitmap: {
        qenEvent e(kEvMouseBtn, kEvGroupBasic, c);
        e.source = from;
        return Dispatch(dlg, id, e);
    }
    case kObjEdit:
        if (code == w32::EN_SETFOCUS) {
            w32::PostMessageA(dialogWindow, kMsgEditFocus, kEvSetFocus, reinterpret_cast<LPARAM>(c->GetSysObj()));
        } else if (code == w32::EN_KILLFOCUS) {
            w32::PostMessageA(dialogWindow, kMsgEditFocus, kEvKillFocus, reinterpret_cast<LPARAM>(c->GetSysObj()));
        } else if (code == w32::EN_CHANGE) {
            qenEventEdit e(kEvTextChange, c);
            e.source = from;
            const int16_t handled = Dispatch(dlg, id, e);
            c->ClearChanged();
            return handled;
        }
        return 0;
    case kObjRadioBtn: {
        qenEventRadioBtn e(kEvRadioClicked, c);
        e.source = from;
        return Dispatch(dlg, id, e);
    }
    case kObjCheckBtn: {
        qenEventCheckBtn e(kEvCheckClicked, c);
        e.source = from;
        return Dispatch(dlg, id, e);
    }
    case kObjPushBtn: {
        qenEventPushBtn e(kEvPushed, c);
        e.source = from;
        return Dispatch(dlg, id, e);
    }
    case kObjList:
        if (code == w32::LBN_SELCHANGE || code == w32::LBN_DBLCLK) {
            qenEventList e(code == w32::LBN_SELCHANGE ? kEvSelChange : kEvListDblClk, c);
            e.source = from;
            return Dispatch(dlg, id, e);
        }
        return 0;
    case kObjDropList:
        if (code == w32::CBN_SELCHANGE) {
            qenEventDropDown e(kEvSelChange, c);
            e.source = from;
            return Dispatch(dlg, id, e);
        }
        return 0;
    default:
        return 0;
    }
}

int16_t TranslateScroll(qenDialog* dlg, WPARAM wParam, LPARAM lParam) {
    HWND bar = reinterpret_cast<HWND>(lParam);
    qenControl* c = bar ? dlg->FindControlByWindow(bar) : nullptr;
    if (gScrollBusy || !c)
        return 0;
    gScrollBusy = true;
    const int code = w32::LOWORD(wParam);
    int16_t pos = 0;
    int32_t pos32 = 0;
    bool full = false;
    if (Win_IsScrollBarClass(bar)) {
        // Positions at full width: the thumb comes from the scroll information's track
        // position, since the message's word holds only 16 bits.
        int16_t line = 0, page = 0;
        Win_GetWindowUserWords(bar, &line, &page);
        w32::SCROLLINFO info;
        info.fMask = w32::SIF_ALL;
        w32::GetScrollInfo(bar, w32::SB_CTL, &info);
        int64_t p = info.nPos;
        switch (code) {
        case w32::SB_LINEUP: p = std::max<int64_t>(0, p - line); break;
        case w32::SB_LINEDOWN: p = p + line; break;
        case w32::SB_PAGEUP: p = std::max<int64_t>(0, p - page); break;
        case w32::SB_PAGEDOWN: p = p + page; break;
        case w32::SB_THUMBPOSITION:
        case w32::SB_THUMBTRACK:
            // The message's word is the low 16 bits of the track position; a message that
            // does not come from a drag carries its position in the word alone.
            p = (static_cast<uint32_t>(info.nTrackPos) & 0xFFFFu) == w32::HIWORD(wParam)
                    ? static_cast<int64_t>(info.nTrackPos)
                    : static_cast<int64_t>(w32::HIWORD(wParam));
            break;
        default: break;
        }
        p = std::clamp<int64_t>(p, info.nMin, info.nMax);
        info.fMask = w32::SIF_POS;
        info.nPos = static_cast<int>(p);
        w32::SetScrollInfo(bar, w32::SB_CTL, &info, w32::TRUE);
        info.fMask = w32::SIF_POS;
        w32::GetScrollInfo(bar, w32::SB_CTL, &info);
        pos32 = info.nPos;
        pos = static_cast<int16_t>(pos32);
        full = true;
    } else if (code == w32::SB_THUMBPOSITION || code == w32::SB_THUMBTRACK) {
        pos = static_cast<int16_t>(w32::HIWORD(wParam));
    } else {
        pos = static_cast<int16_t>(w32::SendMessageA(bar, w32::WM_USER, 0, 0));
    }
    int16_t handled = 0;
    if (code >= 0 && code <= 8) {
        static const int16_t reasons[9] = {2306, 2307, 2308, 2309, 2304, 2305, 2311, 2312, 2310};
        qenEventSlider e(reasons[code], c);
        e.source = bar;
        e.position = pos;
        e.position32 = full ? pos32 : pos;
        e.value = pos;
        handled = Dispatch(dlg, c->GetId(), e);
    }
    gScrollBusy = false;
    return handled;
}

// Runs a drawing dispatch with the item's DC as the drawing target and restores it afterwards.
template <class F>
void WithItemDC(w32::HDC dc, F&& body) {
    w32::HDC previous = W2D_SetTargetDC(dc);
    w32::HGDIOBJ pen = w32::SelectObject(dc, w32::GetStockObject(w32::BLACK_PEN));
    w32::HGDIOBJ brush = w32::SelectObject(dc, w32::GetStockObject(w32::BLACK_BRUSH));
    w32::HGDIOBJ font = w32::SelectObject(dc, w32::GetStockObject(w32::SYSTEM_FONT));
    const w32::COLORREF bk = w32::GetBkColor(dc);
    body();
    for (w32::HGDIOBJ saved : {pen, brush, font}) {
        w32::HGDIOBJ left = w32::SelectObject(dc, saved);
        if (left && left != w32::GetStockObject(w32::BLACK_PEN) &&
            left != w32::GetStockObject(w32::BLACK_BRUSH) &&
            left != w32::GetStockObject(w32::SYSTEM_FONT))
            w32::DeleteObject(left);
    }
    w32::SetBkColor(dc, bk);
    W2D_SetTargetDC(previous);
}

uint32_t DrawState(UINT s) {
    uint32_t out = 0;
    if (s & w32::ODS_SELECTED)
        out |= 2;
    if (s & w32::ODS_GRAYED)
        out |= 4;
    if (!(s & w32::ODS_DISABLED))
        out |= 8;
    if (s & w32::ODS_FOCUS)
        out |= 16;
    return out;
}

LRESULT DialogMessage(qenDialog* dlg, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int32_t self = dlg->GetId();
    switch (msg) {
    case w32::WM_MOVE: {
        w32::RECT r;
        if (!w32::GetWindowRect(hwnd, &r))
            return 0;
        qenEventDlg e(kEvDlgMoved);
        e.source = hwnd;
        e.movingRect = Rect16{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                              static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
        return Dispatch(dlg, self, e);
    }
    case w32::WM_SIZE: {
        if (wParam != w32::SIZE_RESTORED)
            return 0;
        qenEventDlg e(kEvDlgSize);
        e.source = hwnd;
        e.width = SignedLo(lParam);
        e.height = SignedHi(lParam);
        return Dispatch(dlg, self, e);
    }
    case w32::WM_PAINT: {
        w32::PAINTSTRUCT ps;
        w32::HDC dc = w32::BeginPaint(hwnd, &ps);
        w32::HDC previous = W2D_SetTargetDC(dc);
        qenEventDlg e(kEvDlgPaint);
        e.source = hwnd;
        Dispatch(dlg, self, e);
        W2D_SetTargetDC(previous);
        w32::EndPaint(hwnd, &ps);
        return 1;
    }
    case w32::WM_CLOSE: {
        qenEventDlg e(kEvDlgClose);
        e.source = hwnd;
        Dispatch(dlg, self, e);
        return 1;
    }
    case w32::WM_KEYUP:
        if (wParam == static_cast<WPARAM>(w32::VK_ESCAPE)) {
            qenEventDlg e(kEvDlgClose);
            e.source = hwnd;
            Dispatch(dlg, self, e);
            return 1;
        }
        return 0;
    case w32::WM_SETCURSOR: {
        HWND hit = reinterpret_cast<HWND>(wParam);
        const UINT mouse = w32::HIWORD(static_cast<uintptr_t>(lParam));
        const int hitTest = static_cast<int16_t>(w32::LOWORD(static_cast<uintptr_t>(lParam)));
        if (hit && hit != hwnd) {
            const int id = w32::GetDlgCtrlID(hit);
            qenControl* c = id ? dlg->FindControl(id) : nullptr;
            if (!c || mouse < w32::WM_MOUSEMOVE || mouse > w32::WM_MBUTTONDBLCLK)
                return 0;
            if (mouse != w32::WM_MOUSEMOVE)
                return Win_SendDialogMouseEvent(dlg, kEvMouseBtn, ButtonBit(mouse), c->GetId(), hit, c);
            qenDialog_CollapseOthers(dlg);
            if (const int16_t h = Win_SendDialogMouseEvent(dlg, kEvMouseMove, kStateOverChild,
                                                           c->GetId(), hit, c))
                return h;
            w32::SetCursor(w32::LoadCursorA(nullptr, w32::MAKEINTRESOURCEA(w32::IDC_ARROW)));
            return 1;
        }
        if (hit == hwnd) {
            qenDialog_CollapseOthers(dlg);
            const uint32_t bits = kStateOverChild | (hitTest == w32::HTCLIENT ? 0 : kStateNonClient);
            const int16_t h = Win_SendDialogMouseEvent(dlg, kEvMouseMove, bits, self, hwnd, nullptr);
            if (!h)
                w32::SetCursor(w32::LoadCursorA(nullptr, w32::MAKEINTRESOURCEA(w32::IDC_ARROW)));
            return h;
        }
        return 0;
    }
    case w32::WM_DRAWITEM: {
        auto* dis = reinterpret_cast<w32::DRAWITEMSTRUCT*>(lParam);
        if (!dis)
            return 0;
        qenControl* c = dlg->FindControlByWindow(dis->hwndItem);
        if (!c)
            return 0;
        const Rect16 r{static_cast<int16_t>(dis->rcItem.left), static_cast<int16_t>(dis->rcItem.top),
                       static_cast<int16_t>(dis->rcItem.right), static_cast<int16_t>(dis->rcItem.bottom)};
        int16_t handled = 0;
        WithItemDC(dis->hDC, [&] {
            if (dis->CtlType == w32::ODT_BUTTON) {
                qenEventPushBtn e(kEvDrawBtn, c);
                e.source = dis->hwndItem;
                e.itemRect = r;
                e.itemState = DrawState(dis->itemState);
                handled = Dispatch(dlg, c->GetId(), e);
            } else {
                qenEventList e(kEvListDraw, c);
                e.source = dis->hwndItem;
                e.item = static_cast<int16_t>(dis->itemID);
                e.itemData = static_cast<intptr_t>(dis->itemData);
                e.itemRect = r;
                e.itemState = DrawState(dis->itemState);
                handled = Dispatch(dlg, c->GetId(), e);
            }
        });
        return handled;
    }
    case w32::WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<w32::MEASUREITEMSTRUCT*>(lParam);
        if (!mis)
            return 0;
        qenControl* c = dlg->FindControl(static_cast<int32_t>(mis->CtlID));
        if (!c)
            return 0;
        if (mis->CtlType == w32::ODT_BUTTON) {
            qenEventPushBtn e(kEvMeasureBtn, c);
            const int16_t h = Dispatch(dlg, c->GetId(), e);
            if (h && e.itemHeight > 0)
                mis->itemHeight = static_cast<UINT>(e.itemHeight);
            return h;
        }
        qenEventList e(kEvListMeasure, c);
        e.item = static_cast<int16_t>(mis->itemID);
        e.itemData = static_cast<intptr_t>(mis->itemData);
        const int16_t h = Dispatch(dlg, c->GetId(), e);
        if (h)
            mis->itemHeight = static_cast<UINT>(std::max<int16_t>(e.itemHeight, 0));
        return h;
    }
    case kWmDeleteItem: {
        qenControl* c = dlg->FindControl(static_cast<int32_t>(wParam));
        if (!c)
            return 0;
        qenEventList e(kEvListDelete, c);
        return Dispatch(dlg, c->GetId(), e);
    }
    case kWmVKeyToItem:
    case kWmCharToItem: {
        qenControl* c = dlg->FindControlByWindow(reinterpret_cast<HWND>(lParam));
        if (c) {
            qenEventList e(kEvListKey, c);
            e.source = reinterpret_cast<HWND>(lParam);
            e.keyWord = static_cast<int32_t>(wParam);
            Dispatch(dlg, c->GetId(), e);
        }
        return -1;
    }
    case w32::WM_NOTIFY: {
        auto* nm = reinterpret_cast<w32::NMHDR*>(lParam);
        qenControl* c = nm ? dlg->FindControlByWindow(nm->hwndFrom) : nullptr;
        if (!c || c->GetKind() != kObjTabSet)
            return 0;
        if (nm->code == w32::TCN_SELCHANGING || nm->code == w32::TCN_SELCHANGE) {
            qenEventTabSet e(nm->code == w32::TCN_SELCHANGING ? kEvTabChanging : kEvTabChanged, c);
            e.source = nm->hwndFrom;
            return Dispatch(dlg, c->GetId(), e);
        }
        if (nm->code == kTcnKeyDown) {
            qenEvent e(kEvKeyDown, kEvGroupBasic, c);
            e.source = nm->hwndFrom;
            return Dispatch(dlg, c->GetId(), e);
        }
        return 0;
    }
    case w32::WM_COMMAND:
        return TranslateCommand(dlg, hwnd, wParam, lParam);
    case w32::WM_HSCROLL:
    case w32::WM_VSCROLL:
        return TranslateScroll(dlg, wParam, lParam);
    case w32::WM_MOUSEMOVE:
        qenDialog_CollapseOthers(dlg);
        return Win_SendDialogMouseEvent(dlg, kEvMouseMove, ConvertKeys(wParam), self, hwnd, nullptr);
    case w32::WM_LBUTTONDOWN:
    case w32::WM_LBUTTONUP:
    case w32::WM_LBUTTONDBLCLK:
    case w32::WM_RBUTTONDOWN:
    case w32::WM_RBUTTONUP:
    case w32::WM_RBUTTONDBLCLK:
    case w32::WM_MBUTTONDOWN:
    case w32::WM_MBUTTONUP:
    case w32::WM_MBUTTONDBLCLK:
        return Win_SendDialogMouseEvent(dlg, kEvMouseBtn, ConvertKeys(wParam) | ButtonBit(msg),
                                        self, hwnd, nullptr);
    case w32::WM_NCLBUTTONDOWN:
    case w32::WM_NCLBUTTONUP:
    case w32::WM_NCLBUTTONDBLCLK:
    case w32::WM_NCRBUTTONDOWN:
    case w32::WM_NCRBUTTONUP:
    case w32::WM_NCRBUTTONDBLCLK:
    case w32::WM_NCMBUTTONDOWN:
    case w32::WM_NCMBUTTONUP:
    case w32::WM_NCMBUTTONDBLCLK:
        return Win_SendDialogMouseEvent(dlg, kEvMouseBtn, ButtonBit(msg) | kStateNonClient, self,
                                        hwnd, nullptr);
    case w32::WM_MOUSEWHEEL:
        // Toolkit dialogs are never document windows, so the wheel's zoom never applies here.
        return 0;
    case w32::WM_PARENTNOTIFY: {
        const UINT event = w32::LOWORD(wParam);
        uint32_t button = 0;
        if (event == w32::WM_LBUTTONDOWN)
            button = 1;
        else if (event == w32::WM_RBUTTONDOWN)
            button = 2;
        else if (event == w32::WM_MBUTTONDOWN)
            button = 4;
        if (!button)
            return 0;
        const w32::POINT inDialog{SignedLo(lParam), SignedHi(lParam)};
        HWND child = w32::ChildWindowFromPoint(hwnd, inDialog);
        if (!child || child == hwnd)
            return 0;
        qenControl* c = dlg->FindControl(w32::GetDlgCtrlID(child));
        if (!c || c->GetKind() != kObjList || c->GetSysObj() != child)
            return 0;
        // The point comes in the dialog's client coordinates; the list wants its own.
        w32::POINT pt = inDialog;
        w32::MapWindowPoints(hwnd, child, &pt, 1);
        int16_t item = -1;
        Win_ListItemFromPoint(child, static_cast<int16_t>(pt.x), static_cast<int16_t>(pt.y), &item,
                              0, nullptr, 0);
        Rect16 r;
        if (item < 0 || !Win_ListItemRect(child, item, &r))
            return 0;
        if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom)
            return 0;
        qenEvent e(kEvMouseBtn, kEvGroupBasic, c);
        e.source = child;
        e.state |= button;
        return Dispatch(dlg, c->GetId(), e);
    }
    case kWmSizing: {
        auto* rc = reinterpret_cast<w32::RECT*>(lParam);
        if (!rc)
            return 0;
        qenEventDlg e(kEvDlgSizing);
        e.source = hwnd;
        static const uint32_t edges[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
        e.edges = wParam <= 8 ? edges[wParam] : 0;
        Rect16 client;
        const Rect16 window{static_cast<int16_t>(rc->left), static_cast<int16_t>(rc->top),
                            static_cast<int16_t>(rc->right - 1), static_cast<int16_t>(rc->bottom - 1)};
        Win_WindowToClientRect16(hwnd, window, &client);
        e.sizingRect = client;
        if (!Dispatch(dlg, self, e))
            return 0;
        Rect16 back;
        if (Win_ClientToWindowRect16(hwnd, e.sizingRect, &back))
            *rc = w32::RECT{back.left, back.top, back.right + 1, back.bottom + 1};
        return 1;
    }
    case kWmMoving: {
        auto* rc = reinterpret_cast<w32::RECT*>(lParam);
        if (!rc)
            return 0;
        qenEventDlg e(kEvDlgMoving);
        e.source = hwnd;
        e.movingRect = Rect16{static_cast<int16_t>(rc->left), static_cast<int16_t>(rc->top),
                              static_cast<int16_t>(rc->right), static_cast<int16_t>(rc->bottom)};
        if (!Dispatch(dlg, self, e))
            return 0;
        *rc = w32::RECT{e.movingRect.left, e.movingRect.top, e.movingRect.right, e.movingRect.bottom};
        return 1;
    }
    case kMsgEditFocus:
        return EditFocusEvent(dlg, wParam, reinterpret_cast<HWND>(lParam));
    default:
        return 0;
    }
}

}  // namespace

LRESULT DialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    qenDialog* dlg = ObjectOf(hwnd);
    if (!dlg)
        return w32::DefDlgProcA(hwnd, msg, wParam, lParam);
    const LRESULT r = DialogMessage(dlg, hwnd, msg, wParam, lParam);
    if (r != 0)
        return r;
    return w32::DefDlgProcA(hwnd, msg, wParam, lParam);
}

LRESULT OwnerDrawWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    qenDialog* dlg = ObjectOf(w32::GetParent(hwnd));
    if (!dlg)
        return msg == w32::WM_NCCREATE ? w32::DefWindowProcA(hwnd, msg, wParam, lParam) : 0;
    const int32_t id = w32::GetDlgCtrlID(hwnd);
    switch (msg) {
    case w32::WM_CREATE:
    case w32::WM_DESTROY:
        return 0;
    case w32::WM_PAINT: {
        w32::PAINTSTRUCT ps;
        w32::HDC dc = w32::BeginPaint(hwnd, &ps);
        WithItemDC(dc, [&] {
            qenControl* c = dlg->FindControlByWindow(hwnd);
            qenEventOwnerDraw e(kEvOwnerDrawPaint, c);
            e.source = hwnd;
            Dispatch(dlg, c ? c->GetId() : id, e);
        });
        w32::EndPaint(hwnd, &ps);
        return 0;
    }
    case w32::WM_SETCURSOR: {
        const UINT mouse = w32::HIWORD(static_cast<uintptr_t>(lParam));
        qenControl* c = dlg->FindControl(id);
        if (mouse == w32::WM_MOUSEMOVE && c &&
            Win_SendDialogMouseEvent(dlg, kEvMouseMove, kStateOverChild, id, hwnd, c))
            return 1;
        w32::SetCursor(w32::LoadCursorA(nullptr, w32::MAKEINTRESOURCEA(w32::IDC_ARROW)));
        return 1;
    }
    case w32::WM_CHAR: {
        qenEvent e(kEvKeyDown, kEvGroupBasic, dlg->FindControl(id));
        e.key = static_cast<int8_t>(wParam);
        e.source = hwnd;
        Dispatch(dlg, id, e);
        return 0;
    }
    case w32::WM_COMMAND:
        return TranslateCommand(dlg, w32::GetParent(hwnd), wParam, lParam) ? 0 : 1;
    case w32::WM_MOUSEMOVE: {
        const w32::POINT at{w32::GET_X_LPARAM(lParam), w32::GET_Y_LPARAM(lParam)};
        return Win_SendDialogMouseEvent(dlg, kEvMouseMove, ConvertKeys(wParam), id, hwnd,
                                        dlg->FindControl(id), &at)
                   ? 0
                   : 1;
    }
    case w32::WM_LBUTTONDOWN:
    case w32::WM_LBUTTONUP:
    case w32::WM_LBUTTONDBLCLK:
    case w32::WM_RBUTTONDOWN:
    case w32::WM_RBUTTONUP:
    case w32::WM_RBUTTONDBLCLK:
    case w32::WM_MBUTTONDOWN:
    case w32::WM_MBUTTONUP:
    case w32::WM_MBUTTONDBLCLK: {
        const uint32_t bits = ConvertKeys(wParam) | ButtonBit(msg);
        if (bits & 1)
            w32::SetFocus(hwnd);
        const w32::POINT at{w32::GET_X_LPARAM(lParam), w32::GET_Y_LPARAM(lParam)};
        return Win_SendDialogMouseEvent(dlg, kEvMouseBtn, bits, id, hwnd, dlg->FindControl(id), &at) ? 1 : 0;
    }
    case w32::WM_MOUSEWHEEL: {
        const int16_t delta = static_cast<int16_t>(w32::HIWORD(wParam));
        Win_SendDialogMouseEvent(dlg, kEvMouseWheel, delta > 0 ? kStateWheelAway : kStateWheelToward,
                                 id, hwnd, dlg->FindControl(id));
        return w32::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case kMsgEditFocus:
        return EditFocusEvent(dlg, wParam, reinterpret_cast<HWND>(lParam)) ? 0 : 1;
    default:
        return w32::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

int16_t Win_SendDialogMouseEvent(qenDialog* dialog, int16_t reason, uint32_t extraBits,
                                 int32_t controlId, HWND source, qenControl* control,
                                 const w32::POINT* point) {
    if (!dialog)
        return 0;
    qenEvent e(reason, kEvGroupBasic, control);
    e.state |= extraBits;
    if (point) {
        e.x = static_cast<int16_t>(std::clamp<int>(point->x, -32768, 32767));
        e.y = static_cast<int16_t>(std::clamp<int>(point->y, -32768, 32767));
    }
    e.source = source;
    qenDialog::DispatchEvent(dialog, controlId, &e);
    return e.handled;
}

int16_t Win_ListItemRect(HWND list, int16_t item, Rect16* out) {
    return Win_ListGetItemRect(list, item, out);
}

HWND Win_CreateOwnerDrawWindow(HWND parent, const Rect16& rect, const char* text, int32_t id,
                               uint32_t flags) {
    if (!ObjectOf(parent))
        return nullptr;
    w32::DWORD style = w32::WS_CHILD | w32::WS_VISIBLE;
    if (flags & kCtlTabStop)
        style |= w32::WS_TABSTOP;
    return Win_CreateChildWindow(parent, 17, kOwnerDrawClassName, w32::WS_EX_CLIENTEDGE, style, id,
                                 rect, text, flags);
}

// ---- key routing --------------------------------------------------------------------------------

namespace {

// A drop-down list whose list is open takes every key itself: Escape closes the list (and
// nothing else), Return takes its row, the arrows and letters move in it.
bool IsOpenDropDown(HWND h) {
    char cls[16] = {};
    return h && w32::GetClassNameA(h, cls, sizeof cls) > 0 && strcasecmp(cls, w32::WC_COMBOBOX) == 0 &&
           w32::SendMessageA(h, w32::CB_GETDROPPEDSTATE, 0, 0) != 0;
}

}  // namespace

int16_t Win_RouteKeyToDialog(w32::MSG* msg) {
    if (!msg || (msg->message != w32::WM_KEYDOWN && msg->message != w32::WM_CHAR))
        return 0;
    if (IsOpenDropDown(msg->hwnd))
        return 0;
    int16_t handled = 0;
    bool coded = true;
    int code = 0;
    if (msg->message == w32::WM_CHAR) {
        code = static_cast<int>(msg->wParam);
    } else {
        switch (msg->wParam) {
        case 9: code = 9; break;
        case 13: code = 7; break;
        case 27: code = 5; break;
        case 33: code = -124; break;
        case 34: code = -123; break;
        case 35: code = -120; break;
        case 36: code = -121; break;
        case 37: code = -128; break;
        case 38: code = -126; break;
        case 39: code = -127; break;
        case 40: code = -125; break;
        case 45: code = -119; break;
        case 46: code = 8; break;
        case 47: code = -122; break;
        case 106: code = 42; break;
        case 107: code = 43; break;
        case 109: code = 45; break;
        case 110: code = 46; break;
        case 111: code = 47; break;
        default:
            // F1 to F15 as the shortcut codes 240 to 254 (a key field takes a pressed key).
            if (msg->wParam >= w32::VK_F1 && msg->wParam < w32::VK_F1 + 15)
                code = static_cast<int>(static_cast<int8_t>(240 + (msg->wParam - w32::VK_F1)));
            else
                coded = false;
            break;
        }
    }
    if (coded) {
        HWND h = msg->hwnd;
        qenDialog* dlg = ObjectOf(h);
        int32_t id = 0;
        qenControl* control = nullptr;
        if (dlg) {
            id = dlg->GetId();
        } else if ((dlg = ObjectOf(w32::GetParent(h))) != nullptr) {
            id = w32::GetDlgCtrlID(h);
            control = dlg->FindControlByWindow(h);
        } else if (Win_IsOwnerDrawWindow(w32::GetParent(h)) &&
                   (dlg = ObjectOf(w32::GetParent(w32::GetParent(h)))) != nullptr) {
            id = w32::GetDlgCtrlID(h);
            control = dlg->FindControlByWindow(h);
        }
        if (dlg) {
            qenEvent e(kEvKeyDown, kEvGroupBasic, control);
            e.key = static_cast<int8_t>(code);
            e.source = h;
            qenDialog::DispatchEvent(dlg, id, &e);
            handled = e.handled;
        }
    }
    for (size_t i = gModeless.size(); !handled && i-- > 0;) {
        HWND d = gModeless[i];
        if (d && w32::IsWindow(d) && w32::IsDialogMessageA(d, msg))
            handled = 1;
    }
    return handled;
}

void Win_AddModelessDialog(HWND hwnd) {
    if (!hwnd || std::find(gModeless.begin(), gModeless.end(), hwnd) != gModeless.end())
        return;
    for (auto& slot : gModeless)
        if (!slot) {
            slot = hwnd;
            return;
        }
    gModeless.push_back(hwnd);
}

void Win_RemoveModelessDialog(HWND hwnd) {
    for (auto& slot : gModeless)
        if (slot == hwnd)
            slot = nullptr;
}

int32_t Win_ModelessDialogCount() { return static_cast<int32_t>(gModeless.size()); }
HWND Win_ModelessDialogAt(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < gModeless.size() ? gModeless[static_cast<size_t>(index)] : nullptr;
}
void Win_ResetModelessDialogs() {
    gModeless.clear();
    gScrollBusy = false;
}
