// The Verify menu's dialogs on their own: the checks of the curvature settings and what Apply
// writes, the coordinate dialog's change rules in the document unit, the area and distance
// dialogs' texts, the interference report's answer from its check box, the object counts of
// the document and the selection.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/c_format.h"
#include "base/document_units.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "dialogs/verify/measure_reports.h"
#include "dialogs/verify/verify_dialogs.h"
#include "drafting/page_setup_record.h"
#include "entities/font_table.h"
#include "shell/printing.h"
#include "shell/win_fonts.h"
#include "views/view_class.h"
#include "common/test_support.h"
#include "display/view_tools_fixture.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/sat/sat_body.h"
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

// A dialog that takes picks opens at the top right corner of the active drawing window, off
// the model in the middle of the view; moved by the user, it opens there the next time.
TEST_F(MeasureDialogs, APickingDialogOpensBesideTheViewAndThenWhereItWasLeft) {
    ASSERT_NE(gAppContext, nullptr);
    gAppContext->activeWindow = window;
    w32::RECT view{};
    ASSERT_TRUE(w32::GetWindowRect(Win_GetAppWindow(window), &view));
    const auto rectOf = [](qenDialog* d) {
        w32::RECT r{};
        w32::GetWindowRect(d->GetSysObj(), &r);
        return r;
    };
    {
        qenDistanceDeltasDlgC first(nullptr, 0, kDlgModal);
        const w32::RECT r = rectOf(&first);
        EXPECT_EQ(r.right, view.right) << "at the view's right edge";
        EXPECT_EQ(r.top, view.top) << "at the view's top";
        const w32::POINT middle{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
        EXPECT_FALSE(middle.x >= r.left && middle.x < r.right && middle.y >= r.top && middle.y < r.bottom)
            << "the middle of the view stays free";
        ASSERT_TRUE(first.MoveTo(Point16{40, 60}, 1));
    }
    qenDistanceDeltasDlgC again(nullptr, 0, kDlgModal);
    const w32::RECT r = rectOf(&again);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 60);
}

TEST_F(MeasureDialogs, TheInterferenceReportAnswersItsCheckBox) {
    EXPECT_EQ(InterferenceDlg_Run({}), 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, Menu_Text(2982));
    struct Case {
        bool checked;
        bool close;  // the close box instead of the default button
        int16_t result;
    };
    for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        driver().OnIdle([c] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dlg, nullptr);
            dynamic_cast<qenCheckBtnControl*>(dlg->FindControl(kInterferenceKeep))
                ->SetCheck(c.checked ? 1 : 0);
            if (c.close)
                w32::PostMessageA(dlg->GetSysObj(), w32::WM_CLOSE, 0, 0);
            else
                Push(dlg, kIdOk);
        });
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] { result = InterferenceDlg_Run({"a  b  c"}); }));
        EXPECT_EQ(result, c.result) << c.checked << " " << c.close;
    }
}

// Save writes the title, a line of one blank, the headings, 110 hyphens and the rows, each
// with CR LF, into the file the save question (proposing "Interference.log") gave.
TEST_F(MeasureDialogs, TheInterferenceReportIsSavedLineForLine) {
    const std::vector<std::string> rows = {"Solid_1       Solid_2      Solid_3          1.0000 in3  (  0.5000,   0.5000,   0.5000)",
                                           "Solid_1       Solid_4      touching."};
    const std::string path = testing::TempDir() + "interference_report.log";
    std::remove(path.c_str());
    session.dialogs().ScriptSave(path);
    driver().OnIdle([] {
        qenDialog* dlg = ModalDialog();
        ASSERT_NE(dlg, nullptr);
        Push(dlg, kInterferenceSave);
        Push(dlg, kIdOk);
    });
    ASSERT_TRUE(session.Run([&] { InterferenceDlg_Run(rows); }));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string expected = Menu_Text(2992) + "\r\n \r\n" +
                           CFormat("%-12s  %-12s %-12s  %-9s  %-28s", Menu_Text(2987).c_str(),
                                   Menu_Text(2988).c_str(), Menu_Text(2993).c_str(),
                                   Menu_Text(2990).c_str(), Menu_Text(2991).c_str()) +
                           "\r\n" + std::string(110, '-') + "\r\n";
    for (const std::string& r : rows)
        expected += r + "\r\n";
    EXPECT_EQ(bytes.str(), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 6) << "n + 4 lines";
    ASSERT_FALSE(session.dialogs().Questions().empty());
    EXPECT_NE(session.dialogs().Questions().back().fileName.find(Menu_Text(2989)), std::string::npos)
        << "the proposed name";
}

TEST_F(MeasureDialogs, InterferencePagesNeverHoldLessThanOneRow) {
    struct Case {
        int32_t height, line, rows;
    };
    for (const Case& c : {Case{1000, 20, 45}, Case{100, 20, 1}, Case{0, 0, 1}, Case{500, 0, 495},
                          Case{-10, 5, 1}})
        EXPECT_EQ(InterferenceReport_RowsPerPage(c.height, c.line), c.rows) << c.height << " " << c.line;
    EXPECT_EQ(InterferenceReport_PageHead(1, 2), Menu_Text(2992) + "   " + Menu_Text(2994) + ": 1 / 2");
}

// Printed to a PDF file: a report of R rows (R the rows a page holds) takes one page, one more
// row two pages (each headed "n / 2"); qpdf finds the files sound, and the main view is as it
// was.
TEST_F(MeasureDialogs, TheInterferenceReportPrintsItsPages) {
    ASSERT_EQ(std::system("command -v qpdf >/dev/null"), 0) << "qpdf checks the printed file";
    FONT_LoadSystemFonts();
    WindowPageSetup pageSetup;
    gCurrentPageSetup = &pageSetup;
    TempDir dir;
    auto printTo = [&](const std::string& pdf) {
        plat::DialogAnswer print;
        print.kind = plat::DialogKind::PrintSetup;
        print.print.outputFile = pdf;
        session.dialogs().Script(print);
        ASSERT_EQ(PRN_PrintSetupDialog(nullptr), 1);
    };
    auto pages = [](const std::string& pdf) {
        for (int n = 1; n <= 3; ++n)
            if (std::system(("test \"$(qpdf --show-npages '" + pdf + "')\" = " + std::to_string(n)).c_str()) == 0)
                return n;
        return -1;
    };
    const std::string first = dir.file("one.pdf");
    printTo(first);
    int32_t perPage = 0;
    const int16_t sx0 = gMainView ? gMainView->sMinX : 0, sx1 = gMainView ? gMainView->sMaxX : 0;
    const int16_t sy0 = gMainView ? gMainView->sMinY : 0, sy1 = gMainView ? gMainView->sMaxY : 0;
    ASSERT_TRUE(InterferenceReport_Print({"Solid_1  Solid_2  Solid_3"}, &perPage));
    ASSERT_GT(perPage, 1);
    if (gMainView) {
        EXPECT_EQ(gMainView->sMinX, sx0);
        EXPECT_EQ(gMainView->sMaxX, sx1);
        EXPECT_EQ(gMainView->sMinY, sy0);
        EXPECT_EQ(gMainView->sMaxY, sy1);
    }
    std::vector<std::string> rows;
    for (int32_t i = 0; i < perPage; ++i)
        rows.push_back(CFormat("Solid_%d  Solid_%d  Overlap_%d", i, i + 1, i));
    const std::string full = dir.file("full.pdf"), more = dir.file("more.pdf");
    printTo(full);
    ASSERT_TRUE(InterferenceReport_Print(rows));
    rows.push_back("Solid_x  Solid_y  Overlap_z");
    printTo(more);
    ASSERT_TRUE(InterferenceReport_Print(rows));
    gCurrentPageSetup = nullptr;
    for (const std::string& pdf : {first, full, more})
        EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null").c_str()), 0) << pdf;
    EXPECT_EQ(pages(full), 1);
    EXPECT_EQ(pages(more), 2);
    EXPECT_EQ(pages(first), 1);
    Printing_Reset();
}

// OK of Planar Area Properties: the point at the centroid and the two axis lines in one undo
// step, and the eight lines of the saved file.
TEST_F(MeasureDialogs, PlanarAreaPlacesItsCentroidAndAxesAndSavesItsValues) {
    const double record[13] = {4.0, 1.0, 2.0, 0.0, 1.333333, 1.333333, 1, 0, 0, 0, 1, 0, 8.0};
    auto* square = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(square);
    const std::string path = testing::TempDir() + "planar_area.log";
    std::remove(path.c_str());
    session.dialogs().ScriptSave(path);
    const int32_t before = DocEntities()->Count();
    const int32_t undoBefore = DocUndo()->CountUndo();
    qenMassProp2DDlgC dlg(square, record, "in", 0, kDlgModal);
    EXPECT_EQ(Run(&dlg, [&] {
        for (int32_t id : {qenMassProp2DDlgC::kPointBox, qenMassProp2DDlgC::kAxesBox,
                           qenMassProp2DDlgC::kSaveBox})
            dynamic_cast<qenCheckBtnControl*>(dlg.FindControl(id))->SetCheck(1);
    }), 1);
    EXPECT_EQ(DocEntities()->Count(), before + 3) << "a point and two lines";
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    char name[64] = {};
    square->GetName(name, 64);
    EXPECT_EQ(bytes.str(), "Properties for '" + std::string(name) + "'\r\n" + std::string(38, '-') + "\r\n"
              "Perimeter    8.000000  in \r\n"
              "Area         4.000000  in^2 \r\n"
              "Centroid     1.000000  2.000000  0.000000 \r\n"
              "Pr. Moments  1.333333  1.333333 in^4\r\n"
              "Pr. X Axis   1.000000  0.000000  0.000000 \r\n"
              "Pr. Y Axis   0.000000  1.000000  0.000000 \r\n");
    Undo_DoUndo(0);
    int32_t live = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        live += n->GetEnt() && n->GetEnt()->Header.deleted == 0 ? 1 : 0;
    EXPECT_EQ(live, before) << "one undo takes all three away";
}

// Each scope counts its own entities: all, the current layer's, the visible layers', the
// selected and the hidden ones; deleted and used-up entities never count. The chosen scope
// comes back on the next run.
TEST_F(MeasureDialogs, ObjectCountsByScopeWithTheirSizes) {
    gSelect = new SelectSet();
    LayerClass* layers = DocLayers();
    ASSERT_NE(layers, nullptr);
    const uint16_t current = GetActiveCurrentLayer();
    auto line = [](double y, uint16_t layer) {
        auto* l = new LineClass(Pt3D(0, y, 0), Pt3D(1, y, 0));
        DocEntities()->Add(l);
        l->Header.layer = static_cast<int16_t>(layer);
        return l;
    };
    const uint16_t other = static_cast<uint16_t>(current + 1000);
    LineClass* a = line(1, current);
    line(2, other);
    line(3, current)->SetDeleted(2);
    line(4, current)->Header.consumed = 1;
    LineClass* hidden = line(5, current);
    hidden->Header.shown = 0;
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    block->Header.layer = static_cast<int16_t>(current);
    gSelect->SelectEntity(a);
    gSelect->SelectEntity(block);
    const int32_t lines = qenObjectCountDlgC::RowOfType(QEN_LINE);
    const int32_t solids = qenObjectCountDlgC::RowOfType(QEN_SOLID);
    EXPECT_EQ(qenObjectCountDlgC::RowOfType(6), qenObjectCountDlgC::RowOfType(QEN_DIMENSION));
    EXPECT_EQ(qenObjectCountDlgC::RowOfType(QEN_MATERIAL), -1);
    struct Case {
        int32_t scope;
        int64_t lines, solids;
    };
    std::string shownLines;
    {
        qenObjectCountDlgC dlg(0, kDlgModal);
        EXPECT_EQ(dlg.Scope(), 0);
        for (const Case& c : {Case{0, 3, 1}, Case{1, 1, 1}, Case{3, 1, 1}, Case{4, 1, 0}}) {
            dlg.ChooseScope(c.scope);
            EXPECT_EQ(dlg.Slot(c.scope, lines), c.lines) << "scope " << c.scope;
            EXPECT_EQ(dlg.Slot(c.scope, solids), c.solids) << "scope " << c.scope;
        }
        EXPECT_EQ(dlg.Slot(2, 0), -1) << "a scope not chosen is not counted";
        dlg.ChooseScope(0);
        EXPECT_GT(dlg.Slot(0, qenObjectCountDlgC::kFreeMemory), 0);
        EXPECT_EQ(Run(&dlg, [&] { shownLines = Text(&dlg, qenObjectCountDlgC::CountId(lines)); }), 1);
    }
    EXPECT_EQ(shownLines, "3");
    // Scope 0 was shown at OK; now the hidden scope is chosen and kept.
    {
        qenObjectCountDlgC dlg(0, kDlgModal);
        dlg.ChooseScope(4);
        EXPECT_EQ(Run(&dlg, [] {}), 1);
    }
    qenObjectCountDlgC again(0, kDlgModal);
    EXPECT_EQ(again.Scope(), 4) << "CntMode keeps the chosen scope's text";
}

TEST_F(MeasureDialogs, ObjectCountSizesInBytesKiloAndMega) {
    struct Case {
        int64_t bytes, count;
        const char* text;
    };
    for (const Case& c : {Case{0, 0, "  0.0 Bytes"}, Case{1023, 0, "1023.0 Bytes"},
                          Case{1024, 0, "  1.0 K"}, Case{2097151, 0, "2048.0 K"},
                          Case{2097152, 7, "  2.0 M(7)"},
                          // Three million facets of 40 bytes and their vertices: past 4 GB.
                          Case{24LL * 9000000 + 40LL * 3000000 * 40, 3000000, "4783.6 M(3000000)"}})
        EXPECT_EQ(qenObjectCountDlgC::SizeText(c.bytes, c.count), c.text) << c.bytes;
}

}  // namespace
}  // namespace zdtest
