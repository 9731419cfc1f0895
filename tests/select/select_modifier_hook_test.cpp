// The trims' Shift hook: a new press switches the drafting assistant off and tells that a click
// adds to the selection; the release gives the assistant back and clears the hint.
#include <gtest/gtest.h>

#include <string>

#include "app/shell_fixture.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "select/select_modifier_hook.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"

namespace zdtest {
namespace {

class SelectModifierHookTest : public ShellTest {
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
        DraftAsst::ResetSettings();
        Select_ModifierHookReset();
    }
    void TearDown() override {
        gAppContext->inputCells[kCellShift] = 0;
        Select_ModifierHookReset();
        MessageLine_Delete();
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    static void Shift(int32_t state) {
        gAppContext->inputCells[kCellShift] = state;
        Select_ModifierHook(0);
    }
};

TEST_F(SelectModifierHookTest, ShiftHeldTurnsTheAssistantOffUntilItsRelease) {
    for (int16_t before : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(before);
        DraftAsst::SetFlag(1, before);
        Shift(500 + before);
        EXPECT_EQ(DraftAsst::GetFlag(1), 0);
        EXPECT_EQ(std::string(MsgLine_GetShown()), "Click or drag to add to the selection.");
        // The same press again changes nothing; the release gives the assistant back.
        Shift(500 + before);
        EXPECT_EQ(DraftAsst::GetFlag(1), 0);
        Shift(-1);
        EXPECT_EQ(DraftAsst::GetFlag(1), before);
        EXPECT_EQ(std::string(MsgLine_GetShown()), MsgLine_GetPrompt()) << "the hint cleared";
        Shift(0);
        EXPECT_EQ(DraftAsst::GetFlag(1), before);
    }
    // A tool that ends while Shift is down gives the assistant back too.
    DraftAsst::SetFlag(1, 1);
    Shift(900);
    Select_ModifierHookReset();
    EXPECT_EQ(DraftAsst::GetFlag(1), 1);
}

}  // namespace
}  // namespace zdtest
