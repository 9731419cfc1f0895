// System information of the window system: the fixed metric table, the work area, system
// colours, beeps and cursors.
#include "platform/plat/host.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <QImage>
#include <QImageReader>
#include <map>
#include <unistd.h>

namespace w32 {
namespace detail {
namespace {

// Answers questions about the screen and its colours from the host and fixed tables, and hands out
// shared cursors. LoadCursorA makes one table entry per id and remembers it in a map, without
// touching the picture file. FindCursorObject reads that file the first time the cursor is looked
// up through it, which SetCursor does before it tells the host. SetCursorFolder drops the program
// cursors, so the next load starts from the new folder.
struct CursorSystem {
    HandleTable<CursorObject, HCURSOR> cursors;
    std::map<long, HCURSOR> loaded;  // system ids as themselves, resource ids + 0x100000
    std::string folder;
};

CursorSystem& CS() {
    static CursorSystem* cs = new CursorSystem();
    return *cs;
}

std::string DefaultCursorFolder() {
    char buf[4096];
    // readlink writes no terminator, so the string is built from the returned length. A failure
    // falls back to a folder relative to the working directory.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return "cursors";
    std::string exe(buf, static_cast<size_t>(n));
    // For /opt/app/bin/prog the cut at the last slash gives /opt/app/bin, and the result is
    // /opt/app/bin/../cursors.
    const size_t slash = exe.rfind('/');
    // The program lies in bin/ of the program tree; the cursor pictures in its cursors/.
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/../cursors";
}

bool IsSystemCursorId(int id) {
    switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_UPARROW:
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
    case IDC_SIZEWE:
    case IDC_SIZENS:
    case IDC_SIZEALL:
    case IDC_NO:
    case IDC_HAND:
    case IDC_APPSTARTING:
    case IDC_HELP: return true;
    default: return false;
    }
}

}  // namespace

// Reads a program cursor's picture and hot spot (the picture's "HotspotX" and "HotspotY"
// texts, else its middle); a missing or unreadable file leaves it without a picture.
void ReadCursorPicture(CursorObject& c) {
    QImageReader reader(QString::fromStdString(c.file));
    // A non-empty path is the mark for a picture not read yet. Clearing it before the read means a
    // missing file is tried once and not again on every lookup.
    c.file.clear();
    bool okX = false, okY = false;
    // toInt clears the flag for an absent or non-numeric text, which selects the middle below: 16
    // for a picture 32 pixels wide.
    const int hx = reader.canRead() ? reader.text("HotspotX").toInt(&okX) : 0;
    const int hy = reader.canRead() ? reader.text("HotspotY").toInt(&okY) : 0;
    QImage picture = reader.read();
    if (!picture.isNull()) {
        c.hotX = okX ? hx : picture.width() / 2;
        c.hotY = okY ? hy : picture.height() / 2;
        c.picture = picture.convertToFormat(QImage::Format_ARGB32);
    }
}

// Answers null for a stale handle. Look cursors up here when the picture matters; a plain Get on
// the table may return one whose file is still unread.
CursorObject* FindCursorObject(HCURSOR cursor) {
    CursorObject* c = CS().cursors.Get(cursor);
    if (c && !c->file.empty())
        ReadCursorPicture(*c);
    return c;
}

}  // namespace detail

using namespace detail;

int GetSystemMetrics(int index) {
    const RECT s = plat::CurrentHost().ScreenRect();
    const RECT work = plat::CurrentHost().WorkArea();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return s.right - s.left;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return s.bottom - s.top;
    case SM_CXFULLSCREEN: return work.right - work.left;
    // The 19 is the caption height answered for SM_CYCAPTION: a work area 1040 high leaves 1021.
    case SM_CYFULLSCREEN: return work.bottom - work.top - 19;
    // The 8 equals the 4-pixel frame of SM_CXFRAME on both sides: a work area 1920 wide gives
    // 1928.
    case SM_CXMAXIMIZED: return work.right - work.left + 8;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 8;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_SWAPBUTTON: return WS().buttonsSwapped ? 1 : 0;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: return 12;
    case SM_CMONITORS: return plat::CurrentHost().MonitorCount();
    // An unknown index can't be told from a metric that is really 0.
    default: return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, void* data, UINT) {
    // The work area is the one action answered; others get FALSE and leave the caller's data
    // untouched.
    if (action == SPI_GETWORKAREA && data) {
        *static_cast<RECT*>(data) = plat::CurrentHost().WorkArea();
        return TRUE;
    }
    return FALSE;
}

COLORREF GetSysColor(int index) {
    // The position in the table is the COLOR_ constant, so the order must not change: entry 5 is
    // COLOR_WINDOW, entry 13 COLOR_HIGHLIGHT.
    static const COLORREF table[25] = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
        RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
        RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
        RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
        RGB(255, 255, 225)};
    if (index < 0 || index >= 25)
        return 0;
    return table[index];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= 25)
        return nullptr;
    // Not a real object but the index plus one, the form WNDCLASSA also takes. The one added keeps
    // COLOR_SCROLLBAR, index 0, from looking like a null brush.
    return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(index + 1));
}

BOOL MessageBeep(UINT) {
    WS().beeps++;
    plat::CurrentHost().Beep();
    return TRUE;
}

int MessageBeepCount() { return WS().beeps; }

void SetCursorFolder(const std::string& folder) {
    CursorSystem& cs = CS();
    cs.folder = folder;
    // Pictures already loaded from another folder are forgotten.
    for (auto it = cs.loaded.begin(); it != cs.loaded.end();) {
        // System ids fit in 16 bits, so keys from 0x100000 up are program cursors and the system
        // ones survive a change of folder.
        if (it->first >= 0x100000) {
            // Handles given out earlier for these cursors become stale; the program has to load
            // them again.
            cs.cursors.Remove(it->second);
            it = cs.loaded.erase(it);
        } else {
            ++it;
        }
    }
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    // Cursor names given as text are not supported, only ids packed by MAKEINTRESOURCEA.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const int id = LOWORD(reinterpret_cast<uintptr_t>(name));
    CursorSystem& cs = CS();
    if (!instance) {
        if (!IsSystemCursorId(id))
            return nullptr;
        auto it = cs.loaded.find(id);
        // The remembered handle counts only while the table still resolves it; otherwise a new
        // object replaces it under the same key.
        if (it != cs.loaded.end() && cs.cursors.Get(it->second))
            return it->second;
        auto c = std::make_unique<CursorObject>();
        c->id = id;
        c->system = true;
        HCURSOR h = cs.cursors.Add(std::move(c));
        cs.loaded[id] = h;
        return h;
    }
    if (id == 0)
        return nullptr;
    // The offset keeps a program cursor apart from a system cursor of the same number: id 32512 is
    // stored under 0x107F00.
    const long key = 0x100000L + id;
    auto it = cs.loaded.find(key);
    if (it != cs.loaded.end() && cs.cursors.Get(it->second))
        return it->second;
    auto c = std::make_unique<CursorObject>();
    c->id = id;
    c->system = false;
    const std::string folder = cs.folder.empty() ? DefaultCursorFolder() : cs.folder;
    // The program loads its whole table at start-up: each picture is read when first used.
    c->file = folder + "/" + std::to_string(id) + ".png";
    HCURSOR h = cs.cursors.Add(std::move(c));
    cs.loaded[key] = h;
    return h;
}

BOOL DestroyCursor(HCURSOR) {
    // Loaded cursors are shared for the whole run, as on Windows.
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    WindowSystem& ws = WS();
    HCURSOR old = ws.cursor;
    // A null cursor is accepted, a stale one leaves the current cursor in place. The lookup also
    // reads the picture before the host hears of the change.
    if (cursor && !FindCursorObject(cursor))
        return old;
    // The host is told only of a real change, so setting the same cursor on every mouse move costs
    // no host call.
    if (old != cursor) {
        ws.cursor = cursor;
        plat::CurrentHost().CursorChanged(cursor);
    }
    return old;
}

HCURSOR GetCursor() { return WS().cursor; }

int ShowCursor(BOOL show) {
    // Calls add up: two hides need two shows to return to the same count. The host is not told
    // here.
    WS().cursorShowCount += show ? 1 : -1;
    return WS().cursorShowCount;
}

int CursorResourceId(HCURSOR cursor) {
    CursorObject* c = FindCursorObject(cursor);
    return c ? c->id : 0;
}

}  // namespace w32
