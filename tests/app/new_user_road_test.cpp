// What a new user meets on the main road in the running program on the headless host: a new
// document's view at full size (72 pixels to the inch in the window it was made for), so that a
// typed 4 x 3 x 2 block is a box of some hundred pixels, and the prompts that join two texts as
// two sentences.
#include "common/ui/program_road.h"
#include "input/message_line.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class NewUserRoad : public RealRoad {};

// The first view is made at 72 pixels to the inch for the document window's first size and
// keeps what it shows as the window is maximised: some twelve inches across, not hundreds. The
// block typed into the entry bar is a box of some hundred pixels in the top view.
TEST_F(NewUserRoad, ANewDocumentsViewIsAtFullSize) {
    InstallLanguage();
    WhenStarted([&] {
        ASSERT_NE(gMainView, nullptr);
        const double across = gMainView->viewMax.x - gMainView->viewMin.x;
        EXPECT_GT(across, 8.0) << "inches across the window";
        EXPECT_LT(across, 30.0) << "inches across the window";
        driver().Key('D');  // the top view
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ClickSolidsCell(0, "Block cell");
            driver().Key('4').Key(VK_TAB).Key('3').Key(VK_TAB).Key('2').Key(VK_RETURN);
            driver().Key(VK_ESCAPE);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                const POINT a = PixelOf(Pt3D(0, 0, 2)), b = PixelOf(Pt3D(4, 3, 2));
                const double perInch = (gMainView->sMaxX - gMainView->sMinX) /
                                       (gMainView->viewMax.x - gMainView->viewMin.x);
                EXPECT_NEAR(b.x - a.x, 4 * perInch, 2) << "4 inches";
                EXPECT_NEAR(a.y - b.y, 3 * perInch, 2) << "3 inches";
                EXPECT_GT(b.x - a.x, 150) << "a box of some hundred pixels";
            });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Subtract and Extrude with nothing selected ask for picks, more than one allowed: the prompt
// and "Click again to pick more." stand as two sentences on the message line.
TEST_F(NewUserRoad, APickPromptAndItsMorePicksTextAreTwoSentences) {
    struct Step {
        int16_t cell, item;
        const char* name;
        const char* prompt;
    };
    static const Step steps[] = {
        {2, 1, "Subtract", "Pick the solid to subtract from. Click again to pick more."},
        {1, 1, "Extrude",
         "Pick closed curves or a face to extrude along two points. Click again to pick more."},
    };
    InstallLanguage();
    int checked = 0;
    std::function<void(size_t)> next = [&](size_t k) {
        if (k == std::size(steps)) {
            driver().Quit();
            return;
        }
        const Step& step = steps[k];
        ChooseFromSolidsCell(step.cell, step.item, "Solids cell", step.name, [&, k, &step] {
            const char* prompt = MsgLine_GetPrompt();
            ASSERT_NE(prompt, nullptr);
            EXPECT_STREQ(prompt, step.prompt) << step.name;
            ++checked;
            driver().Key(VK_ESCAPE).Key(VK_ESCAPE);
            driver().OnIdle([&, k] { next(k + 1); });
        });
    };
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] { next(0); });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace zdtest
