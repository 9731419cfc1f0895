// A whole tool session through the program's windows: a test tool prompts, collects its first
// point with a click, follows the cursor with a rubber-band line, takes typed values from the
// value-entry bar and ends; the message line and the message bar are compared with their golden
// pictures, and the drawing window is left as it was.
#include "app/shell_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "common/test_support.h"
#include "display/draw_window_ops.h"
#include "display/render_options.h"
#include "display/repaint.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// The golden pictures: tests/fixtures/input/ (ZD_INPUT_PICTURES_OUT=folder writes the pictures
// taken, to be checked by eye before they replace the golden ones).
constexpr const char* kGoldenLine = "session_message_line.png";
constexpr const char* kGoldenBar = "session_message_bar.png";

// The test tool: a line from a clicked start, its length and angle typed into the bar.
struct TestTool {
    bool bandShown = false;
    int16_t from[2] = {0, 0};
    int16_t to[2] = {0, 0};
    int commits = 0;
    std::vector<std::string> texts;

    static TestTool* running;

    void Band() const {
        if (gAppContext)
            W2D_SelectWindow(gAppContext->activeWindow);
        W2D_SetPen(2, 1, 1);  // XOR: drawing it twice removes it
        W2D_LineTo(from[0], from[1], to[0], to[1]);
        W2D_SetPen(1, 1, 1);
    }
    void HideBand() {
        if (bandShown)
            Band();
        bandShown = false;
    }
    static void Feedback(InputEvent* event, Pt3D* point, int16_t phase) {
        TestTool& tool = *running;
        if (event->count < 1 || (phase != 0 && phase != 2) || !gCurrentView)
            return;
        tool.HideBand();
        gCurrentView->ProjectToPixel16(event->RefPts(0), &tool.from[0], &tool.from[1]);
        gCurrentView->ProjectToPixel16(*point, &tool.to[0], &tool.to[1]);
        tool.Band();
        tool.bandShown = true;
    }
    static void Values(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                       int16_t) {
        TestTool& tool = *running;
        ++tool.commits;
        tool.texts = {&texts[0], &texts[kEntryBarTextSize]};
        EVT_RequestEnter();  // the typed values finish the line
    }
    void Run() {
        running = this;
        MsgLine_Show(1, 0, "Pick the start of the line");
        const char* labels[4] = {"Length", "Angle", "", ""};
        const double values[2] = {0.0, 0.0};
        const uint8_t kinds[2] = {kEntryLength, kEntryAngle};
        EntryBar_SetFields(2, labels, values, kinds);
        EntryBar_SetHandler(Values, 1);
        InputEvent event(2, 2);
        event.feedback = Feedback;
        event.Collect(1);
        HideBand();
        EntryBar_SetHandler(nullptr, 1);
        MsgLine_Show(1, 0, "");
        running = nullptr;
    }
};
TestTool* TestTool::running = nullptr;

class ToolSessionTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        MessageBarWindow_Create();
        Win_SetFrameBars(Win_GetAppWindow(gMsgLineWindow), OfKind(WINDOW_KIND_MESSAGE_BAR));
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EntryBar_SetExists(true);
        MsgLine_Reset();
        MsgLine_ResetCoordinates();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        gBreakFlag = 0;
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        line_ = Win_GetAppWindow(gMsgLineWindow);
        bar_ = OfKind(WINDOW_KIND_MESSAGE_BAR);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(line_, nullptr);
        ASSERT_NE(bar_, nullptr);
        // The bars paint themselves as in the running program (status area, coordinate labels).
        gRenderOptions = new RenderOptions();
        ShowWindow(line_, SW_SHOWNA);
        ShowWindow(bar_, SW_SHOWNA);
        InvalidateRect(line_, nullptr, TRUE);
        InvalidateRect(bar_, nullptr, TRUE);
        PumpAllPending();
    }
    void TearDown() override {
        delete gRenderOptions;
        gRenderOptions = nullptr;
        EntryBar_SetExists(false);
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    static HWND OfKind(int16_t kind) {
        for (int16_t i = 0; i < gWindowCount; ++i)
            if (gWindows[i] && gWindows[i]->kind == kind)
                return Win_GetAppWindow(gWindows[i]->id);
        return nullptr;
    }
    static uint32_t TextColour() {
        RGB8 c{};
        W2D_GetSysColor(3, &c);
        return 0xFF000000u | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
    }
    static std::string Shown(int field) {
        char text[256] = {};
        GetWindowTextA(EntryBar_Edit(field), text, sizeof text);
        return text;
    }
    // The picture against its golden one (written out on request).
    static void ExpectGolden(const plat::Image& shown, const char* name) {
        if (const char* out = std::getenv("ZD_INPUT_PICTURES_OUT"))
            shown.SavePng((std::filesystem::path(out) / name).string());
        const plat::Image golden =
            plat::Image::Load(zdtest::FixturesDir() + "/input/" + name);
        ASSERT_FALSE(golden.IsNull()) << "no golden picture " << name;
        EXPECT_EQ(ui::CompareImagesWithin(shown, golden, 8, 40), "") << name;
    }
    HWND window_ = nullptr, line_ = nullptr, bar_ = nullptr;
};

TEST_F(ToolSessionTest, ATypedLineShowsItsPromptFieldsAndCoordinatesAndLeavesNoTrace) {
    const plat::Image before = ui::SnapshotClient(window_);
    plat::Image banded, linePicture, barPicture;
    TestTool tool;
    driver()
        .Move(window_, 100, 90)
        .Click(window_, 100, 90)
        .Move(window_, 180, 140)
        .Move(window_, 220, 160)
        .OnIdle([&] { banded = ui::SnapshotClient(window_); })
        .Key('1', ui::kNoMods, "1")
        .Key('0', ui::kNoMods, "0")
        .Key(VK_TAB)
        .Key('5', ui::kNoMods, "5")
        .OnIdle([&] {
            linePicture = ui::SnapshotClient(line_);
            barPicture = ui::SnapshotClient(bar_);
        })
        .Key(VK_RETURN);
    ASSERT_TRUE(session.Run([&] { tool.Run(); }));

    // The rubber band followed the cursor and is gone after the tool.
    ASSERT_FALSE(banded.IsNull());
    EXPECT_GT(ui::CountDifferences(before, banded), 40) << "the rubber band was drawn";
    EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "") << "no trace left";

    // The typed values reached the tool.
    ASSERT_EQ(tool.commits, 1);
    ASSERT_EQ(tool.texts.size(), 2u);
    EXPECT_NEAR(std::atof(tool.texts[0].c_str()), UnitsToInches(10, -1), 1e-9);
    EXPECT_NEAR(std::atof(tool.texts[1].c_str()), 5.0, 1e-9);

    // The message line showed the prompt from x 7 on.
    ASSERT_FALSE(linePicture.IsNull());
    const ui::Box prompt = ui::BoundingBox(linePicture, TextColour());
    ASSERT_FALSE(prompt.empty);
    EXPECT_GE(prompt.left, 7);
    EXPECT_LE(prompt.left, 9);
    // The message bar showed the two fields and the coordinates right of the status area.
    ASSERT_FALSE(barPicture.IsNull());
    plat::Image coordinates = barPicture;
    for (int y = 0; y < coordinates.Height(); ++y)
        for (int x = 0; x < 300 && x < coordinates.Width(); ++x)
            coordinates.SetPixel(x, y, 0xFF123456u);
    const ui::Box boxes = ui::BoundingBox(coordinates, TextColour());
    ASSERT_FALSE(boxes.empty) << "X=, Y=, Z= and their values";
    EXPECT_GE(boxes.left, 300);
    EXPECT_GE(boxes.top, 26);
    ExpectGolden(linePicture, kGoldenLine);
    // The free-memory figures at the left of the status area change from run to run.
    plat::Image steadyBar = barPicture;
    for (int y = 20; y < steadyBar.Height(); ++y)
        for (int x = 0; x < 75 && x < steadyBar.Width(); ++x)
            steadyBar.SetPixel(x, y, 0xFF808080u);
    ExpectGolden(steadyBar, kGoldenBar);
}

// A click on a message-line field while a tool reads points reaches the field: the message line
// is the first program window (its window id is 0), and the click is still read as its own.
TEST_F(ToolSessionTest, AClickOnAMessageLineFieldReachesItWhileAToolReadsPoints) {
    gMsgLine->ResetFields();
    gMsgLine->SetField(kMsgFieldCheckBox, 0, 1, 0.0, 1, "abcd", "");
    MsgLine_Draw();
    ASSERT_EQ(gMsgLineWindow, 0);
    const MessageLine::Rect16 f = gMsgLine->fields[0];
    const int x = (f.left + f.right) / 2, y = (f.top + f.bottom) / 2;
    int16_t breakSeen = -1;
    driver().Move(line_, x, y).Click(line_, x, y).Move(window_, 50, 50).Key(VK_ESCAPE);
    ASSERT_TRUE(session.Run([&] {
        InputEvent event(1, 1);
        event.Collect(0);
        breakSeen = gBreakFlag;
    }));
    EXPECT_EQ(gMsgLine->GetField(0), 1.0) << "the check box was clicked";
    EXPECT_EQ(breakSeen, 2) << "a break-on-change field ends the running step";
    gMsgLine->ResetFields();
}

}  // namespace
}  // namespace zdtest
