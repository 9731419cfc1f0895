// The environment-map dialog of the shaded views and its pages (fake clock): the page a record
// opens on, the automatic countdown on the update button and its end at Cancel, the close box,
// the stripe bitmaps by level and direction, the colour channels kept to 0..255 with a plain
// picture made of them, and the picture files of the folder, an unreadable one reported once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/app_folders.h"
#include "base/named_color_table.h"
#include "base/qen_timer.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/analysis/env_map_pages.h"
#include "display/view_tools_fixture.h"
#include "drafting/pict_class.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "views/view_record.h"

namespace zdtest {
namespace {

using Dlg = qenEnvMapDlg;
using Colour = qenColorCtrlEMPage;
using Stripes = qenThicknessCtrlEMPage;

// Sends the event a dialog gets once it is on the screen. The tests build dialogs without running
// them, so whatever the dialog does at that moment happens here and not in the constructor.
void Show(qenDialog* d) {
    qenEventDlg shown(kEvDlgShown);
    qenDialog::DispatchEvent(d, Dlg::kDialogId, &shown);
}

// A real click on a button, check box or radio button.
void Click(qenDialog* d, int32_t id) {
    // BM_CLICK makes the control behave as if pressed, so a second click on the automatic box
    // unchecks it again. A missing control ends this helper but not the calling test.
    qenControl* c = d->FindControl(id);
    ASSERT_NE(c, nullptr) << id;
    w32::SendMessageA(c->GetSysObj(), w32::BM_CLICK, 0, 0);
}

// Selects the row and then dispatches the selection event by hand, so the dialog reacts as it
// would to a user's choice. Rows count from 0.
void Pick(qenDialog* d, int32_t id, int16_t row) {
    auto* list = dynamic_cast<qenBaseListControl*>(d->FindControl(id));
    ASSERT_NE(list, nullptr) << id;
    list->SetSelection(row);
    qenEventList e(kEvSelChange, d->FindControl(id));
    qenDialog::DispatchEvent(d, id, &e);
}

// Puts the text into the control, clears its changed mark, and then sends one text event, so the
// reaction under test comes from that event.
void Type(qenDialog* d, int32_t id, const char* text) {
    qenControl* c = d->FindControl(id);
    ASSERT_NE(c, nullptr) << id;
    w32::SetWindowTextA(c->GetSysObj(), text);
    c->ClearChanged();
    qenEventEdit e(kEvTextChange, c);
    qenDialog::DispatchEvent(d, id, &e);
}

std::string Text(qenDialog* d, int32_t id) {
    char text[256] = "";
    d->GetItemText(id, text, sizeof text);
    return text;
}

// Gives -1 both for a control that is not a list and for a list that reports no selection.
int16_t Row(qenDialog* d, int32_t id) {
    int16_t row = -1;
    if (auto* list = dynamic_cast<qenBaseListControl*>(d->FindControl(id)))
        list->GetSelectedIndex(&row, nullptr, 0);
    return row;
}

// Shown on the dialog (whether or not the dialog itself is on the screen yet).
bool Visible(qenDialog* d, int32_t id) {
    // IsWindowVisible would also need the parent to be visible, and several tests look at controls
    // before the dialog is shown. The style bit tells the control's own state.
    return (w32::GetWindowLongA(d->FindControl(id)->GetSysObj(), w32::GWL_STYLE) & w32::WS_VISIBLE) != 0;
}

// A missing control, or one that is not a radio button, counts as unchecked.
bool Checked(qenDialog* d, int32_t id) {
    auto* r = dynamic_cast<qenRadioBtnControl*>(d->FindControl(id));
    return r && r->IsChecked();
}

// Compares size and pixels, not pointers, because the expected picture is loaded separately by the
// test. Two null pictures do not count as the same, so a record without a picture fails the check.
bool SamePicture(PictClass* a, PictClass* b) {
    return a && b && a->Width() == b->Width() && a->Height() == b->Height() && a->Pixels() == b->Pixels();
}

class EnvMapDlgTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        // The table is a global that may exist from an earlier test; it is created once and left
        // in place.
        if (!gNamedColorTable)
            NamedColorTable_Create();
        // The registry is shared between dialogs, so it is emptied before and after each test;
        // otherwise file rows from one test's folder could turn up in the next.
        qenFilesDropDownControl::ResetRegistry();
        // The shipped stripe pictures in the environment-map folder, all but the thinnest
        // vertical ones.
        for (const char* name : {"ZebraThinestH.bmp", "ZebraThinV.bmp", "ZebraThinH.bmp", "ZebraMediumV.bmp",
                                 "ZebraMediumH.bmp", "ZebraThickV.bmp", "ZebraThickH.bmp", "ZebraThickestV.bmp",
                                 "ZebraThickestH.bmp"})
            Ship(name);
    }
    void TearDown() override {
        qenFilesDropDownControl::ResetRegistry();
        ViewToolsTest::TearDown();
    }
    std::string FolderPath(const char* name) {
        std::string path;
        FILE_GetFolderPath(path, kEnvMapFolder, name);
        return path;
    }
    // Copies a picture from the source tree into the folder the dialog reads. The directories are
    // made first, as the file cannot be written without them.
    void Ship(const char* name) {
        const std::string path = FolderPath(name);
        ASSERT_FALSE(path.empty());
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const std::string shipped = ReadFileBytes(SourceDir() + "/data/ZidudErarez/Textures/EnvMap/" + name);
        ASSERT_FALSE(shipped.empty()) << name;
        ASSERT_TRUE(WriteFileBytes(path, shipped)) << path;
    }
    // Time stands still except here: the fake clock moves on and the timers due by then are fired.
    // A test that wants to see each countdown step must advance in steps.
    void Advance(int ms) {
        session.clock().Advance(ms);
        TimerMgr().FireDueTimers();
    }
    // Shader type 2 opens the stripe page. Direction 0 is vertical and 1 horizontal; levels run up
    // to 4 for the thickest, with 2 as medium. Attribute 0 shows the width buttons and 1 the
    // direction buttons. A level or direction of -1 means unset.
    static RenderEnvMapSettings Stripe(int32_t level, int32_t direction, int32_t attribute) {
        RenderEnvMapSettings r;
        r.ShaderType = 2;
        r.ThicknessLevel = level;
        r.StripesOrientation = direction;
        r.AttributeNum = attribute;
        return r;
    }
};

TEST_F(EnvMapDlgTest, AStripeRecordOpensItsPageAndTheCountdownRunsWhenAutomatic) {
    // Level 1, vertical, direction mode: the page must therefore show the direction buttons with
    // the vertical one checked, and hide the widths.
    const RenderEnvMapSettings record = Stripe(1, 0, 1);
    Dlg dlg(record, nullptr, 0, 0x8000001u);
    EXPECT_STREQ(dlg.GetIniName(), "Environment Map Settings");
    EXPECT_EQ(Row(&dlg, Dlg::kShaderList), 2);
    EXPECT_EQ(Row(&dlg, Dlg::kAttrList), 1);
    ASSERT_EQ(dlg.CurrentPage(), static_cast<qenCtrlEMPage*>(dlg.StripePage()));
    EXPECT_EQ(dlg.StripePage()->Mode(), 1);
    EXPECT_TRUE(Visible(&dlg, Stripes::kHorizontal));
    EXPECT_FALSE(Visible(&dlg, Stripes::kThinnest));
    EXPECT_TRUE(Checked(&dlg, Stripes::kVertical));
    EXPECT_FALSE(Visible(&dlg, Dlg::kObjectColour)) << "made hidden";
    Show(&dlg);
    EXPECT_TRUE(dlg.IsModified());
    EXPECT_TRUE(w32::IsWindowEnabled(dlg.FindControl(Dlg::kUpdate)->GetSysObj()));
    EXPECT_EQ(Text(&dlg, Dlg::kUpdate), Menu_Text(2837)) << "no countdown before automatic is checked";
    // Updates may have run already, so the later checks compare with this count and not with zero.
    const int32_t updates = dlg.UpdateCount();
    Click(&dlg, Dlg::kAutomatic);
    EXPECT_EQ(Text(&dlg, Dlg::kUpdate), Menu_Text(2837) + " 1.0") << "modified since opening";
    // Half the countdown is used up first; without a restart the caption after the pick could not
    // be back at 1.0.
    Advance(500);
    Pick(&dlg, Dlg::kShaderList, 1);  // a change restarts the count at 1.0
    EXPECT_EQ(Text(&dlg, Dlg::kUpdate), Menu_Text(2837) + " 1.0");
    EXPECT_EQ(dlg.CurrentPage(), static_cast<qenCtrlEMPage*>(dlg.ColourPage()));
    // Nine steps of 100 ms bring 1.0 down to 0.1. The update belongs to the tenth step, at 1000
    // ms, so the count must be unchanged after this loop.
    for (const char* shown : {" 0.9", " 0.8", " 0.7", " 0.6", " 0.5", " 0.4", " 0.3", " 0.2", " 0.1"}) {
        Advance(100);
        EXPECT_EQ(Text(&dlg, Dlg::kUpdate), Menu_Text(2837) + shown);
    }
    EXPECT_EQ(dlg.UpdateCount(), updates);
    Advance(100);
    EXPECT_EQ(dlg.UpdateCount(), updates + 1) << "the count's end runs the update step";
    // A full second more changes neither the caption nor the count: the countdown does not start
    // again by itself, but waits for another change.
    Advance(1000);
    EXPECT_EQ(Text(&dlg, Dlg::kUpdate), Menu_Text(2837) + " 0.1") << "and stays there";
    EXPECT_EQ(dlg.UpdateCount(), updates + 1);
    // Unchecked: the plain caption, no countdown.
    Click(&dlg, Dlg::kAutomatic);
    EXPECT_EQ(Text(&dlg, Dlg::kUpdate), Menu_Text(2837));
    // Unchecking must also stop the timer, not merely restore the caption.
    EXPECT_FALSE(dlg.Countdown().IsActive());
}

TEST_F(EnvMapDlgTest, CloseBoxAndCancelLeaveTheCallersRecordAndNoTickReachesTheDialog) {
    RenderEnvMapSettings record = Stripe(2, 1, 0);
    record.Red = 9;
    const RenderEnvMapSettings before = record;
    // The first pass leaves through Cancel, the second through the close box; both must give
    // result 0 and leave the caller's record alone.
    for (int closeBox = 0; closeBox < 2; ++closeBox) {
        auto* dlg = new Dlg(record, nullptr, 0, 0x8000001u);
        Show(dlg);
        Click(dlg, Dlg::kAutomatic);
        Pick(dlg, Dlg::kShaderList, 1);
        Type(dlg, Colour::kRedEdit, "200");
        // The edit has reached the dialog's own record. Without this check, the unchanged caller's
        // record below would prove nothing.
        EXPECT_EQ(dlg->Record().Red, 200);
        ASSERT_TRUE(dlg->Countdown().IsActive()) << "a tick is pending";
        if (closeBox) {
            qenEventDlg close(kEvDlgClose);
            qenDialog::DispatchEvent(dlg, Dlg::kDialogId, &close);
        } else {
            Click(dlg, kIdCancel);
        }
        EXPECT_EQ(dlg->GetResult(), 0);
        // The dialog is on the heap so that it can be destroyed before the clock moves on, while a
        // countdown has been running.
        delete dlg;
        Advance(2000);  // a countdown still registered would tick into freed memory
        EXPECT_EQ(record.Red, before.Red);
        EXPECT_EQ(record.ShaderType, before.ShaderType);
        EXPECT_EQ(record.ThicknessLevel, before.ThicknessLevel);
        EXPECT_EQ(record.StripesOrientation, before.StripesOrientation);
        EXPECT_EQ(record.AttributeNum, before.AttributeNum);
    }
}

TEST_F(EnvMapDlgTest, TheStripePageLoadsTheBitmapOfItsLevelAndDirection) {
    {
        // Level unset: the medium width, checked.
        Dlg dlg(Stripe(-1, 1, 0), nullptr, 0, 0x8000001u);
        EXPECT_TRUE(Checked(&dlg, Stripes::kMedium));
        EXPECT_EQ(dlg.StripePage()->Level(), 2);
        // The default is written into the record too, so the unset -1 does not survive opening the
        // page.
        EXPECT_EQ(dlg.Record().ThicknessLevel, 2);
        EXPECT_TRUE(Visible(&dlg, Stripes::kThickest));
        EXPECT_FALSE(Visible(&dlg, Stripes::kVertical));
    }
    {
        // Direction unset: horizontal.
        Dlg dlg(Stripe(3, -1, 1), nullptr, 0, 0x8000001u);
        EXPECT_TRUE(Checked(&dlg, Stripes::kHorizontal));
        EXPECT_EQ(dlg.Record().StripesOrientation, 1);
    }
    Dlg dlg(Stripe(3, 0, 0), nullptr, 0, 0x8000001u);
    Show(&dlg);
    // The expected picture is read straight from the file, independently of the dialog. The load
    // is asserted, since a failed picture would make the comparison meaningless.
    PictClass thickV(FolderPath("ZebraThickV.bmp").c_str(), 1);
    ASSERT_FALSE(thickV.LoadFailed());
    EXPECT_TRUE(SamePicture(dlg.Record().Texture(), &thickV)) << "level 3, vertical";
    // The thinnest vertical bitmap is missing: the record keeps its picture and values.
    Click(&dlg, Stripes::kThinnest);
    EXPECT_EQ(dlg.Record().ThicknessLevel, 3);
    EXPECT_TRUE(SamePicture(dlg.Record().Texture(), &thickV));
    // Level 4 together with the direction still at 0 selects the vertical file; the failed pick
    // before it has left no trace.
    Click(&dlg, Stripes::kThickest);
    PictClass thickestV(FolderPath("ZebraThickestV.bmp").c_str(), 1);
    EXPECT_TRUE(SamePicture(dlg.Record().Texture(), &thickestV));
    EXPECT_EQ(dlg.Record().ThicknessLevel, 4);
    // Direction mode and back: the level picked before stays.
    Pick(&dlg, Dlg::kAttrList, 1);
    EXPECT_EQ(dlg.Record().AttributeNum, 1);
    // The direction buttons change one half of the choice: the level stays at 4, so the thickest
    // horizontal file is loaded.
    Click(&dlg, Stripes::kHorizontal);
    PictClass thickestH(FolderPath("ZebraThickestH.bmp").c_str(), 1);
    EXPECT_TRUE(SamePicture(dlg.Record().Texture(), &thickestH));
    Pick(&dlg, Dlg::kAttrList, 0);
    EXPECT_TRUE(Checked(&dlg, Stripes::kThickest));
    // Going back to the widths keeps the direction just picked, so both halves last across the
    // mode change.
    EXPECT_EQ(dlg.Record().StripesOrientation, 1);
    // OK applies the page shown once more; the record returned carries its picture.
    Click(&dlg, kIdOk);
    EXPECT_EQ(dlg.GetResult(), 1);
    EXPECT_TRUE(SamePicture(dlg.Record().Texture(), &thickestH));
}

TEST_F(EnvMapDlgTest, ColourChannelsAreKeptToTheirRangeAndMakeAPlainPicture) {
    RenderEnvMapSettings record;
    record.ShaderType = 1;
    record.Red = 10;
    record.Green = 20;
    record.Blue = 30;
    Dlg dlg(record, nullptr, 0, 0x8000001u);
    Show(&dlg);
    ASSERT_EQ(dlg.CurrentPage(), static_cast<qenCtrlEMPage*>(dlg.ColourPage()));
    EXPECT_EQ(Text(&dlg, Colour::kGreenEdit), "20");
    // Values beyond the range go to the nearer end, so 300 becomes 255 and -20 becomes 0. Text
    // without a number, and an empty field, count as 0.
    struct Case { const char* typed; int value; } cases[] = {{"300", 255}, {"-20", 0}, {"abc", 0}, {"", 0}, {"77", 77}};
    for (const Case& c : cases) {
        Type(&dlg, Colour::kRedEdit, c.typed);
        EXPECT_EQ(dlg.Record().Red, c.value) << c.typed;
        uint16_t at = 0;
        // The typed value must reach the slider in its corrected form, so after "300" its position
        // is 255.
        dynamic_cast<qenSliderControl*>(dlg.FindControl(Colour::kRedSlider))->GetPos(&at);
        EXPECT_EQ(at, c.value) << "the slider agrees with " << c.typed;
    }
    // Red becomes 255, while green and blue keep the 20 and 30 of the opening record. The pixels
    // checked below are therefore 255, 20, 30 with a full fourth byte.
    Type(&dlg, Colour::kRedEdit, "300");
    PictClass* picture = dlg.Record().Texture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 256);
    EXPECT_EQ(picture->Height(), 256);
    const std::vector<uint8_t>& px = picture->Pixels();
    ASSERT_EQ(px.size(), 256u * 256u * 4u);
    // Samples the first, a middle and the last pixel. The offsets 0, 131072 and 262140 are all
    // multiples of 4, so each starts on a pixel.
    for (size_t i : {size_t(0), px.size() / 2, px.size() - 4}) {
        EXPECT_EQ(px[i], 255);
        EXPECT_EQ(px[i + 1], 20);
        EXPECT_EQ(px[i + 2], 30);
        EXPECT_EQ(px[i + 3], 255);
    }
    // A slider move shows its position in the field and reaches the record at the move's end.
    auto* slider = dynamic_cast<qenSliderControl*>(dlg.FindControl(Colour::kBlueSlider));
    // The control is moved as well as the event sent, because the closing event further down is
    // given no position, yet the record must end up with 128.
    slider->MoveTo(128);
    qenEventSlider moving(2305, slider);
    moving.position32 = 128;
    qenDialog::DispatchEvent(&dlg, Colour::kBlueSlider, &moving);
    EXPECT_EQ(Text(&dlg, Colour::kBlueEdit), "128");
    qenEventSlider ended(2310, slider);
    qenDialog::DispatchEvent(&dlg, Colour::kBlueSlider, &ended);
    EXPECT_EQ(dlg.Record().Blue, 128);
    // A name picked: its colour in the fields and the record, its row as the record's name.
    auto* names = dynamic_cast<qenDropDownControl*>(dlg.FindControl(Colour::kNames));
    // The row is found by its text, since its place depends on the colour table. The checks below
    // expect this name to stand for 255, 0, 0.
    ASSERT_TRUE(names->SelectByText(Menu_Text(548).c_str()));
    int16_t row = -1;
    names->GetSelectedIndex(&row, nullptr, 0);
    Pick(&dlg, Colour::kNames, row);
    EXPECT_EQ(Text(&dlg, Colour::kGreenEdit), "0");
    EXPECT_EQ(dlg.Record().Red, 255);
    EXPECT_EQ(dlg.Record().Green, 0);
    EXPECT_EQ(dlg.Record().Blue, 0);
    // The record stores the row number of the picked name, next to the three channels.
    EXPECT_EQ(dlg.Record().Color, row);
}

TEST_F(EnvMapDlgTest, PictureFilesOfTheFolderAndAnUnreadableOneReportedOnce) {
    // The unreadable file is written before the dialog exists, so it is in the folder when the
    // file list is built.
    ASSERT_TRUE(WriteFileBytes(FolderPath("broken.bmp"), "not a picture"));
    RenderEnvMapSettings record;
    record.ShaderType = 0;
    record.FileName = 0;
    Dlg dlg(record, nullptr, 0, 0x8000001u);
    Show(&dlg);
    ASSERT_EQ(dlg.CurrentPage(), static_cast<qenCtrlEMPage*>(dlg.FilePage()));
    qenFilesDropDownControl* files = dlg.FilePage()->Files();
    // Finds a row by its name, because positions depend on the folder's contents and shift when a
    // row is removed. The cast on the last return keeps the lambda's return type the same on both
    // paths.
    auto rowOf = [&](const char* name) {
        int16_t count = 0;
        files->GetItemCount(&count);
        std::string text;
        for (int16_t i = 0; i < count; ++i)
            if (files->GetItemText(i, &text) && text == name)
                return i;
        return int16_t(-1);
    };
    const int16_t thick = rowOf("ZebraThickH.bmp");
    // This also catches a name that was not found, for which rowOf gives -1.
    ASSERT_GT(thick, 1);
    Pick(&dlg, qenStringCtrlEMPage::kFiles, thick);
    EXPECT_EQ(dlg.Record().FileNameStr, "ZebraThickH.bmp");
    EXPECT_EQ(dlg.Record().FileName, thick);
    PictClass thickH(FolderPath("ZebraThickH.bmp").c_str(), 1);
    EXPECT_TRUE(SamePicture(dlg.Record().Texture(), &thickH));
    // Clears the alerts so that the count of one below belongs to the broken file.
    MSGBOX_Reset();
    const int16_t broken = rowOf("broken.bmp");
    ASSERT_GT(broken, 1);
    Pick(&dlg, qenStringCtrlEMPage::kFiles, broken);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Menu_Text(5555));
    // With the row gone the file cannot be picked again, which is how it comes to be reported
    // once. The selection falls back to row 0 and the record loses its picture.
    EXPECT_EQ(rowOf("broken.bmp"), -1) << "the row leaves the list";
    EXPECT_EQ(Row(&dlg, qenStringCtrlEMPage::kFiles), 0);
    EXPECT_EQ(dlg.Record().FileName, 0);
    EXPECT_EQ(dlg.Record().Texture(), nullptr);
    // The first row is no file.
    Pick(&dlg, qenStringCtrlEMPage::kFiles, rowOf("ZebraThickH.bmp"));
    // A picture is loaded first, so the null texture after the next pick comes from choosing row 0
    // and is not left over from the broken file.
    EXPECT_NE(dlg.Record().Texture(), nullptr);
    Pick(&dlg, qenStringCtrlEMPage::kFiles, 0);
    EXPECT_EQ(dlg.Record().FileNameStr, "None");
    EXPECT_EQ(dlg.Record().Texture(), nullptr);
    // Neither the good file nor the "None" row has added an alert.
    EXPECT_EQ(MSGBOX_Questions().size(), 1u);
}

}  // namespace
}  // namespace zdtest
