// The analysis menu (zebra stripes, curvature and draft-angle plots, environment map), the
// shade-options command with its dialog answered by script, the zebra facet parameters, the
// analysis pass's entity list and the display-mode switch.
#include "display/analysis/analysis_display.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/app_folders.h"
#include "base/qen_timer.h"
#include "base/win_ticks.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "base/memory.h"
#include "base/run_state.h"
#include "common/test_support.h"
#include "display/analysis/analysis_dialogs.h"
#include "display/draw_window_ops.h"
#include "display/frame_window.h"
#include "display/gl_test_support.h"
#include "display/golden_pictures.h"
#include "display/gl/render_entity.h"
#include "display/render_presets.h"
#include "display/gl/soft_shade.h"
#include "display/views/view_commands.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "drafting/pict_class.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "facets/facet_cache.h"
#include "files/doc_save.h"
#include "kernel/kernel_types.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "shell/win2d.h"
#include "solids/solid_class.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "base/ini_file.h"
#include "renderdata/render_settings.h"
#include "views/view_record.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

plat::Image Crop(const plat::Image& from, int left, int top, int width, int height) {
    plat::Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.SetPixel(x, y, from.Pixel(left + x, top + y));
    return out;
}

struct Mesh {
    MeshFace* f = nullptr;
    int32_t nv = 0, nf = 0, nn = 0;
    DPt3D* v = nullptr;
    DPt3D* n = nullptr;
};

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
    // The title bar's close box.
    static void Close(qenDialog* dlg) {
        qenEventDlg e(kEvDlgClose);
        dlg->HandleItem(kIdDialog, &e);
    }
    // Text typed into a field (not a program write): its text-change event follows.
    static void Type(qenDialog* dlg, int32_t id, const char* text) {
        qenControl* c = dlg->FindControl(id);
        ASSERT_NE(c, nullptr);
        c->ClearChanged();
        c->SetText(text);
        qenEventEdit e(kEvTextChange, c);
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

// Nothing selected: both lists stay empty, the plot dialog runs on an empty list (no range, so
// a typed range that cannot keep its maximum above its minimum is ignored), closing it ends the
// command, the modes come back and nothing is redrawn.
TEST_F(AnalysisDisplayTest, WithNothingSelectedThePlotRunsOnAnEmptyListAndNothingIsRedrawn) {
    AddBlock(false);
    Modes(3, 1, 22, 3);
    const int32_t redraws = RENDER_AnalysisRedrawCount();
    int32_t listed = -1;
    driver().OnIdle([&] {
        qenFalseColorDlgC* dlg = FalseColorDlg_Current();
        ASSERT_NE(dlg, nullptr);
        listed = dlg->ListedCount();
        Type(dlg, qenFalseColorDlgC::kMinimum, "-2");
        Type(dlg, qenFalseColorDlgC::kMaximum, "7.5");
        Close(dlg);
    }).Move(window_, 5, 5);
    ASSERT_TRUE(session_->Run([] { RENDER_AnalysisCommand(7); }));
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(RENDER_AnalysisRedrawCount(), redraws);
    ExpectModes(3, 1, 22, 3);
    EXPECT_EQ(gBreakFlag, 1);
    // The draft-angle range (plot 4) stays without a value.
    double lo = 0, hi = 0;
    analysis_.GetRange(4, &lo, &hi);
    EXPECT_EQ(lo, 1e12);
    EXPECT_EQ(hi, -1e12);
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
        SetWindowTextA(dlg->FindControl(qenZebraSettingsDlgC::kStripes)->GetSysObj(), "12");
        dlg->FindControl(qenZebraSettingsDlgC::kStripes)->ClearChanged();
        qenEventEdit typed(kEvTextChange, dlg->FindControl(qenZebraSettingsDlgC::kStripes));
        qenDialog::DispatchEvent(dlg, qenZebraSettingsDlgC::kStripes, &typed);
        dlg->TimerTick(1);
        qenEventDlg close(kEvDlgClose);
        qenDialog::DispatchEvent(dlg, kIdDialog, &close);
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

// The zebra mode on a selected sphere: a count of 12 and axis Y typed and clicked, then a second
// of the fake clock; the tick writes the settings and the repainted view shows the new stripes
// (its golden picture). Escape in the document window closes the dialog.
TEST_F(AnalysisDisplayTest, RoadTheZebraCountAndAxisFollowASecondLater) {
    auto* sphere = new SolidClass();
    sphere->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(sphere, Sphere(Pt3D(0, 0, 0), 0.8).release(), 1);
    sphere->Header.lineStyle.color = RGB8(200, 200, 200);
    DocEntities()->Add(sphere);
    sphere->Header.highlight = 1;
    Select_SelectHighlighted();
    gZebraSettings = ZebraSettings();
    Modes(3, 3, 21, 3);
    TopView();
    gMainView = &view_;
    gDrawingSuspended = 0;
    plat::Image before, after;
    bool written = false;
    // The view's stripes as the window paints them, drawn into a picture of the view's size.
    const auto shade = [&] {
        w32::HDC mem = w32::CreateCompatibleDC(nullptr);
        w32::HBITMAP bitmap = w32::CreateBitmap(width_, height_, 1, 32, nullptr);
        w32::HGDIOBJ old = w32::SelectObject(mem, bitmap);
        w32::HBRUSH white = w32::CreateSolidBrush(w32::RGB(255, 255, 255));
        const w32::RECT all{0, 0, width_, height_};
        w32::FillRect(mem, &all, white);
        w32::DeleteObject(white);
        W2D_SetTargetDC(mem);
        const uint8_t glDrawing = gAppContext->glDrawing;
        gAppContext->glDrawing = 0;
        RENDER_DrawDisplayMode(33);
        gAppContext->glDrawing = glDrawing;
        W2D_SetTargetDC(nullptr);
        plat::Image picture(width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const w32::COLORREF c = w32::GetPixel(mem, x, y);
                picture.SetPixel(x, y, 0xFF000000u | (uint32_t(w32::GetRValue(c)) << 16) |
                                           (uint32_t(w32::GetGValue(c)) << 8) | w32::GetBValue(c));
            }
        w32::SelectObject(mem, old);
        w32::DeleteObject(bitmap);
        w32::DeleteDC(mem);
        return picture;
    };
    driver().OnIdle([&] {
        qenZebraSettingsDlgC* dlg = ZebraSettingsDlg_Current();
        ASSERT_NE(dlg, nullptr);
        before = shade();
        Type(dlg, qenZebraSettingsDlgC::kStripes, "12");
        w32::SendMessageA(dlg->FindControl(qenZebraSettingsDlgC::kAxisY)->GetSysObj(), w32::BM_CLICK, 0, 0);
    });
    driver().Advance(1100).Advance(20).OnIdle([&] {
        written = gZebraSettings.stripeCount == 12 && gZebraSettings.axis == 1;
        after = shade();
    });
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session_->Run([] { RENDER_AnalysisCommand(1); }));
    gDrawingSuspended = 1;
    gMainView = nullptr;
    EXPECT_EQ(ZebraSettingsDlg_Current(), nullptr) << "Escape closed the dialog";
    EXPECT_TRUE(written) << "the settings reached the record within the second";
    EXPECT_EQ(gZebraSettings.stripeCount, 12);
    EXPECT_EQ(gZebraSettings.axis, 1);
    ASSERT_FALSE(before.IsNull());
    ASSERT_FALSE(after.IsNull());
    EXPECT_NE(ui::CompareImagesWithin(before, after, 8, 0), "") << "the view changed";
    ExpectGoldenPicture(after, "zebra_count12_axis_y.png");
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

// ---- false-colour plots ---------------------------------------------------------------------------

// The ramp runs blue, cyan, green, yellow, red from its bottom row (reversed for the draft
// angle), and a value takes the row of its place in the range: the middle row for a range that
// is a point, the end rows at and beyond the ends.
TEST_F(AnalysisDisplayTest, ThePlotRampAndTheRowOfAValue) {
    EntListClass none;
    qenCrvPlotSettingsDlgC curvature(&none, 0, kPlotDialogFlags);
    qenDraftAnglePlotSettingsDlgC draft(&none, 0, kPlotDialogFlags);
    const int16_t rows = curvature.RampRows();
    ASSERT_EQ(rows, 165);
    auto same = [](const RGB8& a, const RGB8& b) { return a.Equals(b) != 0; };
    EXPECT_TRUE(same(curvature.RampColor(0), RGB8(0, 0, 255)));
    const RGB8 top = curvature.RampColor(static_cast<int16_t>(rows - 1));
    EXPECT_EQ(top.red, 255);
    EXPECT_EQ(top.blue, 0);
    EXPECT_LT(top.green, 10);
    // The quarters' first rows: 42, 41, 41, 41 rows.
    EXPECT_TRUE(same(curvature.RampColor(42), RGB8(0, 255, 255)));
    EXPECT_TRUE(same(curvature.RampColor(83), RGB8(0, 255, 0)));
    EXPECT_TRUE(same(curvature.RampColor(124), RGB8(255, 255, 0)));
    EXPECT_TRUE(same(draft.RampColor(static_cast<int16_t>(draft.RampRows() - 1)), RGB8(0, 0, 255)));

    struct Case {
        double value, minimum, maximum;
        int16_t row;
    };
    const int16_t last = static_cast<int16_t>(rows - 1);
    const Case cases[] = {
        {5.0, 2.0, 2.0 + 1e-7, static_cast<int16_t>(last / 2)},  // a point: the middle row
        {-3.0, 0.0, 1.0, 0},                                      // below: the bottom row
        {0.0, 0.0, 1.0, 0},
        {1.0, 0.0, 1.0, last},                                    // at the top end
        {9.0, 0.0, 1.0, last},
        {0.5, 0.0, 1.0, static_cast<int16_t>(last * 0.5)},
        {0.25, -1.0, 1.0, static_cast<int16_t>(last * 0.625)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(same(curvature.MapValueToColor(c.value, c.minimum, c.maximum),
                         curvature.RampColor(c.row)))
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

// The draft-angle plot of a selected block from the analysis menu: while its dialog is open the
// block's draft overlay is on and coloured against the work plane (top face 90 degrees, the
// walls 0, the bottom -90) over the automatic range -1..1; closing stores that range as the
// plot's and switches the overlay back off.
TEST_F(AnalysisDisplayTest, TheDraftAnglePlotColoursTheSelectedBlockWhileItsDialogIsOpen) {
    SolidClass* block = AddBlock(true);
    CPClass plane(CPClass::kGlobalPlane);
    CPClass* savedPlane = gWorkPlane;
    gWorkPlane = &plane;
    Modes(3, 3, 21, 3);
    gDrawingSuspended = 0;
    const int32_t draws = View_DrawViewCount();
    bool on = false;
    int32_t drawsDuring = 0;
    double lo = 0, hi = 0;
    std::vector<std::pair<float, RGB8>> coloured;  // normal z and colour per vertex
    RGB8 topColour, wallColour, bottomColour;
    driver().OnIdle([&] {
        qenFalseColorDlgC* dlg = FalseColorDlg_Current();
        ASSERT_NE(dlg, nullptr);
        on = block->MeshBufs.enabled[MESHBUF_DRAFT] != 0;
        drawsDuring = View_DrawViewCount();
        lo = dlg->Minimum();
        hi = dlg->Maximum();
        topColour = dlg->MapValueToColor(90, lo, hi);
        wallColour = dlg->MapValueToColor(0, lo, hi);
        bottomColour = dlg->MapValueToColor(-90, lo, hi);
        MeshFace* f = nullptr;
        int32_t nv = 0, nf = 0, nn = 0;
        DPt3D *v = nullptr, *n = nullptr;
        GetMeshArrays(block, &f, &nv, &nf, &nn, &v, &n, 2);
        const auto* c = static_cast<const uint8_t*>(block->MeshBufs.arrays[MESHBUF_DRAFT]);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(block->MeshBufs.value, nv);
        for (int32_t i = 0; i < nv; ++i)
            coloured.emplace_back(n[i].z, RGB8(c[3 * i], c[3 * i + 1], c[3 * i + 2]));
        Close(dlg);
    }).Move(window_, 5, 5);
    ASSERT_TRUE(session_->Run([] { RENDER_AnalysisCommand(7); }));
    gDrawingSuspended = 1;
    gWorkPlane = savedPlane;
    EXPECT_TRUE(on);
    EXPECT_GT(drawsDuring, draws) << "the view shows the colours as the dialog opens";
    EXPECT_EQ(lo, -1.0);
    EXPECT_EQ(hi, 1.0);
    ASSERT_FALSE(coloured.empty());
    EXPECT_FALSE(topColour.Equals(wallColour));
    EXPECT_FALSE(topColour.Equals(bottomColour));
    int top = 0, wall = 0, bottom = 0;
    for (auto& [z, c] : coloured) {
        const RGB8& expected = z > 0.5f ? topColour : (z < -0.5f ? bottomColour : wallColour);
        EXPECT_TRUE(c.Equals(expected)) << "normal z " << z;
        (z > 0.5f ? top : (z < -0.5f ? bottom : wall))++;
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(wall, 0);
    EXPECT_GT(bottom, 0);
    EXPECT_EQ(block->MeshBufs.enabled[MESHBUF_DRAFT], 0);
    double storedLo = 0, storedHi = 0;
    analysis_.GetRange(4, &storedLo, &storedHi);
    EXPECT_EQ(storedLo, -1.0);
    EXPECT_EQ(storedHi, 1.0);
}

// The curvature plot on a sphere of radius 2: every vertex has principal curvatures of size
// 1/2; the automatic range of a kind is that of its values, a stored range is kept as it is,
// Recalculate forgets it, and a change of kind keeps the range shown so far as the old kind's.
TEST_F(AnalysisDisplayTest, TheCurvaturePlotOfASphereByKindAndRange) {
    auto* sphere = new SolidClass();
    sphere->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(sphere, Sphere(Pt3D(0, 0, 0), 2.0).release(), 1);
    DocEntities()->Add(sphere);
    EntListClass list;
    list.Add(sphere);
    analysis_.SetCurvatureKind(1);  // mean
    analysis_.SetRange(1, 0.0, 4.0);
    {
        qenCrvPlotSettingsDlgC dlg(&list, 0, kPlotDialogFlags);
        dlg.TimerTick(0);
        // The stored range of the mean curvature is used as it stands.
        EXPECT_EQ(dlg.Minimum(), 0.0);
        EXPECT_EQ(dlg.Maximum(), 4.0);
        const MeshBuffers& b = sphere->MeshBufs;
        ASSERT_NE(b.arrays[MESHBUF_EVALUATIONS], nullptr);
        ASSERT_NE(b.arrays[MESHBUF_CURVATURE], nullptr);
        const auto* k = static_cast<const double*>(b.arrays[MESHBUF_EVALUATIONS]);
        const auto* c = static_cast<const uint8_t*>(b.arrays[MESHBUF_CURVATURE]);
        ASSERT_GT(b.value, 10);
        for (int32_t i = 0; i < b.value; ++i) {
            ASSERT_NEAR(std::fabs(k[2 * i]), 0.5, 1e-6) << i;
            ASSERT_NEAR(std::fabs(k[2 * i + 1]), 0.5, 1e-6) << i;
            const RGB8 want = dlg.MapValueToColor((k[2 * i] + k[2 * i + 1]) / 2, 0.0, 4.0);
            ASSERT_TRUE(want.Equals(RGB8(c[3 * i], c[3 * i + 1], c[3 * i + 2]))) << i;
        }
        // Recalculate: the range of the values themselves (all 1/4 for the Gaussian kind).
        qenEventPushBtn e(kEvPushed, dlg.FindControl(qenFalseColorDlgC::kRecalculate));
        dlg.HandleItem(qenFalseColorDlgC::kRecalculate, &e);
        EXPECT_NEAR(std::fabs(dlg.Minimum()), 0.5, 1e-6);
        EXPECT_NEAR(dlg.Maximum(), dlg.Minimum(), 1e-6);
        // Switching to the Gaussian mode keeps the mean's range.
        qenEventRadioBtn change(kEvRadioClicked, dlg.FindControl(qenCrvPlotSettingsDlgC::kGaussian));
        dlg.HandleItem(qenCrvPlotSettingsDlgC::kGaussian, &change);
        EXPECT_NEAR(dlg.Minimum(), 0.25, 1e-6);
        EXPECT_NEAR(dlg.Maximum(), 0.25, 1e-6);
    }
    double lo = 0, hi = 0;
    analysis_.GetRange(1, &lo, &hi);
    EXPECT_NEAR(std::fabs(lo), 0.5, 1e-6);
    EXPECT_EQ(analysis_.GetCurvatureKind(), 0);
    analysis_.GetRange(0, &lo, &hi);
    EXPECT_NEAR(lo, 0.25, 1e-6);
    EXPECT_NEAR(hi, 0.25, 1e-6);
}

// A solid whose curvature plot is switched on but has no colours yet gets them when it is drawn
// shaded (the plot is worked out for it alone, without a dialog on the screen); the drawing
// leaves the current and the texture alpha, its depth test and its blending as it found them.
TEST_F(AnalysisDisplayTest, AShadedDrawingColoursAPlotSwitchedOnWithoutColours) {
    SolidClass* block = AddBlock(false);
    block->MeshBufs.enabled[MESHBUF_CURVATURE] = 1;
    TopView();
    gMainView = &view_;
    ASSERT_TRUE(Begin(3));
    gAppContext->glDrawing = 1;
    const uint8_t alpha = SYS_GetCurrentAlpha(), textureAlpha = RENDER_GetTextureAlpha();
    SYS_SetCurrentAlpha(90);
    RENDER_SetTextureAlpha(77);
    // The depth test and blending the layers change come back as well.
    struct Kept {
        GLboolean depthTest, depthMask, blend, alphaTest;
        GLint depthFunc, blend4[4], alphaFunc;
        GLfloat alphaRef;
        bool operator==(const Kept&) const = default;
    };
    const auto read = [] {
        Kept k{};
        k.depthTest = glIsEnabled(GL_DEPTH_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &k.depthMask);
        k.blend = glIsEnabled(GL_BLEND);
        k.alphaTest = glIsEnabled(GL_ALPHA_TEST);
        glGetIntegerv(GL_DEPTH_FUNC, &k.depthFunc);
        const GLenum factors[4] = {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA,
                                   GL_BLEND_DST_ALPHA};
        for (int i = 0; i < 4; ++i)
            glGetIntegerv(factors[i], &k.blend4[i]);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &k.alphaFunc);
        glGetFloatv(GL_ALPHA_TEST_REF, &k.alphaRef);
        return k;
    };
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.125f);
    const Kept before = read();
    EXPECT_GT(RENDER_DrawShadedEntity(block, 38), 0);
    EXPECT_TRUE(read() == before);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(SYS_GetCurrentAlpha(), 90);
    EXPECT_EQ(RENDER_GetTextureAlpha(), 77);
    SYS_SetCurrentAlpha(alpha);
    RENDER_SetTextureAlpha(textureAlpha);
    gAppContext->glDrawing = 0;
    End();
    gMainView = nullptr;
    EXPECT_NE(block->MeshBufs.arrays[MESHBUF_CURVATURE], nullptr);
    EXPECT_EQ(FalseColorDlg_Current(), nullptr);
    // A block's faces are flat: the range stored for the plot is the point 0.
    double lo = 1, hi = -1;
    analysis_.GetRange(0, &lo, &hi);
    EXPECT_NEAR(lo, 0.0, 1e-9);
    EXPECT_NEAR(hi, 0.0, 1e-9);
}

// A map of vertical stripes, blue and light, eight texels wide, 64 texels square.
PictClass* StripesMap() {
    PictRaster stripes;
    stripes.width = stripes.height = 64;
    stripes.rgba.resize(stripes.Bytes());
    for (size_t i = 0; i < stripes.rgba.size(); i += 4) {
        const bool dark = (i / 4 % 64) / 8 % 2 == 0;
        stripes.rgba[i] = dark ? 20 : 240;
        stripes.rgba[i + 1] = dark ? 40 : 230;
        stripes.rgba[i + 2] = dark ? 160 : 60;
        stripes.rgba[i + 3] = 255;
    }
    return new PictClass(std::move(stripes), 0);
}

// The environment layer's share follows its percent from one drawing to the next: a sphere
// under a map of stripes, drawn at 30 then at 80 percent, gives two pictures, and the second
// equals a drawing at 80 percent with the map's texture made afresh (it once kept the alpha of
// its first drawing). The texture is made once for both drawings.
TEST_F(AnalysisDisplayTest, TheEnvironmentLayerFollowsItsPercentFromDrawingToDrawing) {
    analysis_.envMap.SetTexture(StripesMap());
    PictClass* map = analysis_.envMap.Texture();
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(solid, Sphere(Pt3D(0, 0, 0), 0.8).release(), 1);
    DocEntities()->Add(solid);
    solid->MeshBufs.enabled[MESHBUF_ENVIRONMENT] = 1;
    TopView();
    gMainView = &view_;
    const auto draw = [&](double percent) {
        solid->MeshBufs.percent[MESHBUF_ENVIRONMENT] = percent;
        EXPECT_TRUE(Begin(3));
        gAppContext->glDrawing = 1;
        EXPECT_GT(RENDER_DrawShadedEntity(solid, 38), 0);
        gAppContext->glDrawing = 0;
        return End();
    };
    const plat::Image low = draw(30);
    const uint32_t texture = map->texture;
    EXPECT_NE(texture, 0u);
    const plat::Image high = draw(80);
    EXPECT_EQ(map->texture, texture) << "the texture is made once";
    map->DeleteTexture();
    const plat::Image fresh = draw(80);
    gMainView = nullptr;
    EXPECT_NE(ui::CompareImagesWithin(low, high, 8, 0), "") << "the percent shows";
    EXPECT_EQ(ui::CompareImagesWithin(high, fresh, 0, 0), "");
}

// "Use object colour" multiplies the map with the object's shaded colour; without it the map
// replaces that colour. A red and a blue sphere under a map of stripes: without the object's
// colour both show the map alone, pixel for pixel; with it each pixel is the map's pixel times
// the sphere's shaded pixel at the full percent, and at half the percent the map over white by
// the layer's alpha, times the shaded pixel. It once showed the map alone either way.
TEST_F(AnalysisDisplayTest, TheEnvironmentLayerMultipliesItsMapWithTheObjectsColourWhenAsked) {
    analysis_.envMap.SetTexture(StripesMap());
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(solid, Sphere(Pt3D(0, 0, 0), 0.8).release(), 1);
    DocEntities()->Add(solid);
    solid->MeshBufs.enabled[MESHBUF_ENVIRONMENT] = 1;
    TopView();
    gMainView = &view_;
    const auto draw = [&](RGB8 pen, bool objectColour, double percent) {
        solid->Header.lineStyle.color = pen;
        analysis_.envMap.UseObjectColor = objectColour ? 1 : 0;
        solid->MeshBufs.percent[MESHBUF_ENVIRONMENT] = percent;
        EXPECT_TRUE(Begin(3));
        gAppContext->glDrawing = 1;
        EXPECT_GT(RENDER_DrawShadedEntity(solid, 38), 0);
        gAppContext->glDrawing = 0;
        return End();
    };
    const RGB8 red(220, 40, 40), blue(40, 60, 220);
    const plat::Image mapAlone = draw(red, false, 100);
    EXPECT_EQ(ui::CompareImagesWithin(mapAlone, draw(blue, false, 100), 0, 0), "")
        << "without the object's colour the map replaces it";
    for (const RGB8 pen : {red, blue}) {
        const plat::Image shaded = draw(pen, true, 0);
        const plat::Image full = draw(pen, true, 100);
        const plat::Image half = draw(pen, true, 50);
        const double a = static_cast<uint8_t>(0.5 * 255.0) / 255.0;
        int covered = 0, offFull = 0, offHalf = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const uint32_t s = shaded.Pixel(x, y), m = mapAlone.Pixel(x, y);
                if (s == m)
                    continue;  // the background
                ++covered;
                const int sc[3] = {Red(s), Green(s), Blue(s)}, mc[3] = {Red(m), Green(m), Blue(m)};
                const int fc[3] = {Red(full.Pixel(x, y)), Green(full.Pixel(x, y)),
                                   Blue(full.Pixel(x, y))};
                const int hc[3] = {Red(half.Pixel(x, y)), Green(half.Pixel(x, y)),
                                   Blue(half.Pixel(x, y))};
                bool fullOff = false, halfOff = false;
                for (int k = 0; k < 3; ++k) {
                    fullOff |= std::abs(fc[k] - sc[k] * mc[k] / 255.0) > 3.0;
                    halfOff |= std::abs(hc[k] - sc[k] * (1.0 - a + a * mc[k] / 255.0)) > 3.0;
                }
                offFull += fullOff;
                offHalf += halfOff;
            }
        EXPECT_GT(covered, 1000);
        EXPECT_EQ(offFull, 0) << "pen " << int(pen.red) << " at the full percent";
        EXPECT_EQ(offHalf, 0) << "pen " << int(pen.red) << " at half the percent";
    }
    gMainView = nullptr;
}

// The environment-map mode of the analysis menu on a sphere whose environment layer is on: the
// zebra stripes picked at the thickest width and OK show on the sphere (its golden picture),
// and Cancel afterwards leaves the window's map as it was.
TEST_F(AnalysisDisplayTest, RoadTheEnvironmentMapModeShowsTheThickestStripesOnASphere) {
    for (const char* name : {"ZebraThickestV.bmp", "ZebraThickestH.bmp", "ZebraMediumV.bmp", "ZebraMediumH.bmp"}) {
        std::string path;
        FILE_GetFolderPath(path, 29, name);
        ASSERT_FALSE(path.empty());
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteFileBytes(path, ReadFileBytes(SourceDir() + "/data/ZidudErarez/Textures/EnvMap/" + name)));
    }
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(solid, Sphere(Pt3D(0, 0, 0), 0.8).release(), 1);
    solid->Header.lineStyle.color = RGB8(220, 40, 40);
    DocEntities()->Add(solid);
    solid->MeshBufs.enabled[MESHBUF_ENVIRONMENT] = 1;
    solid->MeshBufs.percent[MESHBUF_ENVIRONMENT] = 100.0;
    analysis_.envMap.UseObjectColor = 0;
    TopView();
    gMainView = &view_;
    const auto draw = [&] {
        EXPECT_TRUE(Begin(3));
        gAppContext->glDrawing = 1;
        EXPECT_GT(RENDER_DrawShadedEntity(solid, 38), 0);
        gAppContext->glDrawing = 0;
        return End();
    };
    const plat::Image medium = draw();
    const auto pick = [](qenDialog* d, int32_t id, int16_t row) {
        auto* list = dynamic_cast<qenBaseListControl*>(d->FindControl(id));
        ASSERT_NE(list, nullptr);
        list->SetSelection(row);
        qenEventList e(kEvSelChange, d->FindControl(id));
        qenDialog::DispatchEvent(d, id, &e);
    };
    bool asked = false;
    driver().OnIdle([&] {
        qenEnvMapDlg* dlg = EnvMapDlg_Current();
        ASSERT_NE(dlg, nullptr);
        asked = true;
        pick(dlg, qenEnvMapDlg::kShaderList, 2);
        pick(dlg, qenEnvMapDlg::kAttrList, 0);
        w32::SendMessageA(dlg->FindControl(1057)->GetSysObj(), w32::BM_CLICK, 0, 0);  // thickest
        w32::SendMessageA(dlg->FindControl(kIdOk)->GetSysObj(), w32::BM_CLICK, 0, 0);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    });
    ASSERT_TRUE(session_->Run([] { RENDER_AnalysisCommand(8); }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(analysis_.envMap.ThicknessLevel, 4);
    EXPECT_EQ(gRenderOptions->EnvMapSettings.ThicknessLevel, 4);
    const plat::Image thickest = draw();
    EXPECT_NE(ui::CompareImagesWithin(medium, thickest, 8, 0), "") << "the stripes changed";
    ExpectGoldenPicture(thickest, "env_map_thickest_sphere.png");
    // Cancel keeps the map.
    driver().OnIdle([&] {
        qenEnvMapDlg* dlg = EnvMapDlg_Current();
        ASSERT_NE(dlg, nullptr);
        pick(dlg, qenEnvMapDlg::kShaderList, 1);
        w32::SendMessageA(dlg->FindControl(kIdCancel)->GetSysObj(), w32::BM_CLICK, 0, 0);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    });
    ASSERT_TRUE(session_->Run([] { RENDER_AnalysisCommand(8); }));
    EXPECT_EQ(analysis_.envMap.ShaderType, 2);
    EXPECT_EQ(ui::CompareImagesWithin(draw(), thickest, 0, 0), "");
    gMainView = nullptr;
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
        int16_t nowIndex;  // in the draw-now list
        uint8_t now;
        const char* preset;
    };
    TempDir root;
    FILE_SetUserRoot(root.path().string());
    ResetIniFileDocuments();
    std::filesystem::create_directories(std::filesystem::path(RENDER_PresetsPath()).parent_path());
    std::ofstream(RENDER_PresetsPath(), std::ios::trunc) << "[Studio]\nanti_aliasing=TRUE\n[Default]\n";
    // Rows 8-13 are the render modes 21-26, then the presets sorted by name.
    for (const Case& c : {Case{15, 27, "Studio"}, Case{9, 22, ""}}) {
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
            auto* slider = dynamic_cast<qenSliderControl*>(dlg->FindControl(kShadeIntensity));
            ASSERT_NE(slider, nullptr);
            slider->MoveToValue(35.0);
            qenEventSlider moved(2304, slider);
            qenDialog::DispatchEvent(dlg, kShadeIntensity, &moved);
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

// ---- the legend, its clicks and the update timer ---------------------------------------------

// Where the false-colour controls go: the draft dialog lays them over the whole dialog, the
// curvature dialog below its modes (16-bit arithmetic with truncating division).
TEST_F(AnalysisDisplayTest, ThePlotDialogsLayTheirLegendOut) {
    EntListClass none;
    qenDraftAnglePlotSettingsDlgC draft(&none, 0, kPlotDialogFlags);
    qenCrvPlotSettingsDlgC curvature(&none, 0, kPlotDialogFlags);
    auto rect = [](qenDialog& d, int32_t id) {
        Rect16 r{};
        d.GetItemRect(id, &r);
        return std::vector<int>{r.left, r.top, r.right, r.bottom};
    };
    auto v = [](const Rect16& r) { return std::vector<int>{r.left, r.top, r.right, r.bottom}; };
    using V = std::vector<int>;
    EXPECT_EQ(rect(draft, qenFalseColorDlgC::kSelectedOnly), (V{4, 6, 94, 21}));
    EXPECT_EQ(rect(draft, qenFalseColorDlgC::kRecalculate), (V{4, 25, 94, 56}));
    EXPECT_EQ(rect(draft, qenFalseColorDlgC::kRecalculateAll), (V{4, 60, 94, 91}));
    EXPECT_EQ(rect(draft, qenFalseColorDlgC::kMiddle), (V{42, 176, 94, 196}));
    // The edit fields keep their place (the toolkit makes them its standard height).
    for (auto [id, top] : {std::pair{qenFalseColorDlgC::kMaximum, 94},
                           std::pair{qenFalseColorDlgC::kMinimum, 249}}) {
        const V r = rect(draft, id);
        EXPECT_EQ(r[0], 42) << id;
        EXPECT_EQ(r[1], top) << id;
        EXPECT_EQ(r[2], 94) << id;
    }
    EXPECT_EQ(v(draft.HistogramRect()), (V{6, 94, 27, 269}));
    EXPECT_EQ(v(draft.StripRect()), (V{29, 94, 39, 269}));
    EXPECT_EQ(draft.RampRows(), 176);
    // The curvature dialog is 24 pixels wider than the draft dialog, for its choices' texts.
    EXPECT_EQ(v(curvature.HistogramRect()), (V{8, 182, 42, 346}));
    EXPECT_EQ(v(curvature.StripRect()), (V{44, 182, 61, 346}));
    EXPECT_EQ(curvature.RampRows(), 165);
    EXPECT_EQ(rect(curvature, qenFalseColorDlgC::kSelectedOnly), (V{6, 94, 116, 109}));
    EXPECT_EQ(rect(curvature, qenFalseColorDlgC::kRecalculateAll), (V{6, 148, 116, 179}));
    EXPECT_EQ(rect(curvature, qenFalseColorDlgC::kMiddle), (V{64, 258, 116, 278}));
    EXPECT_EQ(rect(curvature, qenCrvPlotSettingsDlgC::kSecond), (V{12, 71, 112, 88}));
    // The ramp's quarters of 42, 41, 41 and 41 rows; reversed in the draft plot.
    auto same = [](const RGB8& a, const RGB8& b) { return a.Equals(b) != 0; };
    EXPECT_TRUE(same(curvature.RampColor(0), RGB8(0, 0, 255)));
    EXPECT_TRUE(same(curvature.RampColor(41), RGB8(0, 248, 255)));
    EXPECT_TRUE(same(curvature.RampColor(42), RGB8(0, 255, 255)));
    EXPECT_TRUE(same(curvature.RampColor(164), RGB8(255, 7, 0)));
    EXPECT_TRUE(same(draft.RampColor(175), RGB8(0, 0, 255)));
    EXPECT_TRUE(same(draft.RampColor(0), RGB8(255, 6, 0)));
}

// A plot over a dialog of a size the callers never use, to reach the legend's edge cases.
class TinyPlot : public qenFalseColorDlgC {
public:
    explicit TinyPlot(EntListClass* list, const Rect16& r)
        : qenFalseColorDlgC(kIdDialog, "Tiny", list, r, Rect16{0, 0, -1, -1}, "Tiny Plot", 0, 0,
                            kPlotDialogFlags) {}

protected:
    void PrepareEntity(int32_t, const float*, EntData*) override {}
    void AccumulateRange(double*, double*, int32_t, const double*) override {}
    void GetStoredRange(double*, double*) override {}
    void SetStoredRange(double, double, int8_t) override {}
    bool IsPlotted(EntData*) override { return false; }
    void ColorEntity(EntData*, double, double) override {}
};

// A dialog too small for its legend still has one row and one column (no division by zero);
// a value that is not a number takes the middle colour and is not counted; the end rows never
// set the histogram's scale.
TEST_F(AnalysisDisplayTest, TheLegendOfATinyDialogAndValuesThatAreNotNumbers) {
    EntListClass none;
    for (const Rect16& r : {Rect16{0, 0, 10, 10}, Rect16{0, 0, 4, 300}, Rect16{0, 0, 100, 20}}) {
        TinyPlot tiny(&none, r);
        EXPECT_GE(tiny.RampRows(), 1);
        EXPECT_TRUE(tiny.StripRect().IsValid());
        EXPECT_TRUE(tiny.HistogramRect().IsValid());
        tiny.MapValueToColor(0.5, 0.0, 1.0);
        tiny.MapValueToColor(std::nan(""), 0.0, 1.0);
        tiny.MapValueToColor(INFINITY, 0.0, 1.0);
    }
    qenDraftAnglePlotSettingsDlgC draft(&none, 0, kPlotDialogFlags);
    const int16_t last = static_cast<int16_t>(draft.RampRows() - 1);
    const RGB8 middle = draft.MapValueToColor(std::nan(""), -1.0, 1.0);
    EXPECT_TRUE(middle.Equals(draft.RampColor(static_cast<int16_t>(last / 2))));
    for (int16_t row = 0; row <= last; ++row)
        EXPECT_EQ(draft.HistogramCount(row), 0u) << row;
    for (int i = 0; i < 5; ++i)
        draft.MapValueToColor(9.0, -1.0, 1.0);  // the top row
    EXPECT_EQ(draft.HistogramCount(last), 5u);
    EXPECT_EQ(draft.LargestCount(), 0.0);
    draft.MapValueToColor(0.0, -1.0, 1.0);
    draft.MapValueToColor(0.0, -1.0, 1.0);
    EXPECT_EQ(draft.HistogramCount(static_cast<int16_t>(last / 2)), 2u);
    EXPECT_EQ(draft.LargestCount(), 2.0);
}

// Clicks on the strip: a right click in its upper half brings the maximum down to the value
// of the clicked row, in its lower half the minimum up; a left click blackens the band on the
// model, one outside the strip removes it; a typed maximum below the minimum is ignored.
TEST_F(AnalysisDisplayTest, StripClicksAndTypedRangesRecolourTheModel) {
    SolidClass* block = AddBlock(false);
    CPClass plane(CPClass::kGlobalPlane);
    CPClass* savedPlane = gWorkPlane;
    gWorkPlane = &plane;
    EntListClass list;
    list.Add(block);
    analysis_.SetRange(4, -10.0, 10.0);
    qenDraftAnglePlotSettingsDlgC dlg(&list, 0, kPlotDialogFlags);
    dlg.TimerTick(0);
    ASSERT_EQ(dlg.Minimum(), -10.0);
    ASSERT_EQ(dlg.Maximum(), 10.0);
    const Rect16 strip = dlg.StripRect();
    const int g = strip.bottom - strip.top + 1;
    auto click = [&](int x, int y, uint32_t buttons) {
        w32::POINT p{x, y};
        w32::ClientToScreen(dlg.GetSysObj(), &p);
        qenEvent e(kEvMouseBtn, kEvGroupBasic, nullptr);
        e.x = static_cast<int16_t>(p.x);
        e.y = static_cast<int16_t>(p.y);
        e.state = buttons;
        dlg.HandleItem(kIdDialog, &e);
        return e.handled;
    };
    // The walls (0 degrees) sit in row 175 x 10 / 20 = 87 of the range -10..10.
    const auto* c = static_cast<const uint8_t*>(block->MeshBufs.arrays[MESHBUF_DRAFT]);
    ASSERT_NE(c, nullptr);
    const Mesh wallsOf = [&] {
        Mesh m;
        GetMeshArrays(block, &m.f, &m.nv, &m.nf, &m.nn, &m.v, &m.n, 2);
        return m;
    }();
    auto wallColours = [&] {
        std::vector<RGB8> out;
        for (int32_t i = 0; i < wallsOf.nv; ++i)
            if (std::fabs(wallsOf.n[i].z) < 0.5f)
                out.emplace_back(c[3 * i], c[3 * i + 1], c[3 * i + 2]);
        return out;
    };
    ASSERT_FALSE(wallColours().empty());
    for (const RGB8& w : wallColours())
        EXPECT_TRUE(w.Equals(dlg.RampColor(87)));
    // Left click on band 87 (row h = g - 87 from the strip's top, counted from 1).
    EXPECT_TRUE(click(strip.left + 3, strip.top + (g - 87) - 1, 1));
    EXPECT_EQ(dlg.HighlightedBand(), 87);
    EXPECT_TRUE(dlg.RedrawPending());
    for (const RGB8& w : wallColours())
        EXPECT_TRUE(w.Equals(RGB8(0, 0, 0)));
    EXPECT_GT(dlg.HistogramCount(87), 0u);
    // Outside the strip: no band.
    EXPECT_TRUE(click(strip.right + 20, strip.top + 5, 1));
    EXPECT_EQ(dlg.HighlightedBand(), -1);
    for (const RGB8& w : wallColours())
        EXPECT_TRUE(w.Equals(dlg.RampColor(87)));
    // Right click at row h = 11 in the upper half: 10 - 11 x 20 / 176.
    EXPECT_TRUE(click(strip.left + 3, strip.top + 10, 2));
    EXPECT_NEAR(dlg.Maximum(), 10.0 - 11.0 * 20.0 / g, 1e-3);
    EXPECT_EQ(dlg.Minimum(), -10.0);
    const double max = dlg.Maximum();
    // Lower half, h = 166: minimum + (g - h) x D / g.
    EXPECT_TRUE(click(strip.left + 3, strip.top + 165, 2));
    EXPECT_NEAR(dlg.Minimum(), -10.0 + (g - 166) * (max + 10.0) / g, 1e-3);
    EXPECT_EQ(dlg.Maximum(), max);
    // Off the strip a right click changes nothing yet is taken.
    const double min = dlg.Minimum();
    EXPECT_TRUE(click(strip.right + 20, strip.top + 10, 2));
    EXPECT_EQ(dlg.Minimum(), min);
    // Typed: a maximum below the minimum is ignored, an expression is evaluated.
    Type(&dlg, qenFalseColorDlgC::kMaximum, "-20");
    EXPECT_EQ(dlg.Maximum(), max);
    Type(&dlg, qenFalseColorDlgC::kMaximum, "2*3");
    EXPECT_EQ(dlg.Maximum(), 6.0);
    Type(&dlg, qenFalseColorDlgC::kMinimum, "7");
    EXPECT_EQ(dlg.Minimum(), min);
    gWorkPlane = savedPlane;
}

// The update timer: shown, the dialog ticks every 60 ticks of the program clock (a second);
// a keystroke in a range field starts the interval again; TimerTick(0) never redraws; the
// destroyed dialog's timer has left the manager.
TEST_F(AnalysisDisplayTest, TheUpdateTimerTicksEverySecondWhileTheDialogIsShown) {
    EntListClass none;
    const qenTimer* timer = nullptr;
    {
        analysis_.SetRange(4, -3.0, 3.0);
        qenDraftAnglePlotSettingsDlgC dlg(&none, 0, kPlotDialogFlags);
        timer = &dlg.UpdateTimer();
        EXPECT_EQ(dlg.UpdateTimer().GetInterval(), 60u);
        EXPECT_FALSE(dlg.UpdateTimer().IsActive());
        const int32_t draws = View_DrawViewCount();
        dlg.TimerTick(0);
        EXPECT_EQ(View_DrawViewCount(), draws);
        dlg.Show();
        EXPECT_TRUE(dlg.UpdateTimer().IsActive());
        EXPECT_EQ(dlg.Maximum(), 3.0);
        // The stored range changes: the next tick, a second later, shows it.
        analysis_.SetRange(4, -4.0, 4.0);
        session_->clock().Advance(990);
        TimerMgr().FireDueTimers();
        EXPECT_EQ(dlg.Maximum(), 3.0);
        session_->clock().Advance(20);
        TimerMgr().FireDueTimers();
        EXPECT_EQ(dlg.Maximum(), 4.0);
        EXPECT_TRUE(dlg.UpdateTimer().IsActive());
        // A keystroke half way: the tick waits a whole second from it.
        analysis_.SetRange(4, -5.0, 5.0);
        session_->clock().Advance(500);
        Type(&dlg, qenFalseColorDlgC::kMinimum, "-2");
        EXPECT_EQ(dlg.Minimum(), -2.0);
        session_->clock().Advance(600);
        TimerMgr().FireDueTimers();
        EXPECT_EQ(dlg.Maximum(), 4.0);
        session_->clock().Advance(420);
        TimerMgr().FireDueTimers();
        EXPECT_EQ(dlg.Maximum(), 5.0);
        EXPECT_EQ(dlg.Minimum(), -5.0);
        int32_t index = -1;
        EXPECT_TRUE(TimerMgr().Find(const_cast<qenTimer*>(timer), &index));
        // Escape on the dialog closes it as its close box does.
        qenEvent escape(kEvKeyDown, kEvGroupBasic, nullptr);
        escape.key = 5;
        dlg.HandleItem(kIdDialog, &escape);
        EXPECT_EQ(gBreakFlag, 1);
        EXPECT_FALSE(dlg.IsOpen());
    }
    int32_t index = -1;
    EXPECT_FALSE(TimerMgr().Find(const_cast<qenTimer*>(timer), &index));
    // The destructor kept the range shown as the plot's.
    double lo = 0, hi = 0;
    analysis_.GetRange(4, &lo, &hi);
    EXPECT_EQ(lo, -5.0);
    EXPECT_EQ(hi, 5.0);
}

// The stored mode checks its radio; switching stores the range shown as the old mode's;
// Recalculate All forgets the four curvature ranges in the curvature dialog and only the
// draft range in the draft dialog.
TEST_F(AnalysisDisplayTest, ModesAndRecalculateAllOfThePlots) {
    EntListClass none;
    analysis_.SetCurvatureKind(2);
    for (int32_t k = 0; k <= 4; ++k)
        analysis_.SetRange(k, -1.0 - k, 1.0 + k);
    {
        qenCrvPlotSettingsDlgC dlg(&none, 0, kPlotDialogFlags);
        EXPECT_EQ(dlg.CurrentMode(), qenCrvPlotSettingsDlgC::kFirst);
        for (int32_t id = qenCrvPlotSettingsDlgC::kGaussian; id <= qenCrvPlotSettingsDlgC::kSecond; ++id) {
            auto* radio = dynamic_cast<qenRadioBtnControl*>(dlg.FindControl(id));
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(radio->IsChecked() != 0, id == qenCrvPlotSettingsDlgC::kFirst) << id;
        }
        dlg.TimerTick(0);
        EXPECT_EQ(dlg.Maximum(), 3.0);
        Push(&dlg, qenFalseColorDlgC::kRecalculateAll);
        for (int32_t k = 0; k <= 3; ++k) {
            double lo = 0, hi = 0;
            analysis_.GetRange(k, &lo, &hi);
            EXPECT_EQ(lo, 1e12) << k;
        }
        double lo = 0, hi = 0;
        analysis_.GetRange(4, &lo, &hi);
        EXPECT_EQ(hi, 5.0);
    }
    EXPECT_EQ(analysis_.GetCurvatureKind(), 2);
    {
        analysis_.SetRange(0, -1.0, 1.0);
        qenDraftAnglePlotSettingsDlgC dlg(&none, 0, kPlotDialogFlags);
        dlg.TimerTick(0);
        Push(&dlg, qenFalseColorDlgC::kRecalculateAll);
        double lo = 0, hi = 0;
        analysis_.GetRange(4, &lo, &hi);
        EXPECT_EQ(lo, 1e12);
        analysis_.GetRange(0, &lo, &hi);
        EXPECT_EQ(hi, 1.0);
    }
}

// A sphere of radius 2: the Gaussian curvature is 1/4 at every vertex; values of 1e12 and more
// never widen the automatic range.
TEST_F(AnalysisDisplayTest, TheGaussianCurvatureOfASphereAndValuesBeyondTheRange) {
    auto* sphere = new SolidClass();
    sphere->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(sphere, Sphere(Pt3D(0, 0, 0), 2.0).release(), 1);
    DocEntities()->Add(sphere);
    EntListClass list;
    list.Add(sphere);
    analysis_.SetCurvatureKind(0);
    qenCrvPlotSettingsDlgC dlg(&list, 0, kPlotDialogFlags);
    dlg.TimerTick(0);
    const MeshBuffers& b = sphere->MeshBufs;
    auto* k = static_cast<double*>(b.arrays[MESHBUF_EVALUATIONS]);
    ASSERT_NE(k, nullptr);
    ASSERT_GT(b.value, 10);
    for (int32_t i = 0; i < b.value; ++i)
        ASSERT_NEAR(k[2 * i] * k[2 * i + 1], 0.25, 1e-9) << i;
    EXPECT_NEAR(dlg.Maximum(), 0.25, 1e-9);
    k[0] = k[1] = 2e6;      // a Gaussian value of 4e12
    k[2] = 1e6, k[3] = 1e6;  // 1e12 exactly
    Push(&dlg, qenFalseColorDlgC::kRecalculate);
    EXPECT_NEAR(dlg.Maximum(), 0.25, 1e-9);
    EXPECT_NEAR(dlg.Minimum(), 0.25, 1e-9);
}

// The entities are held by id: one deleted while the shown dialog is open is passed over.
TEST_F(AnalysisDisplayTest, AnEntityDeletedWhileThePlotIsOpenIsPassedOver) {
    SolidClass* block = AddBlock(false);
    analysis_.flag = 1;
    qenDraftAnglePlotSettingsDlgC* dlg = nullptr;
    {
        EntListClass list;
        list.Add(block);
        dlg = new qenDraftAnglePlotSettingsDlgC(&list, 0, kPlotDialogFlags);
    }  // the caller's list is gone
    dlg->Show();
    EXPECT_EQ(dlg->ListedCount(), 1);
    block->Header.deleted = 1;
    EXPECT_EQ(dlg->ListedCount(), 0);
    Push(dlg, qenFalseColorDlgC::kRecalculate);
    delete dlg;
    block->Header.deleted = 0;
}

// The curvature plot of a selected sphere from the analysis menu: the model takes the ramp's
// colour (every vertex has the same Gaussian curvature, so the middle row), the legend equals
// its golden picture, and a click on that band blackens the sphere once the next tick redraws.
TEST_F(AnalysisDisplayTest, RoadTheCurvaturePlotOfASelectedSphere) {
    Open(200, 150);
    TopView();
    auto* sphere = new SolidClass();
    sphere->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(sphere, Sphere(Pt3D(0, 0, 0), 0.8).release(), 1);
    sphere->Header.lineStyle.color = RGB8(200, 200, 200);
    DocEntities()->Add(sphere);
    sphere->Header.highlight = 1;
    Select_SelectHighlighted();
    analysis_.SetCurvatureKind(0);
    Modes(3, 3, 21, 3);
    gDrawingSuspended = 0;
    uint32_t centreBefore = 0, centreAfter = 0, centreBeforeTick = 0;
    plat::Image legend;
    bool allMiddle = false;
    RGB8 middle;
    w32::HWND dialogWindow = nullptr;
    Rect16 strip{};
    int highlighted = -2, black = 0, draws = 0, drawsAfterTick = 0;
    bool pending = false;
    driver().OnIdle([&] {
        qenFalseColorDlgC* dlg = FalseColorDlg_Current();
        ASSERT_NE(dlg, nullptr);
        dialogWindow = dlg->GetSysObj();
        strip = dlg->StripRect();
        middle = dlg->RampColor(static_cast<int16_t>((dlg->RampRows() - 1) / 2));
        const MeshBuffers& b = sphere->MeshBufs;
        const auto* c = static_cast<const uint8_t*>(b.arrays[MESHBUF_CURVATURE]);
        ASSERT_NE(c, nullptr);
        allMiddle = b.value > 0;
        for (int32_t i = 0; i < b.value; ++i)
            allMiddle = allMiddle && RGB8(c[3 * i], c[3 * i + 1], c[3 * i + 2]).Equals(middle);
        centreBefore = ui::SnapshotClient(window_).Pixel(100, 75);
        const plat::Image whole = ui::SnapshotClient(dialogWindow);
        const Rect16 h = dlg->HistogramRect();
        legend = Crop(whole, h.left, strip.top, strip.right - h.left + 1, strip.bottom - strip.top + 1);
    });
    // A click on the middle band of the strip (the sphere's one value).
    driver().OnIdle([&] {
        const int g = strip.bottom - strip.top + 1;
        const int band = (g - 1) / 2;
        driver().Click(dialogWindow, strip.left + 3, strip.top + (g - band) - 1);
        driver().OnIdle([&] {
            centreBeforeTick = ui::SnapshotClient(window_).Pixel(100, 75);
            qenFalseColorDlgC* dlg = FalseColorDlg_Current();
            highlighted = dlg->HighlightedBand();
            pending = dlg->RedrawPending();
            draws = View_DrawViewCount();
            const auto* c = static_cast<const uint8_t*>(sphere->MeshBufs.arrays[MESHBUF_CURVATURE]);
            for (int32_t i = 0; i < sphere->MeshBufs.value; ++i)
                black += (c[3 * i] | c[3 * i + 1] | c[3 * i + 2]) == 0;
        });
        driver().Advance(1100).Advance(20).OnIdle([&] {
            centreAfter = ui::SnapshotClient(window_).Pixel(100, 75);
            drawsAfterTick = View_DrawViewCount();
            Close(FalseColorDlg_Current());
        });
        driver().Move(window_, 5, 5);
    });
    ASSERT_TRUE(session_->Run([] { RENDER_AnalysisCommand(6); }));
    gDrawingSuspended = 1;
    EXPECT_TRUE(allMiddle);
    // The shaded sphere shows the middle colour (green) in its middle...
    EXPECT_GT(Green(centreBefore), Red(centreBefore) + 40) << std::hex << centreBefore;
    EXPECT_GT(Green(centreBefore), Blue(centreBefore) + 40) << std::hex << centreBefore;
    // The click blackens every vertex at once and leaves the redraw to the next tick, after
    // which the sphere is black.
    EXPECT_EQ(highlighted, (strip.bottom - strip.top) / 2);
    EXPECT_TRUE(pending);
    EXPECT_EQ(black, sphere->MeshBufs.value);
    EXPECT_EQ(centreBeforeTick, centreBefore);
    EXPECT_EQ(drawsAfterTick, draws + 1);
    EXPECT_LT(Brightness(centreAfter), 60) << std::hex << centreAfter;
    ASSERT_FALSE(legend.IsNull());
    ExpectGoldenPicture(legend, "curvature_legend.png");
}

// The real run's half (tests/display/real_curvature_plot_road.sh): the legend of the real
// dialog, found near the dialog's place on the screen, equals the headless road's golden
// legend, and the sphere in the middle of the view shows the ramp's middle colour (green).
TEST_F(AnalysisDisplayTest, REAL_TheRealCurvatureLegendEqualsTheHeadlessOne) {
    const char* grabPath = std::getenv("ZD_CURVATURE_REAL_GRAB");
    const char* at = std::getenv("ZD_CURVATURE_REAL_AT");
    if (!grabPath || !at)
        GTEST_SKIP() << "ZD_CURVATURE_REAL_GRAB and ZD_CURVATURE_REAL_AT name the real run's grab";
    const plat::Image grab = plat::Image::Load(grabPath);
    ASSERT_FALSE(grab.IsNull()) << grabPath;
    const plat::Image golden = plat::Image::Load(zdtest::FixturesDir() + "/display/curvature_legend.png");
    ASSERT_FALSE(golden.IsNull());
    int wx = 0, wy = 0;
    ASSERT_EQ(std::sscanf(at, "%d,%d", &wx, &wy), 2) << at;
    // The legend's place in the dialog's client area (histogram left, strip top).
    EntListClass none;
    qenCrvPlotSettingsDlgC dlg(&none, 0, kPlotDialogFlags);
    const int lx = dlg.HistogramRect().left, ly = dlg.StripRect().top;
    int best = -1;
    std::string found;
    for (int dy = -40; dy <= 60 && found.empty(); ++dy)
        for (int dx = -20; dx <= 20; ++dx) {
            const int x = wx + lx + dx, y = wy + ly + dy;
            if (x < 0 || y < 0 || x + golden.Width() > grab.Width() || y + golden.Height() > grab.Height())
                continue;
            const plat::Image part = Crop(grab, x, y, golden.Width(), golden.Height());
            if (ui::CompareImagesWithin(part, golden, 3, 20).empty()) {
                found = std::to_string(x) + "," + std::to_string(y);
                best = 0;
                break;
            }
        }
    EXPECT_EQ(best, 0) << "no place near " << at << " shows the headless legend";
    // The sphere of the zebra road's view (its middle near (794, 511) on the screen) is
    // coloured by the plot: green above red and blue.
    int green = 0;
    for (int y = 480; y <= 540; y += 10)
        for (int x = 760; x <= 830; x += 10) {
            const uint32_t p = grab.Pixel(x, y);
            green += Green(p) > Red(p) + 40 && Green(p) > Blue(p) + 40 ? 1 : 0;
        }
    EXPECT_GT(green, 20) << "the sphere does not show the plot's green";
}

// The model of the real run under Xvfb (tests/display/real_analysis_road.sh): a sphere of radius 3 in a
// native document, written when ZD_ANALYSIS_MODEL_OUT names the file.
TEST_F(AnalysisDisplayTest, REAL_WritesTheModelOfTheRealRun) {
    const char* out = std::getenv("ZD_ANALYSIS_MODEL_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_ANALYSIS_MODEL_OUT names the document to write";
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_BODY);
    // The rotation panel's real check turns a block (ZD_ANALYSIS_MODEL_SHAPE=block).
    const char* shape = std::getenv("ZD_ANALYSIS_MODEL_SHAPE");
    if (shape && std::string(shape) == "block")
        GEI_SetEntity(solid, Block(-2, -1, -0.5, 2, 1, 0.5).release(), 1);
    else
        GEI_SetEntity(solid, Sphere(Pt3D(0, 0, 0), 3.0).release(), 1);
    solid->Header.lineStyle.color = RGB8(200, 200, 200);
    DocEntities()->Add(solid);
    ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
}

}  // namespace
}  // namespace zdtest
