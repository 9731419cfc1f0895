// The Pen Color pop-up in the running program on the headless host: its picture after the
// start-up (swatches and frames; the strip's text is left out), and a click on a cell with a
// line selected recolouring the line in the view, taken back by Edit > Undo.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/main_loop.h"
#include "app/run_application.h"
#include "app/win_table.h"
#include "base/named_color_table.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/select_set.h"
#include "menus/pen_defaults.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "menus/tool_palettes.h"
#include "platform/w32/gdi.h"
#include "select/palette_tools.h"
#include "shell_fixture.h"
#include "common/test_support.h"

using namespace w32;

namespace {

// ZD_PALETTE_PICTURES_OUT=folder writes the picture drawn, to be checked by eye before it
// replaces the golden one.
constexpr const char* kGolden = "pen_color_startup.png";

// The picture without the name box of the strip (its text depends on the fonts).
plat::Image WithoutStripText(const plat::Image& image) {
    plat::Image out = image;
    for (int y = image.Height() - 22; y < image.Height() - 2; ++y)
        for (int x = 22; x < image.Width() - 2; ++x)
            if (y >= 0 && x >= 0)
                out.Row(y)[x] = plat::Argb(255, 255, 255);
    return out;
}

class PenPopUpsRun : public zdtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        SetBitmapFolder(std::string());
        ShellTest::TearDown();
    }
    void WhenStarted(std::function<void()> action, int tries = 20) {
        driver().OnIdle([this, action, tries] {
            if (PopUp_MainToolPalette() && gStartupDone && *PaletteTools_Running()) {
                action();
            } else if (tries > 0) {
                WhenStarted(action, tries - 1);
            } else {
                ADD_FAILURE() << "the program never waited in its main loop";
            }
        });
    }
};

int CountColour(const plat::Image& image, const RGB8& c) {
    return zdtest::ui::CountPixels(image, plat::Argb(c.red, c.green, c.blue));
}

TEST_F(PenPopUpsRun, ThePenColorPopUpRecoloursTheSelectedLineUnderUndo) {
    InstallLanguage();
    plat::Image shown;
    RGB8 five;
    int before = -1, after = -1, undone = -1;
    LineClass* line = nullptr;
    WhenStarted([&] {
        ASSERT_NE(gNamedColorTable, nullptr);
        five = gNamedColorTable->GetColor(5);
        PopUp_Command(kPenColorPopUp, -1, -1, kPopUpOpen);
        PopUpClass* pen = nullptr;
        ASSERT_TRUE(PopUp_FindByMenuId(kPenColorPopUp, &pen));
        HWND popUp = Win_GetAppWindow(pen->WindowId);
        ASSERT_TRUE(popUp && IsWindowVisible(popUp));
        shown = zdtest::ui::SnapshotClient(popUp);
        if (const char* out = std::getenv("ZD_PALETTE_PICTURES_OUT"))
            shown.SavePng((std::filesystem::path(out) / kGolden).string());

        HWND view = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(view, nullptr);
        line = new LineClass(Pt3D(-2, -2, 0), Pt3D(2, 2, 0));
        DocEntities()->Add(line);
        InvalidateRect(view, nullptr, TRUE);
        int16_t x = 0, y = 0;
        pen->GetItemPos(5, &x, &y);
        driver()
            .OnIdle([&, view] {
                before = CountColour(zdtest::ui::SnapshotClient(view), five);
                line->SetHighlighted(1);
            })
            .Click(popUp, x + 4, y + 4)
            .OnIdle([&, view] {
                EXPECT_TRUE(line->Header.lineStyle.GetColor().Equals(five));
                line->SetHighlighted(0);
                InvalidateRect(view, nullptr, TRUE);
            })
            .OnIdle([&, view] { after = CountColour(zdtest::ui::SnapshotClient(view), five); })
            .Menu(130 * 256 + 1)
            .OnIdle([&, view] {
                EXPECT_FALSE(line->Header.lineStyle.GetColor().Equals(five));
                // The pop-up's choice left the Select tool running after the menu command.
                EXPECT_STREQ(PaletteTools_Running(), "SelectTool_Run");
                InvalidateRect(view, nullptr, TRUE);
            })
            .OnIdle([&, view] {
                undone = CountColour(zdtest::ui::SnapshotClient(view), five);
                session.dialogs().ScriptMessageBox(plat::kIdNo);  // the changes are not kept
            })
            .Quit();
    });
    int rc = -1;
    ASSERT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
    EXPECT_EQ(rc, 0);

    const plat::Image golden =
        plat::Image::Load(zdtest::FixturesDir() + "/palettes/" + kGolden);
    ASSERT_FALSE(golden.IsNull()) << "no golden picture";
    EXPECT_EQ(zdtest::ui::CompareImages(WithoutStripText(shown), WithoutStripText(golden)), "");
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 0) << "the line is drawn in the chosen colour";
    EXPECT_EQ(undone, 0) << "Edit > Undo gives the line its colour back";
}

}  // namespace
