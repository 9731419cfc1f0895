// The message line's prompts and messages as the program's windows show them: where the text
// starts, what kind 5 brings back, the one replaced language text, and when nothing happens.
#include "app/shell_fixture.h"

#include <string>

#include "base/istring.h"
#include "base/run_state.h"
#include "common/test_support.h"
#include "display/draw_window_ops.h"
#include "display/render_options.h"
#include "input/message_line.h"
#include "platform/w32/gdi.h"
#include "prefs/prefs_store.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "toolkit/context_menus.h"
#include "toolkit/dialog_class.h"
#include "toolkit/progress_dlg.h"

namespace zdtest {
namespace {

// Drives the message line through its free functions (show, draw, coordinates, progress, hover)
// and judges the result both from the kept state and from pixel snapshots of the windows. The
// fixture builds the language table, the frame, the line and bar windows and an active model
// window before it creates the line. The tests share the program's globals, such as gMsgLine,
// gAppContext and gRunState, so what a test switches it puts back before its next step. Ink and
// TextColour turn a snapshot into the bounds of the drawn text.
class MessageLineShowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        MessageLine_CreateWindow();
        MessageBarWindow_Create();
        Win_SetFrameBars(Win_GetAppWindow(gMsgLineWindow), OfKind(WINDOW_KIND_MESSAGE_BAR));
        // A document window must be active: with activeWindow at -1, MsgLine_Show leaves the
        // prompt and the picture as they were.
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        MsgLine_Reset();
        PumpAllPending();
        ASSERT_NE(gMsgLine, nullptr);
        line_ = Win_GetAppWindow(gMsgLineWindow);
        ASSERT_NE(line_, nullptr);
        // SW_SHOWNA shows the window without activating it, so the document window stays the
        // active one.
        w32::ShowWindow(line_, w32::SW_SHOWNA);
        PumpAllPending();
        MsgLine_Draw();
    }
    void TearDown() override {
        MessageLine_Delete();
        // The prompt text outlives the line object (it can still be read after
        // MessageLine_Delete), so deleting the line does not clear it.
        MsgLine_Reset();
        ShellTest::TearDown();
    }
    // Takes the first window in the table with this kind, skipping empty slots; nullptr when there
    // is none, which callers must check.
    static w32::HWND OfKind(int16_t kind) {
        for (int16_t i = 0; i < gWindowCount; ++i)
            if (gWindows[i] && gWindows[i]->kind == kind)
                return Win_GetAppWindow(gWindows[i]->id);
        return nullptr;
    }
    // Packed as the snapshots hold their pixels, opaque alpha on top: red 255, green 128, blue 0
    // gives 0xFFFF8000.
    static uint32_t TextColour() {
        RGB8 c{};
        W2D_GetSysColor(3, &c);
        return 0xFF000000u | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
    }
    // The ink of the window-text colour between the line's etched edges, from x on.
    ui::Box Ink(int fromX = 0) {
        // Works on a copy: pixels outside the wanted area are overwritten with a filler that must
        // differ from the text colour, so the bounding box cannot pick up the edges. With top 0
        // and bottom 41, rows 3 to 37 remain.
        plat::Image img = ui::SnapshotClient(line_);
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                if (y < gMsgLine->top + 3 || y >= gMsgLine->bottom - 3 || x < fromX)
                    img.SetPixel(x, y, 0xFF123456u);
        return ui::BoundingBox(img, TextColour());
    }
    // Copies the text before releasing its id, so the result does not depend on the released
    // string; a null text becomes an empty one.
    static std::string Text(uint32_t id) {
        const char* t = gIString->GetString(id);
        std::string s = t ? t : "";
        gIString->ReleaseString(id);
        return s;
    }
    w32::HWND line_ = nullptr;
};

TEST_F(MessageLineShowTest, APromptIsDrawnAfterTheFieldsAndAMessageGivesWayToIt) {
    MsgLine_Show(1, 0, "Pick the first point");
    ui::Box ink = Ink();
    ASSERT_FALSE(ink.empty);
    EXPECT_GE(ink.left, 7);
    EXPECT_LE(ink.left, 9);
    EXPECT_LT(ink.bottom, gMsgLine->baseline + 6);
    // The width is kept, not the position, because the same prompt is drawn further right once a
    // field stands before it.
    const int promptWidth = ink.right - ink.left;

    // A message replaces the text; kind 5 brings the prompt back, as wide as before.
    MsgLine_Show(2, 0, "A much longer message that covers more of the line");
    EXPECT_GT(Ink().right - Ink().left, promptWidth);
    // The prompt and the shown text are kept apart: a message changes what is shown, while the
    // prompt stays for kind 5 to bring back.
    EXPECT_STREQ(MsgLine_GetPrompt(), "Pick the first point");
    MsgLine_Show(5, 0, nullptr);
    EXPECT_STREQ(MsgLine_GetShown(), "Pick the first point");
    EXPECT_EQ(Ink().right - Ink().left, promptWidth);

    // With a check box the prompt starts after it.
    gMsgLine->ResetFields();
    gMsgLine->SetField(kMsgFieldCheckBox, 0, 0, 1, 0, "abcd", "");
    MsgLine_Draw();
    MsgLine_Show(5, 0, nullptr);
    EXPECT_EQ(MsgLine_PromptX(), 59);
    // Columns before 57 are masked so the check box's own label does not count as prompt ink. The
    // cut lies two pixels before the expected 59, so a prompt starting slightly early would still
    // be caught.
    const ui::Box right = Ink(57);
    ASSERT_FALSE(right.empty);
    EXPECT_GE(right.left, 59);
    EXPECT_LE(right.left, 61);
    EXPECT_EQ(right.right - right.left, promptWidth);
}

// Relies on the reset in SetUp leaving no prompt, and on no field being set, so any ink found
// would come from kind 5.
TEST_F(MessageLineShowTest, KindFiveBeforeAnyPromptShowsNothing) {
    MsgLine_Show(5, 0, nullptr);
    EXPECT_STREQ(MsgLine_GetShown(), "");
    EXPECT_TRUE(Ink().empty);
}

TEST_F(MessageLineShowTest, OnlyTheFirstText49IsReplaced) {
    const std::string from = Text(49), to = Text(50);
    ASSERT_FALSE(from.empty());
    // The text occurs twice so that a replace-all would show: with text 49 as "A" and text 50 as
    // "B", "Hold A or A" must become "Hold B or A".
    const std::string given = "Hold " + from + " or " + from;
    MsgLine_Show(1, 0, given.c_str());
    EXPECT_EQ(std::string(MsgLine_GetPrompt()), "Hold " + to + " or " + from);
}

TEST_F(MessageLineShowTest, NothingHappensOffScreenOrWithoutADocumentWindow) {
    MsgLine_Show(1, 0, "first");
    const plat::Image before = ui::SnapshotClient(line_);

    gAppContext->printing = 1;
    MsgLine_Show(1, 0, "while printing");
    // Each condition is undone before the next is tried, so every call is stopped by one cause
    // alone.
    gAppContext->printing = 0;
    const int16_t active = gAppContext->activeWindow;
    gAppContext->activeWindow = -1;
    MsgLine_Show(1, 0, "no window");
    gAppContext->activeWindow = active;

    EXPECT_STREQ(MsgLine_GetPrompt(), "first");
    EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(line_)), "");

    MessageLine_Delete();
    MsgLine_Show(1, 0, "no line");
    EXPECT_STREQ(MsgLine_GetPrompt(), "first");
}

TEST_F(MessageLineShowTest, CoordinateBoxesFollowTheDecimalsAndRedrawOnlyNewPixels) {
    // The boxes' places depend on the number of decimals, so it is fixed at four; without a
    // preferences store the expected numbers must hold for the default.
    if (gPrefsStore && gPrefsStore->UnitGroup())
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(4);
    MsgLine_ResetCoordinates();
    MsgLine_ShowCoordinates(2, 120, 90);
    const MessageLine::Rect16* b = gMsgLine->coordinateBoxes;
    // Each box is 100 pixels wide and starts 123 after the one before, which leaves 23 pixels
    // between them for the next label.
    const int expected[3][2] = {{325, 425}, {448, 548}, {571, 671}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b[i].left, expected[i][0]) << i;
        EXPECT_EQ(b[i].right, expected[i][1]) << i;
        EXPECT_EQ(b[i].top, 27);
        EXPECT_EQ(b[i].bottom, 42);
    }
    w32::HWND bar = OfKind(WINDOW_KIND_MESSAGE_BAR);
    ASSERT_NE(bar, nullptr);
    w32::ShowWindow(bar, w32::SW_SHOWNA);
    PumpAllPending();
    MsgLine_ShowCoordinates(2, 120, 90);
    const plat::Image shown = ui::SnapshotClient(bar);
    // Ink in the X box.
    plat::Image box = shown;
    // The comparisons drop the border lines too: for the X box, columns 326 to 424 and rows 28 to
    // 41 are kept.
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x)
            if (x <= b[0].left || x >= b[0].right || y <= b[0].top || y >= b[0].bottom)
                box.SetPixel(x, y, 0xFF123456u);
    EXPECT_FALSE(ui::BoundingBox(box, TextColour()).empty);
    // The "X=" label left of it.
    plat::Image label = shown;
    for (int y = 0; y < label.Height(); ++y)
        for (int x = 0; x < label.Width(); ++x)
            if (x < 305 || x >= b[0].left || y < 26 || y > 41)
                label.SetPixel(x, y, 0xFF123456u);
    EXPECT_FALSE(ui::BoundingBox(label, TextColour()).empty) << "the X= label";

    // A mark over the box stays when the same pixel comes again; a new pixel draws over it.
    w32::HDC dc = w32::GetDC(bar);
    // FillRect leaves out the right and bottom edges, so the mark covers 28 by 10, or 280 pixels,
    // well above the 100 asked for below and wholly inside the box.
    w32::RECT mark{b[0].left + 2, b[0].top + 2, b[0].left + 30, b[0].bottom - 3};
    w32::HBRUSH red = w32::CreateSolidBrush(w32::RGB(255, 0, 0));
    w32::FillRect(dc, &mark, red);
    w32::DeleteObject(red);
    w32::ReleaseDC(bar, dc);
    MsgLine_ShowCoordinates(1, 120, 90);
    EXPECT_GT(ui::CountPixels(ui::SnapshotClient(bar), 0xFFFF0000u), 100);
    MsgLine_ShowCoordinates(1, 121, 90);
    // No red at all may remain, so a move of a single pixel must repaint the box's background as
    // well as its digits.
    EXPECT_EQ(ui::CountPixels(ui::SnapshotClient(bar), 0xFFFF0000u), 0);
}

TEST_F(MessageLineShowTest, TheProgressDialogShowsFromFiveStepsAndOnlyWhenAllowed) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    MsgLine_Progress(1, "Reading", 4, 1, 2);
    EXPECT_EQ(MsgLine_ProgressDialog(), nullptr) << "a total of 4 shows nothing";

    // The run state's flag and the line's own switch are tried one at a time, the other left on,
    // to show that either alone holds the dialog back. These checks need to come before the first
    // dialog opens, since ending the progress closes it but keeps the object.
    gRunState.progressAllowed = 0;
    MsgLine_Progress(1, "Reading", 5, 1, 5);
    EXPECT_EQ(MsgLine_ProgressDialog(), nullptr);
    gRunState.progressAllowed = 1;
    MsgLine_EnableProgress(0);
    MsgLine_Progress(1, "Reading", 5, 1, 5);
    EXPECT_EQ(MsgLine_ProgressDialog(), nullptr);
    MsgLine_EnableProgress(1);

    MsgLine_Progress(1, "Reading", 5, 1, 5);
    ASSERT_NE(MsgLine_ProgressDialog(), nullptr);
    EXPECT_EQ(MsgLine_ProgressDialog()->Progress1(), 1.0) << "5 of 5 fills the bar";
    EXPECT_TRUE(MsgLine_ProgressDialog()->IsOpen());
    MsgLine_EndProgress(1);
    EXPECT_FALSE(MsgLine_ProgressDialog()->IsOpen());
    // 20 of 10 would be 2.0 and must come out as 1.0; a null text is accepted here.
    MsgLine_Progress(1, nullptr, 10, 1, 20);
    EXPECT_EQ(MsgLine_ProgressDialog()->Progress1(), 1.0) << "clamped";
    EXPECT_TRUE(MsgLine_ProgressDialog()->IsOpen()) << "the same dialog again";
}

TEST_F(MessageLineShowTest, HoveringAFieldShowsItsToolTipOnceTheCursorMoves) {
    PopUp_CreateHoverTimer();
    PopUp_ResetHoverTip();
    gMsgLine->ResetFields();
    gMsgLine->SetField(kMsgFieldCheckBox, 0, 0, 0.0, 1, "abcd", "Keep the original");
    gMsgLine->SetField(kMsgFieldCheckBox, 1, 0, 0.0, 1, "efgh", "Both sides");
    MsgLine_Draw();
    // TrackHover takes screen coordinates, so the client point is converted first; the result is
    // the tip text after that move.
    auto hover = [&](int x, int y) {
        w32::POINT p{x, y};
        w32::ClientToScreen(line_, &p);
        gMsgLine->TrackHover(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
        return PopUp_HoverTipText();
    };
    // Entering a field arms the tip; moving on inside it asks for the field's text.
    hover(20, 20);
    EXPECT_EQ(hover(24, 20), "Keep the original");
    // Read after the draw, when the fields have their places, rather than written as a fixed
    // number.
    const int second = gMsgLine->fields[1].left + 10;
    hover(second, 20);
    EXPECT_EQ(hover(second + 4, 20), "Both sides");
    PopUp_ResetHoverTip();
    // The last request was at second + 4, one pixel away, so the text cleared by the reset stays
    // empty.
    EXPECT_EQ(hover(second + 5, 20), "") << "within 2 pixels of the last request nothing is asked";
    hover(20, 20);
    EXPECT_EQ(hover(24, 20), "Keep the original");
    PopUp_FreeHoverTimer();
}

TEST_F(MessageLineShowTest, PictureButtonsShowTheirPicturesSideBySide) {
    gMsgLine->ResetFields();
    gMsgLine->SetField(kMsgFieldPictureButton, 0, 1, 10.0, 0, "", "");
    gMsgLine->SetField(kMsgFieldPictureButton, 1, 1, 10.0, 0, "", "");
    // The folder must be set before the draw that loads the pictures; it is put back right after
    // the second snapshot.
    w32::SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    const plat::Image before = ui::SnapshotClient(line_);
    MsgLine_Draw();
    const plat::Image after = ui::SnapshotClient(line_);
    w32::SetBitmapFolder("");
    const MessageLine::Rect16& a = gMsgLine->fields[0];
    const MessageLine::Rect16& b = gMsgLine->fields[1];
    EXPECT_EQ(b.left, a.right - 5) << "adjacent buttons overlap their frames";
    // Each button's face carries the picture.
    for (const MessageLine::Rect16* f : {&a, &b}) {
        int changed = 0;
        // The margins leave the frame out: a button from left 10 to right 40 is counted over
        // columns 11 to 36.
        for (int y = f->top + 2; y < f->bottom - 2; ++y)
            for (int x = f->left + 1; x < f->right - 3; ++x)
                changed += before.Pixel(x, y) != after.Pixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 50) << f->left;
    }
    EXPECT_EQ(MsgLine_PromptX(), b.right + 7 + 2);
}

TEST_F(MessageLineShowTest, APaintMessageBringsTheFieldsAndThePromptBack) {
    gRenderOptions = new RenderOptions();
    gMsgLine->ResetFields();
    gMsgLine->SetField(kMsgFieldCheckBox, 0, 0, 1, 0, "abcd", "");
    MsgLine_Draw();
    MsgLine_Show(1, 0, "Pick the centre");
    const plat::Image drawn = ui::SnapshotClient(line_);
    // Something wipes the line; the paint message draws it again by its kind.
    W2D_SelectWindow(gMsgLineWindow);
    W2D_SetColorValue(w32::RGB(255, 255, 255));
    W2D_FillRect(2, 0, 0, 2000, 41, 0);
    // Proves the wipe changed the picture; otherwise the last comparison would pass even if the
    // paint message drew nothing.
    ASSERT_NE(ui::CompareImages(drawn, ui::SnapshotClient(line_)), "");
    // A null rectangle marks the whole client area for painting, and pumping the messages then
    // delivers the paint.
    w32::InvalidateRect(line_, nullptr, w32::TRUE);
    PumpAllPending();
    EXPECT_EQ(ui::CompareImages(drawn, ui::SnapshotClient(line_)), "");
    delete gRenderOptions;
    gRenderOptions = nullptr;
}

}  // namespace
}  // namespace zdtest
