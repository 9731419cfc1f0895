// Layer > Model to Sheet in the running program on the headless host: nothing selected says so;
// a selected block with a hole, the wizard answered with its OK button, gives four sheet layers,
// the shipped A4 title block with its fields filled and the block's four prepared views as
// plain curves (hidden edges dashed); Edit > Undo takes it all away, a save and reopen keeps it.
// And the road of the real check under Xvfb, compared with its grab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/model_to_sheet.h"
#include "base/document_units.h"
#include "base/product_table.h"
#include "common/ui/program_road.h"
#include "dialogs/sheets/draw_wiz_dlg.h"
#include "document/layer_class.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_content.h"
#include "drafting/line_pattern_table.h"
#include "drafting/page_setup_record.h"
#include "drafting/printer_info.h"
#include "drafting/sheet_setup.h"
#include "entities/text_class.h"
#include "files/doc_save.h"
#include "files/pdf/pdf_export.h"
#include "files/pdf/pdf_options.h"
#include "base/file_spec.h"
#include "input/message_line.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "prefs/prefs_store.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;
using plat::DialogKind;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// The block of the roads: 4 x 2.4 x 1.6 with a hole of radius 0.5 through it along z.
SolidClass* AddBlockWithHole() {
    BodyData* block = nullptr;
    BodyData* pin = nullptr;
    BodyData* holed = nullptr;
    if (!KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 2.4, 1.6), &block).ok() ||
        !KernelMakeCylinderCone(Pt3D(2, 1.2, -1), Pt3D(2, 1.2, 3), 0.5, 0.5, &pin).ok() ||
        !KernelBoolean(KernelBooleanOp::Subtract, block, pin, &holed).ok())
        return nullptr;
    GEI_DeleteAcisEntity(block);
    GEI_DeleteAcisEntity(pin);
    auto* solid = new SolidClass();
    GEI_SetEntity(solid, holed, 1);
    DocEntities()->Add(solid);
    return solid;
}

// The title blocks the build wrote, into a program tree's layouts folder.
void CopyTitleBlocks(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (const auto& file : std::filesystem::directory_iterator(ZD_TITLE_BLOCKS_DIR))
        if (file.is_regular_file())
            std::filesystem::copy_file(file.path(), folder + "/" + file.path().filename().string());
}

class ModelToSheetRoad : public ProgramRoadTest {
protected:
    ModelToSheetRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/vorn.lin", Tree("Environ/vorn.lin"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/DrawSize.ini", Tree("Environ/DrawSize.ini"));
        CopyTitleBlocks(Tree("Layouts"));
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
    static std::vector<EntData*> SheetCurves(bool hidden) {
        std::vector<EntData*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (e && !e->IsDeleted(255) && e->GetCategory() == ENT_CATEGORY_CURVE &&
                e->Header.drawingViewId == 0 &&
                (e->Header.lineStyle.GetPattern() == gHiddenLinePattern) == hidden)
                out.push_back(e);
        }
        return out;
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (TextClass* t : Live<TextClass>())
            out.push_back(t->GetText() ? t->GetText() : "");
        return out;
    }
    static int32_t Layer(const std::string& name) { return DocLayers()->FindByName(name.c_str(), LAYER_KIND_DRAWING); }
    static SheetSetup Record(const char* layout, double scale = 1.0) {
        SheetSetup setup;
        DrawingSheet_InitFields(&setup, "Ourselves Ltd", "");
        SheetSetup_SetText(setup.layoutName, layout);
        setup.scale = scale;
        return setup;
    }
    // The sheet's border: the curves of the title-block layer's widest box, its extent in x.
    static double BorderWidth(uint16_t layer) {
        double lo = 1e300, hi = -1e300;
        for (EntData* e : SheetCurves(false))
            if (e->GetLayer() == layer)
                for (int i = 0; i < e->NumDefPts; ++i) {
                    lo = std::min(lo, e->RefPts(i).x);
                    hi = std::max(hi, e->RefPts(i).x);
                }
        return hi - lo;
    }
};

TEST_F(ModelToSheetRoad, ASelectedBlockBecomesATitledSheetInOneUndoStep) {
    InstallLanguage();
    uint16_t layerBefore = 0;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_GE(gHiddenLinePattern, 0);
        layerBefore = DocLayers()->GetCurrentLayer();
    });
    // Nothing selected: the message line says so and no undo step is made.
    driver().Menu(Cmd(131, 13));
    driver().OnIdle([&] {
        EXPECT_EQ(Wizard(), nullptr);
        EXPECT_EQ(std::string(MsgLine_GetShown()), Menu_Text(3741));
        EXPECT_EQ(DocUndo()->CountUndo(), 0);
        ASSERT_NE(AddBlockWithHole(), nullptr);
        gSelect->SelectAllMatching(1, 0);
        ASSERT_EQ(gSelect->GetCount(), 1);
        gPrefsStore->userCompany = "Ourselves Ltd";
    });
    driver().Menu(Cmd(131, 13));
    driver().OnIdle([&] {
        qenDrawWizDlgC* wizard = Wizard();
        ASSERT_NE(wizard, nullptr) << "the wizard is up";
        // The layouts are listed by name: A3, A4, ANSI A, ANSI B.
        auto* list = dynamic_cast<qenDropDownControl*>(wizard->FindControl(qenDrawWizDlgC::kLayoutList));
        ASSERT_NE(list, nullptr);
        int16_t count = 0;
        list->GetItemCount(&count);
        ASSERT_EQ(count, 4);
        list->SetSelection(1);
        ClickControl(wizard, kIdOk);
        driver().OnIdle([&] {
            EXPECT_EQ(Wizard(), nullptr);
            EXPECT_TRUE(Live<AuxViewClass>().empty()) << "the drawing views are dissolved";
            ASSERT_GE(Layer("Sheet 1"), 0);
            const int32_t drawing = Layer("Drawing 1"), title = Layer("Title Block 1");
            ASSERT_GE(drawing, 0);
            ASSERT_GE(title, 0);
            EXPECT_GE(Layer("Dimensions 1"), 0);
            EXPECT_EQ(DocLayers()->GetParentLayer(static_cast<uint16_t>(drawing)), Layer("Sheet 1"));
            EXPECT_EQ(DocLayers()->GetCurrentLayer(), drawing);
            const std::vector<std::string> texts = Texts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Ourselves Ltd"), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), "No Name"), texts.end());
            EXPECT_EQ(std::find(texts.begin(), texts.end(), "Company Name"), texts.end());
            // The four views' curves lie on the drawing layer, on the sheet; the hole's edges
            // behind the faces are dashed.
            int onDrawing = 0;
            for (EntData* e : SheetCurves(false))
                onDrawing += e->GetLayer() == drawing;
            const std::vector<EntData*> hidden = SheetCurves(true);
            EXPECT_GT(onDrawing, 20);
            ASSERT_FALSE(hidden.empty());
            for (EntData* e : hidden) {
                EXPECT_EQ(e->GetLayer(), drawing);
                EXPECT_NEAR(e->RefPts(0).z, 0.0, 1e-9);
            }
            EXPECT_GT(BorderWidth(static_cast<uint16_t>(title)), 10.0) << "the A4 border";
            // The views are shaded as well (Phong): each keeps its copy of the block on the
            // drawing layer, flat on the sheet as its curves are; the model's block stays.
            int sheetSolids = 0, modelSolids = 0;
            for (SolidClass* solid : Solids()) {
                if (solid->GetLayer() != drawing) {
                    ++modelSolids;
                    continue;
                }
                ++sheetSolids;
                Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
                ASSERT_NE(GEI_GetBoundingBox(solid, 0, &lo, &hi), nullptr);
                EXPECT_GT(hi.x - lo.x, 0.1);
            }
            EXPECT_EQ(sheetSolids, 4) << "one in each view";
            EXPECT_EQ(modelSolids, 1);
            EXPECT_EQ(gSelect->GetCount(), 0);
            EXPECT_EQ(DocUndo()->CountUndo(), 1) << "one undo step";
            SavePicture(ui::SnapshotClient(window_), "model_to_sheet.png");
            driver().Menu(Cmd(130, 1));
            driver().OnIdle([&, layerBefore] {
                EXPECT_TRUE(SheetCurves(false).empty());
                EXPECT_TRUE(SheetCurves(true).empty());
                EXPECT_TRUE(Texts().empty());
                EXPECT_LT(Layer("Sheet 1"), 0);
                EXPECT_LT(Layer("Drawing 1"), 0);
                EXPECT_EQ(DocLayers()->GetCurrentLayer(), layerBefore);
                EXPECT_EQ(Solids().size(), 1u) << "the model stays";
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The boxes of the clusters of curves on a layer (by their defining points: a block's views are
// of lines): curves whose boxes touch (within a tenth of an inch) are one cluster, a drawing
// view's contents on the sheet.
std::vector<std::pair<Pt3D, Pt3D>> Clusters(const std::vector<EntData*>& curves, uint16_t layer) {
    std::vector<std::pair<Pt3D, Pt3D>> boxes;
    for (EntData* e : curves)
        if (e->GetLayer() == layer) {
            Pt3D lo(1e300, 1e300, 0), hi(-1e300, -1e300, 0);
            for (int i = 0; i < e->NumDefPts; ++i) {
                lo = Pt3D(std::min(lo.x, e->RefPts(i).x), std::min(lo.y, e->RefPts(i).y), 0);
                hi = Pt3D(std::max(hi.x, e->RefPts(i).x), std::max(hi.y, e->RefPts(i).y), 0);
            }
            if (e->NumDefPts > 0)
                boxes.push_back({lo, hi});
        }
    const auto touch = [](const std::pair<Pt3D, Pt3D>& a, const std::pair<Pt3D, Pt3D>& b) {
        const double gap = 0.1;
        return a.first.x <= b.second.x + gap && b.first.x <= a.second.x + gap &&
               a.first.y <= b.second.y + gap && b.first.y <= a.second.y + gap;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j)
                if (touch(boxes[i], boxes[j])) {
                    boxes[i].first = Pt3D(std::min(boxes[i].first.x, boxes[j].first.x),
                                          std::min(boxes[i].first.y, boxes[j].first.y), 0);
                    boxes[i].second = Pt3D(std::max(boxes[i].second.x, boxes[j].second.x),
                                           std::max(boxes[i].second.y, boxes[j].second.y), 0);
                    boxes.erase(boxes.begin() + static_cast<long>(j));
                    merged = true;
                }
    }
    return boxes;
}

// The first steps' 4 x 3 x 2 block through Layer > Model to Sheet on the A3 title block at the
// wizard's scale 1, in an inch and in a millimetre document: the sheet's four layers are the
// only ones shown (the block's own layer is not drawn across the sheet) and its top, front and
// side views measure 4 x 3, 4 x 2 and 3 x 2 inches on it (101.6 x 50.8 mm the front one);
// Edit > Undo shows the model's layer again.
TEST_F(ModelToSheetRoad, TheSheetShowsOnlyItsLayersAndItsViewsAtTheWizardsScale) {
    InstallLanguage();
    const int16_t units[] = {kUnitInches, kUnitMillimeters};
    int checked = 0;
    std::function<void(size_t)> next = [&](size_t k) {
        if (k == std::size(units)) {
            gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
            return;
        }
        gPrefsStore->UnitGroup()->SetUnitType(units[k]);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
        auto* block = new SolidClass();
        GEI_SetEntity(block, body, 1);
        DocEntities()->Add(block);
        const uint16_t model = static_cast<uint16_t>(block->GetLayer());
        gSelect->SelectAllMatching(1, 0);
        driver().Menu(Cmd(131, 13));
        driver().OnIdle([&, k, block, model] {
            qenDrawWizDlgC* wizard = Wizard();
            ASSERT_NE(wizard, nullptr);
            auto* list = dynamic_cast<qenDropDownControl*>(wizard->FindControl(qenDrawWizDlgC::kLayoutList));
            ASSERT_NE(list, nullptr);
            list->SetSelection(0);  // A3 Landscape
            char scale[32] = {};
            wizard->GetItemText(qenDrawWizDlgC::kScaleField, scale, sizeof scale);
            EXPECT_STREQ(scale, "1");
            ClickControl(wizard, kIdOk);
            driver().OnIdle([&, k, block, model] {
                const std::string n = "1";  // the sheet of the first case went with its undo
                const int32_t sheetLayers[4] = {Layer("Sheet " + n), Layer("Title Block " + n),
                                                Layer("Dimensions " + n), Layer("Drawing " + n)};
                for (int32_t layer : sheetLayers) {
                    ASSERT_GE(layer, 0);
                    EXPECT_TRUE(DocLayers()->IsVisible(static_cast<uint16_t>(layer)));
                }
                EXPECT_FALSE(DocLayers()->IsVisible(model)) << "the model's layer on the sheet";
                for (uint16_t l = DocLayers()->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); l != LAYER_NONE;
                     l = DocLayers()->GetNextLayer(l, LAYER_KIND_DRAWING, 1, -1))
                    if (DocLayers()->IsVisible(l) && DocLayers()->GetItemKind(l) == LAYER_KIND_DRAWING)
                        EXPECT_NE(std::find(std::begin(sheetLayers), std::end(sheetLayers), l),
                                  std::end(sheetLayers))
                            << "layer " << l << " is shown on the sheet";
                std::vector<std::pair<double, double>> sizes;
                for (const auto& [lo, hi] :
                     Clusters(SheetCurves(false), static_cast<uint16_t>(sheetLayers[3])))
                    sizes.push_back({hi.x - lo.x, hi.y - lo.y});
                for (const auto& [w, h] : std::vector<std::pair<double, double>>{{4, 3}, {4, 2}, {3, 2}}) {
                    const bool found = std::any_of(sizes.begin(), sizes.end(), [&](const auto& s) {
                        return std::fabs(s.first - w) < 1e-3 && std::fabs(s.second - h) < 1e-3;
                    });
                    EXPECT_TRUE(found) << "a view of " << w << " x " << h << " inches in unit " << units[k];
                }
                EXPECT_NEAR(InchesToUnits(4.0, kUnitMillimeters), 101.6, 1e-9);
                ++checked;
                SavePicture(ui::SnapshotClient(window_), "model_to_sheet_unit" + std::to_string(units[k]) + ".png");
                driver().Menu(Cmd(130, 1));  // Edit > Undo
                driver().OnIdle([&, k, block, model] {
                    EXPECT_TRUE(DocLayers()->IsVisible(model)) << "Undo shows the model again";
                    block->SetDeleted(2);
                    next(k + 1);
                });
            });
        });
    };
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        next(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(checked, 2);
}

// The PDF options of a page of the shown layers at the drawing's size, as the Export dialog's
// PDF row gives them unchanged, without attachments.
class ShownLayersPage : public PdfExportOptions {
public:
    bool GetAttachSource() const override { return false; }
    bool GetOpenResult() const override { return false; }
    const std::vector<PdfAttachment>& GetAttachments() const override { return none_; }
    const std::vector<PdfPageLayers>& GetPageLayers() const override { return layers_; }
    const std::vector<PdfPageFormat>& GetPageFormats() const override { return formats_; }
    int32_t GetUnit() const override { return 1; }
    bool SelectionOnly() const override { return false; }

private:
    std::vector<PdfAttachment> none_;
    std::vector<PdfPageLayers> layers_;
    std::vector<PdfPageFormat> formats_;
};

// The half of tests/app/real_model_to_sheet_pdf_road.sh that makes the page to compare with:
// the sheet the real program saved (ZD_M2S_REAL_DOC) opened, the model's layer removed with
// everything on it, and the page of the shown layers exported (to ZD_M2S_REAL_PDF_OUT) as the
// real program exported its own.
TEST_F(ModelToSheetRoad, REAL_TheRealSheetsPageWithoutTheModelsLayer) {
    const char* doc = std::getenv("ZD_M2S_REAL_DOC");
    const char* out = std::getenv("ZD_M2S_REAL_PDF_OUT");
    if (!doc || !out)
        GTEST_SKIP() << "ZD_M2S_REAL_DOC and ZD_M2S_REAL_PDF_OUT name the real run's document and the page";
    InstallLanguage();
    // The real run's screen and the sheet fitted to its window, as Model To Sheet leaves it:
    // texts are written at their size in the window.
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    driver().OnIdle([&] {
        ASSERT_TRUE(FILE_OpenDocument(doc, false));
        // The model's block first, then the shaded copies its views left on the sheet.
        ASSERT_FALSE(Solids().empty());
        const auto model = static_cast<uint16_t>(Solids()[0]->GetLayer());
        EXPECT_FALSE(DocLayers()->IsVisible(model)) << "the real sheet hides the model's layer";
        ASSERT_TRUE(DocLayers()->RemoveLayer(model, 0, 0));
        for (EntData* solid : Solids())
            EXPECT_NE(solid->GetLayer(), model) << "the model's block went with its layer";
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        driver().OnIdle([&] {
            ShownLayersPage page;
            EXPECT_EQ(PdfExport_Write(FileSpec(out), page), 1);
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// A drawing view content that computes nothing: every rebuild of a drawing view fails.
class FailingContent : public DrawingViewContent {
public:
    bool Available() const override { return true; }
    int16_t HiddenLines(EntData*, int16_t, double, int16_t, qenList*, qenList*,
                        const uint8_t*) const override {
        return 0;
    }
};

TEST_F(ModelToSheetRoad, NumberingScaleFailuresAndReopen) {
    InstallLanguage();
    driver().OnIdle([&] {
        ASSERT_NE(AddBlockWithHole(), nullptr);
        // Sheets 1 and 2 are there: the new layers are numbered 3.
        DocLayers()->AddLayer("Sheet 1", 0);
        DocLayers()->AddLayer("Sheet 2", 0);
        gSelect->SelectAllMatching(1, 0);
        SheetSetup setup = Record("A4 Landscape.zd");
        EntData* last = DocEntities()->GetLastEnt();
        ASSERT_EQ(DrawingSheet_Build(&setup, last), DrawingSheetResult::Made);
        for (const char* name : {"Sheet 3", "Title Block 3", "Dimensions 3", "Drawing 3"})
            EXPECT_GE(Layer(name), 0) << name;
        const double full = BorderWidth(static_cast<uint16_t>(Layer("Title Block 3")));
        double total[2] = {0, 0};
        for (EntData* e : SheetCurves(false))
            if (e->GetLayer() == Layer("Drawing 3") && e->IsType(QEN_LINE))
                total[0] += (e->RefPts(1) - e->RefPts(0)).Length();
        Undo_DoUndo(0);
        EXPECT_LT(Layer("Sheet 3"), 0);

        // The window's page set-up takes the title block's sheet: A4 landscape exactly, its
        // corner at the origin, at the wizard's scale.
        ASSERT_NE(gCurrentPageSetup, nullptr);
        EXPECT_NEAR(gCurrentPageSetup->GetSheetWidth(false), 297 / 25.4, 1e-12);
        EXPECT_NEAR(gCurrentPageSetup->GetSheetHeight(false), 210 / 25.4, 1e-12);
        EXPECT_DOUBLE_EQ(gCurrentPageSetup->GetScale(), 1.0);
        // Scale 2: the title block is shrunk to half, the views are made at full size.
        gSelect->SelectAllMatching(1, 0);
        setup = Record("A4 Landscape.zd", 2.0);
        ASSERT_EQ(DrawingSheet_Build(&setup, DocEntities()->GetLastEnt()), DrawingSheetResult::Made);
        EXPECT_DOUBLE_EQ(gCurrentPageSetup->GetScale(), 2.0) << "the shrunk sheet prints full size";
        EXPECT_NEAR(gCurrentPageSetup->GetSheetWidth(false), 297 / 25.4, 1e-12);
        EXPECT_NEAR(BorderWidth(static_cast<uint16_t>(Layer("Title Block 3"))), full / 2, 1e-6);
        for (EntData* e : SheetCurves(false))
            if (e->GetLayer() == Layer("Drawing 3") && e->IsType(QEN_LINE))
                total[1] += (e->RefPts(1) - e->RefPts(0)).Length();
        EXPECT_NEAR(total[1], total[0], 1e-6 * total[0]);

        // Saved, closed and opened again, the sheet is as it was.
        const size_t texts = Texts().size(), curves = SheetCurves(false).size(),
                     hidden = SheetCurves(true).size(), solids = Solids().size();
        EXPECT_GT(solids, 1u) << "the views' shaded blocks are on the sheet";
        const std::string path = Tree("sheet.zd");
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        FILE_ClearDocument();
        ASSERT_TRUE(FILE_OpenDocument(path, false));
        EXPECT_GE(Layer("Drawing 3"), 0);
        EXPECT_EQ(Texts().size(), texts);
        EXPECT_EQ(SheetCurves(false).size(), curves);
        EXPECT_EQ(SheetCurves(true).size(), hidden);
        ASSERT_EQ(Solids().size(), solids);
        // The sheet keeps the model's layer hidden; shown again, the model makes more sheets.
        const auto modelLayer = static_cast<uint16_t>(Solids()[0]->GetLayer());
        EXPECT_FALSE(DocLayers()->IsVisible(modelLayer));
        DocLayers()->SetVisible(modelLayer, true);

        // A template without a selection makes empty views and succeeds.
        gSelect->DeselectAll(1);
        const size_t before = SheetCurves(false).size();
        setup = Record("ANSI A Landscape.zd");
        ASSERT_EQ(DrawingSheet_Build(&setup, DocEntities()->GetLastEnt()), DrawingSheetResult::Made);
        EXPECT_GE(Layer("Title Block 4"), 0);
        EXPECT_TRUE(SheetCurves(true).size() == hidden) << "no new view contents";
        EXPECT_GT(SheetCurves(false).size(), before) << "the border and the title box";
        Undo_DoUndo(0);

        // No plain file name, a missing title block and a failing rebuild change nothing.
        gSelect->SelectAllMatching(1, 0);
        const int undoSteps = DocUndo()->CountUndo();
        setup = Record("../Layouts/A4 Landscape.zd");
        EXPECT_EQ(DrawingSheet_Build(&setup, DocEntities()->GetLastEnt()), DrawingSheetResult::BadName);
        EXPECT_EQ(DocUndo()->CountUndo(), undoSteps);
        setup = Record("Missing.zd");
        EXPECT_EQ(DrawingSheet_Build(&setup, DocEntities()->GetLastEnt()),
                  DrawingSheetResult::NoTitleBlock);
        EXPECT_FALSE(ProductTable::HasFeatureBit2()) << "the history bit is off again";
        EXPECT_LT(Layer("Sheet 4"), 0);
        FailingContent failing;
        const DrawingViewContent* content = DrawingView_InstallContent(&failing);
        gSelect->SelectAllMatching(1, 0);
        setup = Record("A4 Landscape.zd");
        EXPECT_EQ(DrawingSheet_Build(&setup, DocEntities()->GetLastEnt()), DrawingSheetResult::Failed);
        DrawingView_InstallContent(content);
        EXPECT_LT(Layer("Sheet 4"), 0);
        EXPECT_LT(Layer("Drawing 4"), 0);
        EXPECT_TRUE(Live<AuxViewClass>().empty());
        const std::vector<std::string> left = Texts();
        EXPECT_EQ(std::count(left.begin(), left.end(), "Ourselves Ltd"), 1)
            << "only the reopened sheet's title block";
        EXPECT_EQ(DocUndo()->CountUndo(), undoSteps);
        SetDocumentModified(false);
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// File > Print of an A4 landscape sheet on the portrait A4 pages of the program's PDF printer:
// two pages across; qpdf finds the file sound and poppler's picture of page 1 shows the
// border's left side.
TEST_F(ModelToSheetRoad, TheSheetPrintsOverTwoPages) {
    if (std::system("command -v qpdf >/dev/null && command -v pdftoppm >/dev/null") != 0)
        GTEST_SKIP() << "qpdf and pdftoppm (poppler-utils) check the printed file";
    InstallLanguage();
    const std::string pdf = dir.file("sheet.pdf");
    driver().OnIdle([&] {
        ASSERT_NE(AddBlockWithHole(), nullptr);
        gSelect->SelectAllMatching(1, 0);
        SheetSetup setup = Record("A4 Landscape.zd");
        ASSERT_EQ(DrawingSheet_Build(&setup, DocEntities()->GetLastEnt()), DrawingSheetResult::Made);
        ASSERT_NE(gCurrentPageSetup, nullptr);
        gCurrentPageSetup->origin = Pt3D(0, 0, 0);
        gCurrentPageSetup->SetScale(1.0);
        gCurrentPageSetup->SetSheetWidth(297 / 25.4);
        gCurrentPageSetup->SetSheetHeight(210 / 25.4);
        int16_t down = 0, across = 0;
        ASSERT_TRUE(PrintLayout_PageCounts(&down, &across, nullptr, nullptr, 0, 0, -1, 0))
            << "the program's PDF printer gives the page";
        EXPECT_EQ(across, 2);
        EXPECT_EQ(down, 1);
        plat::DialogAnswer print;
        print.kind = DialogKind::PrintSetup;
        print.print.outputFile = pdf;
        session.dialogs().Script(print);
        driver().Menu(Cmd(129, 19));
        driver().OnIdle([&] {
            SetDocumentModified(false);
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system(("test \"$(pdfinfo '" + pdf + "' | awk '/^Pages:/ {print $2}')\" = 2").c_str()), 0)
        << "two pages";
    const std::string pages = dir.file("page");
    ASSERT_EQ(std::system(("pdftoppm -png -r 50 -f 1 -l 1 '" + pdf + "' '" + pages + "'").c_str()), 0);
    plat::Image page;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("page", 0) == 0 && entry.path().extension() == ".png")
            page = plat::Image::Load(entry.path().string());
    ASSERT_FALSE(page.IsNull());
    SavePicture(page, "model_to_sheet-print-page1.png");
    // The border's left side 0.4 inch in (20 pixels at 50 dots per inch), from 0.4 inch below
    // the sheet's top.
    // Rows above the model (whose block lies at the sheet's corner, 2.4 inches high).
    auto inkIn = [&](int x0, int x1) {
        int ink = 0;
        for (int y = 0; y < 280; ++y)
            for (int x = x0; x <= x1; ++x)
                ink += (page.Pixel(x, y) & 0xFF) < 235 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkIn(18, 22), 250) << "the border's left side";
    EXPECT_EQ(inkIn(5, 12), 0) << "nothing left of the border";
}

// With the pages shown, the Select tool's press on the sheet's origin mark drags the sheet; a
// press beside it does not.
TEST_F(ModelToSheetRoad, TheSheetOriginFollowsADragOfItsMark) {
    InstallLanguage();
    auto origin = std::make_shared<POINT>();
    driver().OnIdle([&, origin] {
        window_ = DocWindow();
        ASSERT_NE(gCurrentPageSetup, nullptr);
        gCurrentPageSetup->switches[0] = 1;
        gCurrentPageSetup->origin = Pt3D(0, 0, 0);
        double px = 0, py = 0;
        gCurrentView->ViewToPixelF(0, 0, 0, &px, &py);
        *origin = POINT{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
        // Beside the mark: nothing is dragged.
        driver().Drag(window_, origin->x + 6, origin->y + 6, origin->x + 46, origin->y + 26);
        driver().OnIdle([&, origin] {
            EXPECT_EQ(gCurrentPageSetup->origin.x, 0.0);
            EXPECT_EQ(gCurrentPageSetup->origin.y, 0.0);
            driver().Drag(window_, origin->x + 2, origin->y + 1, origin->x + 42, origin->y + 21);
            driver().OnIdle([&, origin] {
                double px = 0, py = 0;
                gCurrentView->ViewToPixelF(gCurrentPageSetup->origin.x, gCurrentPageSetup->origin.y,
                                           0, &px, &py);
                EXPECT_NEAR(px, origin->x + 42, 2.0);
                EXPECT_NEAR(py, origin->y + 21, 2.0);
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The road of the real check (tests/app/real_model_to_sheet_road.sh): the block document opened,
// Select All (Ctrl+A), Layer > Model to Sheet and the wizard's OK by Return (its first layout,
// A3). With ZD_MODEL_TO_SHEET_REAL_GRAB (and ZD_MODEL_TO_SHEET_REAL_DOC, the document it opened)
// the frame is compared with the real program's grab.
class ModelToSheetRealRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/vorn.lin", Tree("Environ/vorn.lin"));
        CopyTitleBlocks(Tree("Layouts"));
    }
};

TEST_F(ModelToSheetRealRoad, TheBlockOnTheSheetAsTheRealProgramShowsIt) {
    const std::string document = RoadDocument("ZD_MODEL_TO_SHEET_REAL_DOC");
    const char* grab = std::getenv("ZD_MODEL_TO_SHEET_REAL_GRAB");
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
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
                EXPECT_GE(DocLayers()->FindByName("Drawing 1", LAYER_KIND_DRAWING), 0);
                int hidden = 0;
                for (EntData* e : Live(QEN_LINE))
                    hidden += e->Header.drawingViewId == 0 &&
                              e->Header.lineStyle.GetPattern() == gHiddenLinePattern;
                EXPECT_GT(hidden, 0);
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
