// The Space Mouse page and its group: the settings files' values reach the 3D-mouse layer at
// load, the page shows them with sliders that clamp while the values stay, its fields and
// sliders follow each other, and saving writes what the fields show and opens or closes the
// device when the switch changed.
#include <functional>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "dialogs/prefs/space_mouse_prefs_page.h"
#include "display/view_tools_fixture.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

// A 3D-mouse layer that writes down what it is told.
class RecordingMouse : public PrefsSpaceMouse {
public:
    void SetInUse(bool on) override { Note("in use", on); }
    void SetInvertRotation(bool on) override { Note("invert rotation", on); }
    void SetInvertZoom(bool on) override { Note("invert zoom", on); }
    void SetInvertXPan(bool on) override { Note("invert x pan", on); }
    void SetInvertYPan(bool on) override { Note("invert y pan", on); }
    void SetOrbitalSensitivity(double v) override { Note("orbital", v); }
    void SetPanSensitivity(double v) override { Note("pan", v); }
    void SetZoomSensitivity(double v) override { Note("zoom", v); }
    void Enable() override { log.push_back("enable"); }
    void Disable() override { log.push_back("disable"); }
    std::vector<std::string> log;

private:
    void Note(const char* what, double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %g", what, v);
        log.push_back(text);
    }
};

using Log = std::vector<std::string>;
using Page = qenSpaceMousePrefsPage;

class SpaceMousePrefsPage : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        makerBefore_ = PREFS_InstallPageMaker(&PrefsDlg_PageMaker());
        mouseBefore_ = PREFS_InstallSpaceMouse(&mouse);
        FILE_GetIniFilePath(user_, 2, 0);
    }
    void TearDown() override {
        PREFS_InstallSpaceMouse(mouseBefore_);
        PREFS_InstallPageMaker(makerBefore_);
        ViewToolsTest::TearDown();
    }
    // A new store over a user file with these lines in [Space Mouse].
    void Store(const std::string& lines) {
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        Put(user_, lines.empty() ? std::string() : "[Space Mouse]\n" + lines);
        mouse.log.clear();
        PREFS_CreateStore();
        // The fields show three decimals.
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(3);
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    int16_t Open(std::function<void(qenPrefsDlgC*)> step) {
        driver().OnIdle([step] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            ASSERT_TRUE(dlg->Pages()->SelectPageByTitle("Space Mouse"));
            step(dlg);
            if (!dlg->IsEnded())
                Push(dlg, kIdCancel);
        });
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = qenPrefsDlgC_Run(); }));
        return result;
    }
    static std::string Field(qenDialog* dlg, int32_t id) {
        char text[64] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    static double SliderValue(qenDialog* dlg, int32_t id) {
        double v = -1;
        static_cast<qenSliderControl*>(dlg->FindControl(id))->GetValue(&v);
        return v;
    }
    static void MoveSlider(qenDialog* dlg, int32_t id, double value) {
        auto* slider = static_cast<qenSliderControl*>(dlg->FindControl(id));
        slider->MoveToValue(value);
        qenEvent e(2304, kEvGroupSlider, slider);
        qenDialog::DispatchEvent(dlg, id, &e);
    }
    static void Type(qenDialog* dlg, int32_t id, const char* text) {
        dlg->SetItemText(id, text);
        qenEventEdit e(kEvTextChange, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
    }
    static qenCheckBtnControl* Box(qenDialog* dlg, int32_t id) {
        return static_cast<qenCheckBtnControl*>(dlg->FindControl(id));
    }
    std::string Saved(const char* key) {
        ResetIniFileDocuments();
        IniFile ini(user_, false);
        return ini.GetString("Space Mouse", key, std::string("(none)"));
    }

    RecordingMouse mouse;
    std::string user_;

private:
    PrefsPageMaker* makerBefore_ = nullptr;
    PrefsSpaceMouse* mouseBefore_ = nullptr;
};

TEST_F(SpaceMousePrefsPage, EmptyFilesGiveTheBuiltInValuesInTheLayerAndOnThePage) {
    Store("");
    EXPECT_EQ(mouse.log, (Log{"in use 0", "invert rotation 0", "invert zoom 0", "invert x pan 0",
                              "invert y pan 0", "orbital 0.1", "pan 0.05", "zoom 0.05"}));
    Open([&](qenPrefsDlgC* dlg) {
        for (int32_t id : {Page::kInUse, Page::kInvertRotation, Page::kInvertZoom,
                           Page::kInvertXPan, Page::kInvertYPan})
            EXPECT_FALSE(Box(dlg, id)->IsChecked()) << id;
        EXPECT_EQ(Field(dlg, Page::kOrbitalField), "0.10") << "a run of trailing zeros shows as one";
        EXPECT_EQ(Field(dlg, Page::kPanField), "0.050");
        EXPECT_DOUBLE_EQ(SliderValue(dlg, Page::kZoomSlider), 0.05);
        mouse.log.clear();
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(mouse.log, Log{}) << "nothing changed: nothing written, nothing pushed";
    EXPECT_EQ(Saved("OrbitalSensitivity"), "(none)");
}

TEST_F(SpaceMousePrefsPage, AValueBeyondTheSliderStaysAndTheFieldsDecimalsAreWhatIsSaved) {
    Store("OrbitalSensitivity=2.5\nPanSensitivity=0.1234\n");
    Open([&](qenPrefsDlgC* dlg) {
        EXPECT_EQ(Field(dlg, Page::kOrbitalField), "2.50");
        EXPECT_DOUBLE_EQ(SliderValue(dlg, Page::kOrbitalSlider), 1.0) << "at its end";
        EXPECT_EQ(Field(dlg, Page::kPanField), "0.123");
        mouse.log.clear();
        Push(dlg, kIdOk);
    });
    qenSpaceMousePrefsGroup* group = gPrefsStore->SpaceMouseGroup();
    EXPECT_DOUBLE_EQ(group->GetSensitivity(qenSpaceMousePrefsGroup::kOrbital), 2.5);
    EXPECT_EQ(Saved("OrbitalSensitivity"), "2.5") << "kept";
    EXPECT_DOUBLE_EQ(group->GetSensitivity(qenSpaceMousePrefsGroup::kPan), 0.123);
    EXPECT_EQ(std::stod(Saved("PanSensitivity")), 0.123);
    EXPECT_EQ(mouse.log, Log{"pan 0.123"}) << "only what was written is pushed";
}

TEST_F(SpaceMousePrefsPage, SlidersAndFieldsFollowEachOtherAndTextThatDoesNotEvaluateKeepsTheValue) {
    Store("ZoomSensitivity=0.4\n");
    Open([&](qenPrefsDlgC* dlg) {
        MoveSlider(dlg, Page::kOrbitalSlider, 0.25);
        EXPECT_EQ(Field(dlg, Page::kOrbitalField), "0.250") << "not reset by the field's handler";
        EXPECT_DOUBLE_EQ(SliderValue(dlg, Page::kOrbitalSlider), 0.25);
        Type(dlg, Page::kPanField, "0.3+0.2");
        EXPECT_DOUBLE_EQ(SliderValue(dlg, Page::kPanSlider), 0.5) << "an expression evaluates";
        Type(dlg, Page::kZoomField, "no number");
        EXPECT_DOUBLE_EQ(SliderValue(dlg, Page::kZoomSlider), 0.0);
        Push(dlg, kIdOk);
    });
    qenSpaceMousePrefsGroup* group = gPrefsStore->SpaceMouseGroup();
    EXPECT_DOUBLE_EQ(group->GetSensitivity(qenSpaceMousePrefsGroup::kOrbital), 0.25);
    EXPECT_DOUBLE_EQ(group->GetSensitivity(qenSpaceMousePrefsGroup::kPan), 0.5);
    EXPECT_DOUBLE_EQ(group->GetSensitivity(qenSpaceMousePrefsGroup::kZoom), 0.4);
    EXPECT_EQ(Saved("ZoomSensitivity"), "0.4");
}

TEST_F(SpaceMousePrefsPage, SwitchingTheMouseOnOrOffAndSavingOpensOrClosesItAtOnce) {
    Store("");
    Open([&](qenPrefsDlgC* dlg) {
        Box(dlg, Page::kInUse)->SetCheck(1);
        Box(dlg, Page::kInvertZoom)->SetCheck(1);
        mouse.log.clear();
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(mouse.log, (Log{"enable", "invert zoom 1"}));
    EXPECT_EQ(Saved("SpaceMouse"), "TRUE");
    Open([&](qenPrefsDlgC* dlg) {
        EXPECT_TRUE(Box(dlg, Page::kInUse)->IsChecked());
        Box(dlg, Page::kInUse)->SetCheck(0);
        mouse.log.clear();
        Push(dlg, kIdOk);
    });
    EXPECT_EQ(mouse.log, Log{"disable"});
    // The next start reads the switch and the inversion back into the layer.
    Store("SpaceMouse=TRUE\nInvertYPan=TRUE\n");
    EXPECT_EQ(mouse.log[0], "in use 1");
    EXPECT_EQ(mouse.log[4], "invert y pan 1");
}

}  // namespace
}  // namespace zdtest
