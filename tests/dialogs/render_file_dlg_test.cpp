// The Render to File dialog: the format rows with and without a preset and the height each
// format adds, the size fields coupled by the ratio and capped against overflow, the movie
// rules that enable OK, the camera points in the document's unit, the sun switch written at
// once and the "open the result" key.
#include "dialogs/render/render_file_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ini_file.h"
#include "common/test_support.h"
#include "display/view_tools_fixture.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "renderdata/render_settings.h"
#include "renderdata/sun_settings.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

using Dlg = qenRenFileDlgC;

void Show(qenDialog* dialog) {
    qenEventDlg shown(kEvDlgShown);
    qenDialog::DispatchEvent(dialog, kIdDialog, &shown);
}

// What the user types: the field's text, then its change notification as the user's.
void Type(qenDialog* dialog, int32_t id, const char* text) {
    qenControl* c = dialog->FindControl(id);
    ASSERT_NE(c, nullptr) << id;
    w32::SetWindowTextA(c->GetSysObj(), text);
    c->ClearChanged();
    qenEventEdit e(kEvTextChange, c);
    qenDialog::DispatchEvent(dialog, id, &e);
}

void Click(qenDialog* dialog, int32_t id) {
    auto* c = dynamic_cast<qenCheckBtnControl*>(dialog->FindControl(id));
    ASSERT_NE(c, nullptr) << id;
    c->SetCheck(c->IsChecked() ? 0 : 1);
    qenEventCheckBtn e(kEvCheckClicked, c);
    qenDialog::DispatchEvent(dialog, id, &e);
}

void ChooseFormat(qenDialog* dialog, int16_t row) {
    auto* c = dynamic_cast<qenDropDownControl*>(dialog->FindControl(Dlg::kFormat));
    ASSERT_NE(c, nullptr);
    c->SetSelection(row);
    qenEventDropDown e(kEvSelChange, c);
    qenDialog::DispatchEvent(dialog, Dlg::kFormat, &e);
}

std::string Text(qenDialog* dialog, int32_t id) {
    char text[128] = "";
    dialog->GetItemText(id, text, sizeof text);
    return text;
}

bool OkEnabled(qenDialog* dialog) {
    qenControl* ok = dialog->FindControl(kIdOk);
    return ok && w32::IsWindowEnabled(ok->GetSysObj());
}

class RenderFileDlg : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        RENDER_InitChoices();
        RENU_ResetModelSunSettings();
    }
    void TearDown() override {
        RENU_ResetModelSunSettings();
        ViewToolsTest::TearDown();
    }
};

TEST_F(RenderFileDlg, FormatRowsPresetsAndTheHeightEachFormatAdds) {
    {
        Dlg dialog(0, 1);
        dialog.FileKind = 29;  // not among the six rows offered without a preset
        Show(&dialog);
        auto* list = dynamic_cast<qenDropDownControl*>(dialog.FindControl(Dlg::kFormat));
        int16_t count = 0;
        ASSERT_TRUE(list && list->GetItemCount(&count));
        EXPECT_EQ(count, 6);
        int16_t row = -1;
        list->GetSelectedIndex(&row, nullptr, 0);
        EXPECT_EQ(row, 0);
        EXPECT_EQ(dialog.FileKind, 19);
        std::string first;
        list->GetItemText(0, &first);
        EXPECT_EQ(first, "bmp (Windows Bitmap)");
        EXPECT_TRUE(w32::IsWindowEnabled(list->GetSysObj()));
        EXPECT_EQ(dialog.AddedHeight(), 0);
    }
    {
        Dlg dialog(65, 1);
        Show(&dialog);
        auto* list = dynamic_cast<qenDropDownControl*>(dialog.FindControl(Dlg::kFormat));
        int16_t count = 0, row = -1;
        ASSERT_TRUE(list && list->GetItemCount(&count));
        EXPECT_EQ(count, 11);
        list->GetSelectedIndex(&row, nullptr, 0);
        EXPECT_EQ(row, 10);
        // No row offers the LightWorks format, which nothing here writes.
        for (int16_t i = 0; i < count; ++i) {
            std::string item;
            list->GetItemText(i, &item);
            EXPECT_EQ(item.find("lwi"), std::string::npos) << item;
        }
        // The object movie has no option of its own to offer.
        EXPECT_EQ(dialog.FindControl(115), nullptr);
        EXPECT_FALSE(w32::IsWindowEnabled(list->GetSysObj()));
        EXPECT_EQ(Text(&dialog, Dlg::kMovieGroup), "QuickTime Static Movie Settings");
        char title[80] = "";
        w32::GetWindowTextA(dialog.GetSysObj(), title, sizeof title);
        EXPECT_STREQ(title, "QT Static Movie");
        EXPECT_EQ(dialog.AddedHeight(), 212);
    }
    // The dialog grows by the format's height over its base size.
    const struct {
        int16_t preset, added;
    } cases[] = {{19, 0}, {12, 0}, {28, 182}, {29, 220}, {39, 148}, {40, 148}, {41, 148}, {65, 212}};
    for (const auto& c : cases) {
        Dlg dialog(c.preset, 1);
        Show(&dialog);
        EXPECT_EQ(dialog.AddedHeight(), c.added) << c.preset;
        w32::RECT r{};
        w32::GetWindowRect(dialog.GetSysObj(), &r);
        EXPECT_EQ(r.bottom - r.top, dialog.BaseSize().y + c.added) << c.preset;
        const auto style = w32::GetWindowLongA(dialog.FindControl(Dlg::kMovieGroup)->GetSysObj(), w32::GWL_STYLE);
        EXPECT_EQ((style & w32::WS_VISIBLE) != 0, c.added != 0) << c.preset;
    }
}

TEST_F(RenderFileDlg, TheSizeFieldsFollowTheRatioAndOversizeOrZeroDisablesOk) {
    Dlg dialog(0, 1);
    dialog.AspectRatio = 1.5;
    dialog.ImageWidth = 600;
    Show(&dialog);
    EXPECT_EQ(dialog.ImageHeight, 400);
    EXPECT_EQ(Text(&dialog, Dlg::kHeight), "400");
    Type(&dialog, Dlg::kWidth, "300");
    EXPECT_EQ(dialog.ImageHeight, 200);
    EXPECT_EQ(Text(&dialog, Dlg::kHeight), "200");
    EXPECT_TRUE(OkEnabled(&dialog));
    Type(&dialog, Dlg::kWidth, "0");
    EXPECT_EQ(Text(&dialog, Dlg::kHeight), "");
    EXPECT_EQ(dialog.ImageHeight, 0);
    EXPECT_FALSE(OkEnabled(&dialog));
    // Sizes too large for a picture, however typed, saturate and disable OK.
    for (const char* typed : {"1e12", "-1e12", "32769", "2147483648", "99999999999999999999"}) {
        Type(&dialog, Dlg::kWidth, typed);
        EXPECT_FALSE(OkEnabled(&dialog)) << typed;
        EXPECT_GE(dialog.ImageWidth, 0) << typed;
    }
    // A negative number counts by its magnitude; the height follows the height's own typing.
    Type(&dialog, Dlg::kWidth, "-300");
    EXPECT_EQ(dialog.ImageWidth, 300);
    EXPECT_EQ(dialog.ImageHeight, 200);
    Type(&dialog, Dlg::kHeight, "100");
    EXPECT_EQ(dialog.ImageWidth, 150);
    // Unlocked, the sides are independent; locked again the ratio's magnitude is kept.
    Click(&dialog, Dlg::kLock);
    EXPECT_DOUBLE_EQ(dialog.AspectRatio, -1.5);
    Type(&dialog, Dlg::kWidth, "320");
    EXPECT_EQ(dialog.ImageHeight, 100);
    Click(&dialog, Dlg::kLock);
    EXPECT_DOUBLE_EQ(dialog.AspectRatio, 1.5);
    EXPECT_EQ(dialog.ImageHeight, 213);
    // 16384 x 16384 is 2^28 pixels: accepted; one more row is not.
    EXPECT_TRUE(RenderFile_SizeAccepted(16384, 16384));
    EXPECT_FALSE(RenderFile_SizeAccepted(16384, 16385));
    EXPECT_FALSE(RenderFile_SizeAccepted(32769, 1));
    // A caller without a ratio leaves the lock disabled and the sides free.
    Dlg free(0, 1);
    free.AspectRatio = 0;
    Show(&free);
    EXPECT_FALSE(w32::IsWindowEnabled(free.FindControl(Dlg::kLock)->GetSysObj()));
    Type(&free, Dlg::kWidth, "640");
    EXPECT_EQ(free.ImageHeight, 1024);
}

TEST_F(RenderFileDlg, MovieRulesEnableOk) {
    struct Case {
        const char* what;
        int16_t preset;
        int32_t field;  // 0: nothing typed
        const char* typed;
        bool ok;
    } cases[] = {
        {"panorama as opened", 28, 0, "", true},
        {"eye on the target", 28, Dlg::kTargetFirst + 1, "10", false},
        {"view angle 180", 28, Dlg::kAngle, "180", false},
        {"view angle not a number", 28, Dlg::kAngle, "wide", false},
        {"pan steps 0", 28, Dlg::kPanFirst + 1, "0", false},
        {"pan steps 99", 28, Dlg::kPanFirst + 1, "99", true},
        {"pan steps 100", 28, Dlg::kPanFirst + 1, "100", false},
        {"pan steps 1e9", 28, Dlg::kPanFirst + 1, "1e9", false},
        {"object tilt steps 0", 29, Dlg::kTiltFirst + 1, "0", true},
        {"object tilt initial outside", 29, Dlg::kTiltFirst + 7, "95", false},
        {"object pan end 361", 29, Dlg::kPanFirst + 5, "361", false},
        {"object pan start not a number", 29, Dlg::kPanFirst + 3, "x", false},
        {"walk through one frame", 39, Dlg::kFrames, "1", false},
        {"fly by two frames", 40, Dlg::kFrames, "2", true},
        {"paths frames not a number", 41, Dlg::kFrames, "many", false},
        {"static movie one frame", 65, Dlg::kFrames, "1", true},
    };
    for (const Case& c : cases) {
        Dlg dialog(c.preset, 1);
        dialog.ImageWidth = 320;
        dialog.AspectRatio = 1.6;
        dialog.SetPoint1(Pt3D(10, 0, 0));
        dialog.SetPoint2(Pt3D(0, 0, 0));
        Show(&dialog);
        if (c.field)
            Type(&dialog, c.field, c.typed);
        EXPECT_EQ(OkEnabled(&dialog), c.ok) << c.what;
    }
}

TEST_F(RenderFileDlg, CameraPointsShowInTheDocumentUnit) {
    const bool made = gPrefsStore == nullptr;
    if (made)
        PREFS_CreateStore();
    gPrefsStore->UnitGroup()->SetUnitType(6);  // metres
    {
        Dlg dialog(28, 1);
        dialog.SetPoint1(Pt3D(1, 2, 3));
        EXPECT_NEAR(dialog.CameraEye.x, 0.0254, 1e-15);
        EXPECT_NEAR(dialog.CameraEye.y, 0.0508, 1e-15);
        EXPECT_NEAR(dialog.CameraEye.z, 0.0762, 1e-15);
        Show(&dialog);
        EXPECT_EQ(Text(&dialog, Dlg::kEyeFirst + 1), "0.0254");
        Pt3D back;
        dialog.GetPoint1(&back);
        EXPECT_NEAR(back.x, 1, 1e-12);
        EXPECT_NEAR(back.y, 2, 1e-12);
        EXPECT_NEAR(back.z, 3, 1e-12);
        // A typed coordinate is a length in metres.
        Type(&dialog, Dlg::kTargetFirst + 1, "0.254");
        dialog.GetPoint2(&back);
        EXPECT_NEAR(back.x, 10, 1e-12);
    }
    gPrefsStore->UnitGroup()->SetUnitType(1);
    if (made)
        PREFS_DestroyStore();
}

TEST_F(RenderFileDlg, TheSunSwitchActsAtOnceAndOkKeepsTheOpenChoice) {
    {
        Dlg dialog(39, 1);
        dialog.SunOn = 0;
        dialog.SetText108("first");
        dialog.SetText110(std::string(80, 'x').c_str());
        Show(&dialog);
        Click(&dialog, Dlg::kSun);
        ASSERT_NE(RENU_GetModelSunSettings(0), nullptr);
        EXPECT_EQ(RENU_GetModelSunSettings(0)->is_on, 1);
        Click(&dialog, Dlg::kOpenResult);
        EXPECT_STREQ(dialog.GetText108(nullptr, 0), "first");
        EXPECT_EQ(std::string(dialog.GetText110(nullptr, 0)).size(), 64u);
        qenEventPushBtn cancel(kEvPushed, dialog.FindControl(kIdCancel));
        qenDialog::DispatchEvent(&dialog, kIdCancel, &cancel);
        EXPECT_EQ(dialog.GetResult(), 0);
    }
    EXPECT_EQ(RENU_GetModelSunSettings(0)->is_on, 1) << "Cancel keeps the sun as switched";
    Dlg probe(0, 1);
    {
        const IniFile ini(probe.GetIniFileName(nullptr, 0), false);
        EXPECT_FALSE(ini.GetBOOL("Render to File", "OpenResultedImage", false)) << "Cancel writes nothing";
    }
    Show(&probe);
    Click(&probe, Dlg::kOpenResult);
    qenEventPushBtn ok(kEvPushed, probe.FindControl(kIdOk));
    qenDialog::DispatchEvent(&probe, kIdOk, &ok);
    EXPECT_EQ(probe.GetResult(), 1);
    EXPECT_EQ(probe.OpenResult, 1);
    const IniFile ini(probe.GetIniFileName(nullptr, 0), false);
    EXPECT_TRUE(ini.GetBOOL("Render to File", "OpenResultedImage", false));
}

TEST(RenderFileNumbers, TypedCountsSaturate) {
    const struct {
        const char* text;
        int32_t want;
    } cases[] = {{"300", 300},     {" 42 ", 42},       {"-7.9", 7},   {"1e12", 2147483647}, {"abc", 0},
                 {"", 0},          {"nan", 0},         {"inf", 0},    {"-2147483648", 2147483647},
                 {"12px", 0},      {"+5", 5}};
    for (const auto& c : cases)
        EXPECT_EQ(RenderFile_ReadCount(c.text, 2147483647), c.want) << c.text;
}

}  // namespace
}  // namespace zdtest
