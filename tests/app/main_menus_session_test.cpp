// The main bar as the program builds it at start-up, driven as a user would: every title opens
// its menu with all its entries, the Dimension menu's arrowhead submenu shows its pictures (the
// golden picture, which the real program under Xvfb is compared with too) and the angle-format
// submenu shows the degree glyph. The real program under Xvfb, clicked with the real pointer,
// shows the same arrowhead picture.
#include "shell_fixture.h"

#include "common/test_support.h"
#include "common/ui/real_program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/menu_bars.h"
#include "app/menu_dispatch.h"
#include "app/menu_host_bar.h"
#include "base/istring.h"
#include "dimcmds/dim_menu_update.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"
#include "document/entity_defaults.h"
#include "drafting/poly_class.h"
#include "input/message_line.h"
#include "menus/menu_bar.h"
#include "menus/pen_commands.h"
#include "menus/pen_menu_commands.h"
#include "platform/plat/host.h"
#include "platform/plat/image.h"
#include "platform/plat/services.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "shell/program_flags.h"
#include "shell/win_menus.h"
#include "shell/window_table.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr int kDimensionTitle = 7;   // 0-based position of the Dimension menu in the bar
constexpr int kArrowEntry = 16;      // 0-based position of the arrowhead submenu in it
constexpr int kAngleEntry = 4;       // 0-based position of the angle-format submenu
constexpr int kPenTitle = 5;         // 0-based position of the Pen menu in the bar
constexpr int kFillPatternEntry = 10;  // 0-based position of the fill pattern submenu in it
constexpr int kPictureRow = 19;      // a 17-pixel picture's row
// The fourth picture (item 5, pattern 27) of the fill pattern submenu: its row's middle below
// the text row and three pictures.
constexpr int kFillPatternItemY = 18 + 3 * kPictureRow + kPictureRow / 2;
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;

class MainBarSession : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
        Menu_CreateMenuBars();
        MakeFrame();
        gMainMenuBar->Attach(1);
        gStartupDone = 1;
        MessageLine_CreateWindow();
        const int16_t doc = OpenModelWindow(0);
        gAppContext->activeWindow = doc;
        HWND docWnd = Win_GetAppWindow(doc);
        ShowWindow(docWnd, SW_SHOW);
        SetFocus(docWnd);
        // The Dimension menu's marks as the program's start-up sets them.
        MenuHostBar_Install();
        DimStdDefs_Create();
        ReadDimensionDefaults();
        DIM_UpdateDimensionMenu();
        PumpAllPending();
    }
    void TearDown() override {
        MenuHostBar_Uninstall();
        SetBitmapFolder("");
        ShellTest::TearDown();
    }
    // The Right presses from the File menu to the menu at a 0-based title position: in a menu
    // whose first entry is a submenu (the Text menu's font list) the first Right opens that
    // submenu, the second moves on.
    static int RightsTo(int title) {
        const qenMenu* root = gMainMenuBar->GetMenuList();
        int rights = 0;
        for (int k = 0; k < title; ++k) {
            const qenMenu* menu = root->GetSubMenuAt(k + 1);
            rights += menu->GetCount() > 0 && menu->Entries()[0].kind == kMenuEntrySubmenu ? 2 : 1;
        }
        return rights;
    }
    // Runs the script with the real event pump until it ran out.
    void RunPump() {
        driver().Quit();
        session.Run([] {
            while (true) {
                MSG m;
                if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message == WM_QUIT)
                    break;
                Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
                if (gBreakFlag && gAppContext->closeRequest == kCloseAllAndQuit)
                    break;
            }
        });
    }
    // Opens the menu at a 0-based title position from the keyboard and rests the pointer on one
    // of its entries, which opens that entry's submenu; `seen` gets the submenu's window picture
    // and, when asked, `where` its window rectangle.
    void OpenSubmenu(int title, int menuId, int entry, plat::Image* seen, RECT* where = nullptr,
                     bool close = true) {
        driver().Key(VK_F10);
        for (int k = RightsTo(title); k > 0; --k)
            driver().Key(VK_RIGHT);
        driver().OnIdle([entry, menuId] {
            HWND open = GetCapture();
            const qenMenu* menu = gMainMenuBar->FindMenu(menuId);
            int y = 2;
            for (int k = 0; k < entry; ++k)
                y += menu->Entries()[static_cast<size_t>(k)].kind == kMenuEntrySeparator
                         ? kSeparatorHeight
                         : kItemHeight;
            POINT p{40, y + kItemHeight / 2};
            ClientToScreen(open, &p);
            InjectMove(p.x, p.y);
        });
        driver().OnIdle([seen, where] {
            *seen = ui::Snapshot(GetCapture());
            if (where)
                GetWindowRect(GetCapture(), where);
        });
        if (close)
            driver().Key(VK_ESCAPE).Key(VK_ESCAPE);
    }
    void OpenDimensionSubmenu(int entry, plat::Image* seen) {
        OpenSubmenu(kDimensionTitle, 136, entry, seen);
    }
    static void InjectMove(int x, int y) {
        plat::HostEvent e;
        e.kind = plat::HostEvent::MouseMove;
        e.x = x;
        e.y = y;
        e.button = plat::MouseButton::None;
        InjectHostEvent(e);
    }
};

TEST_F(MainBarSession, EveryTitleOpensItsMenuWithAllItsEntries) {
    const qenMenu* root = gMainMenuBar->GetMenuList();
    ASSERT_EQ(root->GetCount(), 13);
    // The entries of the menus built here, by their tables (the animation menu's ten movie
    // entries, a separator and the three journal entries).
    const std::vector<std::pair<int, int>> tables = {{133, 19}, {135, 11}, {136, 19},
                                                     {137, 19}, {139, 20}, {202, 14}};
    std::vector<int> seen(13, -1);
    for (int k = 0; k < 13; ++k) {
        driver().Key(VK_F10);
        for (int r = RightsTo(k); r > 0; --r)
            driver().Key(VK_RIGHT);
        driver().OnIdle([&seen, k] {
            HMENU open = TrackedPopupMenu();
            seen[static_cast<size_t>(k)] = open ? GetMenuItemCount(open) : -1;
        });
        driver().Key(VK_ESCAPE);
    }
    RunPump();
    for (int k = 0; k < 13; ++k) {
        const qenMenu* menu = root->GetSubMenuAt(k + 1);
        EXPECT_EQ(seen[static_cast<size_t>(k)], menu->GetNativeCount()) << "title " << k + 1;
        for (const auto& [id, count] : tables)
            if (menu->GetBaseId() == id * 256) {
                EXPECT_EQ(seen[static_cast<size_t>(k)], count) << "menu " << id;
            }
    }
}

TEST_F(MainBarSession, TheArrowheadSubmenuShowsItsPictures) {
    plat::Image seen;
    OpenDimensionSubmenu(kArrowEntry, &seen);
    RunPump();
    ASSERT_FALSE(seen.IsNull());
    if (const char* out = std::getenv("ZD_MENU_PICTURES_OUT"))
        seen.SavePng((std::filesystem::path(out) / "arrowheads.png").string());
    const plat::Image golden =
        plat::Image::Load(zdtest::FixturesDir() + "/menus/arrowheads.png");
    ASSERT_FALSE(golden.IsNull()) << "no golden picture";
    EXPECT_EQ(ui::CompareImages(seen, golden), "");
    // Each picture has a row of its height and a pixel above and below: eight of 17 pixels,
    // three of 25, inside the menu's frame.
    EXPECT_EQ(seen.Height(), 2 + 8 * 19 + 3 * 27 + 2);
}

TEST_F(MainBarSession, TheAngleFormatsShowTheDegreeGlyph) {
    plat::Image seen;
    OpenDimensionSubmenu(kAngleEntry, &seen);
    RunPump();
    ASSERT_FALSE(seen.IsNull());
    if (const char* out = std::getenv("ZD_MENU_PICTURES_OUT"))
        seen.SavePng((std::filesystem::path(out) / "angle_formats.png").string());
    // The same menu composed from texts that hold the glyph itself (UTF-8) draws the same.
    HMENU composed = CreatePopupMenu();
    const qenMenu* angle = gMainMenuBar->FindMenu(195);
    ASSERT_NE(angle, nullptr);
    for (int p = 1; p <= angle->GetCount(); ++p) {
        std::string text = angle->GetItemAt(p)->GetText();
        if (p == 2 || p == 3) {
            ASSERT_EQ(text.substr(2, 1), "\xB0");
            text.replace(2, 1, "\xC2\xB0");
        }
        // The check mark the Dimension menu's update puts on the defaults' format.
        const UINT checked = angle->GetItemAt(p)->IsChecked() ? MF_CHECKED : 0;
        AppendMenuA(composed, MF_STRING | checked, static_cast<UINT_PTR>(1000 + p), text.c_str());
    }
    plat::Image expected;
    driver().OnIdle([&] { expected = ui::Snapshot(GetCapture()); });
    driver().Key(VK_ESCAPE);
    session.Run([&] { TrackPopupMenuEx(composed, TPM_RETURNCMD, 100, 100, Win_FrameWindow(), nullptr); });
    DestroyMenu(composed);
    ASSERT_FALSE(expected.IsNull());
    EXPECT_EQ(ui::CompareImages(seen, expected), "");
}

// Pen > Fill Pattern shows "No Fill", the eight pattern pictures and the palette entry; the
// pictures are the golden ones. Choosing the fourth picture (pattern 27) with nothing selected
// makes it the default fill pattern and checks it.
TEST_F(MainBarSession, TheFillPatternSubmenuShowsItsPicturesAndChecksTheChoice) {
    plat::Image seen, checked;
    RECT where{};
    OpenSubmenu(kPenTitle, 134, kFillPatternEntry, &seen, &where, false);
    driver().OnIdle([&where] {
        InjectMove(where.left + 40, where.top + 3 + kFillPatternItemY);
    });
    driver().OnIdle([&where] {
        for (plat::HostEvent::Kind kind : {plat::HostEvent::MouseDown, plat::HostEvent::MouseUp}) {
            plat::HostEvent e;
            e.kind = kind;
            e.x = where.left + 40;
            e.y = where.top + 3 + kFillPatternItemY;
            e.button = plat::MouseButton::Left;
            InjectHostEvent(e);
        }
    });
    OpenSubmenu(kPenTitle, 134, kFillPatternEntry, &checked);
    RunPump();
    ASSERT_FALSE(seen.IsNull());
    ASSERT_FALSE(checked.IsNull());
    if (const char* out = std::getenv("ZD_MENU_PICTURES_OUT")) {
        seen.SavePng((std::filesystem::path(out) / "fill_patterns.png").string());
        checked.SavePng((std::filesystem::path(out) / "fill_patterns_checked.png").string());
    }
    const plat::Image golden = plat::Image::Load(zdtest::FixturesDir() + "/menus/fill_patterns.png");
    ASSERT_FALSE(golden.IsNull()) << "no golden picture";
    EXPECT_EQ(ui::CompareImages(seen, golden), "");
    // A text row, seven pictures of 17 pixels and one of 16, a separator and a text row.
    EXPECT_EQ(seen.Height(), 2 + kItemHeight + 7 * kPictureRow + (kPictureRow - 1) +
                                 kSeparatorHeight + kItemHeight + 2);
    EXPECT_EQ(gEntityDefaults.fillPattern, 27);
    EXPECT_TRUE(qenMenuBar::IsItemChecked(147, 5));
    EXPECT_GT(ui::CountDifferences(seen, checked), 0) << "the check mark shows";
}

}  // namespace
}  // namespace zdtest

// ---- the real program under Xvfb ----------------------------------------------------------------

namespace zdtest {
namespace {

namespace fs = std::filesystem;

// Whether the screen holds the picture anywhere.
bool Holds(const plat::Image& screen, const plat::Image& picture) {
    for (int oy = 0; oy + picture.Height() <= screen.Height(); ++oy)
        for (int ox = 0; ox + picture.Width() <= screen.Width(); ++ox) {
            bool same = true;
            for (int y = 0; y < picture.Height() && same; ++y)
                for (int x = 0; x < picture.Width() && same; ++x)
                    same = screen.Pixel(ox + x, oy + y) == picture.Pixel(x, y);
            if (same)
                return true;
        }
    return false;
}

// The real program's grab of Dimension > Arrowheads after its third picture was chosen with
// nothing selected (tests/app/real_dimension_menu_road.sh, ZD_DIMMENU_REAL_GRAB) holds the
// headless picture of the submenu after the same choice: the third picture checked.
TEST_F(MainBarSession, REAL_TheRealArrowheadChoiceIsCheckedAsHeadless) {
    const char* grabFile = std::getenv("ZD_DIMMENU_REAL_GRAB");
    if (!grabFile)
        GTEST_SKIP() << "ZD_DIMMENU_REAL_GRAB names the real run's grab";
    DoMenuCommand(163, 3);
    ASSERT_EQ(DimDefaults().ArrowType, 3);
    plat::Image seen;
    OpenDimensionSubmenu(kArrowEntry, &seen);
    RunPump();
    ASSERT_FALSE(seen.IsNull());
    EXPECT_TRUE(gMainMenuBar->FindItem(163 * 256 + 3)->IsChecked());
    EXPECT_FALSE(gMainMenuBar->FindItem(163 * 256 + 1)->IsChecked());
    const plat::Image grab = plat::Image::Load(grabFile);
    ASSERT_FALSE(grab.IsNull()) << grabFile;
    EXPECT_TRUE(Holds(grab, seen)) << "the real submenu shows the headless picture";
}

// Starts the program, waits for its frame, clicks the Dimension title at (TX, TY) from the
// frame's corner, rests the pointer on the entry at (EX, EY) of the menu and dumps the screen,
// then on the entry at (AX, AY) and dumps it again, and ends the program with SIGTERM. Writes
// "ok" or "nowindow" into result.txt.
constexpr const char* kScript = R"(
out="$1"; tx="$2"; ty="$3"; ex="$4"; ey="$5"; ax="$6"; ay="$7"; shift 7
"$@" > "$out/program.txt" 2>&1 &
pid=$!
w=""
for i in $(seq 1 480); do
  w=$(xdotool search --onlyvisible --name '^Zandor v8$' 2>/dev/null | head -1)
  [ -n "$w" ] && break
  sleep 0.25
done
[ -n "$w" ] || { kill $pid; echo "nowindow" > "$out/result.txt"; exit 0; }
sleep 3
eval $(xdotool getwindowgeometry --shell $w)
xdotool mousemove $((X + tx)) $((Y + ty)); sleep 0.3
xdotool click 1; sleep 1
xdotool mousemove $((X + ex)) $((Y + ey - 3)); sleep 0.3
xdotool mousemove $((X + ex)) $((Y + ey)); sleep 1
for i in 1 2 3; do sleep 1; xwd -silent -root -out "$out/screen$i.xwd"; done
xdotool mousemove $((X + ax)) $((Y + ay)); sleep 1
for i in 1 2; do sleep 1; xwd -silent -root -out "$out/angle$i.xwd"; done
xdotool key Escape; sleep 0.2; xdotool key Escape
echo "ok" > "$out/result.txt"
kill -TERM $pid; wait $pid
)";

TEST_F(MainBarSession, RealClicksOpenTheArrowheadAndAngleSubmenusWithTheHeadlessPictures) {
    if (const std::string tool = ui::MissingTool({"/usr/bin/xvfb-run", "/usr/bin/xdotool", "/usr/bin/xwd"}); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    // Where the Dimension menu opens from the frame's corner, headless: its title lies just
    // above, the arrowhead entry at its place in the menu.
    RECT frame{}, menu{};
    driver().Key(VK_F10);
    for (int k = RightsTo(kDimensionTitle); k > 0; --k)
        driver().Key(VK_RIGHT);
    driver().OnIdle([&] {
        GetWindowRect(Win_FrameWindow(), &frame);
        GetWindowRect(GetCapture(), &menu);
    });
    driver().Key(VK_ESCAPE);
    plat::Image angle;
    OpenDimensionSubmenu(kAngleEntry, &angle);
    RunPump();
    ASSERT_GT(menu.right, menu.left);
    ASSERT_FALSE(angle.IsNull());
    const qenMenu* dimension = gMainMenuBar->FindMenu(136);
    auto entryY = [dimension](int entry) {
        int y = 3;  // the border and the menu's top margin
        for (int k = 0; k < entry; ++k)
            y += dimension->Entries()[static_cast<size_t>(k)].kind == kMenuEntrySeparator
                     ? kSeparatorHeight
                     : kItemHeight;
        return y + kItemHeight / 2;
    };
    const int tx = menu.left - frame.left + 12, ty = menu.top - frame.top - 9;
    const int ex = menu.left - frame.left + 40, ey = menu.top - frame.top + entryY(kArrowEntry);
    const int ay = menu.top - frame.top + entryY(kAngleEntry);

    const plat::Image golden =
        plat::Image::Load(zdtest::FixturesDir() + "/menus/arrowheads.png");
    ASSERT_FALSE(golden.IsNull());
    zdtest::TempDir temp;
    const fs::path out = temp.path();
    const std::vector<std::string> places = {std::to_string(tx), std::to_string(ty),
                                             std::to_string(ex), std::to_string(ey),
                                             std::to_string(ex), std::to_string(ay)};
    ASSERT_EQ(ui::RunUnderXvfb(kScript, out, places, ZD_PROGRAM_PATH), 0);
    std::string result;
    std::ifstream(out / "result.txt") >> result;
    ASSERT_EQ(result, "ok") << "the frame was not mapped";
    bool holds = false;
    for (const char* dump : {"screen1.xwd", "screen2.xwd", "screen3.xwd"}) {
        const plat::Image screen = ui::ReadXwd((out / dump).string());
        if (const char* keep = std::getenv("ZD_MENU_PICTURES_OUT"))
            if (!screen.IsNull())
                screen.SavePng((fs::path(keep) / (std::string(dump) + ".png")).string());
        holds = holds || (!screen.IsNull() && Holds(screen, golden));
    }
    EXPECT_TRUE(holds) << "the real arrowhead submenu shows the headless picture";
    bool angleHolds = false;
    for (const char* dump : {"angle1.xwd", "angle2.xwd"}) {
        const plat::Image screen = ui::ReadXwd((out / dump).string());
        angleHolds = angleHolds || (!screen.IsNull() && Holds(screen, angle));
    }
    EXPECT_TRUE(angleHolds) << "the real angle-format submenu shows the headless degree glyphs";
}

// Starts the program, waits for its frame, clicks the Pen title at (TX, TY) from the frame's
// corner, rests the pointer on the fill pattern entry at (EX, EY) and dumps the screen; moves
// along that row into the submenu at SX and down to the picture at SY, clicks it; opens the
// submenu again the same way and dumps the screen; ends the program with SIGTERM. Writes "ok"
// or "nowindow" into result.txt.
constexpr const char* kFillScript = R"(
out="$1"; tx="$2"; ty="$3"; ex="$4"; ey="$5"; sx="$6"; sy="$7"; shift 7
"$@" > "$out/program.txt" 2>&1 &
pid=$!
w=""
for i in $(seq 1 480); do
  w=$(xdotool search --onlyvisible --name '^Zandor v8$' 2>/dev/null | head -1)
  [ -n "$w" ] && break
  sleep 0.25
done
[ -n "$w" ] || { kill $pid; echo "nowindow" > "$out/result.txt"; exit 0; }
sleep 3
eval $(xdotool getwindowgeometry --shell $w)
open_fills() {
  xdotool mousemove $((X + tx)) $((Y + ty)); sleep 0.3
  xdotool click 1; sleep 1
  xdotool mousemove $((X + ex)) $((Y + ey - 3)); sleep 0.3
  xdotool mousemove $((X + ex)) $((Y + ey)); sleep 1
}
open_fills
for i in 1 2 3; do sleep 1; xwd -silent -root -out "$out/fills$i.xwd"; done
xdotool mousemove $((X + sx)) $((Y + ey)); sleep 0.5
xdotool mousemove $((X + sx)) $((Y + sy)); sleep 0.5
xdotool click 1; sleep 1
open_fills
for i in 1 2; do sleep 1; xwd -silent -root -out "$out/checked$i.xwd"; done
xdotool key Escape; sleep 0.2; xdotool key Escape
echo "ok" > "$out/result.txt"
kill -TERM $pid; wait $pid
)";

// Real clicks open Pen > Fill Pattern in the real program and show the headless picture of the
// submenu (the default "No Fill" checked after the start-up); clicking the fourth picture with
// nothing selected checks it, as the headless submenu shows it.
TEST_F(MainBarSession, RealClicksOpenTheFillPatternSubmenuAndCheckTheChoice) {
    if (const std::string tool = ui::MissingTool({"/usr/bin/xvfb-run", "/usr/bin/xdotool", "/usr/bin/xwd"}); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    // The marks of the start-up: the default fill pattern 0.
    Poly_SetDefaultFillPattern(0);
    PEN_UpdateMenuMarks(nullptr, nullptr, nullptr, 0x40, 0);
    RECT frame{}, menu{}, sub{};
    driver().Key(VK_F10);
    for (int k = RightsTo(kPenTitle); k > 0; --k)
        driver().Key(VK_RIGHT);
    driver().OnIdle([&] {
        GetWindowRect(Win_FrameWindow(), &frame);
        GetWindowRect(GetCapture(), &menu);
    });
    driver().Key(VK_ESCAPE);
    plat::Image before, after;
    OpenSubmenu(kPenTitle, 134, kFillPatternEntry, &before, &sub);
    driver().OnIdle([] { PEN_DoMenuCommand(147, 5); });
    OpenSubmenu(kPenTitle, 134, kFillPatternEntry, &after);
    RunPump();
    ASSERT_GT(menu.right, menu.left);
    ASSERT_FALSE(before.IsNull());
    ASSERT_FALSE(after.IsNull());
    ASSERT_TRUE(qenMenuBar::IsItemChecked(147, 5));
    const qenMenu* pen = gMainMenuBar->FindMenu(134);
    int entryY = 3;  // the border and the menu's top margin
    for (int k = 0; k < kFillPatternEntry; ++k)
        entryY += pen->Entries()[static_cast<size_t>(k)].kind == kMenuEntrySeparator ? kSeparatorHeight
                                                                                      : kItemHeight;
    entryY += kItemHeight / 2;
    const int tx = menu.left - frame.left + 12, ty = menu.top - frame.top - 9;
    const int ex = menu.left - frame.left + 40, ey = menu.top - frame.top + entryY;
    const int sx = sub.left - frame.left + 40, sy = sub.top - frame.top + 3 + kFillPatternItemY;

    zdtest::TempDir temp;
    const fs::path out = temp.path();
    const std::vector<std::string> places = {std::to_string(tx), std::to_string(ty),
                                             std::to_string(ex), std::to_string(ey),
                                             std::to_string(sx), std::to_string(sy)};
    ASSERT_EQ(ui::RunUnderXvfb(kFillScript, out, places, ZD_PROGRAM_PATH), 0);
    std::string result;
    std::ifstream(out / "result.txt") >> result;
    ASSERT_EQ(result, "ok") << "the frame was not mapped";
    const auto anyHolds = [&](std::initializer_list<const char*> dumps, const plat::Image& picture) {
        bool holds = false;
        for (const char* dump : dumps) {
            const plat::Image screen = ui::ReadXwd((out / dump).string());
            if (const char* keep = std::getenv("ZD_MENU_PICTURES_OUT"))
                if (!screen.IsNull())
                    screen.SavePng((fs::path(keep) / (std::string(dump) + ".png")).string());
            holds = holds || (!screen.IsNull() && Holds(screen, picture));
        }
        return holds;
    };
    EXPECT_TRUE(anyHolds({"fills1.xwd", "fills2.xwd", "fills3.xwd"}, before))
        << "the real fill pattern submenu shows the headless picture";
    EXPECT_TRUE(anyHolds({"checked1.xwd", "checked2.xwd"}, after))
        << "the chosen picture is checked in the real submenu";
}

}  // namespace
}  // namespace zdtest
