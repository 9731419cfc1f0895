// The in-place text entry driven through the model window with scripted keys: typing, the
// removal of the last character, Tab ignored, what ends the entry with and without the accept
// switch, the 255-character limit, and the caret that drawn twice leaves the window as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/shell_fixture.h"
#include "input/message_line.h"
#include "select/text_entry.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// The tests script pointer moves, keys and clicks on driver(), then let TextEntry_Run read them
// inside session.Run and compare its answer, the text and pictures of the window. The script has
// to be queued before the entry starts, because the entry keeps reading events until one of them
// ends it. SetUp builds the frame, the message line and one model window, whose handle and view
// the tests share. Pictures taken in idle steps show the window in the middle of an entry.
class TextEntryTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        gBreakFlag = 0;
        // Messages left over from creating the windows are handled here, so they do not mix with
        // the scripted events later.
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, so no
        // test runs with a null window.
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
    }
    void TearDown() override {
        MessageLine_Delete();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // The entry at (100, 120) at 16 pixels after the scripted steps; its answer and text.
    int16_t Run(int16_t accept, std::string* typed) {
        // One more than the limit, for the closing zero of a full text.
        char out[kTextEntryChars + 1] = {};
        // No test expects -1, so a run in which the entry never answers fails the comparison
        // instead of passing by chance.
        int16_t result = -1;
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // one.
        EXPECT_TRUE(session.Run([&] { result = TextEntry_Run(100, 120, 16, out, accept); }));
        *typed = out;
        return result;
    }
    plat::Image Picture() { return ui::SnapshotClient(window_); }
    // The box of the pixels that differ between two pictures of the same size.
    static ui::Box DiffBox(const plat::Image& a, const plat::Image& b) {
        ui::Box box;
        for (int y = 0; y < a.Height() && y < b.Height(); ++y)
            for (int x = 0; x < a.Width() && x < b.Width(); ++x) {
                if (a.Pixel(x, y) == b.Pixel(x, y))
                    continue;
                // The first differing pixel sets the whole box and later ones only widen it. Right
                // and bottom are exclusive: a single pixel at (5, 7) gives 5, 7, 6, 8.
                if (box.empty)
                    box = ui::Box{x, y, x + 1, y + 1, false};
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        return box;
    }
    HWND window_ = nullptr;
};

TEST_F(TextEntryTest, KeysTypeRemoveAndEndTheText) {
    struct Case {
        const char* what;
        // The keys are kept as a function and queued only when their case runs, so the scripts of
        // the cases do not run into each other.
        std::function<void(ui::Driver&)> keys;
        int16_t accept;
        int16_t result;
        std::string text;
    };
    // The results are key codes, 27 for Escape and 13 for Enter. In the first case "ab" loses its
    // b to Backspace, c is added and Tab adds nothing, which gives "ac".
    const Case cases[] = {
        {"typing, Backspace, Tab ignored, Escape",
         [](ui::Driver& d) { d.Type("ab").Key(VK_BACK).Type("c").Key(VK_TAB).Key(VK_ESCAPE); }, 0, 27,
         "ac"},
        {"Backspace on an empty text", [](ui::Driver& d) { d.Key(VK_BACK).Type("x").Key(VK_ESCAPE); },
         0, 27, "x"},
        {"Enter ends with the accept switch", [](ui::Driver& d) { d.Type("a").Key(VK_RETURN).Type("b"); },
         1, 13, "a"},
        {"Enter is typed without it", [](ui::Driver& d) { d.Type("a").Key(VK_RETURN).Type("b").Key(VK_ESCAPE); },
         0, 27, "a\rb"},
        {"Escape ends with the accept switch too", [](ui::Driver& d) { d.Type("q").Key(VK_ESCAPE); }, 1,
         27, "q"},
    };
    for (const Case& c : cases) {
        driver().Move(window_, 100, 120);
        c.keys(driver());
        if (c.result == 13)
            driver().Key(VK_ESCAPE);  // ends the second entry the leftover keys start
        std::string typed;
        EXPECT_EQ(Run(c.accept, &typed), c.result) << c.what;
        EXPECT_EQ(typed, c.text) << c.what;
        // An entry ended by Enter leaves "b" and the added Escape in the queue. A second entry
        // uses them up, or they would become the start of the next case.
        if (c.result == 13) {
            std::string rest;
            Run(0, &rest);
        }
    }
}

TEST_F(TextEntryTest, BackspaceOnAnEmptyTextDrawsNothingAndAClickEnds) {
    plat::Image before, during;
    // The first picture is taken inside the entry, after the moves, so whatever the entry draws at
    // its start is in both pictures and only Backspace could make a difference.
    driver()
        .Move(window_, 100, 120)
        .Move(window_, 101, 120)
        .OnIdle([&] { before = Picture(); })
        .Key(VK_BACK)
        .OnIdle([&] { during = Picture(); })
        .Click(window_, 300, 200);
    std::string typed;
    EXPECT_EQ(Run(0, &typed), 1) << "a press ends the entry";
    EXPECT_EQ(typed, "");
    EXPECT_EQ(ui::CompareImages(before, during), "") << "nothing drawn for key 8 on nothing";
}

TEST_F(TextEntryTest, TheTypedTextIsDrawnAtItsBaselineAndSizeModeFourErasesIt) {
    plat::Image before, typed, after;
    driver()
        .Move(window_, 100, 120)
        .Move(window_, 101, 120)
        .OnIdle([&] { before = Picture(); })
        .Type("WW")
        .OnIdle([&] { typed = Picture(); })
        .Key(VK_ESCAPE);
    std::string text;
    EXPECT_EQ(Run(0, &text), 27);
    EXPECT_EQ(text, "WW");
    const ui::Box ink = DiffBox(before, typed);
    ASSERT_FALSE(ink.empty) << "the text and its caret are drawn";
    // Left may be one pixel before 100. Bottom is exclusive, so 122 allows changed rows down to
    // 121, just below the baseline at 120.
    EXPECT_GE(ink.left, 99);
    EXPECT_LE(ink.bottom, 122) << "standing on the baseline";
    EXPECT_GE(ink.top, 120 - 20);

    // The whole window is repainted, so nothing the first entry drew gets into the reference
    // picture.
    InvalidateRect(window_, nullptr, 1);
    PumpAllPending();
    const plat::Image clean = Picture();
    driver().Move(window_, 100, 120).Type("WW").Key(VK_ESCAPE);
    char out[kTextEntryChars + 1] = {};
    // Called directly because Run always passes size 16, and here the size argument has to be 4.
    ASSERT_TRUE(session.Run([&] { TextEntry_Run(100, 120, 4, out, 0); }));
    // The typed area is restored by a repaint, which is still waiting in the queue until this
    // call.
    PumpAllPending();
    EXPECT_EQ(std::string(out), "WW");
    EXPECT_EQ(ui::CompareImages(clean, Picture()), "") << "the typed area repainted";
}

TEST_F(TextEntryTest, KeysTypedAtOnceKeepTheirFirstCharacterAndTheEndingKeyIsTaken) {
    // No pointer move before the keys: the first event the entry reads is a key.
    driver().Type("Zandor").Key(VK_ESCAPE);
    std::string typed;
    EXPECT_EQ(Run(1, &typed), 27);
    EXPECT_EQ(typed, "Zandor");
    EXPECT_EQ(gAppContext->inputCells[kCellEscape], 0) << "the Escape is the entry's";
    driver().Type("a").Key(VK_RETURN);
    EXPECT_EQ(Run(1, &typed), 13);
    EXPECT_EQ(typed, "a");
    EXPECT_EQ(gAppContext->inputCells[kCellEnter], 0) << "no finish request is left";
}

TEST_F(TextEntryTest, TheTwoHundredAndFiftySixthCharacterIsNotTaken) {
    // 258 keys are sent for 255 places. The entry drops the last three and goes on reading, since
    // it is Escape that ends it with 27.
    driver().Move(window_, 100, 120).Type(std::string(kTextEntryChars + 3, 'w')).Key(VK_ESCAPE);
    std::string typed;
    EXPECT_EQ(Run(0, &typed), 27);
    EXPECT_EQ(typed, std::string(kTextEntryChars, 'w'));
}

TEST_F(TextEntryTest, TheCaretDrawnTwiceLeavesTheWindowAsItWas) {
    // DrawCaret is given neither a window nor a font, so both have to be selected before it is
    // called.
    SelectDrawWindow(gAppContext->activeWindow, 0);
    W2D_SelectFont(0, 16, 0);
    const plat::Image before = Picture();
    TextClass_DrawCaret(100, 120, "abc", 3);
    const plat::Image once = Picture();
    TextClass_DrawCaret(100, 120, "abc", 3);
    // Without this check a caret that drew nothing would pass the comparison below.
    EXPECT_GT(ui::CountDifferences(before, once), 5) << "the caret shows";
    EXPECT_EQ(ui::CompareImages(before, Picture()), "") << "and is gone bit for bit";
}

TEST_F(TextEntryTest, WithoutAViewNothingIsTyped) {
    ViewClass* view = gCurrentView;
    gCurrentView = nullptr;
    // The old content shows that the text is emptied even when the entry answers 0 without
    // starting.
    char out[8] = "old";
    // No session is needed, as the call returns without waiting for an event. The checks are
    // EXPECTs, so the global view is put back even when one fails.
    EXPECT_EQ(TextEntry_Run(10, 10, 12, out, 1), 0);
    EXPECT_STREQ(out, "");
    gCurrentView = view;
}

}  // namespace
}  // namespace zdtest
