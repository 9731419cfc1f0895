// The roads of tool input and keyboard shortcuts in the running program on the headless host,
// with the saved document of three blocks opened from the command line: a typed "f" turns the
// view isometric, and the Block command follows the mouse in the X=, Y=, Z= boxes and takes its
// corner and sizes typed into the value-entry bar. The same steps are driven in the real
// program under Xvfb by tests/app/real_tool_input_road.sh; with its grabs named in the
// environment the pictures are compared:
//   ZD_SHORTCUT_REAL_BEFORE, ZD_SHORTCUT_REAL_AFTER  the document as opened, then after "f"
//   ZD_BLOCK_REAL_PICTURE                            the end of the Block road
// ZD_ROAD_PICTURES=folder keeps the headless pictures.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/menu_dispatch.h"
#include "app/other_menus.h"
#include "base/document_units.h"
#include "common/ui/program_road.h"
#include "display/repaint.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "platform/plat/system_dialogs.h"
#include "shell/command_line.h"

using namespace w32;

namespace zdtest {
namespace {

std::vector<int16_t>& ViewCommands() {
    static std::vector<int16_t> commands;
    return commands;
}
void RecordViewCommand(int16_t, int16_t item) {
    ViewCommands().push_back(item);
    DoViewMenuCommand(item);
}

// Screen points of the road (the real script moves the pointer to the same ones).
constexpr POINT kEmptySpot{1100, 800};  // no block there: the click only gives the focus
constexpr POINT kFirstHover{700, 500};
constexpr POINT kSecondHover{900, 650};
constexpr POINT kRest{1000, 850};

// The parts of the frame's picture that the real grab shows alike: the drawing area right of
// the palettes, the message line with the prompt right of the Solids palette, and the
// message bar with the entry bar's fields and the coordinate boxes (the free-memory figures and
// the palettes, windows of their own, left out).
struct Area {
    int left, top, width, height;
};
constexpr Area kDrawing{400, 200, 900, 600};
constexpr Area kMessageLine{105, 0, 800, 40};
constexpr Area kMessageBar{80, 0, 820, 45};

class ToolInputRoad : public ProgramRoadTest {
protected:
    ToolInputRoad() : ProgramRoadTest(Options{.inchPerPixel = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        ViewCommands().clear();
        kept_ = MenuDispatch_SetHandler(132, RecordViewCommand);
        document_ = dir.file("three_blocks.zd");
        std::filesystem::copy_file(zdtest::FixturesDir() + "/document/three_blocks.zd", document_,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        MenuDispatch_SetHandler(132, kept_);
        ProgramRoadTest::TearDown();
    }
    static int Blocks() { return static_cast<int>(Solids().size()); }
    // Runs the action once the program waits in its main loop with the document open.
    void WhenOpen(std::function<void()> action, int tries = 50) {
        driver().Advance(100).OnIdle([this, action, tries] {
            if (PopUp_MainToolPalette() && gStartupDone && *PaletteTools_Running() &&
                Blocks() == 3) {
                window_ = Win_GetAppWindow(gAppContext->activeWindow);
                // Where the message line and the message bar lie in the frame's picture (the
                // whole window, its menu bar included).
                RECT outer{};
                GetWindowRect(Win_FrameWindow(), &outer);
                const POINT frame{outer.left, outer.top};
                POINT line{0, 0}, bar{0, 0};
                ClientToScreen(Win_GetAppWindow(gMsgLineWindow), &line);
                ClientToScreen(Win_GetAppWindow(gMessageBarWindow), &bar);
                lineTop_ = static_cast<int>(line.y - frame.y);
                barTop_ = static_cast<int>(bar.y - frame.y);
                action();
            } else if (tries > 0) {
                WhenOpen(action, tries - 1);
            } else {
                ADD_FAILURE() << "the document never opened: palette "
                              << (PopUp_MainToolPalette() != nullptr) << " started "
                              << int(gStartupDone) << " running " << PaletteTools_Running()
                              << " blocks " << Blocks();
            }
        });
    }
    static plat::Image Crop(const plat::Image& image, const Area& a, int dy = 0) {
        return road::Crop(image, a.left, a.top + dy, a.width, a.height);
    }
    // Steps at screen points.
    void MoveTo(HWND window, POINT screen) { MoveAt(window, screen.x, screen.y); }
    void ClickAt(HWND window, POINT screen) { ProgramRoadTest::ClickAt(window, screen.x, screen.y); }
    // The frame's picture, kept under ZD_ROAD_PICTURES.
    static plat::Image Frame(const char* name) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, name);
        return frame;
    }
    // Compares a part of the headless picture with the real grab named by the variable.
    static void CompareWithGrab(const plat::Image& frame, const char* variable, const Area& area,
                                int dy = 0) {
        ProgramRoadTest::CompareWithGrab(frame, variable, area.left, area.top + dy, area.width,
                                         area.height, 16, 60);
    }
    // The program started as "zandor three_blocks.zd": the entry takes the file, the run opens it.
    int Run() {
        ParseCommandLineFiles({document_});
        const int rc = ProgramRoadTest::Run();
        CmdLine_FreeFiles();
        return rc;
    }
    void CloseWithoutSaving() {
        driver().OnIdle([] {
            if (gDocument && gDocument->modified)
                plat::ScriptedDialogs::Instance().ScriptMessageBox(plat::kIdNo);
        });
        driver().Quit();
    }

    MenuHandler kept_ = nullptr;
    std::string document_;
    int lineTop_ = 0;
    int barTop_ = 0;
};

TEST_F(ToolInputRoad, AnFKeyTurnsTheSavedDocumentIsometric) {
    InstallLanguage();
    plat::Image before;
    WhenOpen([&] {
        before = Frame("shortcut_before.png");
        CompareWithGrab(before, "ZD_SHORTCUT_REAL_BEFORE", kDrawing);
        ClickAt(window_, kEmptySpot);
        driver().Type("f").OnIdle([&] {
            EXPECT_EQ(ViewCommands(), std::vector<int16_t>{9}) << "Isometric View";
            const plat::Image after = Frame("shortcut_after.png");
            EXPECT_GT(ui::CountDifferences(Crop(before, kDrawing), Crop(after, kDrawing)), 2000)
                << "the view turned";
            CompareWithGrab(after, "ZD_SHORTCUT_REAL_AFTER", kDrawing);
        });
        CloseWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(ToolInputRoad, TheBlockCommandFollowsTheMouseAndTakesTypedValues) {
    InstallLanguage();
    plat::Image first, second;
    WhenOpen([&] {
        ClickAt(window_, kEmptySpot);
        // Isometric, then Window > Solids through the keyboard.
        driver().Type("f");
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            POINT block{15, 13};
            ClientToScreen(cells, &block);
            std::fprintf(stderr, "road: Block cell at %ld %ld\n", static_cast<long>(block.x),
                         static_cast<long>(block.y));
            driver().Click(cells, 15, 13);
            MoveTo(window_, kFirstHover);
            MoveTo(window_, {kFirstHover.x + 1, kFirstHover.y});
            driver().OnIdle([&] {
                EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunPrimitives");
                EXPECT_STRNE(MsgLine_GetShown(), "") << "the Block command prompts";
                first = Frame("block_first_hover.png");
            });
            MoveTo(window_, kSecondHover);
            MoveTo(window_, {kSecondHover.x + 1, kSecondHover.y});
            driver().OnIdle([&] {
                second = Frame("block_second_hover.png");
                EXPECT_GT(ui::CountDifferences(Crop(first, kMessageBar, barTop_),
                                               Crop(second, kMessageBar, barTop_)),
                          20)
                    << "the X=, Y=, Z= boxes follow the mouse";
            });
            // Typing starts in the current field, the length: the sizes 30 x 20 x 50, then
            // (Tab wrapping round) the corner (40, 0, 0).
            driver().Type("30").Key(VK_TAB).Type("20").Key(VK_TAB).Type("50").Key(VK_TAB);
            driver().Type("40").Key(VK_TAB).Type("0").Key(VK_TAB).Type("0").Key(VK_RETURN);
            MoveTo(window_, kRest);
            MoveTo(window_, {kRest.x + 1, kRest.y});
            driver().OnIdle([&] {
                ASSERT_EQ(Blocks(), 4) << "the typed block";
                SolidClass* made = nullptr;
                for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e;
                     e = e->GetNext())
                    if (auto* s = dynamic_cast<SolidClass*>(e->GetEnt()))
                        made = s;
                ASSERT_NE(made, nullptr);
                EXPECT_NEAR(InchesToUnits(made->Pts[0].x, -1), 40, 1e-6);
                EXPECT_NEAR(InchesToUnits(made->Dim[0], -1), 30, 1e-6);
                EXPECT_NEAR(InchesToUnits(made->Dim[1], -1), 20, 1e-6);
                EXPECT_NEAR(InchesToUnits(made->Dim[2], -1), 50, 1e-6);
                const plat::Image end = Frame("block_end.png");
                CompareWithGrab(end, "ZD_BLOCK_REAL_PICTURE", kDrawing);
                CompareWithGrab(end, "ZD_BLOCK_REAL_PICTURE", kMessageLine, lineTop_);
                CompareWithGrab(end, "ZD_BLOCK_REAL_PICTURE", kMessageBar, barTop_);
            });
            driver().Key(VK_ESCAPE);
            CloseWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
