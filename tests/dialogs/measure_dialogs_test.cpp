// The Verify menu's dialogs on their own: the checks of the curvature settings and what Apply
// writes, the coordinate dialog's change rules in the document unit, the area and distance
// dialogs' texts, the interference report's answer from its check box, the object counts of
// the document and the selection, and the lines of the object check.
#include <functional>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "dialogs/measure_reports.h"
#include "dialogs/verify_dialogs.h"
#include "display/view_tools_fixture.h"
#include "document/selection/select_set.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

class MeasureDialogs : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(4);
        MSGBOX_Reset();
    }
    void TearDown() override {
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        delete gSelect;
        gSelect = nullptr;
        ViewToolsTest::TearDown();
    }
    static std::string Text(qenDialog* dlg, int32_t id) {
        char text[300] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    static bool Enabled(qenDialog* dlg, int32_t id) {
        return w32::IsWindowEnabled(dlg->FindControl(id)->GetSysObj()) != 0;
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    // Runs the dialog modally; the step runs while it waits and pushes `button` unless it
    // ended the dialog itself. The modal result.
    int16_t Run(qenDialog* dlg, std::function<void()> step, int32_t button = kIdOk) {
        driver().OnIdle([dlg, step, button] {
            step();
            if (!dlg->IsEnded())
                Push(dlg, button);
        });
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = dlg->DoModal(); }));
        return result;
    }
    static qenDialog* ModalDialog() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dialog;
    }
    static SolidClass* Block(const Pt3D& lo, const Pt3D& hi) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body, 1);
        DocEntities()->Add(s);
        return s;
    }
};

TEST_F(MeasureDialogs, CurvatureSettingsAcceptOnlyCountsAndScalesInRange) {
    struct Case {
        const char* count;
        const char* scale;
        bool valid;
        double countRead, scaleRead;
    };
    const Case cases[] = {
        {"9", "1", false, 0, 0},          {"4001", "1", false, 0, 0},
        {"10", "1", true, 10, 1},         {"4000", "1", true, 4000, 1},
        {"-50", "1", true, 50, 1},        {"12.9", "1", true, 12, 1},
        {"40", "0.0001", true, 40, 0.0001}, {"40", "1000000", true, 40, 1000000},
        {"40", "0.00009", false, 0, 0},   {"40", "1000000.5", false, 0, 0},
        {"40", "two", false, 0, 0},       {"", "1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " / " + c.scale);
        gAppContext->combDensity = 40.0;
        gAppContext->combScale = 1.0;
        qenCurvatureOptsDlgC dlg(0, 0x8000001);
        bool shownValid = false, okOn = false, applyOn = false;
        const int16_t result = Run(&dlg, [&] {
            shownValid = Enabled(&dlg, kIdOk) && Enabled(&dlg, kIdApply);
            EXPECT_EQ(Text(&dlg, qenCurvatureOptsDlgC::kCountField), "40");
            dlg.FindControl(qenCurvatureOptsDlgC::kCountField)->SetText(c.count);
            dlg.FindControl(qenCurvatureOptsDlgC::kScaleField)->SetText(c.scale);
            okOn = Enabled(&dlg, kIdOk);
            applyOn = Enabled(&dlg, kIdApply);
            Push(&dlg, kIdApply);
            if (c.valid)
                Push(&dlg, kIdOk);
            else
                dlg.End(0);
        });
        EXPECT_TRUE(shownValid) << "valid settings enable both buttons at the show";
        EXPECT_EQ(okOn, c.valid);
        EXPECT_EQ(applyOn, c.valid);
        EXPECT_EQ(result, c.valid ? 1 : 0);
        EXPECT_DOUBLE_EQ(gAppContext->combDensity, c.valid ? c.countRead : 40.0);
        EXPECT_DOUBLE_EQ(gAppContext->combScale, c.valid ? c.scaleRead : 1.0);
    }
}

TEST_F(MeasureDialogs, TheCoordinateDialogWritesOnlyChangedCoordinatesInInches) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    Pt3D point(1, 2, 3);
    qenVerifyXYZDlgC dlg(&point, nullptr, 0, kDlgModal);
    std::string caption;
    double x = 0;
    bool okAfterBadText = true, okAgain = false;
    EXPECT_EQ(Run(&dlg, [&] {
        caption = Text(&dlg, qenVerifyXYZDlgC::kCaption);
        dlg.GetItemDouble(qenVerifyXYZDlgC::kXField, &x);
        dlg.FindControl(qenVerifyXYZDlgC::kYField)->SetText("2*");
        okAfterBadText = Enabled(&dlg, kIdOk);
        dlg.FindControl(qenVerifyXYZDlgC::kYField)->SetText("76.2");
        okAgain = Enabled(&dlg, kIdOk);
        // The shown value typed again is no change.
        dlg.FindControl(qenVerifyXYZDlgC::kZField)->SetText(Text(&dlg, qenVerifyXYZDlgC::kZField).c_str());
    }), 1);
    EXPECT_EQ(caption, Menu_Text(2271)) << "no caption given";
    EXPECT_NEAR(x, 25.4, 1e-9) << "shown in millimetres";
    EXPECT_FALSE(okAfterBadText);
    EXPECT_TRUE(okAgain);
    EXPECT_EQ(dlg.GetFlag(), 1);
    EXPECT_EQ(point.x, 1.0);
    EXPECT_NEAR(point.y, 3.0, 1e-12);
    EXPECT_EQ(point.z, 3.0);

    Pt3D kept(1, 2, 3);
    qenVerifyXYZDlgC cancelled(&kept, "P", 0, kDlgModal);
    EXPECT_EQ(Run(&cancelled, [&] {
        cancelled.FindControl(qenVerifyXYZDlgC::kXField)->SetText("100");
    }, kIdCancel), 0);
    EXPECT_EQ(cancelled.GetFlag(), 0);
    EXPECT_EQ(kept.x, 1.0);
}

TEST_F(MeasureDialogs, AreaAndDistanceDialogsShowTheirTexts) {
    const double values[3] = {1.5, 2.5, 3.5};
    struct Case {
        const char* name;
        const char* unit;
        const char* group;
        const char* label;
    };
    for (const Case& c : {Case{nullptr, nullptr, "* unknown *", "???"}, Case{"", "in2", "", "in2"},
                          Case{"Circle_3", "mm2", "Circle_3", "mm2"}}) {
        std::string group, label, value;
        driver().OnIdle([&] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dlg, nullptr);
            group = Text(dlg, kVerifyAreaName);
            label = Text(dlg, kVerifyAreaUnit1);
            value = Text(dlg, kVerifyAreaValue1 + 2);
            Push(dlg, kIdOk);
        });
        int16_t result = -1;
        ASSERT_TRUE(session.Run(
            [&] { result = VerifyAreaDlg_Run(c.name, c.unit, c.unit, c.unit, values); }));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(value, "3.50");
    }
    EXPECT_EQ(VerifyAreaDlg_Run("x", "a", "b", "c", nullptr), 0);
    EXPECT_EQ(DistanceDeltasDlg_Run(nullptr), 0);

    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    qenDistanceDeltasDlgC picking(nullptr, 0, kDlgModal);
    EXPECT_EQ(Run(&picking, [] {}), 1);
    const std::string marked = Text(&picking, qenDistanceDeltasDlgC::kDistanceGroup);
    EXPECT_EQ(marked, Menu_Text(236) + " (mm)*") << "the length set marks its group";
    qenDistanceDeltasDlgC shown(nullptr, 1, kDlgModal);
    const double deltas[4] = {5, 3, -4, 0};
    shown.SetValues(deltas);
    double dy = 0;
    EXPECT_EQ(Run(&shown, [&] { shown.GetItemDouble(qenDistanceDeltasDlgC::kDyField, &dy); }), 1);
    EXPECT_EQ(dy, -4.0);
    EXPECT_EQ(Text(&shown, qenDistanceDeltasDlgC::kDistanceGroup), Menu_Text(236) + " (mm)");
}

TEST_F(MeasureDialogs, TheInterferenceReportAnswersItsCheckBox) {
    EXPECT_EQ(InterferenceDlg_Run({}), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Menu_Text(2982));
    struct Case {
        bool checked;
        int32_t button;
        int16_t result;
    };
    for (const Case& c : {Case{true, kIdOk, 1}, Case{false, kIdOk, 0}, Case{true, kIdCancel, 0}}) {
        driver().OnIdle([c] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dlg, nullptr);
            dynamic_cast<qenCheckBtnControl*>(dlg->FindControl(kInterferenceKeep))
                ->SetCheck(c.checked ? 1 : 0);
            Push(dlg, c.button);
        });
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] { result = InterferenceDlg_Run({"a  b  c"}); }));
        EXPECT_EQ(result, c.result) << c.checked << " " << c.button;
    }
}

TEST_F(MeasureDialogs, ObjectCountsOfTheDocumentAndTheSelection) {
    gSelect = new SelectSet();
    auto line = [](double y) {
        auto* l = new LineClass(Pt3D(0, y, 0), Pt3D(1, y, 0));
        DocEntities()->Add(l);
        return l;
    };
    LineClass* a = line(1);
    line(2);
    line(3)->SetDeleted(2);
    line(4)->Header.consumed = 1;
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    gSelect->SelectEntity(a);
    gSelect->SelectEntity(block);
    qenObjectCountDlgC dlg(0, kDlgModal);
    const int32_t lines = qenObjectCountDlgC::RowOfType(QEN_LINE);
    const int32_t solids = qenObjectCountDlgC::RowOfType(QEN_SOLID);
    EXPECT_EQ(dlg.DocumentCount(lines), 2) << "deleted and used-up lines are not counted";
    EXPECT_EQ(dlg.SelectionCount(lines), 1);
    EXPECT_EQ(dlg.DocumentCount(solids), 1);
    EXPECT_EQ(dlg.SelectionCount(solids), 1);
    EXPECT_EQ(qenObjectCountDlgC::RowOfType(6), qenObjectCountDlgC::RowOfType(QEN_DIMENSION));
    EXPECT_EQ(qenObjectCountDlgC::RowOfType(QEN_MATERIAL), -1);
    std::string shown;
    EXPECT_EQ(Run(&dlg, [&] { shown = Text(&dlg, qenObjectCountDlgC::DocumentCountId(lines)); }), 1);
    EXPECT_EQ(shown, "2");
}

TEST_F(MeasureDialogs, TheObjectCheckListsEachSelectedSolidAndCurveOnce) {
    gSelect = new SelectSet();
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    auto* l = new LineClass(Pt3D(0, 3, 0), Pt3D(1, 3, 0));
    DocEntities()->Add(l);
    l->Changed();
    gSelect->SelectEntity(block);
    gSelect->SelectEntity(l);
    SelHit face;
    face.entity = block;
    face.kind = 6;
    face.indices[0] = 7;
    face.indexCount = 1;
    gSelect->AddItem(&face, 1, 0);
    qenValidateObjLogDlgC dlg(0x8000009);
    char blockName[64] = {}, lineName[64] = {};
    block->GetName(blockName, 64);
    l->GetName(lineName, 64);
    EXPECT_EQ(dlg.Lines(), (std::vector<std::string>{std::string(blockName) + ": valid",
                                                     std::string(lineName) + ": valid"}));
    auto* empty = new SolidClass();
    DocEntities()->Add(empty);
    EXPECT_EQ(qenValidateObjLogDlgC::CheckLine(empty).find(": valid"), std::string::npos);
    EXPECT_EQ(Run(&dlg, [] {}, kIdCancel), 0);
}

}  // namespace
}  // namespace zdtest
