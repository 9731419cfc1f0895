// The main frame, its MDI client and the window classes of the interface.
#include "display/frame_window.h"

#include <filesystem>

#include "base/log.h"
#include "display/draw_window_ops.h"
#include "display/view_window.h"
#include "files/doc_save.h"
#include "files/open_dispatcher.h"
#include "menus/menu_bar.h"
#include "menus/palette_wnd.h"
#include "platform/plat/diag.h"
#include "platform/plat/single_instance.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/shell.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/journal.h"
#include "shell/program_flags.h"
#include "shell/tooltip_window.h"
#include "shell/win_clipboard.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "toolkit/docked_windows.h"
#include "toolkit/qen_dialog.h"

namespace {

// The Edit menu and its Paste item, greyed on activation while there is nothing to paste.
constexpr int16_t kMenuEdit = 130;
constexpr int16_t kEditPasteItem = 7;

// Extra bytes the system keeps with each window of kChildClass, asked for through cbWndExtra when
// the class is registered.
constexpr int kChildWindowBytes = 20;
constexpr int kToolTipWindowBytes = 4;
// Pixels left free at the bottom of the screen when the work area can't be asked for: a screen
// 1080 high gives a frame 1048 high.
constexpr int kDesktopBottomReserve = 32;
// The menu handed to the MDI client at its creation; the system appends the list of open child
// windows to it.
constexpr int16_t kWindowMenu = 138;


// The client's procedure from before MdiClientWndProc took its place. Null until the frame's
// WM_CREATE has run, and again after FrameWindow_Reset.
w32::WNDPROC gClientProc = nullptr;
std::vector<std::string> gShellOpened;

// Null while there is no MDI client or no child is active, so callers test the result before they
// pass focus or keys on.
w32::HWND ActiveChild() {
    if (!Win_MdiClient())
        return nullptr;
    return reinterpret_cast<w32::HWND>(w32::SendMessageA(Win_MdiClient(), w32::WM_MDIGETACTIVE, 0, 0));
}

// A record handed over by a second start.
void HandleShellRecord() {
    // The payload belongs to the message being handled; a message that carries none of this type
    // gives null and is only logged.
    const auto* payload = w32::CurrentPayloadAs<plat::InstanceRecordPayload>();
    if (!payload) {
        LOGGER_Message("A hand-over message without its record was ignored.", nullptr, -1);
        return;
    }
    const plat::InstanceRecord& record = payload->record;
    if (record.kind == plat::InstanceRecord::Open) {
        // An empty answer from the check means no objection. A record that fails it is dropped
        // without a word, and the frame isn't raised for it either.
        if (plat::CheckInstanceRecord(record).empty())
            Win_OpenFromShell(record.path, false);
        return;
    }
    // Any kind other than Open only brings the program forward. A minimised frame is restored
    // instead, as SetForegroundWindow alone would leave it an icon.
    if (w32::IsIconic(Win_FrameWindow()))
        w32::ShowWindow(Win_FrameWindow(), w32::SW_RESTORE);
    else
        w32::SetForegroundWindow(Win_FrameWindow());
}

// Offers a command to three takers in turn: the window arrangement commands here, the attached
// menu bar, then the default frame procedure. The order matters, because the first one that knows
// the id ends the search.
w32::LRESULT FrameCommand(w32::HWND hwnd, w32::WPARAM wParam, w32::LPARAM lParam) {
    const w32::UINT id = w32::LOWORD(wParam);
    switch (id) {
    case kCmdTileVertical:
    case kCmdTileHorizontal:
    case kCmdArrangeIcons:
        if (Win_MdiClient()) {
            if (id == kCmdArrangeIcons)
                w32::SendMessageA(Win_MdiClient(), w32::WM_MDIICONARRANGE, 0, 0);
            else
                w32::SendMessageA(Win_MdiClient(), w32::WM_MDITILE,
                                  id == kCmdTileVertical ? w32::MDITILE_VERTICAL
                                                         : w32::MDITILE_HORIZONTAL,
                                  0);
        }
        // Arranging is followed by activating the window the program holds as active, found by its
        // id; an id that is no longer in the table changes nothing.
        if (gAppContext) {
            WindowRecord* record = nullptr;
            if (FindWindowById(gAppContext->activeWindow, &record))
                ActivateDrawWindow(record, 1);
        }
        return 0;
    default: break;
    }
    qenMenuBar* bar = qenMenuBar::Attached();
    // The choice reaches the journal only after the menu bar has accepted and run it, so ids it
    // doesn't know are never recorded here.
    if (bar && bar->RunItemCommand(static_cast<int32_t>(id))) {
        if (Journal_IsRecording())
            Journal_RecordMenuChoice(static_cast<int32_t>(id), true);
        return 0;
    }
    // Ids from kFirstMdiChildId upwards come from the window list; DefFrameProc answers them by
    // activating that child, so unclaimed commands must get this far.
    return w32::DefFrameProcA(hwnd, Win_MdiClient(), w32::WM_COMMAND, wParam, lParam);
}

}  // namespace

const std::vector<std::string>& Win_ShellOpenedFiles() { return gShellOpened; }

// Only forgets handles and history; no window is destroyed. With gClientProc null, a client that
// still lives would get default handling from MdiClientWndProc.
void FrameWindow_Reset() {
    Win_SetFrameBars(nullptr, nullptr);
    Win_SetFrameWindows(nullptr, nullptr);
    gClientProc = nullptr;
    gShellOpened.clear();
}

bool Win_OpenFromShell(const std::string& path, bool merge) {
    const std::filesystem::path p(path);
    // Only a merge uses the folder, which must end in a slash: "C:/parts/a.x" is passed on as
    // "C:/parts/" and "a.x".
    std::string folder = p.parent_path().string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    bool opened = false;
    if (merge) {
        opened = FILE_OpenFromShell(folder, p.filename().string(), merge);
    } else {
        // An open goes the way of File > Open: a window of its own when the active one shows
        // entities, the save question about a document it replaces, a missing or unreadable
        // file told to the user, and the windows as they were when nothing was read.
        opened = FILE_OpenDocumentPath(path) != 0;
    }
    // Only files that really opened or merged enter the history, in the order they succeeded.
    if (opened) {
        gShellOpened.push_back(path);
        LOGGER_Message(("Opened from the shell: " + plat::LogSafeText(path)).c_str(), nullptr,
                       -1);
    }
    return opened;
}

void Win_OpenDroppedFiles(w32::HDROP drop, int16_t mode) {
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const w32::UINT count = w32::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    std::string keptPath;
    for (w32::UINT i = 0; i < count; ++i) {
        // Without a buffer the call answers the length, not counting the closing zero. A name of 8
        // characters therefore gets a buffer of 9, which is cut back to 8 once filled.
        const w32::UINT length = w32::DragQueryFileA(drop, i, nullptr, 0);
        if (length == 0)
            continue;
        std::string path(length + 1, '\0');
        w32::DragQueryFileA(drop, i, path.data(), length + 1);
        path.resize(length);
        std::error_code ec;
        // A relative name is resolved against the current folder, and "." and ".." steps are
        // folded. If that fails, this file is skipped and the rest still go on.
        path = std::filesystem::absolute(path, ec).lexically_normal().string();
        if (ec)
            continue;
        if (mode == kDropOpenEach) {
            OpenModelWindow(0);
            Win_OpenFromShell(path, false);
        } else if (mode == kDropMergeKeepName) {
            // The first file opens the window that the later ones join. The document path is read
            // before anything is merged, so it can be put back after the loop.
            if (i == 0) {
                OpenModelWindow(0);
                keptPath = FILE_GetDocumentPath();
            }
            Win_OpenFromShell(path, true);
        } else if (mode == kDropMergeEach) {
            Win_OpenFromShell(path, true);
        }
    }
    if (mode == kDropMergeKeepName && count > 0) {
        // Merging may have changed the document's path; the one kept is set again, and the title
        // is renewed after it because it must show the restored name.
        FILE_SetDocumentPath(keptPath);
        if (gAppContext)
            UpdateWindowTitle(gAppContext->activeWindow);
    }
    // Frees the system's memory for the drop, so no name may be asked for after this. The loop
    // skips files with continue and never returns early, which keeps this line reached.
    w32::DragFinish(drop);
}

w32::LRESULT FrameWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam) {
    switch (msg) {
    case w32::WM_CREATE: {
        // The frame is made known before its client exists, so code that runs during the client's
        // creation already finds it. The second call below adds the client.
        Win_SetFrameWindows(hwnd, nullptr);
        w32::CLIENTCREATESTRUCT ccs;
        if (gMainMenuBar)
            if (qenMenu* windows = gMainMenuBar->FindMenu(kWindowMenu))
                ccs.hWindowMenu = windows->GetNativeMenu();
        // Child windows are numbered upwards from this id, and the entries of the window list send
        // the same ids as commands.
        ccs.idFirstChild = kFirstMdiChildId;
        w32::HWND client = w32::CreateWindowExA(
            0, "mdiclient", nullptr, w32::WS_CHILD | w32::WS_CLIPSIBLINGS | w32::WS_CLIPCHILDREN, 1,
            1, w32::CW_USEDEFAULT, w32::CW_USEDEFAULT, hwnd, nullptr, w32::GetModuleHandleA(nullptr),
            &ccs);
        Win_SetFrameWindows(hwnd, client);
        if (client) {
            // The procedure is exchanged before the client is shown, so the position changes that
            // follow already pass through MdiClientWndProc.
            gClientProc = reinterpret_cast<w32::WNDPROC>(w32::SetWindowLongPtrA(
                client, w32::GWLP_WNDPROC, reinterpret_cast<w32::LONG_PTR>(MdiClientWndProc)));
            w32::ShowWindow(client, w32::SW_SHOW);
        }
        if (qenMenuBar* bar = qenMenuBar::Attached())
            bar->Redraw();
        return 0;
    }
    case w32::WM_DESTROY:
        // A frame other than the registered one leaves the handles alone, but its end still posts
        // the quit message.
        if (hwnd == Win_FrameWindow())
            Win_SetFrameWindows(nullptr, nullptr);
        w32::PostQuitMessage(0);
        return 0;
    case w32::WM_SIZE:
        // A minimised frame has no room to lay out, so the bars keep their places. DefFrameProc
        // afterwards sizes the client to the frame's whole inner area, and MdiClientWndProc
        // corrects that request.
        if (wParam != w32::SIZE_MINIMIZED)
            Win_LayOutFrameBars(w32::LOWORD(static_cast<w32::WPARAM>(lParam)),
                                w32::HIWORD(static_cast<w32::WPARAM>(lParam)));
        return w32::DefFrameProcA(hwnd, Win_MdiClient(), msg, wParam, lParam);
    case w32::WM_ACTIVATE:
        Win_ToolTipCommand(kToolTipHide);
        if (w32::LOWORD(wParam) != w32::WA_INACTIVE) {
            // Default handling runs first and the focus moves last, so that the active child ends
            // up with the keyboard.
            const w32::LRESULT r = w32::DefFrameProcA(hwnd, Win_MdiClient(), msg, wParam, lParam);
            if (w32::HWND child = ActiveChild())
                w32::SetFocus(child);
            return r;
        }
        return 0;
    case w32::WM_SETFOCUS:
    case w32::WM_KILLFOCUS: Win_ToolTipCommand(kToolTipHide); return 0;
    case w32::WM_DISPLAYCHANGE:
        // Open dialogs and palettes come back inside the new screen's work area.
        Win_ToolTipCommand(kToolTipHide);
        qenDialog_KeepAllOnScreen();
        return 0;
    case w32::WM_ACTIVATEAPP:
        if (wParam) {
            // Another program may have changed the clipboard in the meantime, so the Paste item is
            // set anew on each return.
            qenMenuBar::EnableItem(kMenuEdit, kEditPasteItem, Win_CanPaste() ? 1 : 0);
            // Coming back to the program brings the frame forward; a disabled frame (a modal
            // dialog is running) leaves the dialog active.
            w32::HWND active = w32::GetActiveWindow();
            if (active && active != hwnd && w32::IsWindowEnabled(hwnd)) {
                w32::SetActiveWindow(hwnd);
                w32::UpdateWindow(active);
            }
        } else {
            Win_ToolTipCommand(kToolTipHide);
        }
        return w32::DefFrameProcA(hwnd, Win_MdiClient(), msg, wParam, lParam);
    case w32::WM_CLOSE:
        if (w32::IsIconic(hwnd))
            w32::ShowWindow(hwnd, w32::SW_RESTORE);
        // The frame isn't destroyed here. The request and the break flag are only set, and
        // returning 0 keeps DefFrameProc from closing the window at once.
        if (gAppContext)
            gAppContext->closeRequest = kCloseAllAndQuit;
        gBreakFlag = 1;
        return 0;
    case w32::WM_NCMOUSEMOVE:
    case w32::WM_MOUSEMOVE: Window_SetActive(0); return 0;
    case w32::WM_KEYDOWN:
        if (w32::HWND child = ActiveChild()) {
            // Keys the translation turns down go no further. The others are posted, not sent, so
            // the child handles them after this message, with its drawing window already
            // activated.
            if (Win_TranslateViewKeyKeepingState(static_cast<int>(wParam), lParam)) {
                Win_ActivateDrawWindowOf(child);
                w32::PostMessageA(child, msg, wParam, lParam);
            }
        }
        return 0;
    case w32::WM_CHAR:
        if (w32::HWND child = ActiveChild()) {
            Win_ActivateDrawWindowOf(child);
            w32::PostMessageA(child, msg, wParam, lParam);
        }
        return 0;
    case w32::WM_MOUSEWHEEL:
        if (w32::HWND child = ActiveChild()) {
            w32::SetFocus(child);
            w32::PostMessageA(child, msg, wParam, lParam);
        }
        return 0;
    case w32::WM_DROPFILES:
        // A negative state means Shift is down at this moment: the dropped files are then merged,
        // otherwise each opens by itself.
        Win_OpenDroppedFiles(reinterpret_cast<w32::HDROP>(wParam),
                             w32::GetAsyncKeyState(w32::VK_SHIFT) < 0 ? kDropMergeKeepName
                                                                      : kDropOpenEach);
        return 0;
    case w32::WM_COMMAND: return FrameCommand(hwnd, wParam, lParam);
    case kMsgShellOpen: HandleShellRecord(); return 0;
    default: break;
    }
    return w32::DefFrameProcA(hwnd, Win_MdiClient(), msg, wParam, lParam);
}

w32::LRESULT MdiClientWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam,
                              w32::LPARAM lParam) {
    switch (msg) {
    // Edits the requested rectangle before the system applies it: the top is fixed and the height
    // cut, never below 0. A request therefore names the height before the cut. Returning 0 keeps
    // the client's own procedure out of it.
    case w32::WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<w32::WINDOWPOS*>(lParam);
        if (pos) {
            pos->y = kMdiClientTop;
            pos->cy -= kMdiClientHeightLoss;
            if (pos->cy < 0)
                pos->cy = 0;
        }
        return 0;
    }
    case w32::WM_SETFOCUS:
    case w32::WM_KILLFOCUS: Win_ToolTipCommand(kToolTipHide); break;
    case w32::WM_MOUSEMOVE: Window_SetActive(0); break;
    default: break;
    }
    // The fallback serves messages that arrive while no earlier procedure is stored.
    return gClientProc ? w32::CallWindowProcA(gClientProc, hwnd, msg, wParam, lParam)
                       : w32::DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool RegisterWindowClasses() {
    const w32::HINSTANCE instance = w32::GetModuleHandleA(nullptr);
    const w32::HCURSOR arrow = w32::LoadCursorA(nullptr, w32::MAKEINTRESOURCEA(w32::IDC_ARROW));
    w32::WNDCLASSA frame;
    frame.lpfnWndProc = FrameWndProc;
    frame.hInstance = instance;
    frame.hCursor = arrow;
    // The system takes a colour index plus one in place of a brush, since a plain index of 0 would
    // read as no brush.
    frame.hbrBackground = reinterpret_cast<w32::HBRUSH>(intptr_t{w32::COLOR_APPWORKSPACE + 1});
    frame.lpszClassName = kFrameClass;
    w32::WNDCLASSA child;
    // Each child window keeps a device context of its own, so settings made in it last between
    // paints.
    child.style = w32::CS_OWNDC;
    child.lpfnWndProc = ViewWndProc;
    child.cbWndExtra = kChildWindowBytes;
    child.hInstance = instance;
    child.lpszClassName = kChildClass;
    w32::WNDCLASSA tip;
    // The system saves the pixels under the tip and puts them back when it goes, which spares the
    // windows below a repaint.
    tip.style = w32::CS_SAVEBITS;
    tip.lpfnWndProc = ToolTipWndProc;
    tip.cbWndExtra = kToolTipWindowBytes;
    tip.hInstance = instance;
    tip.hbrBackground = w32::GetSysColorBrush(w32::COLOR_INFOBK);
    tip.lpszClassName = kToolTipClass;
    for (const w32::WNDCLASSA* wc : {&frame, &child})
        if (!w32::RegisterClassA(wc))
            return false;
    // The tip class is tried only after the palette class succeeded. After a failure the earlier
    // classes stay registered until UnregisterWindowClasses runs.
    return PaletteWnd_RegisterClass() && w32::RegisterClassA(&tip);
}

void UnregisterWindowClasses() {
    const w32::HINSTANCE instance = w32::GetModuleHandleA(nullptr);
    // The system refuses to remove a class that still has windows, so these must be gone first.
    // Results are ignored, which lets this run after a partial registration too.
    for (const char* name : {kPaletteClass, kChildClass, kFrameClass, kToolTipClass})
        w32::UnregisterClassA(name, instance);
}

bool Win_CreateMainFrame() { return CreateFrameWindow(); }

bool CreateFrameWindow() {
    w32::RECT area;
    if (!w32::SystemParametersInfoA(w32::SPI_GETWORKAREA, 0, &area, 0)) {
        area = w32::RECT{0, 0, w32::GetSystemMetrics(w32::SM_CXSCREEN),
                         w32::GetSystemMetrics(w32::SM_CYSCREEN)};
        area.bottom -= kDesktopBottomReserve;
    }
    // The size is the rectangle's width and height.
    w32::CreateWindowExA(0, kFrameClass, Win_FrameTitle(),
                         w32::WS_OVERLAPPEDWINDOW | w32::WS_CLIPCHILDREN | w32::WS_CLIPSIBLINGS,
                         area.left, area.top, area.right - area.left, area.bottom - area.top,
                         nullptr, nullptr, w32::GetModuleHandleA(nullptr), nullptr);
    // WM_CREATE runs inside CreateWindowExA and stores both handles, so they are tested here in
    // place of the call's result.
    if (!Win_FrameWindow() || !Win_MdiClient())
        return false;
    w32::DragAcceptFiles(Win_MdiClient(), w32::TRUE);
    return true;
}
