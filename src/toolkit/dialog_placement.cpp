// Where dialogs open and how they follow the screen: the placement record in zdDialogs.ini,
// placement relative to a reference window, keeping dialogs inside the work area, snapping and
// size limits while the user drags, and collapsing palettes to a strip.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "base/ini_file.h"
#include "platform/plat/work_area.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "toolkit/context_menus.h"
#include "toolkit/dialog_class.h"
#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

char ReadMode(const IniFile& ini, const char* section, const char* key, const char* allowed) {
    char text[16] = {};
    ini.GetString(section, key, "NONE", text, sizeof text);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!c || !std::strchr(allowed, c) || c == 'N')
        return 0;
    return c;
}

const char* ModeText(char mode) {
    switch (mode) {
    case 'L': return "LEFT";
    case 'R': return "RIGHT";
    case 'T': return "TOP";
    case 'B': return "BOTTOM";
    default: return "NONE";
    }
}

bool Valid(const Rect16& r) { return r.left <= r.right && r.top <= r.bottom; }

Rect16 WorkArea() {
    int32_t l = 0, t = 0, r = 0, b = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&l, &t, &r, &b, &flag, 1, 0);
    return Rect16{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                  static_cast<int16_t>(b)};
}

bool SaveDialogPositions() {
    return gPrefsStore && gPrefsStore->GeneralGroup() &&
           gPrefsStore->GeneralGroup()->GetSaveDlgPos();
}

}  // namespace

void qenDialog::LoadPlacement(uint32_t flags, w32::HWND reference) {
    bool restored = false;
    if (!(flags & 4) && GetSysObj()) {
        IniFile ini(std::string(GetIniFileName(nullptr, 0)), false);
        char section[256];
        GetIniSection(section, sizeof section);
        collapseAllowed = ini.GetBOOL(section, "AllowCollapse", collapseAllowed != 0) ? 1 : 0;
        lrCollapseMode = ReadMode(ini, section, "LRCollapseMode", "LRN");
        tbCollapseMode = ReadMode(ini, section, "TBCollapseMode", "TBN");
        int16_t x = 0, y = 0;
        if (ini.GetPoint(section, "UpperLeftPos", &x, &y)) {
            restored = MoveTo(Point16{x, y}, 1) != 0;
            if (restored && TestStyle(kDlgResizable)) {
                int16_t w = 0, h = 0;
                if (!ini.GetPoint(section, "WidthHeight", &w, &h)) {
                    Rect16 r;
                    GetRect(&r, 1);
                    w = static_cast<int16_t>(r.right - r.left + 1);
                    h = static_cast<int16_t>(r.bottom - r.top + 1);
                }
                ResizeWithEvents(Size16{w, h});
            }
            // A place stored on a monitor that is gone is brought back inside the work area.
            if (restored) {
                Rect16 r, work = WorkArea();
                if (GetRect(&r, 0) && (r.left > work.right || r.right <= work.left ||
                                       r.top > work.bottom || r.bottom <= work.top))
                    KeepOnScreen();
            }
        }
    }
    if (!restored && flags != 0) {
        if (TestStyle(kDlgResizable)) {
            Rect16 r;
            if (GetRect(&r, 1))
                ResizeWithEvents(Size16{static_cast<int16_t>(r.right - r.left + 1),
                                        static_cast<int16_t>(r.bottom - r.top + 1)});
        }
        PlaceRelative(flags, reference);
    }
}

void qenDialog::SavePlacement() {
    if (!SaveDialogPositions() || !GetSysObj())
        return;
    IniFile ini(std::string(GetIniFileName(nullptr, 0)), true);
    char section[256];
    GetIniSection(section, sizeof section);
    ini.SetBOOL(section, "AllowCollapse", collapseAllowed ? 1 : 0);
    ini.SetString(section, "LRCollapseMode", ModeText(lrCollapseMode));
    ini.SetString(section, "TBCollapseMode", ModeText(tbCollapseMode));
    Rect16 r{0, 0, -1, -1};
    if (collapsed) {
        r = expandedRect;
    } else if (!GetRect(&r, 1)) {
        r = Rect16{0, 0, -1, -1};
    }
    if (Valid(r)) {
        ini.SetPoint(section, "UpperLeftPos", r.left, r.top);
        if (TestStyle(kDlgResizable))
            ini.SetPoint(section, "WidthHeight", static_cast<int16_t>(r.right - r.left + 1),
                         static_cast<int16_t>(r.bottom - r.top + 1));
    }
}

int16_t qenDialog::PlaceRelative(uint32_t flags, w32::HWND reference) {
    w32::HWND ref = reference;
    switch (flags & 0xF0000000u) {
    case 268435456u: ref = Win_GetAppWindow(100); break;
    case 536870912u:
        ref = gAppContext && gAppContext->activeWindow >= 0 ? Win_GetAppWindow(gAppContext->activeWindow)
                                                            : nullptr;
        break;
    case 1073741824u: {
        qenUserObj* owner = GetOwner();
        ref = owner && owner->GetSysObj() ? owner->GetSysObj() : Win_GetAppWindow(100);
        break;
    }
    default: break;
    }
    Rect16 R, O;
    if (!ref || !Win_GetRect16(ref, &R, 0) || !GetRect(&O, 0) || !Valid(R) || !Valid(O))
        return 0;
    const int rw = R.right - R.left + 1, rh = R.bottom - R.top + 1;
    const int ow = O.right - O.left + 1, oh = O.bottom - O.top + 1;
    const int mode = static_cast<int>(flags & 0xF0);
    int dx = 0, dy = 0;
    const int centreX = R.left + (rw - ow) / 2 - O.left;
    const int centreY = R.top + (rh - oh) / 2 - O.top;
    const int top = R.top - O.top - ((flags & 1) ? oh : 0);
    const int bottom = R.bottom - O.bottom + ((flags & 1) ? oh : 0);
    const int left = R.left - O.left - ((flags & 2) ? ow : 0);
    const int right = R.right - O.right + ((flags & 2) ? ow : 0);
    switch (mode) {
    case 0: dx = centreX, dy = centreY; break;
    case 16: dx = left, dy = top; break;
    case 32: dx = centreX, dy = top; break;
    case 48: dx = right, dy = top; break;
    case 64: dx = left, dy = bottom; break;
    case 80: dx = centreX, dy = bottom; break;
    case 96: dx = right, dy = bottom; break;
    case 112: dx = left, dy = centreY; break;
    case 128: dx = right, dy = centreY; break;
    default: break;
    }
    return MoveTo(Point16{static_cast<int16_t>(O.left + dx), static_cast<int16_t>(O.top + dy)}, 1);
}

void qenDialog::KeepOnScreen() {
    Rect16 r;
    if (!GetSysObj() || !GetRect(&r, 0))
        return;
    const Rect16 work = WorkArea();
    int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    const int W = work.right - work.left + 1, H = work.bottom - work.top + 1;
    int dx = 0, dy = 0;
    bool cut = false;
    if (w > W) {
        dx = -r.left, w = W, cut = true;
    } else if (r.right > work.right) {
        dx = work.right - r.right - 1;
    } else if (r.left < work.left) {
        dx = work.left - r.left + 1;
    }
    if (h > H) {
        dy = -r.top, h = H, cut = true;
    } else if (r.bottom > work.bottom) {
        dy = work.bottom - r.bottom - 1;
    } else if (r.top < work.top) {
        dy = work.top - r.top + 1;
    }
    if (dx || dy)
        MoveBy(Point16{static_cast<int16_t>(dx), static_cast<int16_t>(dy)});
    if (cut)
        SetSize(Size16{static_cast<int16_t>(w), static_cast<int16_t>(h)});
}

void qenDialog_KeepAllOnScreen() {
    for (qenDialog* d : qenDialog_OpenList())
        if (d)
            d->KeepOnScreen();
}

int16_t qenDialog::SnapMovingRect(Rect16* rect) {
    if (!rect)
        return 0;
    const Rect16 work = WorkArea();
    int dx = 0, dy = 0;
    if (rect->left >= -9 && rect->left <= 9)
        dx = -rect->left;
    else if (std::abs(rect->right - work.right) <= 9)
        dx = work.right - rect->right;
    if (rect->top >= -9 && rect->top <= 9)
        dy = -rect->top;
    else if (std::abs(rect->bottom - work.bottom) <= 9)
        dy = work.bottom - rect->bottom;
    if (!dx && !dy)
        return 0;
    rect->left = static_cast<int16_t>(rect->left + dx);
    rect->right = static_cast<int16_t>(rect->right + dx);
    rect->top = static_cast<int16_t>(rect->top + dy);
    rect->bottom = static_cast<int16_t>(rect->bottom + dy);
    return 1;
}

void qenDialog::LimitSizingRect(Rect16* r, uint32_t edges) {
    if (!r)
        return;
    const int w = r->right - r->left + 1;
    int limit = 0;
    if (minWidth_ && w < minWidth_)
        limit = minWidth_;
    else if (maxWidth_ && w > maxWidth_)
        limit = maxWidth_;
    if (limit) {
        if (edges & 2)
            r->right = static_cast<int16_t>(r->left + limit - 1);
        else if (edges & 1)
            r->left = static_cast<int16_t>(r->right - limit + 1);
    }
    const int h = r->bottom - r->top + 1;
    limit = 0;
    if (minHeight_ && h < minHeight_)
        limit = minHeight_;
    else if (maxHeight_ && h > maxHeight_)
        limit = maxHeight_;
    if (limit) {
        if (edges & 4)
            r->top = static_cast<int16_t>(r->bottom - limit + 1);
        else if (edges & 8)
            r->bottom = static_cast<int16_t>(r->top + limit - 1);
    }
}

int16_t qenDialog::ResizeWithEvents(Size16 size) {
    if (!TestStyle(kDlgResizable) || size.x <= 0 || size.y <= 0)
        return qenUserObj::SetSize(size);
    Rect16 window;
    if (!GetRect(&window, 0))
        return 0;
    window.right = static_cast<int16_t>(window.left + size.x - 1);
    window.bottom = static_cast<int16_t>(window.top + size.y - 1);
    qenEventDlg sizing(kEvDlgSizing);
    sizing.source = GetSysObj();
    sizing.edges = 10;
    Win_WindowToClientRect16(GetSysObj(), window, &sizing.sizingRect);
    DispatchEvent(this, GetId(), &sizing);
    const Rect16 client = sizing.sizingRect;
    qenEventDlg sized(kEvDlgSize);
    sized.source = GetSysObj();
    sized.height = static_cast<int16_t>(client.bottom - client.top + 1);
    sized.width = static_cast<int16_t>(client.right - client.left + 1);
    Rect16 back;
    if (!Win_ClientToWindowRect16(GetSysObj(), client, &back))
        return 0;
    const int16_t ok = qenUserObj::SetSize(
        Size16{static_cast<int16_t>(back.right - back.left), static_cast<int16_t>(back.bottom - back.top)});
    if (ok)
        DispatchEvent(this, GetId(), &sized);
    return ok;
}

int16_t qenDialog::Collapse() {
    if (!IsOpen() || !collapseAllowed || collapsed || (!lrCollapseMode && !tbCollapseMode) ||
        TestStyle(kDlgModal))
        return 0;
    Rect16 r;
    if (!GetRect(&r, 1))
        return 0;
    r.right -= 1;
    r.bottom -= 1;
    expandedRect = r;
    Rect16 n = r;
    if (lrCollapseMode == 'L')
        n.right = static_cast<int16_t>(n.left + 30);
    else if (lrCollapseMode == 'R')
        n.left = static_cast<int16_t>(n.right - 30);
    if (tbCollapseMode == 'T')
        n.bottom = static_cast<int16_t>(n.top + 20);
    else if (tbCollapseMode == 'B')
        n.top = static_cast<int16_t>(n.bottom - 20);
    const bool same = n.left == r.left && n.top == r.top && n.right == r.right && n.bottom == r.bottom;
    if (same || !Valid(n)) {
        expandedRect = Rect16{0, 0, -1, -1};
        return 0;
    }
    collapsed = 1;
    return SetRect(n, 1, 0);
}

int16_t qenDialog::Expand() {
    if (!IsOpen() || !collapsed || TestStyle(kDlgModal) || !Valid(expandedRect))
        return 0;
    if (!SetRect(expandedRect, 1, 0))
        return 0;
    SetZOrder(0);
    collapsed = 0;
    expandedRect = Rect16{0, 0, -1, -1};
    return 1;
}

int16_t qenDialog::ApplyPendingPlacement() {
    if (!IsOpen() || !collapsed || !Valid(expandedRect))
        return 0;
    if (!SetRect(expandedRect, 1, 0))
        return 0;
    collapsed = 0;
    expandedRect = Rect16{0, 0, -1, -1};
    return 1;
}

void qenDialog_CollapseOthers(qenDialog* except) {
    for (qenDialog* d : qenDialog_OpenList())
        if (d && d != except)
            d->Collapse();
}

void qenDialog_ShowAllOpen(int16_t show) {
    for (qenDialog* d : qenDialog_OpenList())
        if (d && d->IsOpen())
            Win_ShowNoActivate(d->GetSysObj(), show);
}

int16_t qenDialog_EnableAllOpen(int16_t enable) {
    int16_t count = 0;
    for (qenDialog* d : qenDialog_OpenList()) {
        if (!d || !d->IsOpen() || d->TestStyle(kDlgModal) || !d->GetSysObj())
            continue;
        d->Enable(enable ? 1 : 0);
        ++count;
    }
    return count;
}

void qenDialog::RunCollapseMenu() {
    PaletteMenuRequest request = PaletteMenuRequest_ForDialog(this);
    request.dockTop = tbCollapseMode == 'T';
    request.dockBottom = tbCollapseMode == 'B';
    request.dockRight = lrCollapseMode == 'R';
    request.dockLeft = lrCollapseMode == 'L';
    int16_t x = 0, y = 0;
    Win_GetMousePosition(&x, &y, nullptr, nullptr);
    switch (Palette_ShowContextMenu(&request, x, y)) {
    case kPaletteItemDockTop: tbCollapseMode = request.dockTop ? 'T' : 0; break;
    case kPaletteItemDockBottom: tbCollapseMode = request.dockBottom ? 'B' : 0; break;
    case kPaletteItemDockRight: lrCollapseMode = request.dockRight ? 'R' : 0; break;
    case kPaletteItemDockLeft: lrCollapseMode = request.dockLeft ? 'L' : 0; break;
    default: break;
    }
}
