// The Arrow Sizes and Set Text Size dialogs: the two views of the arrowhead (length and width,
// side and opening angle) kept in step while typing, refused values, mixed sizes, Cancel
// putting the record back byte for byte; sizes typed in any unit, the unit list, the signed
// points-or-inches answer, the stored unit entry and its bounds.
#include "menus/pen_value_dlgs.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "common/test_prefs.h"
#include "app/shell_fixture.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

// Shared ground of both dialogs' tests: the language, string table, frame window and dialog
// classes are ready before a dialog is built. A failed ASSERT here keeps the test body from
// running. The helpers reach the controls by id while the dialog is open.
class ValueDialogsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
    }
    static std::string Text(qenDialog& dlg, int32_t id) {
        char text[64] = {};
        dlg.GetItemText(id, text, sizeof text);
        return text;
    }
    // Reads the leading number and ignores a unit after it. An empty field makes std::stod throw,
    // so fields that may be empty are compared as text instead.
    static double Number(qenDialog& dlg, int32_t id) { return std::stod(Text(dlg, id)); }
    // What the user types into a field (the whole text).
    static void Type(qenDialog& dlg, int32_t id, const char* text) {
        // The id must belong to a control of the dialog, as the pointer found is used directly.
        // Tests check the record and the other fields right after this call, so the dialog has to
        // react to the new text at once.
        dlg.FindControl(id)->SetText(text);
    }
    // Hands the dialog the event of a pushed button without any mouse input.
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        // WM_NULL asks for nothing; it only gives a waiting message loop something to wake up for.
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    // Runs the dialog with the checks and typing of `act`, which ends it.
    int16_t Run(qenDialog& dlg, std::function<void()> act) {
        // Queued before DoModal, which returns only once the dialog has ended. So `act` must push
        // OK or Cancel; the references it captures stay valid because Run waits for the loop.
        driver().OnIdle(std::move(act));
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
        return result;
    }
    // Tests set the unit or the decimal comma here before they build the dialog.
    ScopedBasePrefs prefs;
};

// ---- Arrow Sizes ------------------------------------------------------------------------------

using ArrowDlg = qenArrowSizeDlgC;

TEST_F(ValueDialogsTest, ArrowSideAndAngleFollowLengthAndWidthAndBack) {
    dsLineFont pen;
    pen.arrowLength = 0.25f;
    pen.arrowWidth = 0.1f;
    // Half the width and the length are the legs of a right triangle with the side as hypotenuse:
    // sqrt(0.25 * 0.25 + 0.05 * 0.05) = 0.254951. The opening is twice the angle at the tip, 2 *
    // atan(0.05 / 0.25) = 22.62 degrees.
    EXPECT_NEAR(pen.GetArrowSide(), 0.254951, 1e-6);
    EXPECT_NEAR(pen.GetArrowOpening(), 22.6199, 1e-4);
    ArrowDlg dlg(&pen, nullptr, 0, kDlgModal);
    const int16_t result = Run(dlg, [&] {
        // The dot field has no size of its own in the record and shows the arrow length.
        EXPECT_NEAR(Number(dlg, ArrowDlg::kDot), 0.25, 1e-3);
        EXPECT_NEAR(Number(dlg, ArrowDlg::kLength), 0.25, 1e-3);
        EXPECT_NEAR(Number(dlg, ArrowDlg::kWidth), 0.1, 1e-3);
        EXPECT_NEAR(Number(dlg, ArrowDlg::kSide), 0.254951, 1e-3);
        double angle = 0.0;
        ASSERT_TRUE(dlg.GetItemAngle(ArrowDlg::kAngle, &angle, nullptr, nullptr, nullptr));
        EXPECT_NEAR(angle, 22.6199, 1e-2) << Text(dlg, ArrowDlg::kAngle);

        // The angle keeps the side; 0 and 180 are refused and the field keeps what was typed.
        const double s = pen.GetArrowSide();
        Type(dlg, ArrowDlg::kAngle, "90");
        // Half of 90 degrees on each side of the axis: the length becomes 0.254951 * cos 45 =
        // 0.1803 and the width twice 0.254951 * sin 45 = 0.3606.
        EXPECT_NEAR(pen.GetArrowLength(), s * std::cos(M_PI / 4), 1e-6);
        EXPECT_NEAR(pen.GetArrowWidth(), 2 * s * std::sin(M_PI / 4), 1e-6);
        EXPECT_NEAR(Number(dlg, ArrowDlg::kLength), s * std::cos(M_PI / 4), 1e-3);
        const dsLineFont at90 = pen;
        // At 180 the length would be side * cos 90 = 0, and at 0 the width would be 0. 200 is past
        // the range, "x" is no number and 1e999 overflows a double. The field is not rewritten, so
        // the user can go on typing.
        for (const char* refused : {"180", "0", "200", "x", "1e999"}) {
            Type(dlg, ArrowDlg::kAngle, refused);
            EXPECT_EQ(pen.arrowLength, at90.arrowLength) << refused;
            EXPECT_EQ(pen.arrowWidth, at90.arrowWidth) << refused;
            EXPECT_EQ(Text(dlg, ArrowDlg::kAngle), refused);
        }
        // The side keeps the angle.
        Type(dlg, ArrowDlg::kSide, "0.3");
        // With the opening still at 90, a side of 0.3 gives a length of 0.2121 and a width of
        // 0.4243.
        EXPECT_NEAR(pen.GetArrowSide(), 0.3, 1e-6);
        EXPECT_NEAR(pen.GetArrowOpening(), 90.0, 1e-4);
        EXPECT_NEAR(Number(dlg, ArrowDlg::kWidth), 2 * 0.3 * std::sin(M_PI / 4), 1e-3);
        for (const char* refused : {"0", "-1", "1e999"}) {
            Type(dlg, ArrowDlg::kSide, refused);
            EXPECT_NEAR(pen.GetArrowSide(), 0.3, 1e-6) << refused;
        }
        // The dot size is the arrow length: both fields show it.
        Type(dlg, ArrowDlg::kDot, "0.125");
        // 0.125 and 0.25 are exact in binary, so the record can be compared with ==.
        EXPECT_EQ(pen.arrowLength, 0.125f);
        EXPECT_NEAR(Number(dlg, ArrowDlg::kLength), 0.125, 1e-6);
        Type(dlg, ArrowDlg::kWidth, "2/8");  // an expression
        EXPECT_EQ(pen.arrowWidth, 0.25f);
        // Half the width is 0.125, equal to the length, so the side is 0.1768.
        EXPECT_NEAR(Number(dlg, ArrowDlg::kSide), std::sqrt(0.125 * 0.125 + 0.125 * 0.125), 1e-3);
        Push(&dlg, kIdOk);
    });
    EXPECT_EQ(result, 1);
    // The sizes were written into the record while typing; OK leaves them there.
    EXPECT_EQ(pen.arrowLength, 0.125f);
    EXPECT_EQ(pen.arrowWidth, 0.25f);
}

TEST_F(ValueDialogsTest, ArrowLengthsShowInTheDocumentUnit) {
    // Only the fields change unit: 0.25 inch shows as 0.25 * 25.4 = 6.35 mm, and 5.08 mm typed is
    // stored as 0.2 inch.
    prefs.unitType = kUnitMillimeters;
    dsLineFont pen;
    pen.arrowLength = 0.25f;
    ArrowDlg dlg(&pen, nullptr, 0, kDlgModal);
    Run(dlg, [&] {
        EXPECT_NEAR(Number(dlg, ArrowDlg::kLength), 6.35, 1e-3);
        Type(dlg, ArrowDlg::kLength, "5.08");
        EXPECT_NEAR(pen.GetArrowLength(), 0.2, 1e-6);
        Push(&dlg, kIdOk);
    });
}

TEST_F(ValueDialogsTest, MixedSizesStartEmptyAndCancelPutsTheRecordBack) {
    dsLineFont pen;
    pen.arrowLength = 0.2f;
    pen.arrowWidth = 0.08f;
    // Marks the length as mixed. The dot is the length, and the side and angle are computed from
    // it, so all four fields start empty while the width still shows.
    pen.mixedMask = kArrowMixedLength;
    unsigned char before[sizeof(dsLineFont)];
    // Taken before the dialog sees the record. The later memcmp covers the whole record, mixedMask
    // included, so Cancel must restore the mask as well as the sizes.
    std::memcpy(before, &pen, sizeof pen);
    ArrowDlg dlg(&pen, nullptr, 0, kDlgModal);
    const int16_t result = Run(dlg, [&] {
        for (int32_t id : {ArrowDlg::kDot, ArrowDlg::kLength, ArrowDlg::kSide, ArrowDlg::kAngle})
            EXPECT_EQ(Text(dlg, id), "") << id;
        EXPECT_NEAR(Number(dlg, ArrowDlg::kWidth), 0.08, 1e-3);
        // Typing a length fills the side and the angle from the record.
        Type(dlg, ArrowDlg::kLength, "0.3");
        // The typed length and the stored width are enough for the side: 0.3 squared plus half of
        // 0.08 squared is 0.0916, whose root is 0.3027.
        EXPECT_NEAR(Number(dlg, ArrowDlg::kSide), std::sqrt(0.09 + 0.0016), 1e-3);
        EXPECT_FALSE(Text(dlg, ArrowDlg::kAngle).empty());
        EXPECT_NEAR(Number(dlg, ArrowDlg::kDot), 0.3, 1e-3);
        // A second edit through another field, so Cancel has to go back past both to the first
        // state.
        Type(dlg, ArrowDlg::kAngle, "60");
        Push(&dlg, kIdCancel);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::memcmp(before, &pen, sizeof pen), 0) << "byte for byte";
}

TEST_F(ValueDialogsTest, ArrowSizeRunTitlesTheDialogAndGivesBackUntouchedMixedSizesAsZero) {
    struct Case {
        uint32_t prefix;
        uint8_t mixed;
        const char* typed;  // into the width field, null for none
        bool ok;
    };
    // First both sizes are mixed and only the width is typed, then nothing is mixed or typed, and
    // last a typed width is cancelled.
    const Case cases[] = {
        {3543, kArrowMixedLength | kArrowMixedWidth, "0.15", true},
        {480, 0, nullptr, true},
        {480, kArrowMixedWidth, "0.3", false},
    };
    for (const Case& c : cases) {
        dsLineFont pen;
        pen.arrowLength = 0.2f;
        pen.arrowWidth = 0.1f;
        const dsLineFont before = pen;
        std::string title;
        // The dialog is built inside ArrowSizeDlg_Run, so the test has no pointer to it and takes
        // the last one in the list of open dialogs.
        driver().OnIdle([&] {
            qenDialog* dlg = qenDialog_OpenList().empty() ? nullptr : qenDialog_OpenList().back();
            ASSERT_NE(dlg, nullptr);
            char text[128] = {};
            w32::GetWindowTextA(dlg->GetSysObj(), text, sizeof text);
            title = text;
            if (c.typed)
                Type(*dlg, ArrowDlg::kWidth, c.typed);
            Push(dlg, c.ok ? kIdOk : kIdCancel);
        });
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] {
            result = ArrowSizeDlg_Run(&pen, c.mixed, Menu_Text(c.prefix).c_str());
        }));
        EXPECT_EQ(title, Menu_Text(c.prefix) + " " + Menu_Text(2151));
        EXPECT_EQ(result, c.ok ? 1 : 0);
        // The mask is clear after OK and after Cancel alike. After OK, a mixed size left alone can
        // be told only by its value of 0.
        EXPECT_EQ(pen.mixedMask, 0);
        // Cancel gives back the sizes from before the call, not zeros, even where a size was
        // mixed.
        if (!c.ok) {
            EXPECT_EQ(pen.arrowLength, before.arrowLength);
            EXPECT_EQ(pen.arrowWidth, before.arrowWidth);
            continue;
        }
        // A mixed size left alone comes back as 0 (each entity keeps its own).
        EXPECT_EQ(pen.arrowLength, (c.mixed & kArrowMixedLength) ? 0.0f : before.arrowLength);
        EXPECT_EQ(pen.arrowWidth, c.typed ? 0.15f : before.arrowWidth);
    }
}

// ---- Set Text Size ----------------------------------------------------------------------------

using SizeDlg = qenFontSizeDlgC;

// Adds the stored entry of the unit list to the fixture. A test stores an entry before building
// the dialog, which starts from it, and reads it back afterwards.
class TextSizeTest : public ValueDialogsTest {
protected:
    static std::string Ini() {
        std::string file;
        FILE_GetIniFilePath(file, 2, 1);
        return file;
    }
    // The number kept under this key is the index in the unit list, whatever the section and key
    // are called.
    static void StoreEntry(uint32_t entry) {
        IniFile(Ini()).SetUINT32("DefaultPenWeight", "CurPenWeight", entry);
    }
    static uint32_t StoredEntry() {
        // 99 is outside the list, so a missing entry cannot pass for a stored one.
        return IniFile(Ini(), false).GetUINT32("DefaultPenWeight", "CurPenWeight", 99);
    }
    // Gives -1 when the control is no drop-down list or nothing is selected in it.
    static int16_t Selected(qenDialog& dlg) {
        int16_t index = -1;
        auto* list = dynamic_cast<qenDropDownControl*>(dlg.FindControl(SizeDlg::kUnits));
        return list && list->GetSelectedIndex(&index, nullptr, 0) ? index : -1;
    }
    // The user picks an entry of the unit list.
    static void Pick(qenDialog& dlg, int16_t index) {
        qenControl* list = dlg.FindControl(SizeDlg::kUnits);
        // The selection is set first, so that the handler of the event sent below finds the new
        // index.
        dynamic_cast<qenDropDownControl*>(list)->SetSelection(index);
        qenEventDropDown e(kEvSelChange, list);
        qenDialog::DispatchEvent(&dlg, SizeDlg::kUnits, &e);
    }
};

TEST_F(TextSizeTest, TheStoredEntryChoosesTheUnitShownAndOkGivesTheSignedSize) {
    struct Case {
        uint32_t stored;
        const char* shown;
        int16_t selected;
        double answer;
    };
    // A positive value is in points and a negative one in inches. 12 points are 12 / 72 = 0.1667
    // inch or 4.233 mm, so only the points entry, 8, answers with 12.
    const Case cases[] = {
        {8, "12 pt", 8, 12.0},
        {4, "4.233 mm", 4, -12.0 / 72.0},
        {1, "0.167 \"", 1, -12.0 / 72.0},
        {12, "0.167 \"", 0, -12.0 / 72.0},  // outside the list: the first entry
    };
    for (const Case& c : cases) {
        StoreEntry(c.stored);
        double value = 12.0;
        SizeDlg dlg(&value, "", 0, kDlgModal);
        const int16_t result = Run(dlg, [&] {
            EXPECT_EQ(Text(dlg, SizeDlg::kField), c.shown) << c.stored;
            EXPECT_EQ(Selected(dlg), c.selected) << c.stored;
            Push(&dlg, kIdOk);
        });
        EXPECT_EQ(result, 1);
        // The tolerance is tighter than the text shown: 0.167 read back would be off by 0.0003. An
        // untouched field must therefore answer from the unrounded value.
        EXPECT_NEAR(value, c.answer, 1e-4) << c.stored;
        // OK stores the entry in use, so the 12 outside the list is replaced by 0.
        EXPECT_EQ(StoredEntry(), static_cast<uint32_t>(c.selected));
    }
}

TEST_F(TextSizeTest, TypedUnitsSelectTheirEntryAndPickingConvertsWhatWasTyped) {
    struct Case {
        const char* typed;
        int16_t pick;       // an entry picked after typing, -1 none
        const char* shown;  // the field after the pick
        int16_t selected;
        double answer;
        bool comma = false;
    };
    // Lengths come back as negative inches: 3 cm is 3 / 2.54 = 1.181 and 2 ft is 24. Shortened
    // words and capitals are understood, as "cent" and "CM" show.
    const Case cases[] = {
        {"0.25 in", -1, nullptr, 1, -0.25},
        {"3 cent", -1, nullptr, 5, -3 / 2.54},
        {"3 CM", 4, "30 mm", 4, -3 / 2.54},
        {"18 points", -1, nullptr, 8, 18.0},
        {"2 ft", -1, nullptr, 2, -24.0},
        {"7", -1, nullptr, 8, 7.0},  // no word: the unit last chosen from the list
        {"0,5 in", -1, nullptr, 1, -0.5, true},
        {"1 furlong", -1, nullptr, 8, 1.0},  // an unknown word counts as none
    };
    for (const Case& c : cases) {
        prefs.commaAsDecimal = c.comma;
        // Stored anew for each case, since OK keeps the entry last in use and the cases without a
        // known unit need points to fall back on.
        StoreEntry(8);
        double value = 12.0;
        SizeDlg dlg(&value, "", 0, kDlgModal);
        Run(dlg, [&] {
            Type(dlg, SizeDlg::kField, c.typed);
            if (c.pick >= 0) {
                // Picking converts the typed size instead of relabelling it: 3 cm becomes 30 mm,
                // and the answer in inches stays the same.
                Pick(dlg, c.pick);
                EXPECT_EQ(Text(dlg, SizeDlg::kField), c.shown) << c.typed;
            }
            // Without a pick, the typed word alone has moved the selection in the list.
            EXPECT_EQ(Selected(dlg), c.selected) << c.typed;
            Push(&dlg, kIdOk);
        });
        EXPECT_NEAR(value, c.answer, 1e-6) << c.typed;
    }
}

TEST_F(TextSizeTest, AWrongSizeIsSaidAndCancelChangesNothing) {
    StoreEntry(0);
    double value = -0.5;
    SizeDlg dlg(&value, "", 0, kDlgModal);
    const int16_t result = Run(dlg, [&] {
        EXPECT_EQ(Text(dlg, SizeDlg::kField), "0.5 \"") << "a negative value is in the document unit";
        // Half an inch is 0.5 * 72 = 36 points.
        Pick(dlg, 8);
        EXPECT_EQ(Text(dlg, SizeDlg::kField), "36 pt");
        for (const char* wrong : {"abc", "", "-3 mm"}) {
            // The answer to the message box is prepared before OK is pushed, because the box opens
            // during the push.
            session.dialogs().ScriptMessageBox(w32::IDOK);
            Type(dlg, SizeDlg::kField, wrong);
            Push(&dlg, kIdOk);
            EXPECT_FALSE(dlg.IsEnded()) << wrong;
        }
        Push(&dlg, kIdCancel);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(value, -0.5);
    // The entry is stored on OK only, so the points picked above are dropped.
    EXPECT_EQ(StoredEntry(), 0u) << "the entry picked is not kept";
    // Counts only boxes with the wrong-size text: one for each of the three refused entries.
    int boxes = 0;
    for (const plat::DialogQuestion& q : session.dialogs().Questions())
        boxes += q.text == Menu_Text(5810) ? 1 : 0;
    EXPECT_EQ(boxes, 3);

    // Without a value nothing is asked.
    EXPECT_EQ(FontSizeDlg_RunFloat(nullptr, "", nullptr), 0);
    double none = 3.0;
    // Here the value is given but the text argument is null. DoModal runs with no scripted input
    // to end it, so it must return 0 by itself.
    SizeDlg empty(&none, nullptr, 0, kDlgModal);
    EXPECT_EQ(empty.DoModal(), 0);
}

TEST_F(TextSizeTest, TheTypedSizeIsReadWithoutTheLocale) {
    struct Case {
        const char* text;
        bool read;
        double number;
        const char* word;
        bool comma = false;
    };
    // Blanks around the number and the word are dropped, and the word is cut after 19 characters.
    // With the comma setting off, "1,5 cm" is read as 1, and the word starts at the comma and ends
    // at the blank. "nan" and an overflowing number are refused.
    const Case cases[] = {
        {"12", true, 12, ""},           {"  1.5   mm ", true, 1.5, "mm"},
        {"+2in", true, 2, "in"},        {"3 centimeters-long-word-here", true, 3, "centimeters-long-wo"},
        {"1,5 cm", true, 1.5, "cm", true}, {"1,5 cm", true, 1, ",5", false},
        {"pt 12", false, 0, ""},        {"", false, 0, ""},
        {"nan", false, 0, ""},          {"1e999", false, 0, ""},
    };
    for (const Case& c : cases) {
        prefs.commaAsDecimal = c.comma;
        // Start values no case produces: a refused text must leave the number at -7, and an
        // accepted one must replace "unset", if only with an empty word.
        double number = -7;
        std::string word = "unset";
        EXPECT_EQ(FontSize_ParseTyped(c.text, &number, &word), c.read) << c.text;
        if (!c.read) {
            EXPECT_EQ(number, -7) << c.text;
            continue;
        }
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(word, c.word) << c.text;
    }
}

}  // namespace
}  // namespace zdtest
