// The native-control wrappers of the toolkit: creation by kind and one wrapper per message.
#include "toolkit/native_controls.h"

#include <cstring>
#include <string>

#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/win_fonts.h"
#include "toolkit/dialog_class.h"

namespace {

using w32::DWORD;
using w32::HWND;
using w32::LPARAM;
using w32::LRESULT;
using w32::WPARAM;

constexpr DWORD kTbsAutoTicks = 0x1;
constexpr DWORD kTbsTop = 0x4;
constexpr DWORD kTbsBoth = 0x8;
constexpr DWORD kTbsNoTicks = 0x10;
constexpr DWORD kSbsBottomAlign = 0x4;

DWORD TabGroup(uint32_t flags) {
    DWORD s = 0;
    if (flags & kCtlTabStop)
        s |= w32::WS_TABSTOP;
    if (flags & kCtlGroup)
        s |= w32::WS_GROUP;
    return s;
}

HWND Make(HWND parent, int16_t kind, const char* cls, DWORD ex, DWORD style, int32_t id,
          const Rect16& rect, const char* text, uint32_t flags) {
    return Win_CreateChildWindow(parent, kind, cls, ex, w32::WS_CHILD | w32::WS_VISIBLE | style,
                                 id, rect, text, flags);
}

LRESULT Send(HWND h, w32::UINT msg, WPARAM w = 0, LPARAM l = 0) {
    return w32::SendMessageA(h, msg, w, l);
}

std::string U(const char* text) { return Win_TextToUtf8(text ? text : ""); }

// Copies a UTF-8 item text into a program buffer (at most size - 1 characters).
int16_t CopyOut(const std::string& utf8, char* buffer, int16_t size) {
    const std::string text = Win_TextFromUtf8(utf8);
    if (!buffer || size <= 0)
        return static_cast<int16_t>(text.size());
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int16_t>(text.size());
}

std::string ItemText(HWND h, w32::UINT lenMsg, w32::UINT textMsg, int16_t index, bool* ok) {
    const LRESULT len = Send(h, lenMsg, static_cast<WPARAM>(index));
    *ok = len >= 0;
    if (len < 0)
        return std::string();
    std::string utf8(static_cast<size_t>(len) + 1, '\0');
    Send(h, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(utf8.data()));
    utf8.resize(std::strlen(utf8.c_str()));
    return utf8;
}

}  // namespace

// ---- creation ---------------------------------------------------------------------------------

HWND Win_CreateStatic(HWND parent, int32_t id, const Rect16& rect, const char* text,
                      uint32_t flags) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    DWORD style = w32::SS_NOTIFY;
    const uint32_t align = (flags >> 1) & 3;
    style |= align == 1 ? w32::SS_CENTER : align == 2 ? w32::SS_RIGHT : w32::SS_LEFT;
    if (flags & 0x8)
        style |= 0x200;  // SS_CENTERIMAGE
    return Make(parent, 2, w32::WC_STATIC, 0, style, id, rect, text, flags);
}

HWND Win_CreateEdit(HWND parent, int32_t id, const Rect16& rect, const char* text,
                    uint32_t flags) {
    if (!Win_IsDialogWindow(parent) && !((flags & kCtlInOwnerDraw) && Win_IsOwnerDrawWindow(parent)))
        return nullptr;
    DWORD style = w32::WS_TABSTOP;
    style |= (flags & 0x1) ? (w32::ES_MULTILINE | w32::ES_AUTOVSCROLL) : w32::ES_AUTOHSCROLL;
    if (flags & 0x2)
        style |= w32::ES_READONLY;
    if (flags & 0x4)
        style |= w32::WS_BORDER;
    if (flags & 0x20)
        style |= w32::ES_PASSWORD;
    if (flags & kCtlGroup)
        style |= w32::WS_GROUP;
    const DWORD ex = (flags & 0x4) ? 0 : w32::WS_EX_CLIENTEDGE;
    return Make(parent, 3, w32::WC_EDIT, ex, style, id, rect, text, flags);
}

HWND Win_CreateRadioButton(HWND parent, int32_t id, const Rect16& rect, const char* text,
                           uint32_t flags) {
    if (!parent)
        return nullptr;
    return Make(parent, 4, w32::WC_BUTTON, 0, w32::BS_AUTORADIOBUTTON | TabGroup(flags), id, rect,
                text, flags);
}

HWND Win_CreateCheckBox(HWND parent, int32_t id, const Rect16& rect, const char* text,
                        uint32_t flags) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    const DWORD type = (flags & 0x1) ? w32::BS_AUTO3STATE : w32::BS_AUTOCHECKBOX;
    return Make(parent, 5, w32::WC_BUTTON, 0, type | TabGroup(flags), id, rect, text, flags);
}

HWND Win_CreateButton(HWND parent, int32_t id, const Rect16& rect, const char* text,
                      uint32_t flags) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    DWORD style = w32::WS_TABSTOP;
    if (flags & 0x4)
        style |= w32::BS_OWNERDRAW;
    else if (flags & 0x1)
        style |= w32::BS_DEFPUSHBUTTON;
    else
        style |= w32::BS_PUSHBUTTON;
    if (flags & 0x2)
        style |= w32::BS_BITMAP;
    if (flags & kCtlGroup)
        style |= w32::WS_GROUP;
    return Make(parent, 6, w32::WC_BUTTON, 0, style, id, rect, (flags & 0x2) ? "" : text, flags);
}

HWND Win_CreateGroupBox(HWND parent, int32_t id, const Rect16& rect, const char* text,
                        uint32_t flags) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    return Make(parent, 7, w32::WC_BUTTON, 0, w32::BS_GROUPBOX | w32::BS_NOTIFY, id, rect, text,
                flags);
}

HWND Win_CreateListBox(HWND parent, int32_t id, const Rect16& rect, uint32_t flags,
                       int16_t itemHeight) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    DWORD style = w32::WS_VSCROLL | w32::LBS_NOINTEGRALHEIGHT | w32::LBS_NOTIFY;
    style |= (flags & 0x2) ? w32::LBS_OWNERDRAWFIXED : w32::LBS_HASSTRINGS;
    if (flags & 0x1)
        style |= w32::LBS_MULTIPLESEL | w32::LBS_EXTENDEDSEL;
    style |= TabGroup(flags);
    HWND h = Make(parent, 8, w32::WC_LISTBOX, w32::WS_EX_CLIENTEDGE, style, id, rect, "", flags);
    if (h && (flags & 0x2) && itemHeight)
        Send(h, w32::LB_SETITEMHEIGHT, 0, itemHeight);
    return h;
}

HWND Win_CreateBox(HWND parent, int32_t id, const Rect16& rect, uint32_t flags) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    DWORD style = w32::SS_NOTIFY;
    if (flags & 0x2)
        style |= w32::SS_ETCHEDFRAME;
    else if (flags & 0x1)
        style |= (flags & 0x8) ? w32::SS_WHITERECT : (flags & 0x10) ? w32::SS_GRAYRECT : w32::SS_BLACKRECT;
    else
        style |= (flags & 0x8) ? w32::SS_WHITEFRAME : (flags & 0x10) ? w32::SS_GRAYFRAME : w32::SS_BLACKFRAME;
    return Make(parent, 9, w32::WC_STATIC, 0, style, id, rect, "", flags);
}

HWND Win_CreateStaticBitmap(HWND parent, int32_t id, const Rect16& rect, uint32_t flags,
                            int32_t bitmapId) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    DWORD style = w32::SS_BITMAP | w32::SS_NOTIFY;
    if (flags & 0x1)
        style |= w32::WS_BORDER;
    HWND h = Make(parent, 10, w32::WC_STATIC, 0, style, id, rect, "", flags);
    if (h)
        Win_StaticSetBitmap(h, bitmapId);
    return h;
}

HWND Win_CreateTabControl(HWND parent, int32_t id, const Rect16& rect, uint32_t flags) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    return Make(parent, 11, w32::WC_TABCONTROL, 0, w32::WS_CLIPSIBLINGS | TabGroup(flags), id,
                rect, "", flags);
}

HWND Win_CreateComboBox(HWND parent, int32_t id, const Rect16& rect, uint32_t flags) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    DWORD style = w32::WS_VSCROLL | w32::CBS_DROPDOWNLIST;
    style |= (flags & 0x2) ? w32::CBS_OWNERDRAWFIXED : w32::CBS_HASSTRINGS;
    return Make(parent, 12, w32::WC_COMBOBOX, 0, style | TabGroup(flags), id, rect, "", flags);
}

HWND Win_CreateSlider(HWND parent, int32_t id, const Rect16& rect, uint32_t flags) {
    if (!Win_IsDialogWindow(parent))
        return nullptr;
    if (flags & 0x1) {
        DWORD style = kSbsBottomAlign | ((flags & 0x2) ? w32::SBS_VERT : 0) | TabGroup(flags);
        return Make(parent, 15, w32::WC_SCROLLBAR, 0, style, id, rect, "", flags);
    }
    DWORD style = 0;
    const bool a = flags & 0x4, b = flags & 0x8;
    if (a && b)
        style = kTbsAutoTicks | kTbsBoth;
    else if (a)
        style = kTbsAutoTicks;
    else if (b)
        style = kTbsAutoTicks | kTbsTop;
    else
        style = kTbsNoTicks;
    if (flags & 0x2)
        style |= w32::TBS_VERT;
    return Make(parent, 15, w32::TRACKBAR_CLASS, 0, style | TabGroup(flags), id, rect, "", flags);
}

// ---- edit fields ------------------------------------------------------------------------------

int16_t Win_EditLimitText(HWND edit, int32_t limit) {
    if (!edit || (limit & 0x8000) || limit < 0 || limit > 0xFFFF)
        return 0;
    Send(edit, w32::EM_LIMITTEXT, static_cast<WPARAM>(limit));
    return 1;
}

int16_t Win_EditGetLimitText(HWND edit, int16_t* out) {
    if (!edit || !out)
        return 0;
    *out = static_cast<int16_t>(Send(edit, w32::EM_GETLIMITTEXT));
    return 1;
}

int16_t Win_EditSetSel(HWND edit, int16_t start, int16_t end) {
    if (!edit)
        return 0;
    Send(edit, w32::EM_SETSEL, static_cast<WPARAM>(static_cast<intptr_t>(start)),
         static_cast<LPARAM>(end));
    return 1;
}

int16_t Win_EditGetSel(HWND edit, int16_t* start, int16_t* end) {
    if (!edit || (!start && !end))
        return 0;
    const LRESULT r = Send(edit, w32::EM_GETSEL);
    if (r == -1)
        return 0;
    if (start)
        *start = static_cast<int16_t>(w32::LOWORD(static_cast<uintptr_t>(r)));
    if (end)
        *end = static_cast<int16_t>(w32::HIWORD(static_cast<uintptr_t>(r)));
    return 1;
}

// ---- buttons ----------------------------------------------------------------------------------

int16_t Win_SetCheck(HWND button, int16_t on) {
    if (!button)
        return 0;
    Send(button, w32::BM_SETCHECK, on ? w32::BST_CHECKED : w32::BST_UNCHECKED);
    return 1;
}

int16_t Win_IsChecked(HWND button) {
    return button && Send(button, w32::BM_GETCHECK) != 0 ? 1 : 0;
}

int16_t Win_SetCheckState(HWND box, int16_t state) {
    if (!box)
        return 0;
    const WPARAM v = state == 2 ? w32::BST_INDETERMINATE : state ? w32::BST_CHECKED : w32::BST_UNCHECKED;
    Send(box, w32::BM_SETCHECK, v);
    return 1;
}

int16_t Win_GetCheckState(HWND box) {
    if (!box)
        return 0;
    const LRESULT r = Send(box, w32::BM_GETCHECK);
    return r == static_cast<LRESULT>(w32::BST_INDETERMINATE) ? 2 : r == static_cast<LRESULT>(w32::BST_CHECKED) ? 1 : 0;
}

// ---- list boxes -------------------------------------------------------------------------------

int16_t Win_ListInsertString(HWND list, int16_t index, const char* text) {
    if (!list || !text)
        return 0;
    const std::string u = U(text);
    const LRESULT r = Send(list, w32::LB_INSERTSTRING, static_cast<WPARAM>(static_cast<intptr_t>(index)),
                           reinterpret_cast<LPARAM>(u.c_str()));
    return r < 0 ? 0 : 1;
}

int16_t Win_ListGetText(HWND list, int16_t index, char* buffer, int16_t size, int16_t* length) {
    if (!list)
        return 0;
    bool ok = false;
    const std::string utf8 = ItemText(list, w32::LB_GETTEXTLEN, w32::LB_GETTEXT, index, &ok);
    const int16_t len = ok ? static_cast<int16_t>(Win_TextFromUtf8(utf8).size()) : -1;
    if (length)
        *length = len;
    if (!ok || !buffer || len >= size)
        return 0;
    CopyOut(utf8, buffer, size);
    return 1;
}

int16_t Win_ListGetItemData(HWND list, int16_t index, intptr_t* out) {
    if (!list || !out)
        return 0;
    const LRESULT r = Send(list, w32::LB_GETITEMDATA, static_cast<WPARAM>(index));
    if (r == -1)
        return 0;
    *out = r;
    return 1;
}

int16_t Win_ListSetItemData(HWND list, int16_t index, intptr_t value) {
    if (!list)
        return 0;
    return Send(list, w32::LB_SETITEMDATA, static_cast<WPARAM>(index), value) == -1 ? 0 : 1;
}

int16_t Win_ListFindStringExact(HWND list, const char* text, int16_t* index) {
    if (!list || !text)
        return 0;
    const std::string u = U(text);
    const LRESULT r = Send(list, w32::LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u.c_str()));
    if (r < 0)
        return 0;
    if (index)
        *index = static_cast<int16_t>(r);
    return 1;
}

int16_t Win_ListGetTextLen(HWND list, int16_t index, int16_t* out) {
    if (!list || !out)
        return 0;
    bool ok = false;
    const std::string utf8 = ItemText(list, w32::LB_GETTEXTLEN, w32::LB_GETTEXT, index, &ok);
    if (!ok)
        return 0;
    *out = static_cast<int16_t>(Win_TextFromUtf8(utf8).size());
    return 1;
}

int16_t Win_ListDeleteString(HWND list, int16_t index) {
    return list && Send(list, w32::LB_DELETESTRING, static_cast<WPARAM>(index)) >= 0 ? 1 : 0;
}

int16_t Win_ListGetCount(HWND list, int16_t* out) {
    if (!list || !out)
        return 0;
    const LRESULT r = Send(list, w32::LB_GETCOUNT);
    if (r < 0)
        return 0;
    *out = static_cast<int16_t>(r);
    return 1;
}

int16_t Win_ListGetCurSel(HWND list, int16_t* index, char* buffer, int16_t size, int16_t* length) {
    if (!list)
        return 0;
    const LRESULT r = Send(list, w32::LB_GETCURSEL);
    if (r < 0)
        return 0;
    if (index)
        *index = static_cast<int16_t>(r);
    if (buffer && size > 0)
        return Win_ListGetText(list, static_cast<int16_t>(r), buffer, size, length);
    return 1;
}

int16_t Win_ListSetCurSel(HWND list, int16_t index) {
    if (!list)
        return 0;
    const LRESULT r = Send(list, w32::LB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(index)));
    return (r >= 0 || index == -1) ? 1 : 0;
}

int16_t Win_ListSelectString(HWND list, const char* text) {
    int16_t index = -1;
    if (!Win_ListFindStringExact(list, text, &index))
        return 0;
    return Win_ListSetCurSel(list, index);
}

int16_t Win_ListSetSel(HWND list, int16_t index, int16_t select) {
    if (!list)
        return 0;
    return Send(list, w32::LB_SETSEL, select ? w32::TRUE : w32::FALSE,
                static_cast<LPARAM>(index)) >= 0 ? 1 : 0;
}

int16_t Win_ListSetSelByString(HWND list, const char* text, int16_t select) {
    int16_t index = -1;
    return Win_ListFindStringExact(list, text, &index) ? Win_ListSetSel(list, index, select) : 0;
}

int16_t Win_ListGetSel(HWND list, int16_t index, int16_t* out) {
    if (!list || !out)
        return 0;
    const LRESULT r = Send(list, w32::LB_GETSEL, static_cast<WPARAM>(index));
    if (r == -1)
        return 0;
    *out = r > 0 ? 1 : 0;
    return 1;
}

int16_t Win_ListGetSelByString(HWND list, const char* text, int16_t* out) {
    int16_t index = -1;
    return Win_ListFindStringExact(list, text, &index) ? Win_ListGetSel(list, index, out) : 0;
}

int16_t Win_ListSetTopIndex(HWND list, int16_t index) {
    return list && Send(list, w32::LB_SETTOPINDEX, static_cast<WPARAM>(index)) != -1 ? 1 : 0;
}

int16_t Win_ListGetTopIndex(HWND list, int16_t* out) {
    if (!list || !out)
        return 0;
    *out = static_cast<int16_t>(Send(list, w32::LB_GETTOPINDEX));
    return 1;
}

int16_t Win_ListGetItemRect(HWND list, int16_t index, Rect16* out) {
    if (!list || !out)
        return 0;
    w32::RECT r{0, 0, 0, 0};
    if (Send(list, w32::LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == -1)
        return 0;
    *out = Rect16{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                  static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
    return 1;
}

int16_t Win_ListItemFromPoint(HWND list, int16_t x, int16_t y, int16_t* index, int16_t screen,
                              char* buffer, int16_t size) {
    if (!list || !index)
        return 0;
    w32::POINT pt{x, y};
    if (screen)
        w32::ScreenToClient(list, &pt);
    *index = -1;
    w32::RECT client;
    w32::GetClientRect(list, &client);
    if (pt.x < client.left || pt.y < client.top || pt.x >= client.right || pt.y >= client.bottom)
        return 1;
    int16_t count = 0, top = 0;
    Win_ListGetCount(list, &count);
    Win_ListGetTopIndex(list, &top);
    for (int16_t i = top; i < count; ++i) {
        Rect16 r;
        if (!Win_ListGetItemRect(list, i, &r))
            return 0;
        if (r.top >= client.bottom)
            break;
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) {
            *index = i;
            if (buffer && size > 0)
                return Win_ListGetText(list, i, buffer, size, nullptr);
            return 1;
        }
    }
    return 1;
}

int16_t Win_ListSetItemHeight(HWND list, int16_t height, int16_t index) {
    if (!list)
        return 0;
    if (Send(list, w32::LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height) == -1)
        return 0;
    if (w32::IsWindowVisible(list))
        w32::InvalidateRect(list, nullptr, w32::TRUE);
    return 1;
}

int16_t Win_ListGetItemHeight(HWND list, int16_t index, int16_t* out) {
    if (!list || !out)
        return 0;
    const LRESULT r = Send(list, w32::LB_GETITEMHEIGHT, static_cast<WPARAM>(index));
    if (r == -1)
        return 0;
    *out = static_cast<int16_t>(r);
    return 1;
}

int16_t Win_ListResetContent(HWND list) {
    if (!list)
        return 0;
    Send(list, w32::LB_RESETCONTENT);
    return 1;
}

// ---- drop-down lists --------------------------------------------------------------------------

int16_t Win_ComboInsertString(HWND combo, int16_t index, const char* text) {
    if (!combo || !text)
        return 0;
    const std::string u = U(text);
    return Send(combo, w32::CB_INSERTSTRING, static_cast<WPARAM>(static_cast<intptr_t>(index)),
                reinterpret_cast<LPARAM>(u.c_str())) < 0 ? 0 : 1;
}

int16_t Win_ComboGetItemText(HWND combo, int16_t index, char* buffer, int16_t size,
                             int16_t* length) {
    if (!combo)
        return 0;
    bool ok = false;
    const std::string utf8 = ItemText(combo, w32::CB_GETLBTEXTLEN, w32::CB_GETLBTEXT, index, &ok);
    const int16_t len = ok ? static_cast<int16_t>(Win_TextFromUtf8(utf8).size()) : -1;
    if (length)
        *length = len;
    if (!ok || !buffer || len >= size)
        return 0;
    CopyOut(utf8, buffer, size);
    return 1;
}

int16_t Win_ComboFindStringExact(HWND combo, const char* text, int16_t* index) {
    if (!combo || !text)
        return 0;
    const std::string u = U(text);
    const LRESULT r = Send(combo, w32::CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u.c_str()));
    if (r < 0)
        return 0;
    if (index)
        *index = static_cast<int16_t>(r);
    return 1;
}

int16_t Win_ComboGetTextLen(HWND combo, int16_t index, int16_t* out) {
    if (!combo || !out)
        return 0;
    bool ok = false;
    const std::string utf8 = ItemText(combo, w32::CB_GETLBTEXTLEN, w32::CB_GETLBTEXT, index, &ok);
    if (!ok)
        return 0;
    *out = static_cast<int16_t>(Win_TextFromUtf8(utf8).size());
    return 1;
}

int16_t Win_ComboDeleteString(HWND combo, int16_t index) {
    return combo && Send(combo, w32::CB_DELETESTRING, static_cast<WPARAM>(index)) >= 0 ? 1 : 0;
}

int16_t Win_ComboGetCount(HWND combo, int16_t* out) {
    if (!combo || !out)
        return 0;
    const LRESULT r = Send(combo, w32::CB_GETCOUNT);
    if (r < 0)
        return 0;
    *out = static_cast<int16_t>(r);
    return 1;
}

int16_t Win_ComboGetCurSel(HWND combo, int16_t* index, char* buffer, int16_t size,
                           int16_t* length) {
    if (!combo)
        return 0;
    const LRESULT r = Send(combo, w32::CB_GETCURSEL);
    if (r < 0)
        return 0;
    if (index)
        *index = static_cast<int16_t>(r);
    if (buffer && size > 0)
        return Win_ComboGetItemText(combo, static_cast<int16_t>(r), buffer, size, length);
    return 1;
}

int16_t Win_ComboGetSelText(HWND combo, char* buffer, int16_t size, int16_t* length) {
    return Win_ComboGetCurSel(combo, nullptr, buffer, size, length);
}

int16_t Win_ComboSetCurSel(HWND combo, int16_t index) {
    if (!combo)
        return 0;
    const LRESULT r = Send(combo, w32::CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(index)));
    return (r >= 0 || index == -1) ? 1 : 0;
}

int16_t Win_ComboSelectString(HWND combo, const char* text) {
    if (!combo)
        return 0;
    if (!text)
        return Win_ComboSetCurSel(combo, -1);
    int16_t index = -1;
    if (!Win_ComboFindStringExact(combo, text, &index))
        return 0;
    return Win_ComboSetCurSel(combo, index);
}

int16_t Win_ComboResetContent(HWND combo) {
    if (!combo)
        return 0;
    Send(combo, w32::CB_RESETCONTENT);
    return 1;
}

// ---- static bitmaps ---------------------------------------------------------------------------

int16_t Win_StaticDeleteImage(HWND stat) {
    if (!stat)
        return 0;
    const LRESULT old = Send(stat, w32::STM_GETIMAGE, w32::IMAGE_BITMAP);
    if (old) {
        Send(stat, w32::STM_SETIMAGE, w32::IMAGE_BITMAP, 0);
        w32::DeleteObject(reinterpret_cast<w32::HGDIOBJ>(old));
    }
    return 1;
}

int16_t Win_StaticSetBitmap(HWND stat, int32_t bitmapId) {
    if (!stat)
        return 0;
    Win_StaticDeleteImage(stat);
    if (bitmapId <= 0)
        return 0;
    w32::HBITMAP bmp = w32::LoadBitmapA(w32::GetModuleHandleA(nullptr),
                                        w32::MAKEINTRESOURCEA(bitmapId));
    if (!bmp)
        return 0;
    Send(stat, w32::STM_SETIMAGE, w32::IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
    return 1;
}

// ---- tab controls -----------------------------------------------------------------------------

int16_t Win_TabInsertItem(HWND tab, int16_t index, const char* text) {
    if (!tab || !text)
        return 0;
    Win_SendToBottom(tab);
    if (index == -1)
        index = static_cast<int16_t>(Send(tab, w32::TCM_GETITEMCOUNT));
    std::string u = U(text);
    w32::TCITEMA item;
    item.mask = w32::TCIF_TEXT;
    item.pszText = u.data();
    item.iImage = -1;
    return Send(tab, w32::TCM_INSERTITEMA, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(&item)) == -1 ? 0 : 1;
}

int16_t Win_TabDeleteItem(HWND tab, int16_t index) {
    return tab && Send(tab, w32::TCM_DELETEITEM, static_cast<WPARAM>(index)) ? 1 : 0;
}

int16_t Win_TabGetItemText(HWND tab, int16_t index, char* buffer, int16_t size) {
    if (!tab || !buffer || size <= 1)
        return 0;
    char utf8[512] = {};
    w32::TCITEMA item;
    item.mask = w32::TCIF_TEXT;
    item.pszText = utf8;
    item.cchTextMax = sizeof utf8;
    if (!Send(tab, w32::TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        return 0;
    CopyOut(utf8, buffer, size);
    return 1;
}

int16_t Win_TabGetCurSel(HWND tab, int16_t* index, char* buffer, int16_t size) {
    if (!tab)
        return 0;
    const LRESULT r = Send(tab, w32::TCM_GETCURSEL);
    if (r == -1)
        return 0;
    if (index)
        *index = static_cast<int16_t>(r);
    if (buffer && size > 1)
        return Win_TabGetItemText(tab, static_cast<int16_t>(r), buffer, size);
    return 1;
}

int16_t Win_TabSetCurSel(HWND tab, int16_t index) {
    if (!tab)
        return 0;
    Win_SendToBottom(tab);
    return Send(tab, w32::TCM_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(index))) == -1 ? 0 : 1;
}

int16_t Win_TabFindByText(HWND tab, const char* text, int16_t* index) {
    if (!tab || !text)
        return 0;
    char buffer[128];
    for (int16_t i = 0;; ++i) {
        if (!Win_TabGetItemText(tab, i, buffer, sizeof buffer))
            return 0;
        if (std::strcmp(buffer, text) == 0) {
            if (index)
                *index = i;
            return 1;
        }
    }
}

int16_t Win_TabSelectByText(HWND tab, const char* text) {
    int16_t index = -1;
    return Win_TabFindByText(tab, text, &index) ? Win_TabSetCurSel(tab, index) : 0;
}

int16_t Win_TabGetCount(HWND tab, int16_t* out) {
    if (!tab || !out)
        return 0;
    Win_SendToBottom(tab);
    *out = static_cast<int16_t>(Send(tab, w32::TCM_GETITEMCOUNT));
    return 1;
}

int16_t Win_TabAdjustRect(HWND tab, Rect16* rect) {
    if (!tab || !rect)
        return 0;
    Rect16 r;
    if (!Win_GetRect16(tab, &r, 1))
        return 0;
    Win_SendToBottom(tab);
    w32::RECT wr{r.left, r.top, r.right, r.bottom};
    Send(tab, w32::TCM_ADJUSTRECT, w32::FALSE, reinterpret_cast<LPARAM>(&wr));
    *rect = Rect16{static_cast<int16_t>(wr.left), static_cast<int16_t>(wr.top + 1),
                   static_cast<int16_t>(wr.right - 3), static_cast<int16_t>(wr.bottom - 3)};
    return 1;
}

// ---- sliders ----------------------------------------------------------------------------------

int16_t Win_IsScrollBarClass(HWND hwnd) {
    if (!hwnd)
        return 0;
    char name[8] = {};
    w32::GetClassNameA(hwnd, name, sizeof name);
    return name[0] == 'S' || name[0] == 's' ? 1 : 0;
}

int16_t Win_SetScrollRange(HWND slider, uint16_t minimum, uint16_t maximum) {
    if (!slider)
        return 0;
    if (Win_IsScrollBarClass(slider))
        return w32::SetScrollRange(slider, w32::SB_CTL, minimum, maximum, w32::TRUE) ? 1 : 0;
    Send(slider, w32::TBM_SETRANGEMIN, w32::FALSE, minimum);
    Send(slider, w32::TBM_SETRANGEMAX, w32::TRUE, maximum);
    return 1;
}

int16_t Win_GetScrollRange(HWND slider, uint16_t* minimum, uint16_t* maximum) {
    if (!slider || !minimum || !maximum)
        return 0;
    if (Win_IsScrollBarClass(slider)) {
        int a = 0, b = 0;
        w32::GetScrollRange(slider, w32::SB_CTL, &a, &b);
        *minimum = static_cast<uint16_t>(a), *maximum = static_cast<uint16_t>(b);
    } else {
        *minimum = static_cast<uint16_t>(Send(slider, w32::TBM_GETRANGEMIN));
        *maximum = static_cast<uint16_t>(Send(slider, w32::TBM_GETRANGEMAX));
    }
    return 1;
}

int16_t Win_SetWindowUserWords(HWND slider, int16_t lineStep, int16_t pageStep) {
    if (!slider)
        return 0;
    if (Win_IsScrollBarClass(slider)) {
        const uint32_t old = static_cast<uint32_t>(w32::GetWindowLongPtrA(slider, w32::GWLP_USERDATA));
        const uint32_t lo = lineStep == -1 ? (old & 0xFFFF) : static_cast<uint16_t>(lineStep);
        const uint32_t hi = pageStep == -1 ? (old >> 16) : static_cast<uint16_t>(pageStep);
        w32::SetWindowLongPtrA(slider, w32::GWLP_USERDATA, static_cast<w32::LONG_PTR>(lo | (hi << 16)));
        return 1;
    }
    if (lineStep != -1)
        Send(slider, w32::TBM_SETLINESIZE, 0, lineStep);
    if (pageStep != -1)
        Send(slider, w32::TBM_SETPAGESIZE, 0, pageStep);
    return 1;
}

int16_t Win_GetWindowUserWords(HWND slider, int16_t* lineStep, int16_t* pageStep) {
    if (!slider)
        return 0;
    int16_t line = 0, page = 0;
    if (Win_IsScrollBarClass(slider)) {
        const uint32_t v = static_cast<uint32_t>(w32::GetWindowLongPtrA(slider, w32::GWLP_USERDATA));
        line = static_cast<int16_t>(v & 0xFFFF), page = static_cast<int16_t>(v >> 16);
    } else {
        line = static_cast<int16_t>(Send(slider, w32::TBM_GETLINESIZE));
        page = static_cast<int16_t>(Send(slider, w32::TBM_GETPAGESIZE));
    }
    if (lineStep)
        *lineStep = line;
    if (pageStep)
        *pageStep = page;
    return 1;
}

int16_t Win_SetScrollPos(HWND slider, int16_t position) {
    if (!slider)
        return 0;
    if (Win_IsScrollBarClass(slider))
        w32::SetScrollPos(slider, w32::SB_CTL, position, w32::TRUE);
    else
        Send(slider, w32::TBM_SETPOS, w32::TRUE, position);
    return 1;
}

int16_t Win_GetScrollPos(HWND slider, int16_t* out) {
    if (!slider || !out)
        return 0;
    *out = static_cast<int16_t>(Win_IsScrollBarClass(slider) ? w32::GetScrollPos(slider, w32::SB_CTL)
                                                              : Send(slider, w32::TBM_GETPOS));
    return 1;
}
