// What a new user meets while typing into a tool in the running program on the headless host,
// on the road tests/app/real_typed_input_road.sh takes in the real program under Xvfb (the same
// screen points on a 1280 x 1024 screen): a 4 x 3 x 2 block typed into the Block cell's bar in
// the top view, picked with the Select tool and turned with XForm > Rotate in its first method
// (by three points). Backspace with the pointer in the view erases in the entry bar and leaves
// the block; the centre clicked and 90 typed turns it a quarter; Control pressed and let go
// before the next centre makes that turn a copy, and the prompt says so.
#include <cstdlib>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "document/select_set.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "menus/main_tool_palette.h"
#include "model/gei_entity.h"
#include "select/xform_rotate.h"
#include "select/xform_tool.h"

namespace zdtest {
namespace {

using namespace w32;

class TypedInputRoad : public RealRoad {
protected:
    // The box of a solid in the plane of the top view.
    struct Extents {
        double dx = 0, dy = 0;
    };
    static Extents ExtentsOf(EntData* e) {
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        GEI_GetBoundingBox(e, 0, &lo, &hi);
        return {hi.x - lo.x, hi.y - lo.y};
    }
    // The typed block of the README's first steps in the top view; then() runs after.
    void TypedBlock(std::function<void()> then) {
        driver().Key('D');  // the top view
        ShowSolidsPalette();
        driver().OnIdle([this, then] {
            ClickSolidsCell(0, "Block cell");
            for (char c : std::string("4\t3\t2\t0\t0\t0"))
                driver().Key(c == '\t' ? VK_TAB : c);
            driver().Key(VK_RETURN).Key(VK_ESCAPE);
            driver().OnIdle(then);
        });
    }
    // XForm > Rotate out of the Tools palette's cell 12 (its pop-out one row of 30 pixels).
    void ChooseRotate() {
        const POINT cell = ItemOnScreen(PopUp_MainToolPalette(), 12);
        Note("XForm cell", cell);
        driver().Advance(1000);
        ChooseAt(tools_, cell, POINT{cell.x + 32 + 30 * kXformRotate, cell.y});
    }
    std::string FieldText(int field) {
        char text[64] = "";
        GetWindowTextA(EntryBar_Edit(field), text, sizeof text);
        return text;
    }
};

TEST_F(TypedInputRoad, RotateTakesATypedAngleAndCopiesOnceControlWasPressed) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    const Pt3D centre(2, 1.5, 2);
    std::string shownBefore, erased, copyPrompt;
    WhenStarted([&] {
        TypedBlock([&] {
            ASSERT_EQ(Solids().size(), 1u);
            ClickAt(tools_, ItemOnScreen(PopUp_MainToolPalette(), 0).x,
                    ItemOnScreen(PopUp_MainToolPalette(), 0).y);
            ClickOn(Pt3D(2, 0, 2), "the block's front edge");
            driver().OnIdle([&] { ASSERT_EQ(Select_Count(1), 1) << "the block picked"; });
            ChooseRotate();
            driver().OnIdle([&] {
                ASSERT_EQ(Xform_RotateMethod(), 1) << "by three points, the first method";
                ASSERT_EQ(EntryBar_FieldCount(), 1);
                shownBefore = FieldText(0);
            });
            // Backspace with the pointer in the view: the bar's, never the selection's.
            MoveTo(Pt3D(3, 2.5, 2));
            driver().Key(VK_BACK);
            driver().OnIdle([&] {
                EXPECT_EQ(Solids().size(), 1u) << "the block is not deleted";
                EXPECT_EQ(Select_Count(1), 1);
                erased = FieldText(0);
            });
            // The centre clicked, 90 typed and Enter: a quarter turn about the work plane's
            // normal through the centre.
            ClickOn(centre, "the rotation's centre");
            driver().Key('9').Key('0').Key(VK_RETURN);
            MoveTo(Pt3D(6, 5, 2));
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                const Extents e = ExtentsOf(Solids()[0]);
                EXPECT_NEAR(e.dx, 3, 1e-6) << "turned a quarter";
                EXPECT_NEAR(e.dy, 4, 1e-6);
            });
            // Control pressed and let go, then the centre and 90: a turned copy.
            driver().KeyDown(VK_CONTROL).KeyUp(VK_CONTROL);
            driver().OnIdle([&] { copyPrompt = MsgLine_GetPrompt() ? MsgLine_GetPrompt() : ""; });
            driver().Advance(1000);  // no double click with the first centre
            ClickOn(centre, "the copy's centre");
            driver().Key('9').Key('0').Key(VK_RETURN);
            MoveTo(Pt3D(6, 5, 2));
            driver().OnIdle([&] {
                const auto solids = Solids();
                ASSERT_EQ(solids.size(), 2u) << "the original and its copy";
                EXPECT_NEAR(ExtentsOf(solids[0]).dx, 3, 1e-6) << "the original stays";
                EXPECT_NEAR(ExtentsOf(solids[1]).dx, 4, 1e-6) << "the copy turned on";
                EXPECT_NEAR(ExtentsOf(solids[1]).dy, 3, 1e-6);
            });
            driver().Key(VK_ESCAPE);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(shownBefore.empty());
    EXPECT_EQ(erased, shownBefore.substr(0, shownBefore.size() - 1))
        << "Backspace erased the angle field's last character";
    EXPECT_NE(copyPrompt.find(Xform_Text(5787)), std::string::npos)
        << "the prompt says the pass copies: " << copyPrompt;
}

}  // namespace
}  // namespace zdtest
