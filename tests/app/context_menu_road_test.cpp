// The right-click road of the whole program: a line and a block drawn with the palettes, a
// right click on the line opens its context menu with the length line, Colour > Red paints it
// red, a right click on empty space opens the view menu and its Views > Top turns the view, and
// Edit > Undo gives the line its colour back. The real program takes the same road under Xvfb
// (tests/app/real_context_menu_road.sh); its grabs are compared with the headless pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"
#include "select/menus/entity_menu.h"
#include "select/menus/view_menu.h"
#include "shell/ui_text.h"
#include "solidcmds/solid_tools.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class ContextMenuRoad : public ProgramRoadTest {
protected:
    ContextMenuRoad() : ProgramRoadTest(Options{.drawInModelWindow = true}) {}
    // The texts of an open pop-up's items.
    static std::vector<std::string> Texts(HMENU menu) {
        std::vector<std::string> out;
        for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
            char text[300] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            out.emplace_back(text);
        }
        return out;
    }
    // Pixels near a screen point of the frame's picture close to the colour.
    static int Near(const plat::Image& frame, int x, int y, uint32_t argb) {
        int n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                n += road::Near(frame.Pixel(x + dx, y + dy), argb, 40) ? 1 : 0;
        return n;
    }
};

TEST_F(ContextMenuRoad, RightClicksOnALineAndOnEmptySpace) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    const char* grabs = std::getenv("ZD_CONTEXT_REAL_GRABS");
    const auto grab = [grabs](const char* name) {
        return (std::filesystem::path(grabs ? grabs : "") / (std::string("context_") + name + "_real.png"))
            .string();
    };
    WhenStarted([&] {
        POINT o{0, 0};
        ClientToScreen(window_, &o);
        POINT t{0, 0};
        ClientToScreen(tools_, &t);
        auto moveDoc = [this, o](int x, int y) { driver().Move(window_, x - o.x, y - o.y); };
        auto clickDoc = [this, o, moveDoc](int x, int y) {
            moveDoc(x, y);
            driver().Click(window_, x - o.x, y - o.y);
        };
        auto rightDoc = [this, o, moveDoc](int x, int y) {
            moveDoc(x, y);
            driver().Click(window_, x - o.x, y - o.y, plat::MouseButton::Right);
        };
        // The Lines cell: one line from 400 300 to 600 300.
        driver().Click(tools_, 15 - t.x, 109 - t.y);
        clickDoc(400, 300);
        moveDoc(500, 300);
        clickDoc(600, 300);
        driver().Key(VK_ESCAPE);
        // The Solids palette's first cell: a block by two corners of its base.
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        driver().OnIdle([this, t, moveDoc, clickDoc, rightDoc, grabs, grab] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            driver().Click(Win_GetAppWindow(palette->WindowId), 15, 13);
            clickDoc(800, 500);
            moveDoc(850, 550);
            clickDoc(900, 600);
            clickDoc(905, 580);
            driver().Key(VK_ESCAPE);
            driver().Click(tools_, 15 - t.x, 85 - t.y);  // the Select tool
            clickDoc(700, 700);
            clickDoc(500, 300);  // the line selected, as the right click will leave it
            moveDoc(700, 650);
            auto before = std::make_shared<plat::Image>();
            driver().OnIdle([before, grabs, grab] {
                ASSERT_EQ(Live(QEN_LINE).size(), 1u);
                ASSERT_EQ(Solids().size(), 1u);
                ASSERT_EQ(Select_Count(0), 1);
                *before = ui::Snapshot(Win_FrameWindow());
                road::SavePicture(*before, "ZD_CONTEXT_PICTURES_OUT", "context_before.png");
                if (grabs)
                    road::ExpectLikeGrab(*before, grab("before"), 380, 250, 800, 560, 16, 40,
                                         "before");
            });
            // A right click on the line: its menu at the cursor, with the length line.
            rightDoc(500, 300);
            driver().OnIdle([grabs, grab] {
                HMENU open = TrackedPopupMenu();
                ASSERT_NE(open, nullptr) << "the entity menu is open";
                const std::vector<std::string> texts = Texts(open);
                const std::string length = Menu_Text(618) + ": ";
                EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                                       [&](const std::string& s) { return s.rfind(length, 0) == 0; }),
                          texts.end())
                    << "the length line";
                HWND shown = FindWindowA("#32768", nullptr);
                ASSERT_NE(shown, nullptr);
                RECT r{};
                GetWindowRect(shown, &r);
                EXPECT_NEAR(r.left, 500, 4) << "at the cursor";
                EXPECT_NEAR(r.top, 300, 4) << "at the cursor";
                const plat::Image menu = ui::Snapshot(shown);
                road::SavePicture(menu, "ZD_CONTEXT_PICTURES_OUT", "context_menu.png");
                if (!grabs)
                    return;
                const plat::Image real = plat::Image::Load(grab("menu"));
                ASSERT_FALSE(real.IsNull()) << grab("menu");
                EXPECT_EQ(ui::CompareImagesWithin(
                              menu, road::Crop(real, r.left, r.top, menu.Width(), menu.Height()),
                              16, 40),
                          "")
                    << "the menu against the real grab";
            });
            // Escape closes it and leaves the window as it was.
            driver().Key(VK_ESCAPE);
            driver().OnIdle([before, grabs, grab] {
                EXPECT_EQ(TrackedPopupMenu(), nullptr);
                if (grabs) {
                    // The real window after Escape is the one before the right click.
                    const plat::Image was = plat::Image::Load(grab("before"));
                    const plat::Image is = plat::Image::Load(grab("closed"));
                    ASSERT_FALSE(was.IsNull() || is.IsNull());
                    EXPECT_EQ(ui::CompareImagesWithin(Crop(was, 0, 0, 1280, 1024),
                                                      Crop(is, 0, 0, 1280, 1024), 0, 0),
                              "")
                        << "the real window after Escape";
                }
                EXPECT_EQ(Select_Count(0), 1) << "the line stays selected";
                const plat::Image after = ui::Snapshot(Win_FrameWindow());
                EXPECT_EQ(ui::CompareImages(Crop(*before, 380, 120, 860, 800),
                                            Crop(after, 380, 120, 860, 800)),
                          "")
                    << "Escape changed nothing";
            });
            rightDoc(500, 300);
            driver().OnIdle([] { ASSERT_NE(TrackedPopupMenu(), nullptr) << "open again"; });
            // Colour > Red.
            driver().Menu(Cmd(kEntityColorMenu, 3));
            moveDoc(700, 650);
            driver().OnIdle([] {
                EXPECT_EQ(TrackedPopupMenu(), nullptr);
                LineClass* line = Live<LineClass>().front();
                EXPECT_TRUE(line->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
                const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                road::SavePicture(frame, "ZD_CONTEXT_PICTURES_OUT", "context_red.png");
                EXPECT_GT(Near(frame, 450, 300, 0xFFFF0000u) + Near(frame, 550, 300, 0xFFFF0000u), 4)
                    << "the line shows red";
            });
            // A right click on empty space: the view menu; Views > Top.
            driver().Key('S');  // the front view first, so that Top turns it
            rightDoc(700, 750);
            auto normal = std::make_shared<Pt3D>();
            driver().OnIdle([normal] {
                HMENU open = TrackedPopupMenu();
                ASSERT_NE(open, nullptr) << "the view menu is open";
                const std::vector<std::string> texts = Texts(open);
                EXPECT_NE(std::find(texts.begin(), texts.end(), Menu_Text(1586)), texts.end())
                    << "its Select item";
                *normal = gMainView->viewNorm;
            });
            driver().Menu(Cmd(kViewViewsMenu, 3));
            driver().OnIdle([normal] {
                EXPECT_EQ(TrackedPopupMenu(), nullptr);
                EXPECT_GT((gMainView->viewNorm - *normal).Length(), 0.5) << "the view turned";
                EXPECT_NEAR(std::abs(gMainView->viewNorm.z), 1.0, 1e-6) << "from the top";
            });
            // Edit > Undo: the line's own colour again.
            driver().Menu(Cmd(130, 1));
            driver().OnIdle([] {
                LineClass* line = Live<LineClass>().front();
                EXPECT_FALSE(line->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
            });
            driver().OnIdle([this] { session.dialogs().ScriptMessageBox(IDNO); });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
