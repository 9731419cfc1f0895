// The splash window and the About box (whose Demos button opens the product demos dialog).
#include "dialogs/general/splash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/general/demo_dlg.h"
#include "kernel/kernel_startup.h"
#include "platform/plat/services.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/command_line.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "shell/win_clipboard.h"
#include "shell/win_cursors.h"
#include "toolkit/button_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"

namespace {

constexpr const char* kSection = "Settings";
// Read from the settings file that PrefsIniPath names, whereas kSection belongs to splash.ini.
constexpr const char* kCreditsSection = "Splash";
constexpr int32_t kStripPicture = 4600;
constexpr uint32_t kTextOk = 128;
constexpr int16_t kCursorHandNumber = 9;
constexpr int16_t kMinSize = 16, kMaxWidth = 1600, kMaxHeight = 1200;
// Ctrl and Shift cover two bits each (8 + 16 and 32 + 64), so a nonzero & test accepts either bit.
// Left and right together need a comparison with the full mask instead.
constexpr uint32_t kStateLeft = 1, kStateRight = 2, kStateCtrl = 24, kStateShift = 96,
                   kStateLeftUp = 128;

// One clickable part of the credits strip. The key looks up an address in the settings file, and
// the address here is the default handed to that lookup.
struct CreditArea {
    Rect16 rect;
    const char* key;
    const char* address;
};
// The strip's areas before the About box moves them down.
const CreditArea kAreas[kSplashCreditAreas] = {
    {{10, 6, 170, 30}, "Korvane-Dorrin", ""},
    {{168, 1, 193, 36}, "Qt", "https://www.qt.io/"},
    {{201, 7, 307, 31}, "OpenCASCADE", "https://dev.opencascade.org/"},
    {{315, 10, 385, 28}, "FreeImage", "https://freeimage.sourceforge.io/"},
    {{388, 0, 435, 37}, "Embree", "https://www.embree.org/"},
    {{444, 6, 487, 31}, "FFmpeg", "https://ffmpeg.org/"},
    {{500, 5, 525, 31}, "FreeType", "https://freetype.org/"},
};

// Owned here: Splash_Show creates it and deletes an About box after its run, while a splash lives
// until Splash_Close. A pointer from Splash_Window is valid no longer than that.
qenSplashDlgC* gWindow = nullptr;
bool gShown = false;
std::function<void(qenSplashDlgC*)> gPumpObserver;

std::string SplashIniPath() {
    std::string path;
    FILE_GetFolderPath(path, 2, "splash.ini");
    return path;
}

std::string PrefsIniPath() {
    std::string path;
    FILE_GetIniFilePath(path, 2, 0);
    return path;
}

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// Clamps while the value is still an int, so a large sum is limited rather than wrapped: 40000
// with a high bound of 32767 gives 32767, not a negative number.
int16_t Clamp16(int value, int low, int high) {
    return static_cast<int16_t>(std::clamp(value, low, high));
}

// A text position: the key's point, or below the line before it by 15 pixels a line.
Point16 ReadPosition(const IniFile& file, const char* key, Point16 previous, int lines) {
    Point16 p{};
    if (file.GetPoint(kSection, key, &p.x, &p.y))
        return p;
    // The fallback keeps the x of the line before. With posNAME at y 100 and neither posCOMP nor
    // posVER in the file, the company lands at 115 (one line) and the version at 145 (two more
    // lines).
    return Point16{previous.x, Clamp16(previous.y + 15 * lines, -32768, 32767)};
}

void ReadColor(const IniFile& file, const char* key, RGB8* colour) {
    // Read into locals so that a missing key leaves the caller's default colour untouched.
    uint8_t r = 0, g = 0, b = 0;
    if (file.GetRGB8(kSection, key, &r, &g, &b))
        *colour = RGB8(r, g, b);
}

// A picture of the splash's own folder of the program's pictures (the ids of the palette
// pictures there are others).
w32::HBITMAP LoadSplashPicture(int32_t id) {
    // The caller owns the returned bitmap and must delete it. Null stands for an id of zero or
    // less, a file that cannot be opened and data that cannot be decoded alike.
    if (id <= 0)
        return nullptr;
    const std::string path = w32::GetBitmapFolder() + "/splash/" + std::to_string(id) + ".bmp";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    w32::HBITMAP bitmap = nullptr;
    if (!W2D_LoadBmpFile(bytes.data(), bytes.size(), &bitmap))
        return nullptr;
    return bitmap;
}

void DrawPicture(int32_t id, int left, int top, int right, int bottom) {
    w32::HBITMAP bitmap = LoadSplashPicture(id);
    if (!bitmap)
        return;  // a picture id without a picture draws nothing
    W2D_DrawBitmap(2, static_cast<int16_t>(left), static_cast<int16_t>(top),
                   static_cast<int16_t>(right), static_cast<int16_t>(bottom),
                   reinterpret_cast<intptr_t>(bitmap), 0);
    // The bitmap is loaded afresh for each draw, so it has to be released here or every repaint
    // would leak one.
    w32::DeleteObject(bitmap);
}

// Uses the font, alignment and background mode already set in the device context, and leaves the
// text colour changed.
void DrawText(w32::HDC dc, Point16 at, const std::string& text, const RGB8& colour) {
    w32::SetTextColor(dc, w32::RGB(colour.red, colour.green, colour.blue));
    w32::TextOutA(dc, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

SplashSettings Splash_ReadSettings(const std::string& splashIniPath) {
    SplashSettings s;
    IniFile file(splashIniPath, false);
    s.pictureId = file.GetINT32(kSection, "SplashPictId", 4500);
    // Start from the defaults so that a missing size keeps them. A size that is read gets limited,
    // for example 5000 x 10 becomes 1600 x 16, which also keeps the window height with its added
    // strip and buttons well inside 16 bits.
    int16_t w = s.width, h = s.height;
    if (file.GetPoint(kSection, "SplashPictWdHt", &w, &h)) {
        s.width = Clamp16(w, kMinSize, kMaxWidth);
        s.height = Clamp16(h, kMinSize, kMaxHeight);
    }
    ReadColor(file, "InfoTxtFgColor", &s.infoColor);
    ReadColor(file, "PBTxtFgColor", &s.partnerColor);
    ReadColor(file, "PBTxtShColor", &s.partnerShadow);
    file.GetPoint(kSection, "posPB", &s.posPartner.x, &s.posPartner.y);
    file.GetPoint(kSection, "posNAME", &s.posName.x, &s.posName.y);
    // The order matters: the company falls back on the name's position and the version on the
    // company's, so each must be settled before the next is read.
    s.posCompany = ReadPosition(file, "posCOMP", s.posName, 1);
    s.posVersion = ReadPosition(file, "posVER", s.posCompany, 2);
    s.showPaths = file.GetBOOL(kSection, "ShowPaths", false);
    return s;
}

Rect16 Splash_CreditArea(int area) {
    return area >= 0 && area < kSplashCreditAreas ? kAreas[area].rect : Rect16{0, 0, 0, 0};
}

const char* Splash_CreditKey(int area) {
    return area >= 0 && area < kSplashCreditAreas ? kAreas[area].key : "";
}

const char* Splash_CreditDefault(int area) {
    return area >= 0 && area < kSplashCreditAreas ? kAreas[area].address : "";
}

bool Splash_IsWebAddress(const std::string& address) {
    size_t host = 0;
    if (address.rfind("https://", 0) == 0)
        host = 8;
    else if (address.rfind("http://", 0) == 0)
        host = 7;
    else
        return false;
    if (address.size() <= host || address.size() > 255 || address[host] == '/')
        return false;
    for (const char c : address) {
        // Without the cast, bytes above 127 could be negative where char is signed and would be
        // refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 32 || u == 127)
            return false;
    }
    return true;
}

// A settings entry takes the place of the table's address but must pass the same check, since the
// result goes to plat::OpenUrl. An entry that fails gives an empty string, not the table's
// default.
std::string Splash_CreditAddress(const std::string& prefsIniPath, int area) {
    if (area < 0 || area >= kSplashCreditAreas)
        return std::string();
    IniFile file(prefsIniPath, false);
    char address[256] = {};
    file.GetString(kCreditsSection, kAreas[area].key, kAreas[area].address, address, sizeof address);
    return Splash_IsWebAddress(address) ? std::string(address) : std::string();
}

std::string Splash_VersionLine() {
    int major = 0, minor = 0, point = 0;
    Kernel_GetVersion(&major, &minor, &point);
    char line[128];
    std::snprintf(line, sizeof line, "%s v%ld.%ld Build(%ld) - OCCT %d.%d.%d", "Zandor", 8L, 0L,
                  824L, major, minor, point);
    return line;
}

// The extra height makes room for the strip, which ends at height + 72, and in the About box also
// for the buttons, which end at height + 101.
qenSplashDlgC::qenSplashDlgC(int16_t about, uint32_t flags, const SplashSettings& settings)
    : qenDialog(kIdDialog, kTitle,
                R(0, 0, settings.width, settings.height + (about ? 106 : 73)),
                about ? kDlgModal : 0, flags, "Splash"),
      settings_(settings),
      about_(about) {
    for (int i = 0; i < kSplashCreditAreas; ++i)
        areas_[i] = kAreas[i].rect;
    // The splash has no controls. Its areas stay unshifted, which does no harm because
    // OnDialogEvent ignores the mouse there.
    if (!about)
        return;
    const int w = settings.width, h = settings.height;
    // Centred with a width of 55: a window 400 wide puts the button from 172 to 227.
    AddControl(new qenPushBtnControl(this, kOk, 1, Menu_Text(kTextOk).c_str(),
                                     R((w - 55) / 2, h + 78, (w + 55) / 2, h + 101)));
    AddControl(new qenPushBtnControl(this, kPathsButton, 0, "Show Paths",
                                     R(w - 187, h + 78, w - 105, h + 101)));
    AddControl(new qenPushBtnControl(this, kDemosButton, 0, "Demos...", R(105, h + 78, 187, h + 101)));
    // Covers the picture and stays hidden until TogglePaths shows it.
    AddControl(new qenListControl(this, kPathsList, 0, R(5, 5, w - 10, h + 63), 0));
    HideItem(kPathsList);
    // Shifts this window's copy, so the shared table keeps the unshifted values that
    // Splash_CreditArea reports.
    for (Rect16& r : areas_) {
        r.top = static_cast<int16_t>(r.top + kSplashAboutShift);
        r.bottom = static_cast<int16_t>(r.bottom + kSplashAboutShift);
    }
}

qenSplashDlgC::~qenSplashDlgC() = default;

// Takes client coordinates. Right and bottom edges lie outside an area, and the first match wins
// where areas overlap: with the unshifted table, x 169 and y 10 lie in both of the first two
// areas, and the result is 0.
int qenSplashDlgC::AreaAt(int x, int y) const {
    for (int i = 0; i < kSplashCreditAreas; ++i) {
        const Rect16& r = areas_[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}

// One line for each folder id, both ends of the range included. A folder without a path keeps its
// line and shows "-", so the numbering has no gaps.
std::vector<std::string> qenSplashDlgC::PathLines() {
    std::vector<std::string> lines;
    for (int16_t id = kFolderIdMin; id <= kFolderIdMax; ++id) {
        std::string path;
        FILE_GetFolderPath(path, id, "");
        lines.push_back(std::to_string(id) + ": " + (path.empty() ? std::string("-") : path));
    }
    return lines;
}

void qenSplashDlgC::FillPaths() {
    auto* list = dynamic_cast<qenListControl*>(FindControl(kPathsList));
    if (!list)
        return;
    // Emptied first, because both TogglePaths and Paint refill the list and the lines would
    // otherwise pile up.
    list->ResetList();
    for (const std::string& line : PathLines())
        list->Add(line.c_str());
}

void qenSplashDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    // Events of the dialog itself go to OnDialogEvent first. Whatever it leaves unhandled, and any
    // control event not taken below, reaches the base class at the end.
    if (id == kIdDialog) {
        OnDialogEvent(event);
        if (event->handled)
            return;
    } else if (event->reason == kEvPushed && event->group == kEvGroupPushBtn) {
        if (id == kOk) {
            Hide();
            End(0);
            event->handled = 1;
            return;
        }
        if (id == kPathsButton) {
            TogglePaths();
            event->handled = 1;
            return;
        }
        if (id == kDemosButton) {
            // Just noted here: Splash_Show reads the flag after the modal run and opens the demos
            // once this window is gone.
            demos_ = true;
            Hide();
            End(0);
            event->handled = 1;
            return;
        }
    }
    qenDialog::HandleItem(id, event);
}

void qenSplashDlgC::OnDialogEvent(qenEvent* event) {
    switch (event->reason) {
    case kEvDlgShown:
        if (about_)
            ShowItem(kPathsButton, settings_.showPaths ? 1 : 0);
        Win_CenterWindow(nullptr, GetSysObj());
        w32::InvalidateRect(GetSysObj(), nullptr, 1);
        event->handled = 1;
        break;
    case kEvDlgPaint:
        Paint();
        event->handled = 1;
        break;
    case kEvMouseMove: {
        if (!about_)
            break;
        // The cursor position is taken from the system and turned into client coordinates, the
        // same space as areas_.
        w32::POINT at{};
        w32::GetCursorPos(&at);
        w32::ScreenToClient(GetSysObj(), &at);
        Win_SetCursor(AreaAt(at.x, at.y) >= 0 ? kCursorHandNumber : kCursorArrow);
        event->handled = 1;
        break;
    }
    case kEvMouseBtn: {
        if (!about_ || (event->state & kStateNonClient))
            break;
        const uint32_t s = event->state;
        // Both buttons with Ctrl and Shift switch on the extra credit line, which then stays for
        // the life of the window. Tested before the release below, so the same event cannot also
        // close the box or open an address.
        if ((s & (kStateLeft | kStateRight)) == (kStateLeft | kStateRight) && (s & kStateCtrl) &&
            (s & kStateShift)) {
            credits_ = 1;
            w32::InvalidateRect(GetSysObj(), nullptr, 1);
            event->handled = 1;
            break;
        }
        // Acts on the release of the left button. A click on a credit area leaves the box open
        // even when its address is refused, while a click elsewhere closes it.
        if (s & kStateLeftUp) {
            w32::POINT at{};
            w32::GetCursorPos(&at);
            w32::ScreenToClient(GetSysObj(), &at);
            const int area = AreaAt(at.x, at.y);
            if (area >= 0) {
                const std::string address = Splash_CreditAddress(PrefsIniPath(), area);
                if (!address.empty())
                    plat::OpenUrl(address);
            } else {
                Hide();
                End(0);
            }
        }
        event->handled = 1;
        break;
    }
    default: break;
    }
}

void qenSplashDlgC::Paint() {
    w32::HDC dc = W2D_GetTargetDC();
    if (!dc)
        return;
    // While the paths are shown the list takes the place of the picture, so none of the splash
    // contents are drawn.
    if (paths_) {
        FillPaths();
        return;
    }
    DrawContents(dc);
    if (credits_) {
        w32::HFONT font = w32::CreateFontA(-13, 0, 0, 0, w32::FW_NORMAL, 0, 0, 0,
                                           w32::DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        w32::HGDIOBJ old = w32::SelectObject(dc, font);
        const std::string line = "Built by Korvane and Partners";
        const Point16 shadow{static_cast<int16_t>(settings_.posPartner.x + 2),
                             static_cast<int16_t>(settings_.posPartner.y + 1)};
        // The shadow goes first, 2 pixels right and 1 down, so that the coloured text lies on top
        // of it.
        DrawText(dc, shadow, line, settings_.partnerShadow);
        DrawText(dc, settings_.posPartner, line, settings_.partnerColor);
        // The old font must be back in the device context before the delete, as GDI does not
        // delete a font that is still selected.
        w32::SelectObject(dc, old);
        w32::DeleteObject(font);
    }
}

void qenSplashDlgC::DrawContents(w32::HDC dc) {
    const int w = settings_.width, h = settings_.height;
    w32::HFONT font = w32::CreateFontA(-14, 0, 0, 0, w32::FW_NORMAL, 0, 0, 0, w32::DEFAULT_CHARSET,
                                       0, 0, 0, 0, "Arial");
    w32::HGDIOBJ old = w32::SelectObject(dc, font);
    DrawPicture(settings_.pictureId, 0, 35, w, h + 34);
    DrawPicture(kStripPicture, 0, h + 36, w - 1, h + 72);
    const int oldMode = w32::SetBkMode(dc, w32::TRANSPARENT);
    // With baseline alignment the y of each position in the settings is the line the letters stand
    // on, not their top.
    const w32::UINT oldAlign = w32::SetTextAlign(dc, w32::TA_BASELINE | w32::TA_LEFT);
    // The preferences may not exist yet when the splash paints; the name and company are then
    // drawn empty.
    const std::string name = gPrefsStore ? gPrefsStore->userName : std::string();
    const std::string company = gPrefsStore ? gPrefsStore->userCompany : std::string();
    DrawText(dc, settings_.posName, name.substr(0, 256), settings_.infoColor);
    DrawText(dc, settings_.posCompany, company.substr(0, 256), settings_.infoColor);
    DrawText(dc, settings_.posVersion, Splash_VersionLine(), settings_.infoColor);
    w32::SetTextAlign(dc, oldAlign);
    w32::SetBkMode(dc, oldMode);
    w32::SelectObject(dc, old);
    w32::DeleteObject(font);
}

void qenSplashDlgC::TogglePaths() {
    paths_ = paths_ ? 0 : 1;
    SetItemText(kPathsButton, paths_ ? "Hide Paths" : "Show Paths");
    ShowItem(kPathsList, paths_);
    if (paths_)
        FillPaths();
    // Repaints with the background erased, so that the picture comes back when the list is hidden.
    w32::InvalidateRect(GetSysObj(), nullptr, 1);
}

void Splash_Show(int16_t about) {
    if (IGESX_HasHideArg())
        return;
    // A window that still exists is used again as it is. The about argument counts just for a new
    // one, which is why the kind is asked of the window below.
    if (!gWindow) {
        gWindow = new qenSplashDlgC(about, about ? 5 : 4, Splash_ReadSettings(SplashIniPath()));
        if (!gWindow->GetSysObj()) {
            delete gWindow;
            gWindow = nullptr;
            return;
        }
    }
    // Set before the run so that Splash_IsShown already answers true during it.
    gShown = true;
    gWindow->DoModal();
    if (gWindow->IsAbout()) {
        // Must be read before the window is deleted.
        const bool demos = gWindow->DemosAsked();
        delete gWindow;
        gWindow = nullptr;
        gShown = false;
        // Runs after gWindow is cleared, so the demos dialog does not open while the About box
        // still counts as shown.
        if (demos)
            DemoDlg_Run();
        return;
    }
    // A splash is kept after DoModal and redrawn here; it stays until Splash_Close.
    Splash_Pump();
}

void Splash_Pump() {
    if (IGESX_HasHideArg() || !gWindow)
        return;
    Win_RedrawWindow(gWindow->GetSysObj(), 1);
    if (gPumpObserver)
        gPumpObserver(gWindow);
}

// May be called without a window or twice in a row, since the pointer is cleared after the delete.
void Splash_Close() {
    if (gWindow) {
        gWindow->Hide();
        delete gWindow;
        gWindow = nullptr;
    }
    gShown = false;
}

bool Splash_IsShown() { return gShown && gWindow; }

qenSplashDlgC* Splash_Window() { return gWindow; }

// An empty function removes the observer, as Splash_Pump tests it before the call.
void Splash_SetPumpObserver(std::function<void(qenSplashDlgC*)> observer) {
    gPumpObserver = std::move(observer);
}
