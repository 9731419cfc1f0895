// The typed-value prompts: "Input String" with its layout and buffer, the expression and whole-
// number runs (range-checked), and "Input XYZ", which keeps a coordinate whose field does not
// evaluate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/ini_file.h"
#include "common/ui/session.h"
#include "shell/ui_text.h"
#include "toolkit/input_str_dlg.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// Looks the dialog up afresh on each call, because a prompt's object exists only while the prompt
// runs. The pointer starts as null, so with no modal window up the answer is null and callers test
// it before use.
qenDialog* ModalDialog() {
    qenDialog* dialog = nullptr;
    if (w32::HWND top = Dlg_ModalTop())
        Win_GetWindowObject(top, &dialog);
    return dialog;
}

// Goes through a zeroed 300-byte buffer, so an item that yields nothing reads as an empty string
// and a text longer than 299 characters cannot come back whole. The std::string result lets the
// expectations compare contents, not pointers.
std::string ItemText(qenDialog* dlg, int32_t id) {
    char text[300] = {};
    dlg->GetItemText(id, text, sizeof text);
    return text;
}

// The call's own result is dropped: an item whose rectangle is not filled in shows up as all zeros
// and fails the position checks.
Rect16 ItemRect(qenDialog* dlg, int32_t id) {
    Rect16 r{};
    dlg->GetItemRect(id, &r);
    return r;
}

// How a prompt is answered: typed text, then Return (OK), Escape or the close box.
enum class Ending { Ok, Escape, CloseBox };

// DoModal and the run functions return only when the prompt has ended, so a test queues the user's
// side first, through Answer or the driver, and then starts the prompt inside session.Run. Queued
// steps take effect in the order they were added.
class InputPrompts : public ToolkitTest {
protected:
    // Types the text into the prompt's field (its whole text is selected when it opens) and
    // ends the prompt.
    void Answer(const std::string& typed, Ending ending) {
        // ASSERT_NE returns from the lambda alone, so the keys queued after it are still delivered
        // when the check fails.
        driver().OnIdle([] { ASSERT_NE(ModalDialog(), nullptr) << "the prompt is up"; });
        // With an empty text nothing is typed and the field keeps what the prompt proposed; the
        // last part of the point test ends its prompt this way.
        if (!typed.empty())
            driver().Type(typed);
        if (ending == Ending::Ok)
            driver().Key(w32::VK_RETURN);
        else if (ending == Ending::Escape)
            driver().Key(w32::VK_ESCAPE);
        else
            driver().OnIdle([] {
                // The dialog is looked up when the step runs, since no prompt is open yet when
                // Answer is called. The close message is posted, not sent, so the modal loop
                // handles it after this callback has returned.
                if (qenDialog* dlg = ModalDialog())
                    w32::PostMessageA(dlg->GetSysObj(), w32::WM_CLOSE, 0, 0);
            });
    }
};

// The dialog already has its window after construction, so size, item places and title are checked
// without opening it. Only the texts that opening fills in wait for the modal run.
TEST_F(InputPrompts, TheStringPromptShowsThePromptAndTakesAtMostTheBufferLessOne) {
    // 33 bytes hold 32 characters and the terminator. The 40 typed letters must therefore come
    // back as 32, replacing "old".
    char buffer[33] = "old";
    qenInputStrDlgC dlg(nullptr, "Name of the set", buffer, sizeof buffer);
    ASSERT_NE(dlg.GetSysObj(), nullptr);
    w32::RECT client{};
    ASSERT_TRUE(w32::GetClientRect(dlg.GetSysObj(), &client));
    EXPECT_EQ(client.right - client.left, 160);
    EXPECT_EQ(client.bottom - client.top, 81);
    const struct {
        int32_t id;
        int16_t left, top;
    } kPlaces[] = {{qenInputStrDlgC::kGroupId, 4, 4}, {qenInputStrDlgC::kFieldId, 8, 20},
                   {kIdOk, 4, 54}, {kIdCancel, 85, 54}};
    for (const auto& p : kPlaces) {
        EXPECT_EQ(ItemRect(&dlg, p.id).left, p.left) << p.id;
        EXPECT_EQ(ItemRect(&dlg, p.id).top, p.top) << p.id;
    }
    // The prompt text handed to the constructor is not in the group item yet; it appears there
    // once the dialog runs, as the idle step below checks.
    EXPECT_EQ(ItemText(&dlg, qenInputStrDlgC::kGroupId), Menu_Text(5070)) << "before it opens";
    char title[64] = {};
    dlg.GetText(title, sizeof title);
    EXPECT_EQ(std::string(title), Menu_Text(3536));
    // Queued ahead of Answer, so it sees the field with its initial text before any letter is
    // typed.
    driver().OnIdle([&] {
        EXPECT_EQ(ItemText(&dlg, qenInputStrDlgC::kGroupId), "Name of the set");
        EXPECT_EQ(ItemText(&dlg, qenInputStrDlgC::kFieldId), "old");
    });
    Answer(std::string(40, 'k'), Ending::Ok);
    // Starts at -1, a value neither outcome gives, so a run that never assigns the result cannot
    // pass.
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::string(buffer), std::string(32, 'k'));
}

// The string is both the proposal and the result. The second run starts from the "Mine" that the
// first one stored, and Escape has to leave exactly that.
TEST_F(InputPrompts, TheTextRunKeepsTheTextUnlessConfirmed) {
    std::string text = "Standard";
    Answer("Mine", Ending::Ok);
    bool ok = false;
    ASSERT_TRUE(session.Run([&] { ok = InputStrDlg_RunText("Name", &text); }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "Mine");
    Answer("Other", Ending::Escape);
    ASSERT_TRUE(session.Run([&] { ok = InputStrDlg_RunText("Name", &text); }));
    // The flag is still true from the first run, so false here can only come from the cancelled
    // one.
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Mine");
}

TEST_F(InputPrompts, TheExpressionRunEvaluatesAndAnythingElseLeavesTheValue) {
    const struct {
        const char* typed;
        Ending ending;
        // 1 needs both OK and a text that evaluates. A failed evaluation and a cancelled prompt
        // both give 0, so a caller cannot tell them apart by the result.
        int16_t result;
        double value;
    } kCases[] = {
        {"2*3+1", Ending::Ok, 1, 7.0},
        {"2*(", Ending::Ok, 0, 4.5},    // OK pressed, but the text does not evaluate
        {"9", Ending::Escape, 0, 4.5},
        {"9", Ending::CloseBox, 0, 4.5},
    };
    for (const auto& c : kCases) {
        // Set again for each row. Otherwise the 7 from "2*3+1" would carry over, and the rows
        // expecting an untouched 4.5 would fail.
        double value = 4.5;
        Answer(c.typed, c.ending);
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] { result = InputStrDlg_RunExpression("Value", &value); }));
        EXPECT_EQ(result, c.result) << c.typed;
        EXPECT_DOUBLE_EQ(value, c.value) << c.typed;
    }
}

// Reading stops at the first character that is not part of the number, so "12ab" gives 12, while
// "ab" has no number and leaves the 5. The limits are those of int16_t: -32768 is accepted and
// 32768, one past the top, is refused. A value out of range is not wrapped: 99999 cut to 16 bits
// would be -31073, but the variable stays 5.
TEST_F(InputPrompts, TheNumberRunReadsTheLeadingNumberWithinSixteenBits) {
    const struct {
        const char* typed;
        Ending ending;
        int16_t result;
        int16_t value;
    } kCases[] = {
        {"12ab", Ending::Ok, 1, 12},  {"ab", Ending::Ok, 0, 5},     {"99999", Ending::Ok, 0, 5},
        {"-32768", Ending::Ok, 1, -32768}, {"32768", Ending::Ok, 0, 5}, {"7", Ending::Escape, 0, 5},
    };
    for (const auto& c : kCases) {
        int16_t value = 5;
        // Runs before the typing that Answer queues, which replaces the proposed text.
        driver().OnIdle([] {
            if (qenDialog* dlg = ModalDialog())
                EXPECT_EQ(ItemText(dlg, qenInputStrDlgC::kFieldId), "5") << "the value is proposed";
        });
        Answer(c.typed, c.ending);
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] { result = InputStrDlg_RunNumber("Count", &value); }));
        EXPECT_EQ(result, c.result) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
    }
}

// The three variables carry over from run to run: the first changes x and z, the second must keep
// y although its field is broken, and the third is cancelled.
TEST_F(InputPrompts, ThePointPromptKeepsEachCoordinateWhoseFieldDoesNotEvaluate) {
    double x = 1, y = 2, z = 3;
    driver().OnIdle([] {
        qenDialog* dlg = ModalDialog();
        ASSERT_NE(dlg, nullptr);
        char title[64] = {};
        dlg->GetText(title, sizeof title);
        EXPECT_EQ(std::string(title), Menu_Text(2711));
        EXPECT_EQ(ItemText(dlg, qenInputXYZDlgC::kPromptId), "Corner");
        // Reused for both reads: the second must change it from 1 to 3, so a call that wrote
        // nothing would be noticed.
        double shown = 0;
        EXPECT_TRUE(dlg->GetItemDouble(qenInputXYZDlgC::kXField, &shown));
        EXPECT_DOUBLE_EQ(shown, 1.0);
        EXPECT_TRUE(dlg->GetItemDouble(qenInputXYZDlgC::kZField, &shown));
        EXPECT_DOUBLE_EQ(shown, 3.0);
        // A long expression is evaluated whole.
        std::string longSum = "1";
        // Gives 1 + 40 * 0.1 = 5 in a text of 161 characters, so an evaluation of only the first
        // part would come out smaller.
        for (int i = 0; i < 40; ++i)
            longSum += "+0.1";
        dlg->SetItemText(qenInputXYZDlgC::kXField, longSum.c_str());
        dlg->SetItemText(qenInputXYZDlgC::kYField, "");
        dlg->SetItemText(qenInputXYZDlgC::kZField, "2*3");
        // Moves the prompt to a known place, so the position read from the ini file further down
        // can be recognised as this one.
        dlg->MoveTo(Point16{250, 160}, 1);
    });
    driver().Key(w32::VK_RETURN);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = InputXYZDlg_Run("Corner", &x, &y, &z); }));
    EXPECT_EQ(result, 1);
    // Compared with a tolerance because 0.1 has no exact binary form and forty additions collect
    // rounding errors.
    EXPECT_NEAR(x, 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(y, 2.0) << "the emptied field keeps y";
    EXPECT_DOUBLE_EQ(z, 6.0);
    {
        // This second dialog is never run; it is built only to name the ini file. The inner block
        // destroys it before the next prompt opens.
        qenInputXYZDlgC again("", &x, &y, &z);
        IniFile ini(std::string(again.GetIniFileName(nullptr, 0)), false);
        int16_t px = 0, py = 0;
        ASSERT_TRUE(ini.GetPoint("Input XYZ", "UpperLeftPos", &px, &py));
        EXPECT_EQ(px, 250);
        EXPECT_EQ(py, 160);
    }
    // A field that does not evaluate keeps its coordinate; the run still answers 1.
    driver().OnIdle([] {
        if (qenDialog* dlg = ModalDialog())
            dlg->SetItemText(qenInputXYZDlgC::kYField, "3*(");
    });
    driver().Key(w32::VK_RETURN);
    ASSERT_TRUE(session.Run([&] { result = InputXYZDlg_Run("Corner", &x, &y, &z); }));
    // Unlike the expression run, which answers 0 for a text that does not evaluate, this prompt
    // reports OK, so a caller cannot learn from the result that a field was ignored.
    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(y, 2.0);
    Answer("", Ending::Escape);
    ASSERT_TRUE(session.Run([&] { result = InputXYZDlg_Run("Corner", &x, &y, &z); }));
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace zdtest
