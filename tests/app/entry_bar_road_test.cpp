// The value-entry bar on the main road in the running program on the headless host, the roads
// tests/app/real_entry_bar_road.sh takes in the real program: File > New (Ctrl+N or the menu)
// while a value is typed into the Block command's bar opens the new document and the program
// answers on; after a file dialog (Ctrl+O, cancelled) Tab moves from field to field again, so
// 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Enter gives a 4 x 3 x 2 block.
#include "common/ui/program_road.h"
#include "input/entry_bar.h"
#include "model/gei_entity.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT kFileNew = 129 * 256 + 1;

class EntryBarRoad : public ProgramRoadTest {
protected:
    EntryBarRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}

    // The sizes of the one block of the document.
    static void ExpectBlock(double length, double depth, double height) {
        const std::vector<SolidClass*> blocks = Solids(122);
        ASSERT_EQ(blocks.size(), 1u);
        Pt3D lo, hi;
        GEI_GetBoundingBox(blocks[0], 0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, length, 1e-9);
        EXPECT_NEAR(hi.y - lo.y, depth, 1e-9);
        EXPECT_NEAR(hi.z - lo.z, height, 1e-9);
    }
};

// Ctrl+N and File > New through the menu bar, each with 5 typed into the bar's first field: a
// second document window comes up, active, and the program goes on answering.
class FileNewRoad : public EntryBarRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(FileNewRoad, WhileAValueIsTypedOpensTheNewDocument) {
    const bool byKey = GetParam();
    InstallLanguage();
    HWND first = nullptr;
    WhenStarted([&, byKey] {
        first = window_;
        ShowSolidsPalette();
        driver().OnIdle([&, byKey] {
            ClickSolidsCell(0, "Block cell");
            driver().Key('5');
            driver().OnIdle([&] {
                ASSERT_TRUE(EntryBar_Exists());
                EXPECT_NE(GetFocus(), first) << "the typed value's field has the keyboard";
            });
            if (byKey)
                driver().Key('N', ui::kCtrl);
            else
                driver().Menu(kFileNew);
            driver().OnIdle([&] {
                EXPECT_EQ(DrawWindow_CountModelWindows(), 2);
                HWND now = DocWindow();
                EXPECT_NE(now, first);
                EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(GetParent(now), WM_MDIGETACTIVE, 0, 0)),
                          now);
                EXPECT_EQ(GetFocus(), now);
            });
            // The program answers on: the Block cell in the new document.
            driver().Key(VK_ESCAPE);
            ClickSolidsCell(0, "Block cell");
            driver().Key('4').Key(VK_TAB).Key('3').Key(VK_TAB).Key('2').Key(VK_RETURN);
            driver().OnIdle([] { ExpectBlock(4, 3, 2); });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndByMenu, FileNewRoad, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "CtrlN" : "FileMenu";
                         });

// Ctrl+O, the keys let go while the dialog is up, Escape in the dialog; then the Block cell and
// the sizes typed field by field.
TEST_F(EntryBarRoad, TabMovesOnAfterAFileDialog) {
    InstallLanguage();
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            session.dialogs().ScriptCancel(plat::DialogKind::OpenFile);
            driver().KeyDown(VK_CONTROL).KeyDown('O', "");
            driver().OnIdle([&] {
                ASSERT_EQ(session.dialogs().Questions().size(), 1u) << "the open dialog came up";
                EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "Ctrl was let go in the dialog";
            });
            ClickSolidsCell(0, "Block cell");
            for (int key : std::initializer_list<int>{'4', VK_TAB, '3', VK_TAB, '2', VK_TAB, '0',
                                                      VK_TAB, '0', VK_TAB, '0', VK_RETURN})
                driver().Key(key);
            driver().OnIdle([] { ExpectBlock(4, 3, 2); });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
