// Layer > Model to Sheet in the running program on the headless host: nothing selected says so;
// a selected block, the wizard answered with its OK button, gives its nine visible edges and its
// three hidden ones as plain curves on the sheet (the x-y plane), the hidden ones dashed; Edit >
// Undo takes the sheet away again. And the road of the real check under Xvfb, compared with its
// grab.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/model_to_sheet.h"
#include "common/ui/program_road.h"
#include "dialogs/draw_wiz_dlg.h"
#include "document/select_set.h"
#include "drafting/aux_view_class.h"
#include "toolkit/qen_control.h"
#include "document/undo_list.h"
#include "drafting/line_pattern_table.h"
#include "drafting/sheet_setup.h"
#include "input/message_line.h"
#include "shell/window_table.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "shell/ui_text.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class ModelToSheetRoad : public ProgramRoadTest {
protected:
    ModelToSheetRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/vorn.lin", Tree("Environ/vorn.lin"));
    }
    static qenDrawWizDlgC* Wizard() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenDrawWizDlgC*>(dialog);
    }
    void ClickControl(qenDialog* dlg, int32_t id) {
        HWND c = dlg->FindControl(id)->GetSysObj();
        RECT r{};
        GetClientRect(c, &r);
        driver().Click(c, r.right / 2, r.bottom / 2);
    }
    // The share of points along the middle of a line whose pixels differ between two pictures.
    static double ChangedAlong(const plat::Image& a, const plat::Image& b, EntData* line) {
        const Pt3D p0 = line->RefPts(0), p1 = line->RefPts(1);
        int changed = 0, probes = 0;
        for (double t = 0.3; t <= 0.7; t += 0.01) {
            const POINT p = PixelOf(Pt3D(p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y),
                                         p0.z + t * (p1.z - p0.z)));
            ++probes;
            bool differs = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    differs = differs || !road::Near(a.Pixel(p.x + dx, p.y + dy),
                                                     b.Pixel(p.x + dx, p.y + dy), 24);
            changed += differs ? 1 : 0;
        }
        return probes ? static_cast<double>(changed) / probes : 0.0;
    }
    static std::vector<EntData*> SheetLines(bool hidden) {
        std::vector<EntData*> lines;
        for (EntData* e : Live(QEN_LINE))
            if (e->Header.drawingViewId == 0 &&
                (e->Header.lineStyle.GetPattern() == gHiddenLinePattern) == hidden)
                lines.push_back(e);
        return lines;
    }
};

TEST_F(ModelToSheetRoad, ABlockBecomesASheetOfVisibleAndDashedHiddenEdges) {
    InstallLanguage();
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_GE(gHiddenLinePattern, 0);
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    });
    // Nothing selected: the message line says so and no undo step is made.
    driver().Menu(Cmd(131, 13));
    driver().OnIdle([&] {
        EXPECT_EQ(Wizard(), nullptr);
        EXPECT_EQ(std::string(MsgLine_GetShown()), Menu_Text(3741));
        EXPECT_EQ(DocUndo()->CountUndo(), 0);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
        auto* block = new SolidClass();
        GEI_SetEntity(block, body, 1);
        DocEntities()->Add(block);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    });
    auto before = std::make_shared<plat::Image>();
    driver().OnIdle([&, before] {
        *before = ui::SnapshotClient(window_);
        gSelect->SelectAllMatching(1, 0);
        ASSERT_EQ(gSelect->GetCount(), 1);
    });
    driver().Menu(Cmd(131, 13));
    driver().OnIdle([&, before] {
        qenDrawWizDlgC* wizard = Wizard();
        ASSERT_NE(wizard, nullptr) << "the wizard is up";
        ClickControl(wizard, kIdOk);
        driver().OnIdle([&, before] {
            EXPECT_EQ(Wizard(), nullptr);
            EXPECT_TRUE(Live<AuxViewClass>().empty()) << "the drawing view is dissolved";
            const std::vector<EntData*> visible = SheetLines(false), hidden = SheetLines(true);
            EXPECT_EQ(visible.size(), 9u);
            ASSERT_EQ(hidden.size(), 3u);
            EXPECT_EQ(gSelect->GetCount(), 0);
            EXPECT_EQ(DocUndo()->CountUndo(), 1) << "one undo step";
            const plat::Image shown = ui::SnapshotClient(window_);
            SavePicture(shown, "model_to_sheet.png");
            for (EntData* e : hidden) {
                const double changed = ChangedAlong(*before, shown, e);
                EXPECT_GT(changed, 0.2) << "a hidden edge is drawn";
                EXPECT_LT(changed, 0.9) << "in dashes";
            }
            driver().Menu(Cmd(130, 1));
            driver().OnIdle([&] {
                EXPECT_TRUE(SheetLines(false).empty());
                EXPECT_TRUE(SheetLines(true).empty());
                EXPECT_EQ(Solids().size(), 1u) << "the model stays";
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The record's scale is the sheet's: a scale of 2 makes the sheet curves twice as long.
TEST_F(ModelToSheetRoad, TheScaleSizesTheSheet) {
    InstallLanguage();
    driver().OnIdle([&] {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
        auto* block = new SolidClass();
        GEI_SetEntity(block, body, 1);
        DocEntities()->Add(block);
        double lengths[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            gSelect->SelectAllMatching(1, 0);
            SheetSetup setup;
            DrawingSheet_InitFields(&setup, "", "");
            setup.scale = i ? 2.0 : 1.0;
            ASSERT_EQ(ModelToSheet_Build(setup), 12);
            for (EntData* e : SheetLines(false))
                lengths[i] += (e->RefPts(1) - e->RefPts(0)).Length();
            for (EntData* e : SheetLines(true))
                lengths[i] += (e->RefPts(1) - e->RefPts(0)).Length();
            Undo_DoUndo(0);
            ASSERT_TRUE(SheetLines(false).empty());
        }
        EXPECT_NEAR(lengths[1], 2 * lengths[0], 1e-6 * lengths[0]);
        // Nothing selected builds nothing.
        SheetSetup setup;
        DrawingSheet_InitFields(&setup, "", "");
        gSelect->DeselectAll(1);
        EXPECT_EQ(ModelToSheet_Build(setup), 0);
        SetDocumentModified(false);
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The road of the real check (tests/app/real_model_to_sheet_road.sh): the block document opened,
// View > Isometric, Zoom All (Ctrl+F), Select All (Ctrl+A), Layer > Model to Sheet and the
// wizard's OK by Return. With ZD_MODEL_TO_SHEET_REAL_GRAB (and ZD_MODEL_TO_SHEET_REAL_DOC, the
// document it opened) the frame is compared with the real program's grab.
class ModelToSheetRealRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/vorn.lin", Tree("Environ/vorn.lin"));
    }
};

TEST_F(ModelToSheetRealRoad, TheIsometricBlockOnTheSheetAsTheRealProgramShowsIt) {
    const std::string document = RoadDocument("ZD_MODEL_TO_SHEET_REAL_DOC");
    const char* grab = std::getenv("ZD_MODEL_TO_SHEET_REAL_GRAB");
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Key('F', ui::kCtrl);
        driver().Menu(Cmd(132, 9));  // View > Isometric
        driver().Key('F', ui::kCtrl);
        driver().Key('A', ui::kCtrl);
        driver().Menu(Cmd(131, 13));
        driver().OnIdle([&] {
            ASSERT_NE(dynamic_cast<qenDrawWizDlgC*>([] {
                          qenDialog* d = nullptr;
                          if (HWND top = Dlg_ModalTop())
                              Win_GetWindowObject(top, &d);
                          return d;
                      }()),
                      nullptr)
                << "the wizard is up";
            driver().Key(VK_RETURN);
            HWND line = Win_GetAppWindow(gMsgLineWindow);
            RECT r{};
            GetClientRect(line, &r);
            Note("the resting point", Screen(line, r.right - 40, r.bottom / 2));
            driver().Move(line, r.right - 40, r.bottom / 2);
            driver().OnIdle([&] {
                EXPECT_EQ(Dlg_ModalTop(), nullptr) << "Return took the wizard's OK";
                int hidden = 0, lines = 0;
                for (EntData* e : Live(QEN_LINE))
                    if (e->Header.drawingViewId == 0) {
                        ++lines;
                        hidden += e->Header.lineStyle.GetPattern() == gHiddenLinePattern;
                    }
                EXPECT_EQ(lines, 12);
                EXPECT_EQ(hidden, 3);
                const plat::Image frame = FramePicture("model_to_sheet_real_road.png");
                if (grab)
                    CompareWithRealGrab(frame, grab);
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
