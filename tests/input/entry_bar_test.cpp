// The value-entry bar in the message bar: its fields, typed values, commits, work-plane
// coordinates and the errors of bad texts.
#include "app/shell_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/win_table.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "display/draw_window_ops.h"
#include "display/repaint.h"
#include "display/window_table.h"
#include "entities/cp_class.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "app/event_pump.h"
#include "common/scripted_alerts.h"

namespace zdtest {
namespace {

using namespace w32;

// What the handler received.
struct Received {
    int calls = 0;
    std::vector<std::string> texts;
    std::vector<uint8_t> kinds;
    // -1 tells "not called yet" from a real call, since 0 is a reason the handler does receive.
    int16_t edited = -1, reason = -1;
} gReceived;

// The texts arrive as one flat array of kEntryBarFields slots, so slot i starts at i *
// kEntryBarTextSize. They are copied into strings here, which lets a test read them after the
// commit has returned. A later call replaces the copies while the call count keeps adding up.
void Handler(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
             int16_t edited, int16_t reason) {
    ++gReceived.calls;
    gReceived.texts.clear();
    gReceived.kinds.assign(kinds, kinds + kEntryBarFields);
    for (int i = 0; i < kEntryBarFields; ++i)
        gReceived.texts.emplace_back(&texts[i * kEntryBarTextSize]);
    gReceived.edited = edited;
    gReceived.reason = reason;
}

// Builds a frame, a message bar and one model window, then puts an empty entry bar over them.
// Tests fill the bar with Fill, change it through Type or scripted input, and read the outcome
// from gReceived.
class EntryBarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        MessageBarWindow_Create();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EntryBar_SetExists(true);
        EVT_ResetPointInput();
        gBreakFlag = 0;
        // gReceived outlives a single test, so the count and texts of the previous one have to go.
        gReceived = Received();
        // Handles the messages left by creating the windows, so that they don't mix with the input
        // a test scripts.
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        EntryBar_SetExists(false);
        MessageLine_Delete();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Passes n labels followed by n empty strings, so the pointer array has 2n entries. The
    // pointers stay valid during the call because labels is a copy owned by this function. The
    // handler is set last, once the fields exist.
    static void Fill(std::vector<std::string> labels, std::vector<double> values,
                     std::vector<uint8_t> kinds) {
        std::vector<const char*> l;
        for (const std::string& s : labels)
            l.push_back(s.c_str());
        for (size_t i = 0; i < labels.size(); ++i)
            l.push_back("");
        ASSERT_EQ(EntryBar_SetFields(static_cast<int32_t>(labels.size()), l.data(),
                                     values.data(), kinds.data()),
                  1);
        EntryBar_SetHandler(Handler, 1);
    }
    // Replaces the whole text of the edit control directly, without key events or a change of
    // focus. EntryBar_TypeKey is the route that adds single keys.
    static void Type(int field, const char* text) {
        SetWindowTextA(EntryBar_Edit(field), text);
    }
    static std::string Shown(int field) {
        char text[256] = {};
        GetWindowTextA(EntryBar_Edit(field), text, sizeof text);
        return text;
    }
    // The string is copied before its release, as the pointer is not to be used afterwards. A
    // missing string gives an empty one.
    static std::string Text(uint32_t id) {
        const char* t = gIString->GetString(id);
        std::string s = t ? t : "";
        gIString->ReleaseString(id);
        return s;
    }
    HWND window_ = nullptr;
};

TEST_F(EntryBarTest, TwelveFieldsShowTen) {
    std::vector<std::string> labels(12, "L");
    std::vector<double> values(12, 1.0);
    std::vector<uint8_t> kinds(12, kEntryNumber);
    // Asking for more fields than fit is no error: Fill still expects EntryBar_SetFields to return
    // 1, and fields 10 and 11 are dropped.
    Fill(labels, values, kinds);
    EXPECT_EQ(EntryBar_FieldCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(EntryBar_IsShown(i), 1) << i;
    EXPECT_TRUE(IsWindowVisible(EntryBar_Edit(9)));
    EXPECT_EQ(Shown(0), Shown(9));
}

TEST_F(EntryBarTest, ADecimalCommaInALengthIsAPoint) {
    Fill({"Length"}, {0.0}, {kEntryLength});
    Type(0, "1,5");
    ASSERT_TRUE(EntryBar_Commit(0));
    ASSERT_EQ(gReceived.calls, 1);
    // The handler gets inches, not the units typed. Were the text cut at the comma, the result
    // would be that of 1 instead of 1.5.
    EXPECT_NEAR(std::atof(gReceived.texts[0].c_str()), UnitsToInches(1.5, -1), 1e-12);
    EXPECT_EQ(gReceived.reason, 0);
}

// The commit must not read back the rounded text. A field showing 0.3333, for example, would be
// off by about 3e-5, far beyond the 1e-15 allowed here.
TEST_F(EntryBarTest, AnUntouchedFieldCommitsItsStoredValueExactly) {
    Fill({"A", "B"}, {1.0 / 3.0, 2.0 / 3.0}, {kEntryLength, kEntryNumber});
    EXPECT_LT(Shown(0).size(), 12u) << "shown rounded";
    ASSERT_TRUE(EntryBar_Commit(0));
    EXPECT_NEAR(std::strtod(gReceived.texts[0].c_str(), nullptr), 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(std::strtod(gReceived.texts[1].c_str(), nullptr), 2.0 / 3.0, 1e-15);
}

TEST_F(EntryBarTest, WorkPlaneTriplesShowPlaneAndCommitModelCoordinates) {
    CPClass own;
    // The work plane is global. A local one stands in when none is set, and the old pointer is put
    // back at the end because the local one dies with the test.
    CPClass* const saved = gWorkPlane;
    if (!gWorkPlane)
        gWorkPlane = &own;
    // The plane turned 90 degrees about X.
    gWorkPlane->SetBaseFrame(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    EntryBar_SetEntityMode(kEntryPlane, 0);
    ASSERT_EQ(EntryBar_GetEntityMode(), kEntryPlane);
    Fill({"X", "Y", "Z"}, {1.0, 2.0, 3.0}, {5, 6, 7});
    const Pt3D model(1, 2, 3);
    Pt3D plane;
    gWorkPlane->WorldToPlane(&model, &plane);
    // The loose 1e-3 allows for the rounding of the shown text; the committed texts below are held
    // to 1e-12 and 1e-9.
    EXPECT_NEAR(std::atof(Shown(0).c_str()), InchesToUnits(plane.x, -1), 1e-3);
    EXPECT_NEAR(std::atof(Shown(1).c_str()), InchesToUnits(plane.y, -1), 1e-3);
    EXPECT_NEAR(std::atof(Shown(2).c_str()), InchesToUnits(plane.z, -1), 1e-3);

    // Untouched, the stored point comes back; typed plane coordinates become model ones.
    ASSERT_TRUE(EntryBar_Commit(0));
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(std::atof(gReceived.texts[k].c_str()), (k + 1) * 1.0, 1e-12) << k;
    Type(0, "5");
    Type(1, "6");
    Type(2, "7");
    ASSERT_TRUE(EntryBar_Commit(0));
    const Pt3D typed(UnitsToInches(5, -1), UnitsToInches(6, -1), UnitsToInches(7, -1));
    Pt3D expected;
    gWorkPlane->PlaneToWorldOffset(&typed, &expected);
    EXPECT_NEAR(std::atof(gReceived.texts[0].c_str()), expected.x, 1e-9);
    EXPECT_NEAR(std::atof(gReceived.texts[1].c_str()), expected.y, 1e-9);
    EXPECT_NEAR(std::atof(gReceived.texts[2].c_str()), expected.z, 1e-9);
    // Keeps the three checks above meaningful: if y and z came through the plane unchanged, a
    // commit that skipped the conversion would pass them too.
    EXPECT_FALSE(std::fabs(expected.y - typed.y) < 1e-9 && std::fabs(expected.z - typed.z) < 1e-9)
        << "the plane is not the model frame";
    gWorkPlane = saved;
}

TEST_F(EntryBarTest, AnIncompleteTripleFailsWithoutCallingTheHandler) {
    // Kind 5 is the X of a triple, and its partners 6 and 7 are absent. The valid length beside it
    // is not delivered either.
    Fill({"X", "L"}, {1.0, 2.0}, {5, kEntryLength});
    EXPECT_FALSE(EntryBar_Commit(0));
    EXPECT_EQ(gReceived.calls, 0);
}

TEST_F(EntryBarTest, BadTextsExplainThemselvesAndCallNothing) {
    Fill({"L", "A"}, {1.0, 30.0}, {kEntryLength, kEntryAngle});
    MSGBOX_Reset();
    Type(0, "2+*");
    EXPECT_FALSE(EntryBar_Commit(0));
    ASSERT_FALSE(MSGBOX_Questions().empty());
    const std::string text = MessageBox_LastText();
    // rfind with start 0 can match only at the beginning, so this checks that the message opens
    // with string 949. The rejected text follows on a line of its own.
    EXPECT_EQ(text.rfind(Text(949), 0), 0u) << text;
    EXPECT_NE(text.find("\n2+*\n"), std::string::npos) << text;
    EXPECT_EQ(MessageBox_LastTitle(), Text(948));
    EXPECT_EQ(gReceived.calls, 0);

    // The first field is made valid again, so the second message can come only from the angle,
    // which has a text of its own.
    Type(0, "2");
    Type(1, "*");
    EXPECT_FALSE(EntryBar_Commit(0));
    EXPECT_EQ(MessageBox_LastText(), Text(5169));
    EXPECT_EQ(gReceived.calls, 0);
}

TEST_F(EntryBarTest, ADigitTypedWhileAToolRunsGoesToTheCurrentField) {
    Fill({"A", "B"}, {1.0, 2.0}, {kEntryLength, kEntryLength});
    PumpAllPending();
    // The input is queued first and consumed inside session.Run, where the loop reads until the
    // '7' arrives or a break is flagged.
    driver().Move(window_, 100, 100).Key('7', ui::kNoMods, "7");
    ASSERT_TRUE(session.Run([] {
        uint8_t key = kKeyNone;
        while (key != '7' && !gBreakFlag)
            EVT_ReadInput(nullptr, nullptr, &key, nullptr, 0, nullptr);
    }));
    EXPECT_EQ(EntryBar_FocusedField(), 0);
    // The first digit replaces the old value instead of joining it; the '5' below is appended,
    // giving "75".
    EXPECT_EQ(Shown(0), "7");
    EXPECT_TRUE(EntryBar_Typed());
    EXPECT_EQ(GetFocus(), EntryBar_Edit(0));
    // A key sent to the drawing window before the field took the focus follows the first.
    ASSERT_EQ(EntryBar_TypeKey('5'), 1);
    EXPECT_EQ(Shown(0), "75");
    EXPECT_EQ(EntryBar_FocusedField(), 0);
}

TEST_F(EntryBarTest, TypedValuesAreCommittedByAClickInTheDrawingWindow) {
    Fill({"A", "B"}, {1.0, 2.0}, {kEntryLength, kEntryLength});
    ASSERT_EQ(EntryBar_TypeKey('4'), 1);
    EXPECT_EQ(EntryBar_TypeKey('a'), 0);
    // A comma is refused as a single key sent to the bar, although a comma inside a field's text
    // is accepted at commit.
    EXPECT_EQ(EntryBar_TypeKey(','), 0);
    driver().Click(window_, 120, 120);
    // No direct commit here: reading input meets the click and commits the typed 4. The handler
    // sees reason 1, where EntryBar_Commit(0) gives 0.
    ASSERT_TRUE(session.Run([] { EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 1, nullptr); }));
    ASSERT_EQ(gReceived.calls, 1);
    EXPECT_EQ(gReceived.reason, 1);
    EXPECT_NEAR(std::atof(gReceived.texts[0].c_str()), UnitsToInches(4, -1), 1e-12);
    EXPECT_FALSE(EntryBar_Typed());
}

TEST_F(EntryBarTest, RemovingTheHandlerEmptiesTheBar) {
    Fill({"A"}, {1.0}, {kEntryLength});
    EntryBar_SetHandler(nullptr, 1);
    EXPECT_EQ(EntryBar_FieldCount(), 0);
    EXPECT_EQ(EntryBar_IsShown(0), 0);
    EXPECT_FALSE(EntryBar_Commit(0));
    EXPECT_FALSE(IsWindowVisible(EntryBar_Edit(0)));
}

}  // namespace
}  // namespace zdtest
