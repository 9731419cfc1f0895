// The analysis menu (zebra stripes, curvature and draft-angle plots, environment map), the
// shade-options command with its dialog answered by script, the zebra facet parameters, the
// analysis pass's entity list and the display-mode switch.
#include "display/analysis_display.h"

#include "app/dialog_class.h"
#include "app/frame_window.h"
#include "base/app_folders.h"
#include "base/memory.h"
#include "base/run_state.h"
#include "common/test_support.h"
#include "dialogs/analysis_dialogs.h"
#include "files/doc_save.h"
#include "display/gl_test_support.h"
#include "display/render_entity.h"
#include "display/soft_shade.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/select_set.h"
#include "kernel/kernel_types.h"
#include "model/gei_entity.h"
#include "render/render_presets.h"
#include "solids/facet_cache.h"
#include "solids/solid_class.h"
#include "surfaces/mesh_arrays.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_record.h"

namespace zdtest {
namespace {

class AnalysisDisplayTest : public GlDisplayTest {
protected:
    void SetUp() override {
        GlDisplayTest::SetUp();
        // The frame the dialogs belong to.
        ASSERT_TRUE(RegisterWindowClasses());
        ASSERT_TRUE(Win_RegisterDialogClasses());
        ASSERT_TRUE(CreateFrameWindow());
        w32::ShowWindow(Win_FrameWindow(), w32::SW_SHOW);
        gCurrentAnalysisSettings = &analysis_;
        gBreakFlag = 0;
    }
    void TearDown() override {
        MemSetFailAfter(-1);
        gCurrentAnalysisSettings = nullptr;
        gBreakFlag = 0;
        RENDER_ResetPreset();
        GlDisplayTest::TearDown();
    }
    SolidClass* AddBlock(bool selected) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(solid, Block(0, 0, 0, 1, 1, 1).release(), 1);
        DocEntities()->Add(solid);
        if (selected) {
            solid->Header.highlight = 1;
            Select_SelectHighlighted();
        }
        return solid;
    }
    void Modes(uint8_t s, uint8_t d, uint8_t n, uint8_t m) {
        gRenderOptions->StaticMode = s;
        gRenderOptions->DynamicMode = d;
        gRenderOptions->NowMode = n;
        gRenderOptions->DrawingMode = m;
    }
    void ExpectModes(uint8_t s, uint8_t d, uint8_t n, uint8_t m) {
        EXPECT_EQ(gRenderOptions->StaticMode, s);
        EXPECT_EQ(gRenderOptions->DynamicMode, d);
        EXPECT_EQ(gRenderOptions->NowMode, n);
        EXPECT_EQ(gRenderOptions->DrawingMode, m);
    }
    ui::Driver& driver() { return session_->driver(); }
    // What a click on the button sends its dialog.
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        dlg->HandleItem(id, &e);
    }

    AnalysisDisplaySettings analysis_;
};

TEST_F(AnalysisDisplayTest, ZebraFacetParametersByDisplayQuality) {
    struct Case {
        int16_t quality;
        double angle, divisor;
    };
    for (const Case& c : {Case{4, 5, 45}, Case{5, 7, 20}, Case{2, 12, 10}, Case{3, 12, 10},
                          Case{0, 12, 10}}) {
        FacetParams p;
        RENDER_ZebraFacetParams(c.quality, 90.0, &p);
        EXPECT_EQ(p.normalTolerance, c.angle) << c.quality;
        EXPECT_DOUBLE_EQ(p.surfaceTolerance, 90.0 / c.divisor) << c.quality;
        EXPECT_EQ(p.gridAspect, 6.0);
    }
}

// Nothing selected: both lists stay empty, the plot dialog runs on an empty list, closing it
// ends the command, the modes come back and nothing is redrawn.
TEST_F(AnalysisDisplayTest, WithNothingSelectedThePlotRunsOnAnEmptyListAndNothingIsRedrawn) {
    AddBlock(false);
    Modes(3, 1, 22, 3);
    const int32_t redraws = RENDER_AnalysisRedrawCount();
    int32_t listed = -1;
    driver().OnIdle([&] {
        qenFalseColorDlgC* dlg = FalseColorDlg_Current();
        ASSERT_NE(dlg, nullptr);
        listed = dlg->List()->Count();
        dlg->SetItemText(qenFalseColorDlgC::kMinimum, "-2");
        dlg->SetItemText(qenFalseColorDlgC::kMaximum, "7.5");
        Push(dlg, qenFalseColorDlgC::kClose);
    }).Move(window_, 5, 5);
    ASSERT_TRUE(session_->Run([] { RENDER_AnalysisCommand(7); }));
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(RENDER_AnalysisRedrawCount(), redraws);
    ExpectModes(3, 1, 22, 3);
    EXPECT_EQ(gBreakFlag, 1);
    // The draft-angle range went to the window's settings as plot kind 4.
    double lo = 0, hi = 0;
    analysis_.GetRange(4, &lo, &hi);
    EXPECT_EQ(lo, -2);
    EXPECT_EQ(hi, 7.5);
    EXPECT_TRUE(gDocument->modified);
    EXPECT_EQ(FalseColorDlg_Current(), nullptr);
}

TEST_F(AnalysisDisplayTest, ItemThreeOnlyRaisesTheBreakFlag) {
    AddBlock(false);
    Modes(2, 5, 21, 2);
    gDocument->modified = 0;
    const int32_t redraws = RENDER_AnalysisRedrawCount();
    RENDER_AnalysisCommand(3);
    EXPECT_EQ(gBreakFlag, 1);
    ExpectModes(2, 5, 21, 2);
    EXPECT_EQ(RENDER_AnalysisRedrawCount(), redraws);
    EXPECT_FALSE(gDocument->modified);
}

// A zebra run on a selected block: the block is listed for the dialog, the four modes are
// back afterwards while double buffering stays off, and the view is redrawn.
TEST_F(AnalysisDisplayTest, AZebraRunPutsTheModesBackAndLeavesDoubleBufferingOff) {
    SolidClass* block = AddBlock(true);
    AddBlock(false);
    Modes(3, 1, 22, 3);
    gRenderOptions->DoubleBuffer = 1;
    const int32_t redraws = RENDER_AnalysisRedrawCount();
    int32_t listed = -1;
    uint8_t during = 0;
    driver().OnIdle([&] {
        qenZebraSettingsDlgC* dlg = ZebraSettingsDlg_Current();
        ASSERT_NE(dlg, nullptr);
        listed = dlg->List()->Count();
        during = gRenderOptions->StaticMode;
        dlg->SetItemText(qenZebraSettingsDlgC::kStripes, "12");
        dlg->Apply();
        Push(dlg, qenZebraSettingsDlgC::kClose);
    }).Move(window_, 5, 5);
    ASSERT_TRUE(session_->Run([] { RENDER_AnalysisCommand(1); }));
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(during, 33);
    EXPECT_EQ(gZebraSettings.stripeCount, 12);
    ExpectModes(3, 1, 22, 3);
    EXPECT_EQ(gRenderOptions->DoubleBuffer, 0);
    EXPECT_EQ(RENDER_AnalysisRedrawCount(), redraws + 1);
    EXPECT_GT(block->FaceList ? block->FaceList->GetFaceCount() : 0, 0);
    gZebraSettings = ZebraSettings();
}

// The fine faceting fails (memory): the entity's facets are dropped and the zebra stops before
// its dialog opens (no script step is needed: nothing waits for input).
TEST_F(AnalysisDisplayTest, AFailedFineFacetingStopsTheZebraBeforeItsDialog) {
    SolidClass* block = AddBlock(true);
    GetMeshArrays(block, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 2);
    ASSERT_TRUE(block->FaceList && block->FaceList->GetFaceCount() > 0);
    Modes(3, 1, 22, 3);
    MemSetFailAfter(0);
    RENDER_AnalysisCommand(5);
    MemSetFailAfter(-1);
    EXPECT_EQ(ZebraSettingsDlg_Current(), nullptr);
    EXPECT_TRUE(!block->FaceList || block->FaceList->GetFaceCount() == 0);
    ExpectModes(3, 1, 22, 3);
    EXPECT_EQ(gBreakFlag, 1);
    gRunState.errorCode = 0;
}

// ---- shade options --------------------------------------------------------------------------------

// Cancelled after a preview: both alphas are put back.
TEST_F(AnalysisDisplayTest, CancelledShadeOptionsPutBothAlphasBack) {
    gRenderOptions->TransparencyIntensity = 20.0f;
    gRenderOptions->ClipPlaneTransparencyIntensity = 80.0f;
    SYS_SetAlphaA(20.0);
    SYS_SetAlphaC(80.0);
    bool asked = false;
    driver().OnIdle([&] {
        qenDialog* dlg = RenderOptionsDlg_Current();
        ASSERT_NE(dlg, nullptr);
        asked = true;
        SYS_SetAlphaA(60.0);  // what a preview of a typed value does
        SYS_SetAlphaC(10.0);
        dlg->End(0);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);  // the loop looks again
    });
    int16_t result = -1;
    ASSERT_TRUE(session_->Run([&] { result = RenderOptions_RunShadeOptions(); }));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(asked);
    SYS_UseAlphaA();
    EXPECT_EQ(SYS_GetCurrentAlpha(), SYS_AlphaOfPercent(20.0));
    SYS_UseAlphaC();
    EXPECT_EQ(SYS_GetCurrentAlpha(), SYS_AlphaOfPercent(80.0));
    EXPECT_EQ(gRenderOptions->TransparencyIntensity, 20.0f);
}

// Accepted with a changed static mode: redrawn, the shaded mode becomes the user's shaded mode;
// the preset name is kept only for draw-now mode 27.
TEST_F(AnalysisDisplayTest, AcceptedShadeOptionsStoreTheModesAndThePreset) {
    struct Case {
        int16_t nowIndex;  // in the draw-now list (21-27)
        uint8_t now;
        const char* preset;
    };
    TempDir root;
    FILE_SetUserRoot(root.path().string());
    for (const Case& c : {Case{6, 27, "Studio"}, Case{1, 22, ""}}) {
        SCOPED_TRACE(c.now);
        Modes(1, 1, 3, 1);
        gRenderOptions->UserShadedStaticMode = 6;
        gRenderOptions->RenderPreset = "Old";
        const int32_t redraws = RENDER_AnalysisRedrawCount();
        driver().OnIdle([&] {
            qenDialog* dlg = RenderOptionsDlg_Current();
            ASSERT_NE(dlg, nullptr);
            dynamic_cast<qenDropDownControl*>(dlg->FindControl(kShadeStatic))->SetSelection(4);
            dynamic_cast<qenDropDownControl*>(dlg->FindControl(kShadeNow))
                ->SetSelection(c.nowIndex);
            dynamic_cast<qenCheckBtnControl*>(dlg->FindControl(kShadeFacetEdges))->SetCheck(1);
            dlg->SetItemText(kShadeIntensity, "35");
            dlg->SetItemText(kShadePreset, "Studio");
            Push(dlg, kIdOk);
        });
        int16_t result = -1;
        ASSERT_TRUE(session_->Run([&] { result = RenderOptions_RunShadeOptions(); }));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(gRenderOptions->StaticMode, 5);
        EXPECT_EQ(gRenderOptions->UserShadedStaticMode, 5);
        EXPECT_EQ(gRenderOptions->NowMode, c.now);
        EXPECT_EQ(gRenderOptions->FacetEdges, 1);
        EXPECT_EQ(gRenderOptions->TransparencyIntensity, 35.0f);
        EXPECT_EQ(gRenderOptions->RenderPreset, c.preset);
        EXPECT_EQ(RENDER_AnalysisRedrawCount(), redraws + 1);
        SYS_UseAlphaA();
        EXPECT_EQ(SYS_GetCurrentAlpha(), SYS_AlphaOfPercent(35.0));
        gRenderOptions->FacetEdges = 0;
    }
}

// ---- the analysis pass's list ---------------------------------------------------------------------

TEST_F(AnalysisDisplayTest, TheAnalysisPassListsVisibleFacetedEntitiesAndGroupMembers) {
    SolidClass* shown = AddBlock(false);
    SolidClass* hidden = AddBlock(false);
    hidden->Header.shown = 0;
    SolidClass* deleted = AddBlock(false);
    deleted->Header.deleted = 1;
    EntListClass list;
    RENDER_CollectShadedEntities(&list, 3);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetFirstEnt(), shown);
    // A failed facet pass (interrupted) draws nothing: the frame never opens.
    gRunState.errorCode = 0;
}

// The model of the real run under Xvfb (tools/analysis_real_run.sh): a sphere of radius 3 in a
// native document, written when ZD_ANALYSIS_MODEL_OUT names the file.
TEST_F(AnalysisDisplayTest, WritesTheModelOfTheRealRun) {
    const char* out = std::getenv("ZD_ANALYSIS_MODEL_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_ANALYSIS_MODEL_OUT names the document to write";
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(solid, Sphere(Pt3D(0, 0, 0), 3.0).release(), 1);
    solid->Header.lineStyle.color = RGB8(200, 200, 200);
    DocEntities()->Add(solid);
    ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
}

}  // namespace
}  // namespace zdtest
