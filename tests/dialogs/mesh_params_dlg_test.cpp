// The Mesh Parameters dialog: starting values and slider ranges, field and slider following
// each other, OK and Preview enabled by what parses, OK giving the values back in inches, the
// preview's summed counts and the facets put back after Cancel, and the STL export's question
// showing only what the export writes while it runs.
#include "dialogs/exchange/mesh_params_dlg.h"

#include <cmath>
#include <string>

#include "base/document_units.h"
#include "common/scripted_alerts.h"
#include "display/render_options.h"
#include "display/view_tools_fixture.h"
#include "document/ent_list.h"
#include "facets/facet_cache.h"
#include "files/import_helpers.h"
#include "files/stl_files.h"
#include "kernel/kernel_body.h"
#include "model/body_entity.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"
#include "solids/solid_utils.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

using Dlg = qenMeshParamsDlgC;

class MeshParamsDialog : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        MSGBOX_Reset();
    }
    void TearDown() override {
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        ViewToolsTest::TearDown();
    }
    // refined: the block carries a facet refinement of its own (an edge limit at qualities 4
    // and 5).
    static SolidClass* AddBlock(double size, uint8_t quality, bool refined = false) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(size, size, size), &body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        solid->Header.displayQuality = quality;
        solid->SetRefineMark(refined);
        DocEntities()->Add(solid);
        return solid;
    }
    static SolidClass* AddSphere(double radius) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeSphere(Pt3D(10, 0, 0), radius, &body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        DocEntities()->Add(solid);
        return solid;
    }
    static void Show(Dlg& dlg) {
        qenEventDlg shown(kEvDlgShown);
        qenDialog::DispatchEvent(&dlg, Dlg::kDialogId, &shown);
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    // Text put into a field as if typed (the field reports a change it did not write).
    static void Type(Dlg& dlg, int32_t id, const char* text) {
        qenControl* field = dlg.FindControl(id);
        ASSERT_NE(field, nullptr);
        field->SetText(text);
        qenEventEdit e(kEvTextChange, field);
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    static void Slide(Dlg& dlg, int32_t id, int32_t position) {
        auto* slider = dynamic_cast<qenSliderControl*>(dlg.FindControl(id));
        ASSERT_NE(slider, nullptr);
        slider->MoveTo(position);
        qenEventSlider e(2305, slider);
        e.position = static_cast<int16_t>(position);
        e.position32 = position;
        qenDialog::DispatchEvent(&dlg, id, &e);
    }
    static void Check(Dlg& dlg, bool on) {
        auto* box = dynamic_cast<qenCheckBtnControl*>(dlg.FindControl(Dlg::kModeCheck));
        ASSERT_NE(box, nullptr);
        box->SetCheck(on ? 1 : 0);
        qenEventCheckBtn e(kEvCheckClicked, box);
        qenDialog::DispatchEvent(&dlg, Dlg::kModeCheck, &e);
    }
    static bool Enabled(qenDialog& dlg, int32_t id) {
        qenControl* c = dlg.FindControl(id);
        return c && w32::IsWindowEnabled(c->GetSysObj());
    }
    // The normal tolerance is shown in the toolkit's angle format.
    static double Number(qenDialog& dlg, int32_t id) {
        double v = 1e300;
        if (id == Dlg::kNormalField)
            dlg.GetItemAngle(id, &v, nullptr, nullptr, nullptr);
        else
            dlg.GetItemDouble(id, &v);
        return v;
    }
    static std::string Text(qenDialog& dlg, int32_t id) {
        char text[64] = {};
        dlg.GetItemText(id, text, sizeof text);
        return text;
    }
    static double SliderValue(Dlg& dlg, int32_t id) {
        double v = -1;
        dynamic_cast<qenSliderControl*>(dlg.FindControl(id))->GetValue(&v);
        return v;
    }
    static void Range(Dlg& dlg, int32_t id, double* lo, double* hi) {
        dynamic_cast<qenSliderControl*>(dlg.FindControl(id))->GetValueRange(lo, hi);
    }
    static int32_t Facets(EntData* e) {
        auto* body = dynamic_cast<BodyEntity*>(e);
        FaceListClass* cache = body ? body->FacetCache() : nullptr;
        if (!cache)
            return 0;
        int32_t v = 0, f = 0, n = 0;
        cache->Flatten(&v, &f, &n);
        return f;
    }
    static qenDialog* ModalDialog() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dialog;
    }
};

TEST_F(MeshParamsDialog, StartingValuesAndSliderRangesComeFromTheEntity) {
    // Display quality 1 has no aspect ratio or edge limit; 4 has both (the edge limit for a
    // refined entity only). The surface tolerance
    // is 0 for every entity, so the two length sliders keep their own range 0 ... 1.
    const struct {
        uint8_t quality;
        double aspect, normal;
        bool refined, edgeLimit;
    } cases[] = {{1, 0.0, 20.0, true, false}, {4, 6.0, 5.0, false, false},
                 {4, 6.0, 5.0, true, true}};
    for (const auto& c : cases) {
        SolidClass* block = AddBlock(4.5, c.quality, c.refined);
        Dlg dlg(block, 0, 1);
        ASSERT_NE(dlg.GetSysObj(), nullptr);
        Show(dlg);
        EXPECT_DOUBLE_EQ(Number(dlg, Dlg::kAspectField), c.aspect) << int(c.quality);
        EXPECT_DOUBLE_EQ(Number(dlg, Dlg::kNormalField), c.normal) << int(c.quality);
        EXPECT_DOUBLE_EQ(Number(dlg, Dlg::kSurfaceField), 0.0);
        const double edge = Number(dlg, Dlg::kEdgeField);
        if (c.edgeLimit)
            EXPECT_NEAR(edge, std::sqrt(3.0) * 4.5 / 45.0, 1e-5);
        else
            EXPECT_EQ(edge, 0.0);
        double lo = -1, hi = -1;
        for (int32_t slider : {int32_t(Dlg::kSurfaceSlider), int32_t(Dlg::kEdgeSlider)}) {
            Range(dlg, slider, &lo, &hi);
            EXPECT_EQ(lo, 0.0);
            EXPECT_EQ(hi, 1.0);
        }
        Range(dlg, Dlg::kNormalSlider, &lo, &hi);
        EXPECT_EQ(lo, 0.0);
        EXPECT_EQ(hi, 45.0);
        Range(dlg, Dlg::kAspectSlider, &lo, &hi);
        EXPECT_EQ(lo, 1.0);
        EXPECT_EQ(hi, 10.0);
        EXPECT_FALSE(dlg.GetMode());
    }
}

TEST_F(MeshParamsDialog, OkWithoutAChangeGivesTheStartingValuesBackInInches) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    SolidClass* block = AddBlock(4.5, 4, true);
    FacetParams start;
    int16_t own = 0;
    GetFacetParams(block, &start, &own);
    ASSERT_GT(start.maxEdgeLength, 0.0);
    Dlg dlg(block, 0, 1);
    driver().OnIdle([&] {
        ASSERT_EQ(ModalDialog(), &dlg);
        EXPECT_NEAR(Number(dlg, Dlg::kEdgeField), start.maxEdgeLength * 25.4, 1e-3)
            << "lengths are shown in millimetres";
        Push(&dlg, kIdOk);
    });
    int16_t result = 0;
    EXPECT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(dlg.GetMaxEdgeLength(), start.maxEdgeLength, 1e-12);
    EXPECT_NEAR(dlg.GetSurfaceTolerance(), start.surfaceTolerance, 1e-12);
    EXPECT_NEAR(dlg.GetNormalTolerance(), start.normalTolerance, 1e-12);
    EXPECT_NEAR(dlg.GetAspectRatio(), start.gridAspect, 1e-12);
    EXPECT_EQ(dlg.GetMode(), 0);
}

TEST_F(MeshParamsDialog, FieldAndSliderFollowEachOtherAndTypedLengthsComeBackInInches) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    SolidClass* block = AddBlock(4.5, 4);
    Dlg dlg(block, 0, 1);
    Show(dlg);
    Type(dlg, Dlg::kNormalField, "30");
    EXPECT_NEAR(SliderValue(dlg, Dlg::kNormalSlider), 30.0, 45.0 / 100.0);
    Slide(dlg, Dlg::kAspectSlider, 50);
    EXPECT_NEAR(Number(dlg, Dlg::kAspectField), 5.5, 1e-9) << "1 + 9 x 50 / 100";
    Type(dlg, Dlg::kEdgeField, "2*25.4");
    driver().OnIdle([&] { Push(&dlg, kIdOk); });
    EXPECT_TRUE(session.Run([&] { EXPECT_EQ(dlg.DoModal(), 1); }));
    EXPECT_NEAR(dlg.GetNormalTolerance(), 30.0, 1e-12);
    EXPECT_NEAR(dlg.GetAspectRatio(), 5.5, 1e-9);
    EXPECT_NEAR(dlg.GetMaxEdgeLength(), 2.0, 1e-12) << "typed in millimetres, given in inches";
}

TEST_F(MeshParamsDialog, OkAndPreviewAreEnabledByWhatParses) {
    SolidClass* block = AddBlock(1.0, 2);
    Dlg dlg(block, 0, 1);
    Show(dlg);
    EXPECT_TRUE(Enabled(dlg, kIdOk));
    EXPECT_TRUE(Enabled(dlg, Dlg::kPreviewButton)) << "changed since no preview yet";
    // The aspect ratio counts only while the mode uses all four values.
    Type(dlg, Dlg::kAspectField, "2+");
    EXPECT_TRUE(Enabled(dlg, kIdOk));
    Check(dlg, true);
    Type(dlg, Dlg::kAspectField, "2+");
    EXPECT_FALSE(Enabled(dlg, kIdOk));
    EXPECT_FALSE(Enabled(dlg, Dlg::kPreviewButton));
    Type(dlg, Dlg::kAspectField, "2");
    EXPECT_TRUE(Enabled(dlg, kIdOk));
    Type(dlg, Dlg::kSurfaceField, "");
    EXPECT_FALSE(Enabled(dlg, kIdOk)) << "an empty surface tolerance";
    Type(dlg, Dlg::kSurfaceField, "0");
    dlg.Preview();
    EXPECT_TRUE(Enabled(dlg, kIdOk));
    Type(dlg, Dlg::kNormalField, "10");
    EXPECT_TRUE(Enabled(dlg, Dlg::kPreviewButton)) << "a change after the preview";
}

TEST_F(MeshParamsDialog, APreviewOfAllObjectsSumsTheCountsAndCancelPutsTheFacetsBack) {
    SolidClass* block = AddBlock(2.0, 2);
    SolidClass* sphere = AddSphere(1.0);
    block->Refacet();
    sphere->Refacet();
    const int32_t blockBefore = Facets(block), sphereBefore = Facets(sphere);
    ASSERT_GT(blockBefore, 0);
    ASSERT_GT(sphereBefore, 0);

    Dlg dlg(sphere, 0, 1);
    dlg.SetAllObjects();
    Show(dlg);
    Type(dlg, Dlg::kNormalField, "3");
    dlg.Preview();
    const int32_t sphereFine = Facets(sphere);
    EXPECT_GT(sphereFine, 2 * sphereBefore) << "the finer preview is what is drawn";
    EXPECT_EQ(dlg.PreviewFacets(), uint32_t(Facets(block) + sphereFine));
    EXPECT_EQ(Text(dlg, Dlg::kFacetsText), std::to_string(dlg.PreviewFacets()));
    int32_t blockNodes = 0, sphereNodes = 0;
    FacetParams fine;
    fine.normalTolerance = 3.0;
    Solid_FacetEntity(block, &fine, 1, &blockNodes, 0);
    Solid_FacetEntity(sphere, &fine, 1, &sphereNodes, 0);
    EXPECT_EQ(dlg.PreviewNodes(), uint32_t(blockNodes + sphereNodes)) << "the nodes summed";
    EXPECT_EQ(Text(dlg, Dlg::kNodesText), std::to_string(dlg.PreviewNodes()));

    driver().OnIdle([&] { Push(&dlg, kIdCancel); });
    EXPECT_TRUE(session.Run([&] { EXPECT_EQ(dlg.DoModal(), 0); }));
    EXPECT_EQ(Facets(block), blockBefore) << "faceted again as before";
    EXPECT_EQ(Facets(sphere), sphereBefore);
}

TEST_F(MeshParamsDialog, APreviewOfAnEmptyDocumentCountsNothing) {
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
    SolidClass outside;
    GEI_SetEntity(&outside, body, 1);
    Dlg dlg(&outside, 0, 1);
    dlg.SetAllObjects();
    Show(dlg);
    dlg.Preview();
    EXPECT_EQ(Text(dlg, Dlg::kFacetsText), "0");
    EXPECT_EQ(Text(dlg, Dlg::kNodesText), "0");
}

TEST_F(MeshParamsDialog, TheExportQuestionShowsOnlyWhatIsWrittenWhileItRuns) {
    SolidClass* block = AddBlock(1.0, 2);
    SolidClass* hidden = AddBlock(1.0, 2);
    hidden->Header.shown = 0;
    EntData* line = nullptr;
    ImpResult r = 0;
    ASSERT_EQ(ImpCreateLine(&r, Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line), 0);
    DocEntities()->Add(line);
    gRenderOptions->FacetEdges = 0;
    gRenderOptions->StaticMode = 6;
    const auto run = [&](int32_t button, FacetParams* params) {
        driver().OnIdle([&, button] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dynamic_cast<Dlg*>(dlg), nullptr) << "the Mesh Parameters dialog is up";
            EXPECT_EQ(line->Header.shown, 0) << "a line is not written";
            EXPECT_NE(block->Header.shown, 0);
            EXPECT_EQ(gRenderOptions->FacetEdges, 1);
            EXPECT_EQ(gRenderOptions->StaticMode, 15) << "the facet-edge display";
            Push(dlg, button);
        });
        bool answered = false;
        EXPECT_TRUE(session.Run(
            [&] { answered = Dialogs_StlMeshQuestion().Ask(block, 2, params); }));
        EXPECT_NE(line->Header.shown, 0) << "put back";
        EXPECT_EQ(hidden->Header.shown, 0) << "put back as it was";
        EXPECT_EQ(gRenderOptions->FacetEdges, 0);
        EXPECT_EQ(gRenderOptions->StaticMode, 6);
        return answered;
    };
    FacetParams params;
    params.normalTolerance = -1.0;
    EXPECT_FALSE(run(kIdCancel, &params));
    EXPECT_EQ(params.normalTolerance, -1.0) << "nothing given after Cancel";
    EXPECT_TRUE(run(kIdOk, &params));
    EXPECT_EQ(params.normalTolerance, 16.0) << "display quality 2";
    EXPECT_EQ(params.spare, 0.0);
}

}  // namespace
}  // namespace zdtest
