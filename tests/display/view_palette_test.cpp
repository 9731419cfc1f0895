// The view-tools palette: its items, the marks of the display items, the display items' clicks
// (single and double), the Shift key that runs a tool once, and a display item clicked while a
// dynamic tool runs.
#include "display/views/view_palette.h"
#include "shell/ui_text.h"

#include "display/views/view_props_dlg.h"
#include "display/view_tools_fixture.h"
#include "menus/popup_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using plat::MouseButton;

// Each test starts with a palette created on top of the view-tools fixture and a top view window
// set. The tests drive the palette by calling its run and click functions, then read back the item
// marks, the render options and the draw count.
class ViewPalette : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ViewPalette_Create();
        ASSERT_NE(gViewPalette, nullptr);
        TopWindow(10, 7.5);
    }
    // An item's value doubles as its mark: 1.0 when marked, 0.0 when not.
    double Mark(int16_t item) { return gViewPalette->GetItemValue(item); }
};

// The name and the command name are compared with fixed strings, the title and the tip with
// whatever the text table holds for their ids.
TEST_F(ViewPalette, TheNineItemsWithTheirKeyNamesAndTitle) {
    EXPECT_EQ(gViewPalette->GetNumItems(), kViewItemCount);
    EXPECT_EQ(gViewPalette->GetMenuId(), kViewPaletteId);
    EXPECT_EQ(gViewPalette->Name, "ViewTools:");
    EXPECT_EQ(gViewPalette->Title, Menu_Text(4463));
    EXPECT_EQ(gViewPalette->GetItemCmdName(kViewItemDynRotate), "Dyn Rotate");
    EXPECT_EQ(gViewPalette->GetItemIcon(kViewItemPerspective), 282);
    EXPECT_EQ(gViewPalette->GetItemTip(kViewItemZoomWindow), Menu_Text(589));
}

TEST_F(ViewPalette, TheDisplayItemsAreMarkedByTheDisplaySettings) {
    struct Case {
        uint8_t mode, envMap;
        int16_t marked;  // -1 none of items 4-7
    };
    // Several modes can share one item: 1 and 12 both mark Wireframe, 6 and 23 both mark Shaded.
    // Mode 6 with the environment map on marks none of the four, and neither does mode 32.
    for (const Case& c : {Case{1, 0, kViewItemWireframe}, Case{12, 0, kViewItemWireframe},
                          Case{8, 0, kViewItemHiddenDimmed}, Case{7, 0, kViewItemHidden},
                          Case{6, 0, kViewItemShaded}, Case{23, 0, kViewItemShaded},
                          Case{6, 1, -1}, Case{32, 0, -1}}) {
        // Packs both settings into one number, so a failure traced as 61 is mode 6 with the map
        // on.
        SCOPED_TRACE(int(c.mode) * 10 + c.envMap);
        gRenderOptions->StaticMode = c.mode;
        gRenderOptions->UseEnvironmentMap = c.envMap;
        ASSERT_EQ(ViewPalette_SetMarks(), 1);
        // All four items are checked, so a mark left over from the previous case fails as well as
        // a missing one.
        for (int16_t i = kViewItemWireframe; i <= kViewItemShaded; ++i)
            EXPECT_EQ(Mark(i), i == c.marked ? 1.0 : 0.0) << i;
    }
    gCurrentView->SetPerspective(1);
    ViewPalette_SetMarks();
    EXPECT_EQ(Mark(kViewItemPerspective), 1.0);
    gCurrentView->SetPerspective(0);
    ViewPalette_SetMarks();
    EXPECT_EQ(Mark(kViewItemPerspective), 0.0);
}

TEST_F(ViewPalette, ShadedTurnsTheEnvironmentMapOffAndRedraws) {
    gRenderOptions->StaticMode = 6;
    gRenderOptions->UserShadedStaticMode = 4;
    gRenderOptions->UseEnvironmentMap = 1;
    ViewPalette_SetMarks();
    EXPECT_EQ(Mark(kViewItemShaded), 0.0);
    View_ResetCommandLog();
    // A negative argument names the item to run directly; 0 runs the palette's current item, as
    // the later tests do.
    ViewToolPalette_Run(-kViewItemShaded);
    EXPECT_EQ(gRenderOptions->UseEnvironmentMap, 0);
    // The mode comes from UserShadedStaticMode, so it goes from 6 to 4 instead of staying at 6.
    EXPECT_EQ(gRenderOptions->StaticMode, 4);
    EXPECT_EQ(Mark(kViewItemShaded), 1.0);
    EXPECT_EQ(View_DrawViewCount(), 1);
    // The other display items set their modes.
    for (auto [item, mode] : {std::pair{kViewItemWireframe, 1}, {kViewItemHiddenDimmed, 8},
                              {kViewItemHidden, 7}}) {
        ViewToolPalette_Run(static_cast<int16_t>(-item));
        EXPECT_EQ(gRenderOptions->StaticMode, mode);
        EXPECT_EQ(Mark(item), 1.0);
    }
}

TEST_F(ViewPalette, ADoubleClickOnPerspectiveLeavesItAsItWas) {
    ASSERT_EQ(gMainView->IsPerspective(), 0);
    gViewPalette->SetCurrentItem(kViewItemPerspective);
    // The first click of the double click switches it...
    ViewToolPalette_Run(0);
    EXPECT_EQ(gMainView->IsPerspective(), 1);
    EXPECT_EQ(Mark(kViewItemPerspective), 1.0);
    // ...the double click opens the view properties, then switches it back.
    ASSERT_TRUE(Win_RegisterDialogClasses());
    // Set by hand in place of a real double click; the run is expected to clear it again.
    gViewPalette->DoubleClicked = 1;
    int16_t seenPerspective = -1;
    // The callback has to be queued before the run, because the run does not return until the
    // dialog has ended.
    driver().OnIdle([&] {
        qenViewPropsDlgC* dlg = ViewPropsDlg_Current();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->View(), gCurrentView);
        // Sampled while the dialog is open: 1 here and 0 after the run show that the switch back
        // waits for the dialog to close. A value still at -1 would mean the callback never got
        // this far.
        seenPerspective = gMainView->IsPerspective();
        dlg->End(0);
        // The empty message gives a waiting message loop something to wake on, so that it can
        // notice the dialog has ended.
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    });
    ASSERT_TRUE(session.Run([] { ViewToolPalette_Run(0); }));
    EXPECT_EQ(seenPerspective, 1);
    EXPECT_EQ(gMainView->IsPerspective(), 0);
    EXPECT_EQ(gViewPalette->DoubleClicked, 0);
    EXPECT_EQ(ViewPalette_LastItem(), kViewItemPerspective);
    EXPECT_EQ(Mark(kViewItemPerspective), 0.0);
}

TEST_F(ViewPalette, WithShiftHeldAToolRunsOnce) {
    const double w = Width(gMainView);
    // One dynamic zoom drag to the left; without Shift the loop would wait for the next drag.
    gAppContext->inputCells[3] = 1234;
    // Only one drag is queued. Ten pixels to the left leave 95% of the width, so a window 10 wide
    // would become 9.5.
    driver().Press(hwnd, 140, 50).Move(hwnd, 130, 50).Release(hwnd, 130, 50);
    ASSERT_TRUE(session.Run([] { ViewToolPalette_Run(-kViewItemDynZoom); }));
    EXPECT_NEAR(Width(gMainView), w * 0.95, 1e-9);
    EXPECT_EQ(ViewPalette_RunningItem(), -1);
    gAppContext->inputCells[3] = 0;
}

TEST_F(ViewPalette, ADisplayItemClickedDuringDynamicPanRedrawsAndPanKeepsTheHighlight) {
    gViewPalette->SetCurrentItem(kViewItemDynPan);
    int16_t highlighted = -1, running = -1;
    int32_t draws = 0;
    driver()
        .OnIdle([&] {
            // A click on Hidden while the pan waits for its drag.
            View_ResetCommandLog();
            // Moves the highlight to Hidden first, as a click would, so the check below proves
            // that the click handler returns it to the pan item.
            gViewPalette->SetCurrentItem(kViewItemHidden);
            ViewPalette_OnClick(gViewPalette, 1);
            // These values are captured inside the callback because the Escape queued next ends
            // the pan, after which the running item is -1.
            highlighted = gViewPalette->GetCurrentItem();
            running = ViewPalette_RunningItem();
            draws = View_DrawViewCount();
        })
        .Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { ViewToolPalette_Run(0); }));
    EXPECT_EQ(gRenderOptions->StaticMode, 7);
    EXPECT_GE(draws, 1);
    EXPECT_EQ(highlighted, kViewItemDynPan);
    EXPECT_EQ(running, kViewItemDynPan);
    EXPECT_EQ(ViewPalette_RunningItem(), -1);
    EXPECT_EQ(Mark(kViewItemHidden), 1.0);
}

}  // namespace
}  // namespace zdtest
