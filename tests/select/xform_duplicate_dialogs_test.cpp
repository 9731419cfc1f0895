// The duplicate dialogs of the XForm tool while they are open: defaults, the fields that OK and
// the counts enable, the radio buttons' totals and steps, the centres the commands lock, the
// values picked in the view, the associative box, and the sections of zdDialogs.ini they write
// (bytes and order, locale-free).
#include "select/xform_fixture.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "base/document_units.h"
#include "base/ini_file.h"
#include "common/ui/cut_off_texts.h"
#include "dialogs/commands/duplicate_dialogs.h"
#include "input/point_input.h"
#include "shell/app_context.h"
#include "platform/w32/user.h"
#include "select/xform/xform_linear.h"
#include "shell/program_flags.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/qen_input_set.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace xformtest;

// Drives real dialogs through their controls and events, so a test sees what a user would cause:
// typed text, clicks and points in the view go in, and texts, enabled states and the settings file
// come out. The ASSERT macros in the static helpers return from the helper alone, so after a
// failed Type or Ok the rest of the step still runs.
class DupDialogsTest : public XformTest {
protected:
    void SetUp() override {
        XformTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        gMainView->SetStandardOrientation(3, 0);
        // The window spans -10 to 10 by -7.5 to 7.5, so the model points picked below, such as
        // (-9, -6, 0) and (-7, 4, 0), fall inside the view and have a pixel to click.
        gMainView->SetViewWindow(-10, -7.5, -100, 10, 7.5, 100);
        // Points picked in the model window.
        gAppContext->activeWindow = window;
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        // The tests compare typed numbers with model offsets directly. That holds only while one
        // unit of the document equals one inch, so any other unit stops the test here instead of
        // failing in many places later.
        ASSERT_DOUBLE_EQ(InchesToUnits(1, GetCurrentUnit()), 1) << "an inch document";
        MSGBOX_Reset();
        // The dialogs take their starting values from these sections, and OK writes them. Without
        // the deletion, the values one test accepts would become the defaults another test sees.
        for (const char* s : {"Linear Duplicate", "Polar Duplicate", "Cylindrical Duplicate",
                              "Spherical Duplicate"})
            Ini().DeleteSection(s);
    }
    // The probe is built just to be asked for the file name and is never run. The tests thereby
    // read the same file the dialogs write, without repeating its path.
    static std::string IniPath() {
        qenDialog probe(kIdDialog, "probe", Rect16{0, 0, 10, 10}, 0, 0, nullptr);
        return probe.GetIniFileName(nullptr, 0);
    }
    static IniFile Ini() { return IniFile(IniPath(), true); }
    // The section's settings lines as the file holds them (the header and the dialog's own
    // placement keys excluded).
    static std::string Section(const std::string& name) {
        // The file is read as raw bytes instead of through IniFile, so the order of the keys and
        // the exact digits are part of the comparison. Binary mode leaves a carriage return at the
        // end of the line, which is stripped below to let the expected texts use plain newlines.
        std::ifstream in(IniPath(), std::ios::binary);
        std::string line, out;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '[') {
                // Evaluated anew at every header, so the next section ends the one wanted. A
                // section that does not exist gives an empty string, which is what the Cancel
                // tests compare with.
                inside = line == "[" + name + "]";
                continue;
            }
            bool placement = false;
            // rfind with position 0 can match only at the start of the line, so this is a "starts
            // with" test. A settings line that merely contains one of these words further on is
            // kept.
            for (const char* key : {"AllowCollapse=", "LRCollapseMode=", "TBCollapseMode=",
                                    "UpperLeftPos=", "WidthHeight="})
                placement = placement || line.rfind(key, 0) == 0;
            if (inside && !line.empty() && !placement)
                out += line + "\n";
        }
        return out;
    }
    // The user's typing: the text as the edit control receives it (not a program-set text).
    static void Type(qenDialog* d, int32_t id, const char* text) {
        // The dialog has reacted by the time Type returns: the tests read counts and enabled
        // states on the very next line, with no idle turn between. The text also reaches a control
        // that is disabled, which the test with one column relies on.
        qenControl* c = d->FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        Win_SetText(c->GetSysObj(), text);
    }
    static std::string TextOf(qenDialog* d, int32_t id) {
        char text[128] = "";
        d->GetItemText(id, text, sizeof text);
        return text;
    }
    static double ValueOf(qenDialog* d, int32_t id) {
        auto* f = dynamic_cast<qenFloatControl*>(d->FindControl(id));
        // NaN stays in place if the id is missing or does not belong to a float control.
        // EXPECT_NEAR fails for NaN whatever the expected number, so a wrong id cannot pass as a
        // value.
        double v = std::numeric_limits<double>::quiet_NaN();
        if (f)
            f->GetValueOrDefault(&v);
        return v;
    }
    static bool Enabled(qenDialog* d, int32_t id) {
        qenControl* c = d->FindControl(id);
        return c && c->IsEnabled();
    }
    static bool Shown(qenDialog* d, int32_t id) {
        qenControl* c = d->FindControl(id);
        return c && c->IsVisible();
    }
    static void Radio(qenDialog* d, int32_t id) {
        // Only the click event is sent. The check marks are not touched here, so the tests that
        // look at them or at the converted number see the dialog's own handling.
        qenEventRadioBtn e(kEvRadioClicked, d->FindControl(id));
        qenDialog::DispatchEvent(d, id, &e);
    }
    static void CheckBox(qenDialog* d, int32_t id, bool on) {
        auto* box = dynamic_cast<qenCheckBtnControl*>(d->FindControl(id));
        ASSERT_NE(box, nullptr);
        // The state has to change before the event goes out, because the dialog copies the box's
        // state when it handles the click. In the other order it would copy the old one.
        box->SetCheck(on ? 1 : 0);
        qenEventCheckBtn e(kEvCheckClicked, box);
        qenDialog::DispatchEvent(d, id, &e);
    }
    // OK pressed as the button does (only while it is enabled).
    static void Ok(qenDialog* d) {
        ASSERT_TRUE(Enabled(d, kIdOk)) << "OK is offered";
        qenEventPushBtn ok(kEvPushed, d->FindControl(kIdOk));
        qenDialog::DispatchEvent(d, kIdOk, &ok);
    }
    static void Cancel(qenDialog* d) {
        qenEventPushBtn e(kEvPushed, d->FindControl(kIdCancel));
        qenDialog::DispatchEvent(d, kIdCancel, &e);
    }
    // Runs the dialog modally with the steps, each on its own idle turn; answers the result.
    int16_t Run(qenDialog* d, std::vector<std::function<void()>> steps) {
        // DoModal does not return until the dialog ends, so all steps are queued before it starts.
        // The last step must end the dialog with Ok or Cancel, or the loop has nothing left that
        // closes it.
        for (auto& s : steps)
            driver().OnIdle(s);
        // A pick that waits sees the end at its next event.
        driver().Move(hwnd, 3, 3);
        // The dialogs answer 1 for OK and 0 for Cancel, so -1 tells that DoModal did not return.
        // The check below is an EXPECT because ASSERT macros cannot be used in a function that
        // returns a value.
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = d->DoModal(); }));
        return result;
    }
    w32::POINT PixelOf(const Pt3D& p) const {
        double x = 0, y = 0;
        gMainView->WorldToPixelF(p.x, p.y, p.z, &x, &y);
        // The driver takes whole pixels, so the projected position is rounded to the nearest one
        // instead of being cut off towards zero.
        return w32::POINT{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    // Two points clicked in the model window.
    void PickTwo(const Pt3D& a, const Pt3D& b) {
        // The pixels are computed now, while the clicks are only queued and played once the
        // session runs. The view must therefore stay as it is between this call and the clicks.
        const w32::POINT p = PixelOf(a), q = PixelOf(b);
        driver().Move(hwnd, p.x, p.y).Click(hwnd, p.x, p.y).Move(hwnd, q.x, q.y).Click(hwnd, q.x, q.y);
        // The moves after the second click give the waiting pick further events and some driver
        // time, so that the fields are filled before the next idle step reads them.
        driver().Move(hwnd, q.x + 1, q.y + 1).Advance(500).Move(hwnd, q.x + 2, q.y + 2);
        driver().Move(hwnd, q.x + 3, q.y + 3);
    }
};

}  // namespace

// ---- the shared rules -----------------------------------------------------------------------

TEST(DupDialogRules, RadioConversionsClampAndTheWorkPlane) {
    struct Conversion {
        double value;
        int32_t n;
        double toTotal, toStep;
    };
    // Both conversions are run on the same number. A step goes to a total by n - 1, as 30 * 9 =
    // 270, unless the copies close the circle, as 36 * 10 = 360. A total goes to a step by n - 1
    // too, as 180 / 9 = 20, but 360 is divided by n and gives 36. The value -360 has no such
    // exception here and gives -40. With a count of 1 or less the number is unchanged.
    const Conversion conversions[] = {
        {36, 10, 360, 4},   {30, 10, 270, 30.0 / 9}, {360, 10, 3240, 36},
        {180, 10, 1620, 20},  {-360, 10, -3240, -40},  {36, 1, 36, 36},
        {36, 0, 36, 36},      {-5, 1, -5, -5},
    };
    for (const Conversion& c : conversions) {
        EXPECT_NEAR(DupDialog_StepToTotal(c.value, c.n), c.toTotal, 1e-9) << c.value << "/" << c.n;
        EXPECT_NEAR(DupDialog_TotalToStep(c.value, c.n), c.toStep, 1e-9) << c.value << "/" << c.n;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values beyond a full turn are cut to 360 with their sign kept. The second argument is the
    // angle to fall back on and matters just for NaN.
    EXPECT_EQ(DupDialog_ClampAngle(400, 10), 360);
    EXPECT_EQ(DupDialog_ClampAngle(-1000, 10), -360);
    EXPECT_EQ(DupDialog_ClampAngle(-20, 10), -20);
    EXPECT_EQ(DupDialog_ClampAngle(nan, 10), 10) << "NaN keeps the angle before";
    // Here a negative full turn is divided by the count, -360 / 10 = -36, while
    // DupDialog_TotalToStep gives -40 for the same input. The polar test meets both: the accessor
    // answers -36 and the radio button shows -40.
    EXPECT_EQ(DupDialog_StepAngle(-360, true, 10), -36);
    EXPECT_EQ(DupDialog_TotalAngle(36, false, 0), 36);

    const double c30 = std::cos(0.5235987755982988), s30 = std::sin(0.5235987755982988);
    struct Plane {
        const char* what;
        Pt3D step, x, y, n;
        bool in;
    };
    // Each row gives a step, the two axes of a plane and its normal. A zero step counts as inside,
    // since it leaves no plane. The step (1, 0, 0.01) rises by only about half a degree and is
    // still refused, so the tolerance is narrower than that. The XZ rows show that the given plane
    // decides, not the world's XY.
    const Plane planes[] = {
        {"along the normal", Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), false},
        {"a zero step", Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), true},
        {"30 degrees in XY", Pt3D(2 * c30, 2 * s30, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0),
         Pt3D(0, 0, 1), true},
        {"along X (only the Y axis decides)", Pt3D(5, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0),
         Pt3D(0, 0, 1), true},
        {"slightly out of XY", Pt3D(1, 0, 0.01), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1),
         false},
        {"in the XZ plane", Pt3D(1, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0), true},
        {"across the XZ plane", Pt3D(0, 1, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(0, -1, 0),
         false},
    };
    for (const Plane& p : planes)
        EXPECT_EQ(DupDialog_InWorkPlane(p.step, p.x, p.y, p.n), p.in) << p.what;
}

// Every text of the duplicate dialogs shows whole: no label, radio button or check box cuts
// its words off ("Offset is the tot", "Keep the orientatio").
TEST_F(DupDialogsTest, NoDuplicateDialogCutsATextOff) {
    qenLinearDupDlgC linear(7, Pt3D(2, 0, 0), 9, Pt3D(0, 2, 0), 0, 0, 1);
    qenPolarDupDlgC polar(0, 0, 1);
    qenCylinDupDlgC cylindrical(0, 1, 0);
    qenSpherDupDlgC spherical(0, 1, 0);
    for (qenDialog* d : std::initializer_list<qenDialog*>{&linear, &polar, &cylindrical, &spherical}) {
        // The texts are measured inside a step because the check takes the window of the open
        // dialog. ADD_FAILURE lets the loop go on, so one run names all the texts that are cut
        // off.
        const int16_t result = Run(d, {[&] {
            for (const std::string& cut : ui::CutOffTexts(d->GetSysObj()))
                ADD_FAILURE() << d->GetIniName() << ": " << cut;
            Cancel(d);
        }});
        EXPECT_EQ(result, 0);
    }
}

// ---- Linear ---------------------------------------------------------------------------------

TEST_F(DupDialogsTest, LinearDefaultsAndWhatTheCountsEnable) {
    using D = qenLinearDupDlgC;
    // The counts passed in, 7 and 9, differ from the section's defaults of 5 and 3, so the fields
    // show which source wins. The offsets passed in do count: 2 * (5 - 1) = 8 for the columns and
    // 2 * (3 - 1) = 4 for the rows.
    D d(7, Pt3D(2, 0, 0), 9, Pt3D(0, 2, 0), 0, 0, 1);
    const std::vector<int32_t> columnControls = {104, 105, 106, 107, 108, 109, 110, 111};
    const int16_t result = Run(&d, {[&] {
        EXPECT_EQ(TextOf(&d, D::kColumns), "5") << "the section's defaults, not the caller's";
        EXPECT_EQ(TextOf(&d, D::kRows), "3");
        EXPECT_EQ(d.GetColumns(), 5);
        EXPECT_EQ(d.GetRows(), 3);
        EXPECT_TRUE(d.FindControl(D::kColumnTotal) &&
                    static_cast<qenRadioBtnControl*>(d.FindControl(D::kColumnTotal))->IsChecked());
        EXPECT_TRUE(static_cast<qenRadioBtnControl*>(d.FindControl(D::kRowTotal))->IsChecked());
        EXPECT_NEAR(ValueOf(&d, D::kColumnX), 8, 1e-12) << "2 per column over 4 steps";
        EXPECT_NEAR(ValueOf(&d, D::kSpacing), 4, 1e-12);
        EXPECT_TRUE(Enabled(&d, kIdOk));
        EXPECT_FALSE(Shown(&d, 117)) << "the row direction is never shown";
        Type(&d, D::kColumns, "1");
        for (int32_t id : columnControls)
            EXPECT_FALSE(Enabled(&d, id)) << id;
        EXPECT_TRUE(Enabled(&d, kIdOk)) << "3 rows still make copies";
        // OK needs at least one copy, so the two counts are judged together: 1 by 3 is accepted, 1
        // by 1 is not, and 4 by 1 further down is accepted again.
        Type(&d, D::kRows, "1");
        EXPECT_FALSE(Enabled(&d, kIdOk)) << "one column, one row: nothing to copy";
        EXPECT_FALSE(Enabled(&d, D::kSpacing));
        Type(&d, D::kColumns, "abc");
        EXPECT_EQ(d.GetColumns(), 1) << "the count keeps its last value";
        EXPECT_FALSE(Enabled(&d, kIdOk));
        Type(&d, D::kColumns, "4");
        EXPECT_TRUE(Enabled(&d, kIdOk));
        // This dialog refuses a negative count. The polar, cylindrical and spherical dialogs take
        // its magnitude instead, so -12 becomes 12 there.
        Type(&d, D::kColumns, "-2");
        EXPECT_FALSE(Enabled(&d, kIdOk)) << "no negative counts here";
        EXPECT_FALSE(Enabled(&d, 105));
        Type(&d, D::kColumns, "4");
        // The three fields of a point have ids two apart: X at kColumnX, Y at + 2 and Z at + 4.
        // The text "1+" is an unfinished sum, and one field without a value is enough to turn OK
        // off.
        Type(&d, D::kColumnX + 2, "1+");
        EXPECT_FALSE(Enabled(&d, kIdOk)) << "a field without a number";
        Type(&d, D::kColumnX + 2, "0");
        EXPECT_TRUE(Enabled(&d, kIdOk));
        Cancel(&d);
    }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Section("Linear Duplicate"), "") << "Cancel writes nothing";
}

TEST_F(DupDialogsTest, LinearTotalsSpacingsAndTheSectionWritten) {
    using D = qenLinearDupDlgC;
    {
        D d(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
        ASSERT_EQ(Run(&d, {[&] {
                      Type(&d, D::kColumnX, "10");
                      // The sign of the spacing chooses the side: -4 over two row steps is -2
                      // along the direction passed in, (0, 2, 0), which gives the offset (0, -2,
                      // 0).
                      Type(&d, D::kSpacing, "-4");
                      Ok(&d);
                  }}),
                  1);
        ExpectNear(d.GetColumnOffset(), Pt3D(2.5, 0, 0), 1e-12, "10 over 4 steps");
        ExpectNear(d.GetRowOffset(), Pt3D(0, -2, 0), 1e-12, "away from the row direction");
    }
    // The section holds the offset per step, 2.5, not the total of 10 that was typed. The flags
    // tell how to show it again: 2.5 * 4 = 10 for the columns, and -4 for the rows because of
    // RowSpaceIsNeg.
    EXPECT_EQ(Section("Linear Duplicate"),
              "NumCols=5\nDeltaCol=2.5000000000000000,0.0000000000000000,0.0000000000000000\n"
              "ColOffsetAsTotal=TRUE\nNumRows=3\n"
              "DeltaRow=0.0000000000000000,-2.0000000000000000,0.0000000000000000\n"
              "RowSpaceAsTotal=TRUE\nRowSpaceIsNeg=TRUE\n");
    {
        D d(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
        ASSERT_EQ(Run(&d, {[&] {
                      EXPECT_NEAR(ValueOf(&d, D::kColumnX), 10, 1e-12) << "shown again";
                      EXPECT_NEAR(ValueOf(&d, D::kSpacing), -4, 1e-12);
                      // One column with "total": the step is taken undivided; per-row spacing.
                      Type(&d, D::kColumns, "1");
                      // With one column these fields are off, but the text still reaches the
                      // control and its number is used at OK. There is no step to divide by, so 3
                      // stays 3 although the total button is checked.
                      Type(&d, D::kColumnX, "3");
                      Radio(&d, D::kRowStep);
                      Type(&d, D::kSpacing, "1.5");
                      Ok(&d);
                  }}),
                  1);
        ExpectNear(d.GetColumnOffset(), Pt3D(3, 0, 0), 1e-12, "one column: undivided");
        ExpectNear(d.GetRowOffset(), Pt3D(0, 1.5, 0), 1e-12, "per row, the direction back");
    }
    // A stored count of 0 is read as 1 (no wrapped multiplication on show).
    Ini().SetUINT32("Linear Duplicate", "NumCols", 0);
    // The step stored by the run before is 3. Read as one column, its total is 3 * (1 - 1) = 0,
    // the value expected below. Taken as an unsigned 0, the count less one would wrap to
    // 4294967295.
    Ini().SetBOOL("Linear Duplicate", "ColOffsetAsTotal", 1);
    D d(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
    Run(&d, {[&] {
        EXPECT_EQ(TextOf(&d, D::kColumns), "1");
        EXPECT_NEAR(ValueOf(&d, D::kColumnX), 0, 1e-12);
        Cancel(&d);
    }});
}

TEST_F(DupDialogsTest, LinearRefusesAStepOffTheWorkPlane) {
    using D = qenLinearDupDlgC;
    D d(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
    std::string text, title;
    bool open = false;
    // The step becomes (0, 0, 1), along the normal of the XY plane. All fields hold valid numbers,
    // so OK is enabled and the refusal comes only when it is pressed. The second step runs on a
    // later idle turn, after the message has been shown, and reads its text there.
    const int16_t result = Run(&d, {[&] {
                                        Radio(&d, D::kColumnStep);
                                        Type(&d, D::kColumnX, "0");
                                        Type(&d, D::kColumnX + 4, "1");
                                        Ok(&d);
                                    },
                                    [&] {
                                        text = MessageBox_LastText();
                                        title = MessageBox_LastTitle();
                                        // Sampled before Cancel, because after it the dialog would
                                        // count as ended whether or not the refusal had kept it
                                        // open.
                                        open = d.IsOpen() && !d.IsEnded();
                                        Cancel(&d);
                                    }});
    EXPECT_EQ(result, 0);
    // Compared with the string resources and not with literal words, so a changed wording does not
    // break the test.
    EXPECT_EQ(text, IStringRef(2996).Text());
    EXPECT_EQ(title, IStringRef(2388).Text());
    EXPECT_TRUE(open) << "the dialog stays";
    EXPECT_EQ(Section("Linear Duplicate"), "") << "nothing written";
}

// The points are clicked left of the dialog, which opens in the middle of the screen.
TEST_F(DupDialogsTest, LinearStepsArePickedInTheViewWhileItIsOpen) {
    using D = qenLinearDupDlgC;
    D d(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
    // The active input set decides which fields receive the points from the view, and a radio
    // button of a group makes that group's set active. The step ends on the column set, so the
    // first two clicks go to the column offset. The session is run by hand here because clicks
    // must be queued between the steps, which Run does not offer.
    driver().OnIdle([&] {
        EXPECT_EQ(d.GetActiveInputSet(), d.ColumnSet()) << "the column set first";
        Radio(&d, D::kRowTotal);
        EXPECT_EQ(d.GetActiveInputSet(), d.RowSet());
        Radio(&d, D::kColumnTotal);
        EXPECT_EQ(d.GetActiveInputSet(), d.ColumnSet());
    });
    driver().Move(hwnd, 5, 5);
    // The fields receive the difference of the two points: (-6, -2, 0) less (-9, -6, 0) is (3, 4,
    // 0).
    PickTwo(Pt3D(-9, -6, 0), Pt3D(-6, -2, 0));
    driver().OnIdle([&] {
        EXPECT_NEAR(ValueOf(&d, D::kColumnX), 3, 1e-6);
        EXPECT_NEAR(ValueOf(&d, D::kColumnX + 2), 4, 1e-6);
        EXPECT_NEAR(ValueOf(&d, D::kColumnX + 4), 0, 1e-6);
        // One column: the column fields are off and take no points.
        Type(&d, D::kColumns, "1");
        EXPECT_EQ(d.ColumnSet()->enabled, 0);
    });
    // If these points were taken, the fields would change to 5 and 0. Finding 3 and 4 again in the
    // next step shows that a disabled set ignores the clicks.
    PickTwo(Pt3D(-9, 5, 0), Pt3D(-4, 5, 0));
    driver().OnIdle([&] {
        EXPECT_NEAR(ValueOf(&d, D::kColumnX), 3, 1e-6) << "a disabled field takes no points";
        EXPECT_NEAR(ValueOf(&d, D::kColumnX + 2), 4, 1e-6);
        Type(&d, D::kColumns, "5");
        Radio(&d, D::kRowTotal);
    });
    driver().Move(hwnd, 5, 5);
    // The second point lies 6 below the first. The field shows the length 6 without a sign, and
    // the side is kept in the direction: the row offset ends as (0, -3, 0), although the caller
    // passed (0, 2, 0).
    PickTwo(Pt3D(-9, 0, 0), Pt3D(-9, -6, 0));
    driver().OnIdle([&] {
        EXPECT_NEAR(ValueOf(&d, D::kSpacing), 6, 1e-6) << "the row spacing picked";
        Ok(&d);
    });
    driver().Move(hwnd, 3, 3);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = d.DoModal(); }));
    ASSERT_EQ(result, 1);
    ExpectNear(d.GetColumnOffset(), Pt3D(0.75, 1, 0), 1e-6, "3, 4 over four steps");
    ExpectNear(d.GetRowOffset(), Pt3D(0, -3, 0), 1e-6, "6 over two rows, the picked side");
}

TEST_F(DupDialogsTest, InputSetsFollowTheRadioButtonsAndACentreIsPickedInTheView) {
    using D = qenLinearDupDlgC;
    D linear(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 0, 0, 1);
    Run(&linear, {[&] {
        EXPECT_EQ(linear.GetActiveInputSet(), linear.ColumnSet());
        Radio(&linear, D::kRowTotal);
        EXPECT_EQ(linear.GetActiveInputSet(), linear.RowSet());
        Radio(&linear, D::kColumnStep);
        EXPECT_EQ(linear.GetActiveInputSet(), linear.ColumnSet());
        Type(&linear, D::kColumns, "1");
        EXPECT_EQ(linear.ColumnSet()->enabled, 0) << "its fields are off";
        Cancel(&linear);
    }});
    // The polar centre by one click in the view while the dialog is open.
    qenPolarDupDlgC d(1, 0, 1);
    const w32::POINT at = PixelOf(Pt3D(-7, 4, 0));
    // The centre set is active as soon as the dialog opens, so a single click fills the centre
    // without any button being pressed first.
    driver().OnIdle([&] { EXPECT_EQ(d.GetActiveInputSet(), d.CentreSet()); });
    driver().Move(hwnd, at.x - 2, at.y - 2).Move(hwnd, at.x, at.y).Click(hwnd, at.x, at.y);
    driver().Advance(1000).Move(hwnd, at.x + 1, at.y + 1);
    driver().OnIdle([&] {
        EXPECT_NEAR(ValueOf(&d, qenPolarDupDlgC::kCentreX), -7, 1e-6);
        EXPECT_NEAR(ValueOf(&d, qenPolarDupDlgC::kCentreX + 2), 4, 1e-6);
        Ok(&d);
    });
    driver().Move(hwnd, 3, 3);
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = d.DoModal(); }));
    ASSERT_EQ(result, 1);
    ExpectNear(d.GetRotCenter(), Pt3D(-7, 4, 0), 1e-6, "the picked centre");
}

TEST_F(DupDialogsTest, TheAssociativeBoxFollowsTheFirstSelectedEntity) {
    using D = qenLinearDupDlgC;
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(line);
    SolidClass* block = Box(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    struct Case {
        const char* what;
        std::vector<EntData*> selection;
        bool shown;
    };
    // The last two cases hold the same entities in opposite order, so only the first one selected
    // can make the difference.
    const Case cases[] = {{"nothing selected", {}, false},
                          {"a line first", {line, block}, false},
                          {"a solid first", {block, line}, true}};
    for (const Case& c : cases) {
        // The selection outlives a dialog, so it is emptied for each case. Otherwise the first
        // entity of the case before would still lead.
        gSelect->DeselectAll(1);
        for (EntData* e : c.selection)
            gSelect->SelectEntity(e, 0, 1, 0);
        // The associative flag is passed in as 1, and the linear section has no line for it, so
        // the OK of one case does not affect the next. When the box is hidden it shows unchecked,
        // yet the flag stays 1. When it is shown, the click clears the flag to 0.
        D d(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 1, 0, 1);
        bool shown = false, checked = false, enabled = false;
        Run(&d, {[&] {
            shown = Shown(&d, D::kAssoc);
            checked = dynamic_cast<qenCheckBtnControl*>(d.FindControl(D::kAssoc))->IsChecked();
            enabled = Enabled(&d, D::kAssoc);
            if (c.shown)
                CheckBox(&d, D::kAssoc, false);
            Ok(&d);
        }});
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(checked, c.shown) << c.what;
        EXPECT_TRUE(enabled) << c.what;
        EXPECT_EQ(d.GetAssocDups(), c.shown ? 0 : 1) << c.what << ": the click copies the state";
        Rect16 r{};
        d.GetItemRect(D::kAssoc, &r);
        EXPECT_GE(r.left, 284) << "out of the user's sight";
    }
    Select({block});
    D off(5, Pt3D(2, 0, 0), 3, Pt3D(0, 2, 0), 1, 0, 1);
    off.EnableAssocBox(false);
    Run(&off, {[&] {
        EXPECT_FALSE(Enabled(&off, D::kAssoc));
        Cancel(&off);
    }});
}

// XForm > Linear duplicate on a selected block: 3 columns, the offset 4 in all along X, one row,
// OK: three blocks at x 0, 2 and 4; the next run shows 3 and 4 again.
TEST_F(DupDialogsTest, XformLinearDuplicateTakesTheTypedColumnsAndTheNextRunShowsThem) {
    using D = qenLinearDupDlgC;
    SolidClass* block = Box(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    Select({block});
    // The command creates its own dialog, so the test has to find it by type among the open ones.
    // That works only inside a step, while the command is running; with no such dialog open the
    // answer is null.
    const auto open = [] {
        D* found = nullptr;
        for (qenDialog* d : qenDialog_OpenList())
            if (auto* linear = dynamic_cast<D*>(d))
                found = linear;
        return found;
    };
    driver().OnIdle([&] {
        D* d = open();
        ASSERT_NE(d, nullptr) << "the dialog is up";
        Type(d, D::kColumns, "3");
        Type(d, D::kColumnX, "4");
        Type(d, D::kColumnX + 2, "0");
        Type(d, D::kColumnX + 4, "0");
        Type(d, D::kRows, "1");
        Ok(d);
    });
    driver().Move(hwnd, 3, 3);
    ASSERT_TRUE(session.Run([] { Xform_LinearDuplicate(); }));
    std::vector<double> xs;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // Deleted and hidden entities may still be in the list, so they are passed over. What
        // remains is the source block and its two copies, and the boxes' lower x is enough to tell
        // them apart.
        if (!e || e->IsDeleted(255) || !e->IsType(QEN_SOLID) || !e->IsDisplayable())
            continue;
        Pt3D lo, hi;
        BodyBox(e, &lo, &hi);
        xs.push_back(lo.x);
    }
    // Sorted so that the test does not depend on the order in which the copies were added. The
    // size is then checked with ASSERT, since the loop below would read past the end if blocks
    // were missing.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(xs[static_cast<size_t>(i)], 2.0 * i, 1e-9) << "block " << i;
    // The next run shows the values typed.
    gBreakFlag = 0;
    std::string columns;
    double offset = 0;
    driver().OnIdle([&] {
        D* d = open();
        ASSERT_NE(d, nullptr);
        columns = TextOf(d, D::kColumns);
        // The offset comes back through the section: the step of 2 was stored, and 2 * (3 - 1) = 4
        // is shown.
        offset = ValueOf(d, D::kColumnX);
        Cancel(d);
    });
    driver().Move(hwnd, 3, 3);
    ASSERT_TRUE(session.Run([] { Xform_LinearDuplicate(); }));
    EXPECT_EQ(columns, "3");
    EXPECT_NEAR(offset, 4, 1e-12);
    gBreakFlag = 0;
}

// ---- Polar ----------------------------------------------------------------------------------

TEST_F(DupDialogsTest, PolarAnglesCountsAndTheGrid) {
    using D = qenPolarDupDlgC;
    D d(1, 0, 1);
    // The step is derived from the count and the total when asked for. A full turn is divided by
    // all 10 copies, as 360 / 10 = 36, because the last copy would otherwise land on the first. A
    // part of a turn is divided by the 9 gaps, as 180 / 9 = 20.
    d.SetNumCopies(10);
    d.SetTotalAngle(360);
    EXPECT_EQ(d.GetStepAngle(), 36);
    d.SetTotalAngle(180);
    EXPECT_EQ(d.GetStepAngle(), 20);
    d.SetTotalAngle(-360);
    EXPECT_EQ(d.GetStepAngle(), -36);
    // The setters protect the object in different ways: a ring count of 0 is raised to 1, while a
    // spacing of 0 is refused with false and the old value stays. In the open dialog a typed 0 for
    // the rings turns OK off instead.
    d.SetNumRings(0);
    EXPECT_EQ(d.GetNumRings(), 1);
    d.SetSpacing(3);
    EXPECT_FALSE(d.SetSpacing(0));
    EXPECT_EQ(d.GetSpacing(), 3);
    d.SetTotalAngle(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(d.GetTotalAngle(), -360) << "NaN keeps the angle before";
    int16_t result = Run(&d, {[&] {
        EXPECT_EQ(d.GetActiveInputSet(), d.CentreSet());
        Radio(&d, D::kAngleStep);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), -40, 1e-12) << "-360 over 9 in the field";
        EXPECT_EQ(d.GetActiveInputSet(), d.AngleSet());
        // With 10 copies, 36 and 360 convert into each other because they close the circle. The 30
        // typed afterwards does not, so it becomes 30 * 9 = 270, and 180 goes back to 180 / 9 =
        // 20.
        Type(&d, D::kAngle, "36");
        Radio(&d, D::kAngleTotal);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 360, 1e-12);
        Radio(&d, D::kAngleStep);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 36, 1e-12);
        Type(&d, D::kAngle, "30");
        Radio(&d, D::kAngleTotal);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 270, 1e-12);
        Type(&d, D::kAngle, "180");
        Radio(&d, D::kAngleStep);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 20, 1e-12);
        // Counts: magnitudes; a ring count of 0 blocks OK.
        Type(&d, D::kCopies, "-12");
        EXPECT_EQ(d.GetNumCopies(), 12);
        Type(&d, D::kRings, "0");
        EXPECT_FALSE(Enabled(&d, kIdOk));
        Type(&d, D::kRings, "2");
        EXPECT_TRUE(Enabled(&d, kIdOk));
        Type(&d, D::kCopies, "1");
        EXPECT_FALSE(Enabled(&d, kIdOk));
        Radio(&d, D::kAngleTotal);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 20, 1e-12) << "one copy: the number stays";
        Radio(&d, D::kAngleStep);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 20, 1e-12);
        Type(&d, D::kCopies, "10");
        // The grid: count and step radio off, a bad centre no obstacle, the step kept as the
        // total's number.
        Type(&d, D::kAngle, "36");
        // The step button is still the checked one and the centre is unreadable when the grid is
        // switched on. The grid moves the check to the total and leaves the number at 36, without
        // converting it to 360. It also stops the bad centre from blocking OK, and the section
        // below has the centre at 0, 0, 0.
        Type(&d, D::kCentreX, "x");
        EXPECT_FALSE(Enabled(&d, kIdOk));
        CheckBox(&d, D::kGrid, true);
        EXPECT_FALSE(Enabled(&d, D::kCopies));
        EXPECT_FALSE(Enabled(&d, D::kAngleStep));
        EXPECT_TRUE(static_cast<qenRadioBtnControl*>(d.FindControl(D::kAngleTotal))->IsChecked());
        EXPECT_TRUE(Enabled(&d, kIdOk));
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 36, 1e-12);
        Type(&d, D::kAngle, "400");
        Ok(&d);
    }});
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(d.GetAngleAsTotal());
    EXPECT_EQ(d.GetTotalAngle(), 360) << "400 is clamped";
    // Unlike the linear section, which stores the step, this one stores the angle as a total, with
    // AngleAsTotal telling how to read it. The 400 typed is written after clamping, as 360.
    EXPECT_EQ(Section("Polar Duplicate"),
              "NumCopies=10\nRotCenter=0.0000000000000000,0.0000000000000000,0.0000000000000000\nRotateDups=TRUE\n"
              "RotRef=0.0000000000000000,0.0000000000000000,1.0000000000000000\nAngle=360.0000000000000000\n"
              "AngleAsTotal=TRUE\nAssocDups=FALSE\nNumRings=2\nSpacing=3.0000000000000000\nDoGrid=TRUE\n");
    D again(1, 0, 1);
    EXPECT_EQ(again.GetNumRings(), 2) << "read at construction";
    EXPECT_EQ(again.GetDoGrid(), 1);
    result = Run(&again, {[&] {
        Type(&again, D::kAngle, "-1000");
        Ok(&again);
    }});
    ASSERT_EQ(result, 1);
    EXPECT_EQ(again.GetTotalAngle(), -360);
}

TEST_F(DupDialogsTest, PolarWithTheCommandsCentre) {
    using D = qenPolarDupDlgC;
    D d(1, 0, 1);
    d.SetRotCenter(Pt3D(1, 2, 0));
    // Locking the centre turns its fields off but still shows the values. The clicks in the view
    // then go to the angle first, since the centre's set is disabled too.
    d.SetCenterEditable(false);
    Run(&d, {[&] {
        for (int32_t id : {105, 107, 109})
            EXPECT_FALSE(Enabled(&d, id)) << id;
        EXPECT_NEAR(ValueOf(&d, 105), 1, 1e-12) << "the centre shown";
        EXPECT_EQ(d.GetActiveInputSet(), d.AngleSet());
        EXPECT_EQ(d.CentreSet()->enabled, 0);
        Ok(&d);
    }});
    ExpectNear(d.GetRotCenter(), Pt3D(1, 2, 0), 1e-12, "the centre unchanged");
}

// ---- Spherical ------------------------------------------------------------------------------

TEST_F(DupDialogsTest, SphericalCountsAnglesAndTheLockedCentre) {
    using D = qenSpherDupDlgC;
    D d(0, 1, 1);
    // Each setter also records which kind of angle it was given: a step clears the total flag and
    // a total sets it. Both directions are clamped to a full turn.
    d.SetVerStepAngle(-500);
    EXPECT_EQ(d.GetVerStepAngle(), -360);
    EXPECT_FALSE(d.GetVerAngleAsTotal());
    d.SetVerStepAngle(500);
    EXPECT_EQ(d.GetVerStepAngle(), 360);
    d.SetVerStepAngle(-20);
    EXPECT_EQ(d.GetVerStepAngle(), -20);
    d.SetVerStepAngle(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(d.GetVerStepAngle(), -20) << "NaN keeps the angle";
    // The counts are set first because the derived angles depend on them: 360 / 12 = 30 for the
    // closed vertical circle, and 180 / (7 - 1) = 30 for the open horizontal arc.
    d.SetVerNumCopies(12);
    d.SetVerTotalAngle(360);
    EXPECT_TRUE(d.GetVerAngleAsTotal());
    EXPECT_EQ(d.GetVerStepAngle(), 30);
    d.SetHorNumCopies(7);
    d.SetHorTotalAngle(180);
    EXPECT_EQ(d.GetHorStepAngle(), 30);
    d.SetHorStepAngle(30);
    EXPECT_EQ(d.GetHorTotalAngle(), 180);
    d.SetHorNumCopies(1);
    d.SetHorTotalAngle(50);
    EXPECT_EQ(d.GetHorStepAngle(), 50) << "one horizontal copy: undivided";
    d.SetCenterEditable(false);
    const int16_t result = Run(&d, {[&] {
        for (int32_t id : {106, 107, 108, 109, 110, 111})
            EXPECT_FALSE(Enabled(&d, id)) << id;
        EXPECT_TRUE(Enabled(&d, D::kReferenceX));
        EXPECT_EQ(d.GetActiveInputSet(), d.VerAngleSet());
        EXPECT_EQ(d.CentreSet()->enabled, 0) << "its fields' clicks do not make it active";
        EXPECT_TRUE(Enabled(&d, kIdOk)) << "one horizontal copy is accepted";
        Type(&d, D::kVerCopies, "1");
        EXPECT_FALSE(Enabled(&d, kIdOk)) << "one vertical copy is not";
        Type(&d, D::kVerCopies, "-12");
        EXPECT_EQ(d.GetVerNumCopies(), 12);
        EXPECT_TRUE(Enabled(&d, kIdOk));
        // One field at a time is spoilt and repaired, so each check proves that this field alone
        // turns OK off and that a number turns it on again.
        for (int32_t field : {113, 121, 127}) {
            Type(&d, field, "a");
            EXPECT_FALSE(Enabled(&d, kIdOk)) << field;
            Type(&d, field, "1");
            EXPECT_TRUE(Enabled(&d, kIdOk)) << field;
        }
        Type(&d, D::kVerAngle, "360");
        Radio(&d, D::kVerStep);
        EXPECT_NEAR(ValueOf(&d, D::kVerAngle), 30, 1e-12);
        Radio(&d, D::kVerTotal);
        EXPECT_NEAR(ValueOf(&d, D::kVerAngle), 360, 1e-12);
        Ok(&d);
    }});
    ASSERT_EQ(result, 1);
    EXPECT_EQ(Section("Spherical Duplicate"),
              "VerNumCopies=12\nHorNumCopies=1\nRotCenter=0.0000000000000000,0.0000000000000000,0.0000000000000000\n"
              "RotRef=1.0000000000000000,0.0000000000000000,1.0000000000000000\nRotMer=0.0000000000000000,1.0000000000000000,1.0000000000000000\n"
              "VerAngle=360.0000000000000000\nHorAngle=50.0000000000000000\nVerAngleAsTotal=TRUE\n"
              "HorAngleAsTotal=TRUE\nAssocDups=FALSE\n");
}

// ---- Cylindrical ----------------------------------------------------------------------------

TEST_F(DupDialogsTest, CylindricalAccessorsAndTheSectionUnderAGermanLocale) {
    using D = qenCylinDupDlgC;
    {
        D d(0, 1, 1);
        d.SetNumCopies(10);
        d.SetTotalAngle(400);
        EXPECT_EQ(d.GetTotalAngle(), 360);
        d.SetStepAngle(-500);
        EXPECT_EQ(d.GetStepAngle(), -360);
        d.SetStepAngle(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(d.GetStepAngle(), -360) << "a value that does not compare becomes -360";
        d.SetNumRings(0);
        EXPECT_EQ(d.GetNumRings(), 1);
        EXPECT_FALSE(d.SetSpacing(0));
        EXPECT_EQ(d.GetSpacing(), 2.0);
        // The total is the step times the gaps, 5 * (1 - 1) = 0. This differs from the shared
        // conversion functions, which return the number unchanged for a single copy.
        d.SetStepAngle(5);
        d.SetNumCopies(1);
        EXPECT_EQ(d.GetTotalAngle(), 0) << "one copy spans nothing";
    }
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The text setlocale returns may be overwritten by the next call, so it is copied before the
    // locale is changed.
    const std::string saved = old ? old : "C";
    // German writes a decimal comma. The section must still hold points, as in 1.5 and -2.25,
    // because a comma already separates the coordinates. If the locale is not installed, setlocale
    // changes nothing and the same results are expected.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    D d(0, 1, 1);
    d.SetNumCopies(10);
    d.SetTotalAngle(-360);
    EXPECT_EQ(d.GetStepAngle(), -36);
    d.SetRotCenter(Pt3D(1.5, -2.25, 0));
    // In this dialog edit mode 0 locks the centre, as SetCenterEditable(false) does in the polar
    // and spherical ones: the fields show it but are off, and the angle set becomes active.
    d.SetEditMode(0);
    const int16_t result = Run(&d, {[&] {
        EXPECT_NEAR(ValueOf(&d, 105), 1.5, 1e-12) << "the picked centre shown";
        EXPECT_FALSE(Enabled(&d, 105));
        EXPECT_EQ(d.GetActiveInputSet(), d.AngleSet());
        EXPECT_EQ(d.CentreSet()->enabled, 0);
        // As a total, 36 becomes a step of 36 / 9 = 4 and comes back as 4 * 9 = 36. The 360 typed
        // next closes the circle, so its step is 360 / 10 = 36.
        Type(&d, D::kAngle, "36");
        Radio(&d, D::kAngleStep);
        Radio(&d, D::kAngleTotal);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 36, 1e-12) << "36 over 9 steps, then back";
        Type(&d, D::kAngle, "360");
        Radio(&d, D::kAngleStep);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 36, 1e-12);
        Type(&d, D::kAngle, "30");
        Radio(&d, D::kAngleTotal);
        EXPECT_NEAR(ValueOf(&d, D::kAngle), 270, 1e-12);
        Type(&d, D::kCopies, "-5");
        EXPECT_EQ(d.GetNumCopies(), 5);
        Type(&d, D::kCopies, "1");
        EXPECT_FALSE(Enabled(&d, kIdOk));
        Type(&d, D::kCopies, "10");
        Type(&d, D::kRings, "0");
        EXPECT_FALSE(Enabled(&d, kIdOk));
        Type(&d, D::kRings, "3");
        Type(&d, D::kSpacing, "0");
        EXPECT_FALSE(Enabled(&d, kIdOk)) << "rings 0 apart";
        Type(&d, D::kSpacing, "0.5");
        Type(&d, D::kAngle, "1/");
        EXPECT_FALSE(Enabled(&d, kIdOk));
        Type(&d, D::kAngle, "180");
        EXPECT_TRUE(Enabled(&d, kIdOk));
        CheckBox(&d, D::kGrid, true);
        EXPECT_FALSE(Enabled(&d, D::kAngleStep));
        EXPECT_FALSE(Enabled(&d, D::kTurn));
        Ok(&d);
    }});
    const std::string section = Section("Cylindrical Duplicate");
    // The locale is restored before the ASSERT below, because a failed ASSERT leaves the test at
    // once and the tests after it would run with the German locale.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(result, 1);
    EXPECT_EQ(section,
              "NumCopies=10\nRotCenter=1.5000000000000000,-2.2500000000000000,0.0000000000000000\nAngle=180.0000000000000000\n"
              "TurnAngle=-18.0000000000000000\nAngleAsTotal=TRUE\nAssocDups=FALSE\nNumRings=3\n"
              "Spacing=0.5000000000000000\nDoGrid=TRUE\n");
    // Loaded with values that make no copies, it opens with OK off; Hexagon on at show.
    Ini().SetUINT32("Cylindrical Duplicate", "NumCopies", 1);
    // The file now holds the grid switched on and a count of 1. The grid is already known after
    // construction, while the enabled states are checked once the dialog is open. They must be
    // right without any typing, so the rules have to run on show as well as on a change.
    D back(0, 1, 1);
    EXPECT_EQ(back.GetDoGrid(), 1);
    Run(&back, {[&] {
        EXPECT_FALSE(Enabled(&back, kIdOk));
        EXPECT_FALSE(Enabled(&back, D::kAngleStep));
        EXPECT_FALSE(Enabled(&back, D::kTurn));
        EXPECT_TRUE(back.GetAngleAsTotal());
        Cancel(&back);
    }});
}

}  // namespace zdtest
