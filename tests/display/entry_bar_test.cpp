// The value-entry bar in the message bar: its fields, typed values, commits, work-plane
// coordinates and the errors of bad texts.
#include "app/shell_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "base/istring.h"
#include "common/scripted_alerts.h"
#include "display/draw_window_ops.h"
#include "display/repaint.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "platform/w32/controls.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_entities.h"

namespace zdtest {
namespace {

using namespace w32;

// What the handler received.
struct Received {
    // Several tests compare this with 0 or 1, so the object is reset for each test in SetUp; a
    // count left by an earlier test would fail them.
    int calls = 0;
    std::vector<std::string> texts;
    std::vector<uint8_t> kinds;
    // Both stay at -1 until the handler runs, which keeps "never called" apart from a delivered 0.
    int16_t edited = -1, reason = -1;
} gReceived;

// The bar hands over one flat buffer in which the text of field i starts at i * kEntryBarTextSize.
// All kEntryBarFields slots are copied, filled or not, so a test may index texts and kinds by
// field number once a commit has gone through. Copying also lets the tests read the values after
// the bar's call has returned.
void Handler(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
             int16_t edited, int16_t reason) {
    ++gReceived.calls;
    // emplace_back appends, so without this a second commit in the same test would leave the first
    // commit's texts at index 0.
    gReceived.texts.clear();
    gReceived.kinds.assign(kinds, kinds + kEntryBarFields);
    for (int i = 0; i < kEntryBarFields; ++i)
        gReceived.texts.emplace_back(&texts[i * kEntryBarTextSize]);
    gReceived.edited = edited;
    gReceived.reason = reason;
}

class EntryBarTest : public ShellTest {
protected:
    // Order matters here: the string table is loaded before Text() is used, the frame and message
    // bar are created before the entry bar is switched on, and window_ is looked up from the
    // active window that OpenModelWindow has just supplied. A failed ASSERT in SetUp makes gtest
    // skip the test body, but TearDown still runs.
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
        gReceived = Received();
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
    }
    // Undoes SetUp from the inside out: the entry bar goes before the message line, and both go
    // before the base fixture. The two flags are globals that outlive the test, so they are put
    // back by hand.
    void TearDown() override {
        EntryBar_SetExists(false);
        MessageLine_Delete();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Builds one pointer array twice as long as the label list: first the labels, then as many
    // empty strings. Three labels give six pointers, with "" at indexes 3 to 5. The label pointers
    // refer to the by-value parameter and are valid until Fill returns. The ASSERT leaves Fill
    // alone, so the calling test goes on after a failure.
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
    // Replaces the whole text of the edit control. EntryBar_TypeKey is the other way in, one key
    // at a time, and has its own rules about which keys it takes.
    static void Type(int field, const char* text) {
        SetWindowTextA(EntryBar_Edit(field), text);
    }
    static std::string Shown(int field) {
        char text[256] = {};
        GetWindowTextA(EntryBar_Edit(field), text, sizeof text);
        return text;
    }
    // Expected texts come from the bar's own formatter, so the tests need not know how many
    // decimals or which unit the document shows.
    static std::string Formatted(double value, uint8_t kind) {
        char text[kEntryBarTextSize] = {};
        EntryBar_FormatValue(text, sizeof text, value, kind, false, false);
        return text;
    }
    // The string is copied before ReleaseString gives the table's pointer back; an id without a
    // string yields an empty text.
    static std::string Text(uint32_t id) {
        const char* t = gIString->GetString(id);
        std::string s = t ? t : "";
        gIString->ReleaseString(id);
        return s;
    }
    HWND window_ = nullptr;
};

// Fill asserts that SetFields returns 1, so a request for twelve fields is accepted and cut to
// ten, not refused. Index 9 is then the last field.
TEST_F(EntryBarTest, TwelveFieldsShowTen) {
    std::vector<std::string> labels(12, "L");
    std::vector<double> values(12, 1.0);
    std::vector<uint8_t> kinds(12, kEntryNumber);
    Fill(labels, values, kinds);
    EXPECT_EQ(EntryBar_FieldCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(EntryBar_IsShown(i), 1) << i;
    EXPECT_TRUE(IsWindowVisible(EntryBar_Edit(9)));
    // All values are 1.0, so the first and last field must read alike; a slip in the value index
    // or the kind at the end of the bar would show here.
    EXPECT_EQ(Shown(0), Shown(9));
}

TEST_F(EntryBarTest, ADecimalCommaInALengthIsAPoint) {
    Fill({"Length"}, {0.0}, {kEntryLength});
    Type(0, "1,5");
    ASSERT_TRUE(EntryBar_Commit(0));
    ASSERT_EQ(gReceived.calls, 1);
    // A typed length is read in document units and reaches the handler in inches, so the expected
    // number is 1.5 converted, not 1.5 itself.
    EXPECT_NEAR(std::atof(gReceived.texts[0].c_str()), UnitsToInches(1.5, -1), 1e-12);
    // EntryBar_Commit(0) arrives with reason 0; the click in the drawing window further down
    // arrives with reason 1.
    EXPECT_EQ(gReceived.reason, 0);
}

// A field changes kind: a text field that reads as a number takes it as its value, one that
// does not keeps its value; the same kind, a kind out of 1-13 or a field past the count change
// nothing.
TEST_F(EntryBarTest, AFieldChangesItsKindAndATextBecomesItsNumber) {
    Fill({"Name", "Count", "Length"}, {0.0, 4.0, 2.0}, {kEntryText, kEntryNumber, kEntryLength});
    Type(0, "2.5");
    EXPECT_EQ(EntryBar_SetFieldKind(0, kEntryNumber), 1);
    EXPECT_EQ(Shown(0), Formatted(2.5, kEntryNumber)) << "shown as a number";
    ASSERT_TRUE(EntryBar_Commit(0));
    EXPECT_NEAR(std::strtod(gReceived.texts[0].c_str(), nullptr), 2.5, 1e-12);
    EXPECT_EQ(gReceived.kinds[0], kEntryNumber);

    // Turning the field back into a text does not erase the 2.5 it took before; that stored number
    // is what the failed conversion of "wheel" falls back on.
    EXPECT_EQ(EntryBar_SetFieldKind(0, kEntryText), 1);
    Type(0, "wheel");
    EXPECT_EQ(EntryBar_SetFieldKind(0, kEntryNumber), 1);
    ASSERT_TRUE(EntryBar_Commit(0));
    EXPECT_NEAR(std::strtod(gReceived.texts[0].c_str(), nullptr), 2.5, 1e-12)
        << "a text that is no number leaves the value";

    // With three fields the valid indexes are 0 to 2, so 3 is the first one past the end. Kinds 0
    // and 14 lie just outside the range on either side. The uint8_t{} wrappers are needed because
    // all pairs in the braced list must have the same type.
    for (const auto& [field, kind] : {std::pair{1, kEntryNumber}, std::pair{1, uint8_t{0}},
                                      std::pair{1, uint8_t{14}}, std::pair{3, kEntryNumber},
                                      std::pair{-1, kEntryNumber}})
        EXPECT_EQ(EntryBar_SetFieldKind(static_cast<int16_t>(field), kind), 0)
            << field << " " << int(kind);
    // After the five refused calls the field still shows its original value in its original kind.
    EXPECT_EQ(Shown(1), Formatted(4.0, kEntryNumber));
}

// The shown text is rounded, so committing it would lose digits: 0.3333 differs from 1/3 by about
// 3e-5, far beyond the 1e-15 allowed. The commit must therefore use the stored double for a field
// nobody has typed in. The length also comes back without any unit conversion.
TEST_F(EntryBarTest, AnUntouchedFieldCommitsItsStoredValueExactly) {
    Fill({"A", "B"}, {1.0 / 3.0, 2.0 / 3.0}, {kEntryLength, kEntryNumber});
    EXPECT_LT(Shown(0).size(), 12u) << "shown rounded";
    ASSERT_TRUE(EntryBar_Commit(0));
    EXPECT_NEAR(std::strtod(gReceived.texts[0].c_str(), nullptr), 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(std::strtod(gReceived.texts[1].c_str(), nullptr), 2.0 / 3.0, 1e-15);
}

TEST_F(EntryBarTest, WorkPlaneTriplesShowPlaneAndCommitModelCoordinates) {
    CPClass own;
    // The global may end up pointing at the local plane above, so the old pointer is kept here and
    // put back at the end of the test.
    CPClass* const saved = gWorkPlane;
    if (!gWorkPlane)
        gWorkPlane = &own;
    // The plane turned 90 degrees about X.
    gWorkPlane->SetBaseFrame(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0));
    // The mode is set before the fields are filled, so that the triple is shown in plane
    // coordinates from the start.
    EntryBar_SetEntityMode(kEntryPlane, 0);
    ASSERT_EQ(EntryBar_GetEntityMode(), kEntryPlane);
    Fill({"X", "Y", "Z"}, {1.0, 2.0, 3.0}, {5, 6, 7});
    // Worked by hand: the plane's axes are X = (1,0,0), Y = (0,0,1) and normal (0,-1,0), so the
    // model point (1,2,3) has the plane coordinates (1,3,-2).
    const Pt3D model(1, 2, 3);
    Pt3D plane;
    gWorkPlane->WorldToPlane(&model, &plane);
    // The tolerance is wide because the field holds a rounded text; the committed values below are
    // held to 1e-12 and 1e-9.
    EXPECT_NEAR(std::atof(Shown(0).c_str()), InchesToUnits(plane.x, -1), 1e-3);
    EXPECT_NEAR(std::atof(Shown(1).c_str()), InchesToUnits(plane.y, -1), 1e-3);
    EXPECT_NEAR(std::atof(Shown(2).c_str()), InchesToUnits(plane.z, -1), 1e-3);

    // Untouched, the stored point comes back; typed plane coordinates become model ones.
    ASSERT_TRUE(EntryBar_Commit(0));
    // The values filled in were 1, 2 and 3, that is k + 1. The tight tolerance rules out a trip
    // through the rounded plane texts.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(std::atof(gReceived.texts[k].c_str()), (k + 1) * 1.0, 1e-12) << k;
    Type(0, "5");
    Type(1, "6");
    Type(2, "7");
    ASSERT_TRUE(EntryBar_Commit(0));
    // Plane (5,6,7) means 5 along X, 6 along Y and 7 along the normal, which gives (5,-7,6) in the
    // model, scaled by the unit. The plane's origin is the model's, so an offset and a position
    // are the same here.
    const Pt3D typed(UnitsToInches(5, -1), UnitsToInches(6, -1), UnitsToInches(7, -1));
    Pt3D expected;
    gWorkPlane->PlaneToWorldOffset(&typed, &expected);
    EXPECT_NEAR(std::atof(gReceived.texts[0].c_str()), expected.x, 1e-9);
    EXPECT_NEAR(std::atof(gReceived.texts[1].c_str()), expected.y, 1e-9);
    EXPECT_NEAR(std::atof(gReceived.texts[2].c_str()), expected.z, 1e-9);
    // Guards the test itself: were the plane equal to the model frame, the checks above would pass
    // without any conversion being done.
    EXPECT_FALSE(std::fabs(expected.y - typed.y) < 1e-9 && std::fabs(expected.z - typed.z) < 1e-9)
        << "the plane is not the model frame";
    gWorkPlane = saved;
}

// Kind 5 is one coordinate of the triple 5, 6, 7 used above. Without the other two the whole
// commit fails, although the length beside it is valid.
TEST_F(EntryBarTest, AnIncompleteTripleFailsWithoutCallingTheHandler) {
    Fill({"X", "L"}, {1.0, 2.0}, {5, kEntryLength});
    EXPECT_FALSE(EntryBar_Commit(0));
    EXPECT_EQ(gReceived.calls, 0);
}

TEST_F(EntryBarTest, BadTextsExplainThemselvesAndCallNothing) {
    Fill({"L", "A"}, {1.0, 30.0}, {kEntryLength, kEntryAngle});
    // Earlier questions are dropped, so the check that the list is not empty can only be met by
    // this commit.
    MSGBOX_Reset();
    Type(0, "2+*");
    EXPECT_FALSE(EntryBar_Commit(0));
    ASSERT_FALSE(MSGBOX_Questions().empty());
    const std::string text = MessageBox_LastText();
    // rfind with position 0 can match at the start alone, so this reads as "begins with". The
    // message opens with string 949 and quotes the bad text on a line of its own.
    EXPECT_EQ(text.rfind(Text(949), 0), 0u) << text;
    EXPECT_NE(text.find("\n2+*\n"), std::string::npos) << text;
    EXPECT_EQ(MessageBox_LastTitle(), Text(948));
    EXPECT_EQ(gReceived.calls, 0);

    // The first field is put right so that the angle is the one failing field. Its message is
    // string 5169 alone, without the quoted text.
    Type(0, "2");
    Type(1, "*");
    EXPECT_FALSE(EntryBar_Commit(0));
    EXPECT_EQ(MessageBox_LastText(), Text(5169));
    EXPECT_EQ(gReceived.calls, 0);
}

TEST_F(EntryBarTest, ADigitTypedWhileAToolRunsGoesToTheCurrentField) {
    Fill({"A", "B"}, {1.0, 2.0}, {kEntryLength, kEntryLength});
    PumpAllPending();
    driver().Move(window_, 100, 100).Key('7', ui::kNoMods, "7");
    ASSERT_TRUE(session.Run([] {
        uint8_t key = kKeyNone;
        // The loop ends when ReadInput reports the '7', so the running tool sees the key as well
        // as the field. gBreakFlag lets the loop end if the run is broken off first.
        while (key != '7' && !gBreakFlag)
            EVT_ReadInput(nullptr, nullptr, &key, nullptr, 0, nullptr);
    }));
    EXPECT_EQ(EntryBar_FocusedField(), 0);
    // The first digit replaces the value that was shown, and the next one is appended, giving
    // "75".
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
    // A letter and a comma are refused as single keys, although a comma inside a length text is
    // read as a decimal point.
    EXPECT_EQ(EntryBar_TypeKey('a'), 0);
    EXPECT_EQ(EntryBar_TypeKey(','), 0);
    driver().Click(window_, 120, 120);
    ASSERT_TRUE(session.Run([] { EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 1, nullptr); }));
    ASSERT_EQ(gReceived.calls, 1);
    EXPECT_EQ(gReceived.reason, 1);
    EXPECT_NEAR(std::atof(gReceived.texts[0].c_str()), UnitsToInches(4, -1), 1e-12);
    // The commit clears the typed mark as well.
    EXPECT_FALSE(EntryBar_Typed());
}

// A null handler leaves no fields behind, so there is nothing to commit and the edit controls are
// hidden.
TEST_F(EntryBarTest, RemovingTheHandlerEmptiesTheBar) {
    Fill({"A"}, {1.0}, {kEntryLength});
    EntryBar_SetHandler(nullptr, 1);
    EXPECT_EQ(EntryBar_FieldCount(), 0);
    EXPECT_EQ(EntryBar_IsShown(0), 0);
    EXPECT_FALSE(EntryBar_Commit(0));
    EXPECT_FALSE(IsWindowVisible(EntryBar_Edit(0)));
}

// The work-plane menu of the coordinate-mode button, left of the fields: the global plane
// (made when missing), the scratch plane (when there is one), the user's planes, a new plane
// and the show/hide switch; a choice makes the plane current and sets the coordinate mode.
class EntryBarPlaneMenu : public EntryBarTest {
protected:
    // Menu choices are scripted as 35 * 256 = 8960 plus the item position. Positions start at 1
    // and count separators, so the third entry is 8963.
    static constexpr unsigned kMenu = 35 * 256;
    // A press at (x, y) of the message bar, and the menu choice (0: none) made in it; what is
    // checked in the open menu goes to *checked (item positions).
    int16_t ClickAndChoose(int16_t x, int16_t y, unsigned item,
                           std::vector<int>* checked = nullptr, int* items = nullptr) {
        if (item) {
            // The check is queued before the choice because it must look at the menu while it is
            // still open. The pointers are captured by value and refer to the caller's variables,
            // which outlive the run below.
            driver().OnIdle([checked, items] {
                HMENU open = TrackedPopupMenu();
                ASSERT_NE(open, nullptr);
                const int n = GetMenuItemCount(open);
                if (items)
                    *items = n;
                // A null checked skips the loop. Menu positions start at 0 here, while the
                // recorded ones start at 1 to match the choice numbers.
                for (int i = 0; checked && i < n; ++i)
                    if (GetMenuState(open, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED)
                        checked->push_back(i + 1);
            });
            driver().Menu(kMenu + item);
        }
        int16_t answer = -1;
        EXPECT_TRUE(session.Run([&] { answer = StatusBar_HandleClick(gMessageBarWindow, x, y); }));
        return answer;
    }
    static std::string Name(CPClass* plane) {
        char name[128] = {};
        plane->GetName(name, sizeof name);
        return name;
    }
    static std::string Text(uint32_t id) { return gIString->GetString(id); }
};

TEST_F(EntryBarPlaneMenu, ChoosingPlanesNewPlanesAndTheShowSwitch) {
    CPClass own(CPClass::kGlobalPlane);
    CPClass* const saved = gWorkPlane;
    if (!gWorkPlane)
        gWorkPlane = &own;
    ASSERT_NE(DocEntities(), nullptr);
    // The last vector becomes the plane's normal, which the checks below rely on: a normal of
    // (1,0,0) tells this plane and its copy from the global one, whose normal is along Z.
    auto* bench = new CPClass(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    bench->SetKind(CPClass::kNamedPlane);
    bench->SetName("Bench");
    DocEntities()->Add(bench);

    // Presses left of the button's place and under the bar open nothing.
    EXPECT_EQ(EntryBar_HandleClick(gMessageBarWindow, 10, 11), 0);
    EXPECT_EQ(EntryBar_HandleClick(gMessageBarWindow, 30, 22), 0);
    // The menu makes the global plane when it is missing, so its absence proves that neither press
    // opened the menu.
    EXPECT_EQ(GetGlobalWorkPlane(0), nullptr);

    // global, separator, Bench, separator, new, show. The global plane is current and checked.
    std::vector<int> checked;
    int items = 0;
    EXPECT_EQ(ClickAndChoose(30, 11, 3, &checked, &items), 1);
    EXPECT_EQ(items, 6);
    EXPECT_EQ(checked, std::vector<int>{1});
    CPClass* global = GetGlobalWorkPlane(0);
    ASSERT_NE(global, nullptr) << "the menu makes the global plane";
    EXPECT_EQ(Name(global), Text(4667));
    // Compared by entity id, so the check holds whether the current plane is the listed object
    // itself or a copy of it.
    EXPECT_EQ(gWorkPlane->Header.id, bench->Header.id);
    EXPECT_NEAR(gWorkPlane->baseNormal.x, 1.0, 1e-12);
    EXPECT_EQ(EntryBar_GetEntityMode(), kEntryPlane) << "a user plane: plane coordinates";

    // Bench is checked now; a new plane copies it under the first default name.
    checked.clear();
    ClickAndChoose(30, 11, 5, &checked);
    EXPECT_EQ(checked, std::vector<int>{3});
    const std::string firstName = Text(4666) + "01";
    CPClass* made = FindNamedWorkPlane(firstName.c_str(), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(gWorkPlane->Header.id, made->Header.id);
    EXPECT_NEAR(made->baseNormal.x, 1.0, 1e-12);

    // Back to the global plane: model coordinates. Then the show switch (now item 7).
    ClickAndChoose(30, 11, 1);
    EXPECT_EQ(gWorkPlane->GetKind(), CPClass::kGlobalPlane);
    EXPECT_NEAR(gWorkPlane->baseNormal.z, 1.0, 1e-12);
    EXPECT_EQ(EntryBar_GetEntityMode(), kEntryModel);
    // The switch flips the state, so the test compares with the value before it and does not
    // assume a starting state. The plane made above has added a row, which moved the switch from 6
    // to 7.
    const uint8_t shown = gWorkPlane->IsShown();
    ClickAndChoose(30, 11, 7);
    EXPECT_NE(gWorkPlane->IsShown(), shown);

    // Mode 0 keeps the current plane as the scratch plane, which the menu then lists second,
    // checked.
    EntryBar_SetEntityMode(0, 0);
    CPClass* scratch = GetScratchWorkPlane(0);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(Name(scratch), Text(4668));
    EXPECT_EQ(gWorkPlane->Header.id, scratch->Header.id);
    EXPECT_EQ(gWorkPlane->GetKind(), CPClass::kScratchPlane);
    EXPECT_EQ(EntryBar_GetEntityMode(), kEntryPlane);
    checked.clear();
    ClickAndChoose(30, 11, 2, &checked, &items);
    // Now global, scratch, separator, Bench, the new plane, separator, new and show: eight
    // entries.
    EXPECT_EQ(items, 8);
    EXPECT_EQ(checked, std::vector<int>{2});
    gWorkPlane = saved;
}

}  // namespace
}  // namespace zdtest
