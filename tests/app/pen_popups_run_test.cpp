// The Pen Color pop-up in the running program on the headless host: its picture after the
// start-up (swatches and frames; the strip's text is left out), and a click on a cell with a
// line selected recolouring the line in the view, taken back by Edit > Undo. The Pen menu's
// colours in the running program: red for two selected lines in one undo step, then blue with
// nothing selected as the default that zdPrefs.ini keeps and that a line drawn next takes.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <fstream>
#include <sstream>

#include "common/ui/program_road.h"
#include "base/app_folders.h"
#include "document/entity_defaults.h"
#include "document/undo/undo_list.h"
#include "menus/menu_bar.h"
#include "base/named_color_table.h"
#include "curves/line_class.h"
#include "menus/pen_defaults.h"
#include "menus/popup_table.h"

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

class PenPopUpsRun : public zdtest::ProgramRoadTest {};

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

// Pen > Pen Color > red with two lines selected: both draw red, one undo step named by the
// colour command, the red item checked; Edit > Undo gives the lines back their colour. With
// nothing selected, blue becomes the default pen colour in zdPrefs.ini and the next line drawn
// with the Lines cell is blue.
TEST_F(PenPopUpsRun, ThePenMenusColoursGoToTheSelectionOrTheDefaultPen) {
    InstallLanguage();
    const RGB8 red(255, 0, 0), blue(0, 0, 255);
    int redBefore = -1, redAfter = -1, redUndone = -1, blueBefore = -1, blueDrawn = -1;
    std::string undoText, prefs;
    bool redChecked = false, blueChecked = false;
    LineClass* a = nullptr;
    LineClass* b = nullptr;
    // What the drawn line is, read while the document is open (it is freed at the quit).
    bool drawnIsNewLine = false, drawnIsBlue = false;
    WhenStarted([&] {
        HWND view = Win_GetAppWindow(gAppContext->activeWindow);
        HWND tools = Win_GetAppWindow(PopUp_MainToolPalette()->WindowId);
        ASSERT_TRUE(view && tools);
        SelectDrawWindow(gAppContext->activeWindow, 0);
        const auto at = [](int x, int y) {
            Pt3D p;
            gCurrentView->PixelToModel(static_cast<int16_t>(x), static_cast<int16_t>(y), &p.x,
                                       &p.y, &p.z);
            return p;
        };
        a = new LineClass(at(100, 150), at(500, 350));
        b = new LineClass(at(100, 350), at(500, 150));
        for (LineClass* l : {a, b})
            DocEntities()->Add(l);
        InvalidateRect(view, nullptr, TRUE);
        // The steps run after this function returned: they keep copies of what they use.
        POINT t{0, 0};
        ClientToScreen(tools, &t);
        const auto pixels = [view](const RGB8& c) {
            return CountColour(zdtest::ui::SnapshotClient(view), c);
        };
        const auto redraw = [view] { InvalidateRect(view, nullptr, TRUE); };
        driver()
            .OnIdle([&, pixels, redraw] {
                redBefore = pixels(red);  // the triad's red axis
                a->SetHighlighted(1);
                b->SetHighlighted(1);
            })
            .Menu(188 * 256 + 3)
            .OnIdle([&, pixels, redraw] {
                EXPECT_TRUE(a->Header.lineStyle.GetColor().Equals(red));
                EXPECT_TRUE(b->Header.lineStyle.GetColor().Equals(red));
                undoText = qenMenuBar::ItemText(130, 1);
                redChecked = qenMenuBar::IsItemChecked(188, 3);
                // Without the selection's colour over them.
                a->SetHighlighted(0);
                b->SetHighlighted(0);
                redraw();
            })
            .OnIdle([&, pixels] { redAfter = pixels(red); })
            .Menu(130 * 256 + 1)
            .OnIdle([&, pixels, redraw] {
                EXPECT_FALSE(a->Header.lineStyle.GetColor().Equals(red));
                redraw();
            })
            .OnIdle([&, pixels, redraw] {
                redUndone = pixels(red);
                blueBefore = pixels(blue);
            })
            // Nothing selected: the default pen, kept in zdPrefs.ini.
            .Menu(188 * 256 + 7)
            .OnIdle([&, pixels, redraw] {
                EXPECT_TRUE(gEntityDefaults.pen.GetColor().Equals(blue));
                EXPECT_FALSE(a->Header.lineStyle.GetColor().Equals(blue));
                blueChecked = qenMenuBar::IsItemChecked(188, 7);
                std::string path;
                FILE_GetIniFilePath(path, 2, 0);
                std::ifstream in(path);
                std::ostringstream text;
                text << in.rdbuf();
                prefs = text.str();
            })
            // The Lines cell, then a line from two clicks, then the Select cell.
            .Click(tools, 15 - t.x, 109 - t.y)
            .Move(view, 100, 60)
            .Click(view, 100, 60)
            .Move(view, 200, 60)
            .Move(view, 300, 60)
            .Click(view, 300, 60)
            .Click(tools, 15 - t.x, 85 - t.y)
            .Move(view, 20, 20)
            .OnIdle([&, pixels, redraw] {
                EntData* drawn =
                    DocEntities()->GetLast() ? DocEntities()->GetLast()->GetEnt() : nullptr;
                ASSERT_NE(drawn, nullptr);
                drawnIsNewLine = drawn != static_cast<EntData*>(b) && drawn->IsType(QEN_LINE);
                drawnIsBlue = drawn->Header.lineStyle.GetColor().Equals(blue);
                drawn->SetHighlighted(0);  // drawn in its own colour
                redraw();
            })
            .OnIdle([&, pixels, redraw] {
                blueDrawn = pixels(blue);
                session.dialogs().ScriptMessageBox(plat::kIdNo);  // the changes are not kept
            })
            .Quit();
    });
    int rc = -1;
    ASSERT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
    EXPECT_EQ(rc, 0);
    EXPECT_GT(redAfter, redBefore + 400) << "both lines draw red";
    EXPECT_EQ(redUndone, redBefore) << "Edit > Undo gives the lines their colour back";
    EXPECT_EQ(undoText, "Undo Pen Color\tCtrl+Z");
    EXPECT_TRUE(redChecked);
    EXPECT_TRUE(blueChecked);
    EXPECT_NE(prefs.find("PenColor=0,0,255"), std::string::npos) << prefs;
    EXPECT_TRUE(drawnIsNewLine) << "a line was drawn";
    EXPECT_TRUE(drawnIsBlue);
    EXPECT_GT(blueDrawn, blueBefore + 100) << "the new line draws blue";
}

}  // namespace
