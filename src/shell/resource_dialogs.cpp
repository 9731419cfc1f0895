// Resource-dialog item functions, the monitor count and two small dialogs.
#include "shell/resource_dialogs.h"

#include "shell/win_fonts.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/istring.h"
#include "platform/plat/host.h"
#include "platform/plat/services.h"
#include "prefs/prefs_store.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"

namespace {

constexpr int kStyleGroup = 1013;
constexpr int kStyleFirst = 1009;
constexpr int kStyleLast = 1012;
constexpr int16_t kStyleCodeFirst = 10;
constexpr int kMinimumField = 3701;
constexpr int kMaximumField = 3702;
constexpr int kItemTextMax = 255;

w32::HWND gOpenDialog = nullptr;

int DecimalPlaces() {
    if (gPrefsStore && gPrefsStore->UnitGroup())
        return gPrefsStore->UnitGroup()->DisplayDecimals();
    return 3;
}

w32::HWND Control(w32::HWND parent, const char* cls, const char* text, w32::DWORD style, int x,
                  int y, int w, int h, int id) {
    return w32::CreateWindowExA(0, cls, text, w32::WS_CHILD | w32::WS_VISIBLE | style, x, y, w, h,
                                parent, reinterpret_cast<w32::HMENU>(static_cast<intptr_t>(id)),
                                nullptr, nullptr);
}

// A modal run of a dialog made in code: the frame is disabled while it is up. The procedure
// ends it by storing its answer in DWLP_USER and destroying the window.
struct ModalState {
    bool done = false;
    int16_t result = 0;
    int16_t pendingStyle = kStyleCodeFirst;
};

int16_t RunModal(w32::HWND dialog, ModalState& state) {
    gOpenDialog = dialog;
    DLG_RunModalLoop(dialog, &state.done);
    gOpenDialog = nullptr;
    return state.result;
}

ModalState* StateOf(w32::HWND dialog) {
    return reinterpret_cast<ModalState*>(w32::GetWindowLongPtrA(dialog, w32::DWLP_USER));
}

w32::LONG_PTR StyleProc(w32::HWND dialog, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM) {
    ModalState* state = StateOf(dialog);
    if (msg != w32::WM_COMMAND || !state)
        return w32::FALSE;
    const int id = w32::LOWORD(wParam);
    if (id >= kStyleFirst && id <= kStyleLast) {
        state->pendingStyle = static_cast<int16_t>(kStyleCodeFirst + (id - kStyleFirst));
        return w32::TRUE;
    }
    if (id == w32::IDOK || id == w32::IDCANCEL) {
        state->result = id == w32::IDOK ? 1 : 0;
        state->done = true;
        w32::PostMessageA(dialog, w32::WM_NULL, 0, 0);  // wakes the dialog's loop
        return w32::TRUE;
    }
    return w32::FALSE;
}

w32::LONG_PTR RangeProc(w32::HWND dialog, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM) {
    ModalState* state = StateOf(dialog);
    if (msg != w32::WM_COMMAND || !state)
        return w32::FALSE;
    const int id = w32::LOWORD(wParam);
    if (id == w32::IDOK || id == w32::IDCANCEL) {
        state->result = 1;
        state->done = true;
        w32::PostMessageA(dialog, w32::WM_NULL, 0, 0);  // wakes the dialog's loop
        return w32::TRUE;
    }
    return w32::FALSE;
}

}  // namespace

void DLG_RunModalLoop(w32::HWND dialog, const bool* done) {
    if (!dialog)
        return;
    w32::HWND frame = Win_FrameWindow();
    const bool frameWasEnabled = frame && w32::IsWindowEnabled(frame);
    if (frameWasEnabled)
        w32::EnableWindow(frame, w32::FALSE);
    w32::ShowWindow(dialog, w32::SW_SHOW);
    {
        plat::LoopScope loop("resource dialog");
        w32::MSG m;
        while (!(done && *done) && w32::IsWindow(dialog)) {
            const w32::BOOL got = w32::GetMessageA(&m, nullptr, 0, 0);
            if (got <= 0) {
                if (got == 0)
                    w32::PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            if (!w32::IsDialogMessageA(dialog, &m)) {
                w32::TranslateMessage(&m);
                w32::DispatchMessageA(&m);
            }
        }
    }
    // The frame first, so that the activation goes back to it when the dialog goes.
    if (frameWasEnabled)
        w32::EnableWindow(frame, w32::TRUE);
    if (w32::IsWindow(dialog))
        w32::DestroyWindow(dialog);
}

void DLG_CenterOnFrame(w32::HWND dialog) {
    if (!dialog)
        return;
    w32::RECT d{}, f{};
    w32::GetWindowRect(dialog, &d);
    const int width = d.right - d.left;
    const int height = d.bottom - d.top;
    int x = d.left, y = d.top;
    if (w32::HWND frame = Win_FrameWindow(); frame && w32::GetWindowRect(frame, &f)) {
        x = f.left + ((f.right - f.left) - width) / 2;
        y = f.top + ((f.bottom - f.top) - height) / 2;
    }
    const int screenW = w32::GetSystemMetrics(w32::SM_CXSCREEN);
    const int screenH = w32::GetSystemMetrics(w32::SM_CYSCREEN);
    x = std::max(0, std::min(x, screenW - width));
    y = std::max(0, std::min(y, screenH - height));
    w32::SetWindowPos(dialog, nullptr, x, y, 0, 0,
                      w32::SWP_NOSIZE | w32::SWP_NOZORDER | w32::SWP_NOACTIVATE);
}

std::string DLG_FormatNumber(double number, int places) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer - 1, number,
                                 std::chars_format::fixed, std::clamp(places, 0, 15));
    std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
    while (text.size() > 3 && text[text.size() - 2] == '0')
        text.pop_back();
    return text;
}

void DLG_GetItemValue(w32::HWND dialog, int id, int16_t kind, int16_t* value, double* number,
                      std::string* text) {
    char buffer[kItemTextMax + 1] = {};
    switch (kind) {
    case kItemInteger: {
        w32::GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
        const char* p = buffer;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '+')
            ++p;
        int parsed = 0;
        const auto r = std::from_chars(p, buffer + std::strlen(buffer), parsed);
        if (value)
            *value = r.ec == std::errc() ? static_cast<int16_t>(parsed) : 0;
        break;
    }
    case kItemNumber: {
        w32::GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
        const char* p = buffer;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '+')
            ++p;
        double parsed = 0;
        const auto r = std::from_chars(p, buffer + std::strlen(buffer), parsed);
        if (number)
            *number = r.ec == std::errc() ? parsed : 0.0;
        break;
    }
    case kItemText:
        if (text) {
            // Items hold UTF-8; the program's texts are 8-bit, at most 255 characters of them.
            std::string utf8;
            if (w32::HWND item = w32::GetDlgItem(dialog, id)) {
                const int length = w32::GetWindowTextLengthA(item);
                utf8.assign(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
                w32::GetWindowTextA(item, utf8.data(), length + 1);
                utf8.resize(std::strlen(utf8.c_str()));
            }
            *text = Win_TextFromUtf8(utf8);
            if (text->size() > kItemTextMax)
                text->resize(kItemTextMax);
        }
        break;
    case kItemCheck:
        if (value)
            *value = static_cast<int16_t>(w32::IsDlgButtonChecked(dialog, id));
        break;
    default: break;
    }
}

void DLG_SetItemValue(w32::HWND dialog, int id, int16_t kind, int32_t value, double number,
                      const char* text) {
    switch (kind) {
    case kItemInteger:
        w32::SetDlgItemTextA(dialog, id, std::to_string(value).c_str());
        break;
    case kItemNumber:
        w32::SetDlgItemTextA(dialog, id, DLG_FormatNumber(number, DecimalPlaces()).c_str());
        break;
    case kItemText:
        if (text)
            w32::SetDlgItemTextA(dialog, id, Win_TextToUtf8(text).c_str());
        break;
    case kItemCheck: w32::CheckDlgButton(dialog, id, static_cast<w32::UINT>(value)); break;
    case kItemTitle:
        if (text)
            w32::SetWindowTextA(dialog, Win_TextToUtf8(text).c_str());
        break;
    default: break;
    }
}

void Win_ScreenToClientRect(w32::HWND window, int32_t rect[4]) {
    if (!rect)
        return;
    w32::POINT a{rect[0], rect[1]}, b{rect[2], rect[3]};
    w32::ScreenToClient(window, &a);
    w32::ScreenToClient(window, &b);
    rect[0] = a.x;
    rect[1] = a.y;
    rect[2] = b.x;
    rect[3] = b.y;
}

bool Win_CountMonitors(int16_t* count) {
    const int n = plat::MonitorCount();
    const bool counted = n > 0;
    if (count)
        *count = static_cast<int16_t>(counted ? n : 1);
    return counted;
}

int16_t DLG_RunStyleDialog(int16_t* style) {
    w32::HWND dialog = w32::CreateDialogWindow(Win_FrameWindow(), "Dialog",
                                               w32::WS_POPUP | w32::WS_CAPTION | w32::WS_SYSMENU,
                                               0, 0, 260, 150, StyleProc);
    if (!dialog)
        return -1;
    ModalState state;
    state.pendingStyle = style ? *style : kStyleCodeFirst;
    w32::SetWindowLongPtrA(dialog, w32::DWLP_USER, reinterpret_cast<w32::LONG_PTR>(&state));
    Control(dialog, "BUTTON", Menu_Text(4027).c_str(), w32::BS_GROUPBOX, 8, 4, 236, 76, kStyleGroup);
    for (int i = 0; i < 4; ++i)
        Control(dialog, "BUTTON", "",
                w32::BS_AUTORADIOBUTTON | w32::WS_TABSTOP | (i == 0 ? w32::WS_GROUP : 0),
                20 + i * 56, 50, 20, 20, kStyleFirst + i);
    Control(dialog, "BUTTON", Menu_Text(128).c_str(),
            w32::BS_DEFPUSHBUTTON | w32::WS_TABSTOP | w32::WS_GROUP, 60, 90, 60, 22, w32::IDOK);
    Control(dialog, "BUTTON", Menu_Text(129).c_str(), w32::BS_PUSHBUTTON | w32::WS_TABSTOP, 140,
            90, 60, 22, w32::IDCANCEL);
    DLG_CenterOnFrame(dialog);
    const int16_t current = style ? *style : kStyleCodeFirst;
    const int checked = (current >= 11 && current <= 13) ? kStyleFirst + (current - kStyleCodeFirst)
                                                         : kStyleFirst;
    w32::CheckRadioButton(dialog, kStyleFirst, kStyleLast, checked);
    DLG_SetItemValue(dialog, 0, kItemTitle, 0, 0, Menu_Text(4026).c_str());
    w32::InitDialog(dialog, 0);
    const int16_t result = RunModal(dialog, state);
    if (result > 0 && style)
        *style = state.pendingStyle;
    return result;
}

bool DLG_ShowValueRange(double minimum, double maximum) {
    w32::HWND dialog = w32::CreateDialogWindow(Win_FrameWindow(), "Value Outside Acceptable!",
                                               w32::WS_POPUP | w32::WS_CAPTION | w32::WS_SYSMENU,
                                               0, 0, 240, 120, RangeProc);
    if (!dialog)
        return true;
    ModalState state;
    w32::SetWindowLongPtrA(dialog, w32::DWLP_USER, reinterpret_cast<w32::LONG_PTR>(&state));
    Control(dialog, "STATIC", "Minimum Value", w32::SS_LEFT, 8, 10, 100, 18, -1);
    Control(dialog, "STATIC", "Maximum Value", w32::SS_LEFT, 8, 36, 100, 18, -1);
    Control(dialog, "EDIT", "", w32::ES_READONLY, 112, 8, 110, 20, kMinimumField);
    Control(dialog, "EDIT", "", w32::ES_READONLY, 112, 34, 110, 20, kMaximumField);
    Control(dialog, "BUTTON", "OK", w32::BS_DEFPUSHBUTTON | w32::WS_TABSTOP, 90, 66, 60, 22,
            w32::IDOK);
    DLG_CenterOnFrame(dialog);
    DLG_SetItemValue(dialog, kMinimumField, kItemNumber, 0, minimum, nullptr);
    DLG_SetItemValue(dialog, kMaximumField, kItemNumber, 0, maximum, nullptr);
    w32::InitDialog(dialog, 0);
    RunModal(dialog, state);
    return true;
}

w32::HWND DLG_OpenResourceDialog() { return gOpenDialog; }
