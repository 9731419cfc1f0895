// "Shade Options": the draw-now rows of the held modes, the preset rows and their fallback, the
// switches as 0 or 1, what OK takes when a mode list has no choice, and the live transparency
// that Cancel leaves out of the returned values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/ini_file.h"
#include "common/test_support.h"
#include "base/app_folders.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/gl/sys_gl.h"
#include "display/view_tools_fixture.h"
#include "platform/w32/user.h"
#include "renderdata/render_settings.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

using Dlg = qenRenderOptionsDlgC;

void Show(qenDialog* dialog) {
    qenEventDlg shown(kEvDlgShown);
    qenDialog::DispatchEvent(dialog, kIdDialog, &shown);
}

void Push(qenDialog* dialog, int32_t id) {
    qenEventPushBtn e(kEvPushed, dialog->FindControl(id));
    qenDialog::DispatchEvent(dialog, id, &e);
}

int16_t Row(qenDialog* dialog, int32_t id) {
    int16_t at = -1;
    if (auto* list = dynamic_cast<qenDropDownControl*>(dialog->FindControl(id)))
        list->GetSelectedIndex(&at, nullptr, 0);
    return at;
}

std::string RowText(qenDialog* dialog, int32_t id) {
    std::string text;
    if (auto* list = dynamic_cast<qenDropDownControl*>(dialog->FindControl(id)))
        list->GetSelectedText(&text);
    return text;
}

int16_t Rows(qenDialog* dialog, int32_t id) {
    auto* list = dynamic_cast<qenDropDownControl*>(dialog->FindControl(id));
    int16_t count = -1;
    if (list)
        list->GetItemCount(&count);
    return count;
}

void Slide(qenDialog* dialog, int32_t id, double value) {
    auto* slider = dynamic_cast<qenSliderControl*>(dialog->FindControl(id));
    ASSERT_NE(slider, nullptr);
    slider->MoveToValue(value);
    qenEventSlider moved(2305, slider);
    qenDialog::DispatchEvent(dialog, id, &moved);
}

qenDialog* ModalTop() {
    qenDialog* dialog = nullptr;
    if (w32::HWND top = Dlg_ModalTop())
        Win_GetWindowObject(top, &dialog);
    return dialog;
}

class ShadeOptionsDlg : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        FILE_SetUserRoot(root_.path().string());
        ResetIniFileDocuments();
    }
    void TearDown() override {
        ResetIniFileDocuments();
        ViewToolsTest::TearDown();
    }
    void WritePresets(const std::string& text) {
        ResetIniFileDocuments();
        std::filesystem::create_directories(std::filesystem::path(RENDER_PresetsPath()).parent_path());
        std::ofstream(RENDER_PresetsPath(), std::ios::trunc) << text;
    }
    TempDir root_;
};

TEST_F(ShadeOptionsDlg, HeldDrawNowModesFindTheirRowsAndPresetsTheirNames) {
    WritePresets("[Studio]\n[Default]\n[Bright]\n");
    struct Case { uint8_t now; const char* preset; int16_t row; const char* text; } cases[] = {
        {21, "", 8, nullptr}, {24, "", 11, nullptr}, {26, "", 13, nullptr}, {3, "", 2, nullptr},
        {27, "Studio", 16, "Studio"}, {27, "No such preset", 15, "Default"},
    };
    for (const Case& c : cases) {
        ShadeOptionsValues v;
        v.nowMode = c.now;
        v.preset = c.preset;
        Dlg dlg;
        dlg.CopyIn(v);
        Show(&dlg);
        EXPECT_EQ(Rows(&dlg, kShadeNow), 17);
        EXPECT_EQ(Row(&dlg, kShadeNow), c.row) << int(c.now);
        if (c.text)
            EXPECT_EQ(RowText(&dlg, kShadeNow), c.text);
        Push(&dlg, kIdOk);
        ShadeOptionsValues out;
        dlg.CopyOut(&out);
        EXPECT_EQ(out.nowMode, c.now);
        if (c.now == 27)
            EXPECT_EQ(out.preset, c.text);
    }
    for (int16_t held = 20; held <= 26; ++held)
        EXPECT_EQ(Dlg::NowIndexOfHeld(held), held - 12);
}

TEST_F(ShadeOptionsDlg, WithoutPresetsTheDrawNowListHoldsTheFourteenModes) {
    ShadeOptionsValues v;
    v.nowMode = 27;
    v.preset = "Studio";
    Dlg dlg;
    dlg.CopyIn(v);
    Show(&dlg);
    EXPECT_EQ(Rows(&dlg, kShadeNow), 14);
    EXPECT_EQ(Row(&dlg, kShadeNow), -1);
    EXPECT_EQ(Rows(&dlg, kShadeStatic), 8);
}

TEST_F(ShadeOptionsDlg, SwitchesComeBackAsZeroOrOneAndOkTakesThemWithoutAModeChoice) {
    ShadeOptionsValues v;
    v.staticMode = 22;  // a render mode: the first list shows no choice
    v.antiAlias = 5;
    v.useEnvironmentMap = 1;
    v.envMap.ShaderType = 2;
    v.envMap.ThicknessLevel = 4;
    v.transparencyIntensity = 30.0f;
    Dlg dlg;
    dlg.CopyIn(v);
    Show(&dlg);
    EXPECT_EQ(Row(&dlg, kShadeStatic), -1);
    auto* facets = dynamic_cast<qenCheckBtnControl*>(dlg.FindControl(kShadeFacetEdges));
    ASSERT_NE(facets, nullptr);
    facets->SetCheck(1);
    Slide(&dlg, kShadeIntensity, 60.0);
    Push(&dlg, kIdOk);
    ShadeOptionsValues out;
    dlg.CopyOut(&out);
    EXPECT_EQ(out.staticMode, 22);
    EXPECT_EQ(out.antiAlias, 1);
    EXPECT_EQ(out.facetEdges, 1);
    EXPECT_FLOAT_EQ(out.transparencyIntensity, 60.0f);
    EXPECT_EQ(out.useEnvironmentMap, 1) << "the hidden switch carries its value";
    EXPECT_EQ(out.envMap.ShaderType, 2);
    EXPECT_EQ(out.envMap.ThicknessLevel, 4);
}

TEST_F(ShadeOptionsDlg, TheSecondTransparencyShowsLiveAndCancelReturnsNothing) {
    ShadeOptionsValues v;
    v.clipPlaneTransparencyIntensity = 80.0f;
    v.useClipPlanes = 1;
    SYS_SetAlphaC(80.0);
    uint8_t during = 0;
    driver().OnIdle([&] {
        qenDialog* d = ModalTop();
        ASSERT_NE(d, nullptr);
        Slide(d, kShadeClipIntensity, 25.0);
        char text[32] = "";
        d->GetItemText(kShadeClipIntensityText, text, sizeof text);
        EXPECT_STREQ(text, "25.0");
        SYS_UseAlphaC();
        during = SYS_GetCurrentAlpha();
        Push(d, kIdCancel);
        w32::PostMessageA(d->GetSysObj(), w32::WM_NULL, 0, 0);
    });
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = RenderOptionsDlg_Run(&v); }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(during, static_cast<uint8_t>((1.0 - 25.0 / 100.0) * 255.0));
    EXPECT_FLOAT_EQ(v.clipPlaneTransparencyIntensity, 80.0f);
}

}  // namespace
}  // namespace zdtest
