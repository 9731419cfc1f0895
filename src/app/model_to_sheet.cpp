// Layer > Model to Sheet: the wizard, then in one undo step the four sheet layers, the merged
// title block with its fields filled, and its prepared drawing views of the selection computed
// and dissolved onto the sheet as plain 2D entities.
#include "app/model_to_sheet.h"

#include <string>
#include <vector>

#include "base/document_units.h"
#include "dialogs/sheets/draw_wiz_dlg.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "display/views/saved_views.h"
#include "display/views/view_commands.h"
#include "document/doc_change.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/drawing_sheet.h"
#include "drafting/page_setup_record.h"
#include "drafting/printer_info.h"
#include "drafting/sheet_setup.h"
#include "files/drawing_view_sheet.h"
#include "files/title_block_merge.h"
#include "input/message_line.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kTextMakingView = 3739;
constexpr uint32_t kTextSheet = 3740;
constexpr uint32_t kTextNothingSelected = 3741;
constexpr uint32_t kTextCannotMerge = 3742;
constexpr uint32_t kTextNotAName = 3743;
constexpr uint32_t kTextProgress = 3744;
constexpr uint32_t kTextUndo = 3745;
constexpr uint32_t kTextFinishing = 3746;
constexpr uint32_t kTextFailed = 3747;
constexpr uint32_t kTextFailedTitle = 3748;
// The saved view the sheet is made and shown in (the top view) and the views-menu item the
// views are computed under.
constexpr int16_t kSheetViewSubtype = 3;
constexpr int16_t kViewsMenuItem = 5;
constexpr int16_t kViewFit = 25;
constexpr int16_t kLayerChangeKind = 8;
constexpr int16_t kSelectWithRefresh = 20;

bool AnythingSelected() {
    if (!DocEntities())
        return false;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsHighlighted(255) &&
                                      e->IsDisplayable())
            return true;
    return false;
}

// The name of a prepared view's standard orientation; empty when it has none.
std::string StandardName(AuxViewClass* view) {
    auto* own = dynamic_cast<ViewClass*>(view->OwnedView());
    if (!own)
        return std::string();
    int16_t number = -1;
    int32_t text = 0;
    View_ClassifyOrientation(own->eyePt, own->refPt, own->upPt, &number, &text);
    return number >= 0 && text > 0 ? Menu_Text(static_cast<uint32_t>(text)) : std::string();
}

void Progress(uint32_t text, const std::string& more, int32_t total, int32_t step) {
    std::string line = Menu_Text(text);
    if (!more.empty())
        line += " " + more;
    MsgLine_Progress(1, line.c_str(), total, 0, step);
}

// Every prepared view is set up from the record, given the selection as its sources and
// computed; when all are, each is dissolved onto the sheet and goes.
bool MakeViews(EntData* lastOld, const SheetSetup& setup, int32_t* count) {
    const std::vector<AuxViewClass*> views = DrawingSheet_CollectTemplateViews(lastOld);
    *count = static_cast<int32_t>(views.size()) + 1;
    SetViewFromMenu(kViewsMenuItem);
    const double patternScale = DrawingSheet_DefaultPatternScale(GetCurrentUnit());
    bool made = true;
    // Every view is set up first, so that their hidden lines are computed all at once; each
    // view is then computed in turn as before, taking its lines.
    std::vector<std::string> names;
    for (AuxViewClass* view : views) {
        names.push_back(StandardName(view));
        if (!names.back().empty())
            view->SetName(names.back().c_str());
        DrawingSheet_SetUpView(view, setup, patternScale);
        DrawingSheet_LinkSelectedSources(view);
    }
    std::shared_ptr<void> ahead = DrawingViews_ComputeAhead(views);
    for (size_t i = 0; i < views.size() && made; ++i) {
        AuxViewClass* view = views[i];
        Progress(kTextMakingView, names[i], *count, static_cast<int32_t>(i) + 2);
        if (!view->RebuildPasses()) {
            made = false;
            break;
        }
        view->CenterWindowOnMembers(0);
        if (view->settings.fitFrameToContents)
            view->FitFrameToMembers();
    }
    ahead.reset();  // what no view took goes before the views are dissolved
    if (!made)
        return false;
    ActivateSavedView(1, kSheetViewSubtype, nullptr);
    // The views' solids on the sheet are faceted together once every view is dissolved.
    std::vector<EntData*> sheetSolids;
    for (AuxViewClass* view : views) {
        std::vector<EntData*> members;
        view->ForEachViewEntity(LINK_AUXVIEW_CHILD, &members);
        EntData* lastBefore = DocEntities()->GetLastEnt();
        ExplodeDrawingView(view, &sheetSolids);
        for (EntData* e : DrawingSheet_NewEntities(lastBefore))
            e->SetLayer(static_cast<int16_t>(setup.drawingLayer), nullptr);
        view->SetDeleted(2);
        LinkMgr::UnlinkEntity(view, 0, 0);
        // The view's own members were its working copy; the sheet keeps the dissolved ones.
        for (EntData* m : members)
            m->SetDeleted(2);
    }
    DrawingView_FacetSheetSolids(sheetSolids);
    return true;
}

// The layer page shows the sheet's layers with the drawing layer current: its rebuild lists
// the new layers and marks the current one.
class LayerPageSelection : public SheetLayerPage {
public:
    void SelectLayer(uint16_t /*layer*/, int16_t /*kind*/) override { DELayerMgr_Refresh(0); }
};

// The title block is a named sheet (its layout file is named after a size of DrawSize.ini, "A3
// Landscape.zd"): the window's page set-up takes that sheet, its corner at the title block's
// (the model origin) and at the sheet's scale, so that the sheet is its size exactly on the
// screen's page frame, in print and in the PDF export. A layout of another name keeps the page
// set-up as it was.
void TakeSheetSize(const SheetSetup& setup, double scale) {
    std::string name = setup.layoutName;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    double width = 0, height = 0;
    int16_t code = 1;
    bool metric = false;
    if (!gCurrentPageSetup || !DrawSize_NamedInInches(name, &width, &height, &code, &metric))
        return;
    WindowPageSetup& page = *gCurrentPageSetup;
    page.layoutMode = 1;  // a drawing size
    page.factor = code;
    page.SetSheetWidth(width);
    page.SetSheetHeight(height);
    page.SetScale(scale);
    page.origin = Pt3D(0, 0, 0);
}

}  // namespace

SheetLayerPage& ModelToSheet_LayerPage() {
    static LayerPageSelection page;
    return page;
}

DrawingSheetResult DrawingSheet_MakeLayersAndContents(EntData* lastOld, SheetSetup* setup,
                                                      int32_t* count) {
    int32_t localCount = 0;
    if (!count)
        count = &localCount;
    *count = 1;
    if (!setup || !DrawingSheet_MakeLayers(Menu_Text(kTextSheet), setup))
        return DrawingSheetResult::Failed;
    const TitleBlockMerge merged = TitleBlock_Merge(setup->layoutName);
    if (merged != TitleBlockMerge::Merged)
        return merged == TitleBlockMerge::BadName ? DrawingSheetResult::BadName
                                                  : DrawingSheetResult::NoTitleBlock;
    TitleBlock_ReplaceFieldText(lastOld, "Company Name", setup->companyName);
    TitleBlock_ReplaceFieldText(lastOld, "Drawing Title", setup->drawingTitle);
    DrawingSheet_MoveToLayer(lastOld, setup->titleBlockLayer);
    DrawingSheet_ScaleContents(lastOld, setup);
    const bool made = MakeViews(lastOld, *setup, count);
    if (LayerClass* layers = DocLayers()) {
        // The sheet shows its own layers only: the model's layers (and those of sheets made
        // before) are not drawn across it, on the screen or on a printed or exported page. The
        // undo step gives them back as they were.
        layers->SetAllVisible(false, LAYER_KIND_DRAWING, 1, -1);
        layers->SetCurrentLayer(setup->drawingLayer);
        for (uint16_t layer : {setup->sheetLayer, setup->titleBlockLayer, setup->dimensionsLayer,
                               setup->drawingLayer})
            layers->SetVisible(layer, true);
    }
    DrawingSheet_LayerPage().SelectLayer(setup->drawingLayer, kSelectWithRefresh);
    return made ? DrawingSheetResult::Made : DrawingSheetResult::Failed;
}

DrawingSheetResult DrawingSheet_Build(SheetSetup* setup, EntData* lastOld) {
    if (!setup || !DocEntities())
        return DrawingSheetResult::Failed;
    // A title block is a file of the layouts folder: any other name reads nothing.
    if (!TitleBlock_IsPlainName(setup->layoutName))
        return DrawingSheetResult::BadName;
    int32_t count = 1;
    // The wizard's scale, which the contents' scaling then spends.
    const double sheetScale = setup->scale > 0 ? setup->scale : 1.0;
    Progress(kTextProgress, std::string(), 5, 0);
    UndoList* undo = DocUndo();
    const bool undoOpen = undo && undo->InitList(Menu_Text(kTextUndo).c_str(), 1);
    ActivateSavedView(1, kSheetViewSubtype, nullptr);
    const DrawingSheetResult result = DrawingSheet_MakeLayersAndContents(lastOld, setup, &count);
    Progress(kTextFinishing, std::string(), count, count);
    DrawingSheet_RecordNewEntities(lastOld);
    if (undoOpen)
        undo->CloseList();
    if (gSelect)
        gSelect->DeselectAll(1);
    MsgLine_EndProgress(0);
    if (result != DrawingSheetResult::Made) {
        // Everything the command did goes again: layers, title block and views.
        if (undoOpen)
            Undo_DoUndo(0);
        return result;
    }
    TakeSheetSize(*setup, sheetScale);
    NotifyDocumentChange(kLayerChangeKind, 1);
    DELayerMgr_Refresh(0);
    ActivateSavedView(1, kSheetViewSubtype, nullptr);
    ViewClass::HandleViewCommand(gMainView, kViewFit);
    return result;
}

void DrawingSheet_Create() {
    SheetSetup setup;
    DrawingSheet_InitFields(&setup, gPrefsStore ? gPrefsStore->userCompany.c_str() : "",
                            gPrefsStore ? gPrefsStore->userName.c_str() : "");
    EntData* lastOld = DocEntities() ? DocEntities()->GetLastEnt() : nullptr;
    if (!AnythingSelected()) {
        MsgLine_Show(4, 0, Menu_Text(kTextNothingSelected).c_str());
        return;
    }
    int16_t accepted = 0;
    {
        qenDrawWizDlgC wizard(&setup, 0, 1);
        accepted = wizard.DoModal();
    }
    if (!accepted || !setup.confirmed)
        return;
    switch (DrawingSheet_Build(&setup, lastOld)) {
    case DrawingSheetResult::Made: break;
    case DrawingSheetResult::BadName:
        ShowMessageBox(1, Menu_Text(kTextNotAName).c_str(), Menu_Text(kTextFailedTitle).c_str());
        break;
    case DrawingSheetResult::NoTitleBlock:
        ShowMessageBox(1, (Menu_Text(kTextCannotMerge) + ": " + setup.layoutName).c_str(),
                       Menu_Text(kTextFailedTitle).c_str());
        break;
    case DrawingSheetResult::Failed:
        ShowMessageBox(1, Menu_Text(kTextFailed).c_str(), Menu_Text(kTextFailedTitle).c_str());
        break;
    }
    if (gAppContext)
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
}
