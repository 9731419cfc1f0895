// The road of the hot button in the running program on the headless host: the HOT Button
// method of the Point tool with 0, 0, 0 typed into its entry bar makes a hot button at the
// origin (Type Hot Button), drawn as a raised button with its label; given the standard-view
// action for view 2, a click on it during Single Line shows the front view and the line tool
// takes no point from that press. tests/app/real_hot_button_road.sh takes the road in the real
// program (whose button keeps its first fields); ZD_HOT_BUTTON_REAL_PICTURE=its picture
// compares the two over the drawing area.
#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "entities/hot_button.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class HotButtonRoad : public InchPerPixelRoad {};

TEST_F(HotButtonRoad, ATypedButtonShowsItsLabelAndAClickDuringALineToolChangesTheView) {
    InstallLanguage();
    WhenStarted([&] {
        gLastPointSelect = 3;  // the HOT Button method, as the tool options remember it
        const plat::Image before = ui::Snapshot(window_);
        ChooseLineTool(4);
        driver().Advance(600);
        driver().OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "CrvTool_RunLines");
            EXPECT_EQ(gLastPointSelect, 3);
            EXPECT_TRUE(EntryBar_Exists());
            EXPECT_STREQ(MsgLine_GetPrompt(), "Click where the hot button goes.");
        });
        driver().Type("0").Key(VK_TAB).Type("0").Key(VK_TAB).Type("0").Key(VK_RETURN);
        driver().OnIdle([&, before] {
            const std::vector<HotButtonClass*> buttons = Live<HotButtonClass>();
            ASSERT_EQ(buttons.size(), 1u);
            HotButtonClass* button = buttons[0];
            ASSERT_TRUE(button->HasPts());
            EXPECT_NEAR(button->Pts[0].x, 0.0, 1e-9);
            EXPECT_STREQ(button->Label, "HOT");
            button->Flags = HOT_STANDARD_VIEW;
            button->View = 2;
            const POINT at = ScreenOf(Pt3D(0, 0, 0));
            // A repaint draws it over the shaded scene as the typed one was drawn.
            InvalidateRect(window_, nullptr, TRUE);
            driver().OnIdle([&, before, at] {
                const plat::Image drawn = ui::Snapshot(window_);
                CompareWithGrab("ZD_HOT_BUTTON_REAL_PICTURE", "hot_button_road.png", 500, 120, 900,
                                700);
                const POINT local = Local(window_, at.x, at.y);
                EXPECT_GT(ChangedAround(before, drawn, local, 14), 20)
                    << "the button and its label";
            });

            ChooseLineTool(0);
            driver().Advance(600);
            Note("the hot button", at);
            MoveAt(window_, at.x - 3, at.y - 3);
            ClickAt(at);
            MoveAt(window_, 1500, 900);
            driver().OnIdle([&] {
                ASSERT_NE(gMainView, nullptr);
                EXPECT_EQ(gMainView->Header.subtype, 2) << "views-menu item 4: the front view";
                EXPECT_TRUE(Live<LineClass>().empty()) << "the press went to the button";
                driver().Key(VK_ESCAPE);
                session.dialogs().ScriptMessageBox(IDNO);
                CloseFrame();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    gLastPointSelect = 0;
}

}  // namespace
}  // namespace zdtest
