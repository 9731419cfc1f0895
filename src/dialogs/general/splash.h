// The splash window of the start-up and the About box of the Help menu: one window class that
// shows the splash picture, the credits strip of the libraries the program is built on, the
// user's name and company and the version line, laid out by splash.ini. The About box adds OK,
// a "Show Paths" button (when splash.ini asks for it) with the list of the program's folders, a
// "Demos..." button that opens the product demos dialog, clickable credits that open the
// libraries' web pages, and the partner line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <vector>

#include "base/ds_line_font.h"
#include "toolkit/qen_dialog.h"

// The look read from section "Settings" of splash.ini; missing keys take the defaults.
struct SplashSettings {
    int32_t pictureId = 4500;
    int16_t width = 530, height = 350;  // the splash picture, clamped to 16..1600 x 16..1200
    RGB8 infoColor{0, 50, 220};
    RGB8 partnerColor{0, 0, 0};
    RGB8 partnerShadow{192, 192, 192};
    Point16 posPartner{45, 23};
    Point16 posName{8, 291};
    Point16 posCompany{8, 306};
    Point16 posVersion{8, 336};
    bool showPaths = false;
};
// Reads the settings of a splash.ini (a missing or damaged file gives the defaults).
SplashSettings Splash_ReadSettings(const std::string& splashIniPath);

// The credit areas of the strip, in table order: the maker, then Qt, Open CASCADE, FreeImage,
// Embree, FFmpeg and FreeType.
constexpr int kSplashCreditAreas = 7;
// An area's rectangle in the splash's window (the About box's lie kSplashAboutShift lower).
Rect16 Splash_CreditArea(int area);
constexpr int16_t kSplashAboutShift = 386;
// The key of an area in section "Splash" of zdPrefs.ini and its built-in address.
const char* Splash_CreditKey(int area);
const char* Splash_CreditDefault(int area);
// The address of an area from that settings file (its built-in address when the key is
// missing); empty when the file's address is no http or https address.
std::string Splash_CreditAddress(const std::string& prefsIniPath, int area);
// Whether an address may be opened: http:// or https:// followed by a host, no blank or
// control character.
bool Splash_IsWebAddress(const std::string& address);

// "Zandor v8.0 Build(824) - OCCT 7.6.3" with the kernel linked.
std::string Splash_VersionLine();

class qenListControl;

class qenSplashDlgC : public qenDialog {
public:
    enum : int32_t { kOk = 98, kPathsButton = 102, kDemosButton = 103, kPathsList = 105 };
    static constexpr const char* kTitle = "Korvane-Dorrin Splash";

    qenSplashDlgC(int16_t about, uint32_t flags, const SplashSettings& settings);
    ~qenSplashDlgC() override;
    void HandleItem(int32_t id, qenEvent* event) override;

    bool IsAbout() const { return about_ != 0; }
    bool InCreditsMode() const { return credits_ != 0; }
    bool InPathsMode() const { return paths_ != 0; }
    // The About box was closed by its Demos button: the product demos dialog follows.
    bool DemosAsked() const { return demos_; }
    const SplashSettings& Settings() const { return settings_; }
    // The first credit area holding the point of the window, -1 for none.
    int AreaAt(int x, int y) const;
    // The lines of the paths list: each folder id from -2 to 32 with its path.
    static std::vector<std::string> PathLines();

private:
    void OnDialogEvent(qenEvent* event);
    void Paint();
    void DrawContents(w32::HDC dc);
    void TogglePaths();
    void FillPaths();

    SplashSettings settings_;
    int16_t about_ = 0;
    int16_t credits_ = 0;
    int16_t paths_ = 0;
    bool demos_ = false;
    Rect16 areas_[kSplashCreditAreas] = {};
};

// Shows the splash (0) or runs the About box (1), then the product demos dialog when the About
// box's Demos button closed it; nothing while the command line holds "HIDE".
void Splash_Show(int16_t about);
// Repaints the splash at once (start-up runs without a message loop).
void Splash_Pump();
// Hides and destroys the window.
void Splash_Close();
bool Splash_IsShown();
// The window while one exists.
qenSplashDlgC* Splash_Window();
// Called with the splash after each repaint of Splash_Pump (tests look at the start-up's
// splash, which no message loop shows); an empty function removes it.
void Splash_SetPumpObserver(std::function<void(qenSplashDlgC*)> observer);
