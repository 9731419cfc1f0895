// The Edit Object palette: its 86 pages in their fixed order, the tabs of the pages that take
// the whole selection, the info line, Apply as one undo step (undone whole when the
// regeneration fails), its control keys, and the commands the rest of the program calls.
#include "dialogs/edit_object/ent_edit_dlg.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "dialogs/edit_object/ent_data_page.h"
#include "dialogs/edit_object/ent_edit_drafting_pages.h"
#include "dialogs/edit_object/ent_edit_instance_pages.h"
#include "dialogs/edit_object/ent_edit_kind_pages.h"
#include "dialogs/edit_object/ent_edit_offset_pages.h"
#include "dialogs/edit_object/ent_edit_page.h"
#include "dialogs/explorer/explorer_refresh.h"
#include "dialogs/edit_object/features/boss_array_pages.h"
#include "dialogs/edit_object/features/draft_parting_pages.h"
#include "dialogs/edit_object/features/feature_pages.h"
#include "dialogs/edit_object/features/profile_pages.h"
#include "dialogs/edit_object/features/primitive_pages.h"
#include "dialogs/edit_object/features/shell_hole_blend_pages.h"
#include "dialogs/edit_object/features/local_op_pages.h"
#include "dialogs/edit_object/features/rib_sketch_skin_pages.h"
#include "dialogs/edit_object/features/warp_stitch_pages.h"
#include "dialogs/edit_object/features/surface_pages.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/entity_names.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/entry_bar.h"
#include "input/tool_events.h"
#include "menus/menu_bar.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace {

// The position of the palette's entry in the menu bar. UncheckMenu also passes kWindowItem to the
// app context as the window slot, so both uses have to keep the same number.
constexpr int16_t kWindowMenu = 138;
constexpr int16_t kWindowItem = 18;
// One section name serves the dialog base, which receives it in the constructor, and the
// DisplayAtStartup flag in the dialogs ini file. Renaming it would leave the stored startup flag
// unread.
constexpr const char* kSection = "Edit Object";

// The single palette that the free operations work on, null until command 1 creates it. Hiding the
// palette keeps the object and this pointer; command 0 and the destructor clear it.
qenEntEditDlgC* gPalette = nullptr;
// Counts the outstanding disable requests, so that nested callers can each disable the palette and
// enable it again. It goes back to zero when command 0 deletes the palette.
int32_t gDisableCount = 0;

// The titles, loaded on the first command and kept for the run.
struct Titles {
    bool loaded = false;
    std::string palette, kind, data, material, display;
};
// The pages and the palette are constructed from the c_str() of these strings, so LoadTitles has
// to run before a palette is built. Loading only once also means the strings are not reassigned
// under those pointers.
Titles gTitles;

void LoadTitles() {
    if (gTitles.loaded)
        return;
    gTitles.palette = IStringRef(1628).Text();
    gTitles.kind = IStringRef(3989).Text();
    gTitles.data = IStringRef(3990).Text();
    gTitles.material = IStringRef(2763).Text();
    gTitles.display = IStringRef(3499).Text();
    gTitles.loaded = true;
}

// The key names of the page kind ids (ids 83 to 93 and 98 to 100 have none).
struct KeyName {
    // The id is compared with the page's GetId() by a linear search, so the order of the rows has
    // no effect on the result.
    int32_t id;
    const char* name;
};
// These names become part of the control keys, as in "TEXT c3" for the third control of page id
// 46. Changing a name changes the key of every control on that page.
constexpr KeyName kKeyNames[] = {
    {10, "ENTDATA"}, {11, "POINT"}, {12, "LINE"}, {13, "CIRCLE"}, {14, "ARC"}, {15, "ELLIPSE"},
    {16, "SPLINE"}, {17, "POLYGON"}, {18, "MeshARB"}, {19, "MeshCCRV"}, {20, "SurfacePLN"},
    {21, "SurfaceREV"}, {22, "SurfaceSWP"}, {23, "SurfacePIPE"}, {24, "DISPLAY"},
    {25, "SolidSPHERE"}, {26, "SolidSLAB"}, {27, "SolidBLOCK"}, {28, "SolidCYLINDER"},
    {29, "SolidCONE"}, {30, "SolidTORUS"}, {31, "SolidPYRAMID"}, {32, "SolidPRISM"},
    {33, "SolidSHELL"}, {34, "SolidFILLET"}, {35, "SolidCHAMFER"}, {36, "SolidHOLE"},
    {37, "SolidBOSS"}, {38, "SolidDRAFT"}, {39, "SolidPARTING"}, {40, "SolidCUTOUT"},
    {41, "SolidADDON"}, {42, "SolidLATHE"}, {43, "SolidEXTRUDE"}, {44, "SolidSWEEP"},
    {45, "SolidPIPE"}, {46, "TEXT"}, {47, "DIMENSION"}, {48, "CONIC"}, {49, "InstanceTRANS"},
    {50, "InstanceSCALE"}, {51, "InstanceMIRROR"}, {52, "InstanceROTATE"}, {53, "SurfaceDRAFT"},
    {54, "SurfacePOLYC"}, {55, "LIGHT"}, {56, "VECTORSPL"}, {57, "SolidLINEARFILLET"},
    {58, "SolidRONLYFILLET"}, {59, "HELIX"}, {60, "SolidLINCHAMFER"}, {61, "SolidANGCHAMFER"},
    {62, "SurfaceTANGENT"}, {63, "SolidVARFILLET"}, {64, "IMAGE"}, {65, "SYMBOL"},
    {66, "SurfaceBLEND"}, {67, "SolidFACEMOVE"}, {68, "SolidTHICKEN"}, {69, "MATERIAL"},
    {70, "SolidDEFORM"}, {71, "DECAL"}, {72, "DimensionBALLOON"}, {73, "DimensionCENTER"},
    {74, "ASSEMBLY"}, {75, "HATCH"}, {76, "DimensionSECTION"}, {77, "AUXVIEW"},
    {78, "SurfaceOFFSET"}, {79, "BEZSPLINE"}, {80, "SolidLOFT"}, {81, "SolidELLIPSOID"},
    {82, "SolidOFFSETFACE"}, {94, "SolidLinearDuplicate"}, {95, "SolidPolarDuplicate"},
    {96, "SolidCylindricalDuplicate"}, {97, "SolidSphericalDuplicate"},
};

// The pages in their order (tabs, load and apply follow it), each made with its title.
enum class Title { Kind, Data, Display, Material };
// Returns a maker instead of a page because a page needs its palette at construction. Only the
// choice of title is captured; the text itself is looked up in gTitles when the maker runs.
template <class Page>
std::function<qenEntEditCtlPage*(qenEntEditDlgC*)> Make(Title title) {
    return [title](qenEntEditDlgC* palette) -> qenEntEditCtlPage* {
        const std::string& text = title == Title::Data       ? gTitles.data
                                  : title == Title::Display  ? gTitles.display
                                  : title == Title::Material ? gTitles.material
                                                             : gTitles.kind;
        // Pages of the Kind title get flags 0, the display, data and material pages get 1. The
        // caller owns the new page; the palette's constructor hands it to AddPage at once.
        return new Page(palette, text.c_str(), title == Title::Kind ? 0 : 1);
    };
}

// The list order becomes the order of pages_, and with it the order in which tabs are added and
// pages are loaded and applied. A page inserted here shifts the position PageAt uses for every
// page after it.
std::vector<std::function<qenEntEditCtlPage*(qenEntEditDlgC*)>> PageMakers() {
    const Title K = Title::Kind;
    return {
        Make<qenPointEditPage>(K), Make<qenLineEditPage>(K), Make<qenCircleEditPage>(K),
        Make<qenArcEditPage>(K), Make<qenEllipseEditPage>(K), Make<qenSplineEditPage>(K),
        Make<qenBezSplineEditPage>(K), Make<qenVectorSplEditPage>(K), Make<qenConicEditPage>(K),
        Make<qenPolygonEditPage>(K), Make<qenHelixEditPage>(K), Make<qenMeshArbEditPage>(K),
        Make<qenMeshCCrvEditPage>(K),
        Make<qenSurfPlnEditPage>(K), Make<qenSurfRevEditPage>(K), Make<qenSurfSweepEditPage>(K),
        Make<qenSurfPipeEditPage>(K), Make<qenSurfDraftEditPage>(K), Make<qenSurfPolyCEditPage>(K),
        Make<qenSurfTangentEditPage>(K), Make<qenSurfBlendEditPage>(K),
        Make<qenSurfOffsetEditPage>(K), Make<qenSurfFaceEditPage>(K), Make<qenSurfSkinEditPage>(K),
        Make<qenSurfDeformEditPage>(K), Make<qenSurfMatchEditPage>(K),
        Make<qenSurfTanCoverEditPage>(K), Make<qenSurfCapPage>(K),
        Make<qenSolSphereEditPage>(K), Make<qenSolBlockEditPage>(K), Make<qenSolSlabEditPage>(K),
        Make<qenSolCylinderEditPage>(K), Make<qenSolConeEditPage>(K), Make<qenSolTorusEditPage>(K),
        Make<qenSolPyramidEditPage>(K), Make<qenSolPrismEditPage>(K), Make<qenSolShellEditPage>(K),
        Make<qenSolBlendMultiEdgeEditPage>(K), Make<qenSolBlend2ValueEditPage>(K),
        Make<qenSolBlend1ValueEditPage>(K), Make<qenSolLinearArrayEditPage>(K),
        Make<qenSolDuplicateEditPage>(K), Make<qenSolHoleEditPage>(K), Make<qenSolBossEditPage>(K),
        Make<qenSolDraftEditPage>(K), Make<qenSolPartingEditPage>(K), Make<qenSolCutoutEditPage>(K),
        Make<qenSolAddonEditPage>(K), Make<qenSolFaceMoveEditPage>(K),
        Make<qenSolThickenEditPage>(K), Make<qenSolDeformEditPage>(K), Make<qenSolLoftEditPage>(K),
        Make<qenSolEllipsoidEditPage>(K), Make<qenSolOffsetFacePage>(K),
        Make<qenSolLatheEditPage>(K), Make<qenSolExtrudeEditPage>(K), Make<qenSolSweepEditPage>(K),
        Make<qenSolPipeEditPage>(K), Make<qenSolBendEditPage>(K), Make<qenSolStitchEditPage>(K),
        Make<qenSolSketchEditPage>(K), Make<qenSolRibEditPage>(K), Make<qenSolTwistEditPage>(K),
        Make<qenSolStretchEditPage>(K), Make<qenSolSkinEditPage>(K),
        Make<qenTextEditPage>(K), Make<qenDimEditPage>(K), Make<qenDimBalloonEditPage>(K),
        Make<qenDimCenterEditPage>(K), Make<qenDimSectionEditPage>(K), Make<qenDimGDTEditPage>(K),
        Make<qenLightEditPage>(K), Make<qenImageEditPage>(K), Make<qenSymbolEditPage>(K),
        Make<qenAssemblyEditPage>(K), Make<qenHatchEditPage>(K), Make<qenInstScaleEditPage>(K),
        Make<qenInstTransEditPage>(K), Make<qenInstMirrorEditPage>(K),
        Make<qenInstRotateEditPage>(K), Make<qenAuxViewEditPage>(K), Make<qenDcmOffsetEditPage>(K),
        Make<qenDecalEditPage>(K),
        Make<qenDisplayEditPage>(Title::Display), Make<qenEntDataEditPage>(Title::Data),
        Make<qenMaterialEditPage>(Title::Material),
    };
}

// Reads the title back from the page, because tabs are remembered and matched by title text. The
// pages made with Title::Kind share one title, so a title does not identify a single page.
std::string PageTitle(const qenCtlPage* page) {
    char title[64] = {};
    page->GetTitle(title, sizeof title);
    return title;
}

}  // namespace

// ---- the palette --------------------------------------------------------------------------------

qenEntEditDlgC::qenEntEditDlgC(uint32_t style, uint32_t flags)
    : qenDialog(100, gTitles.palette.c_str(), Rect16{0, 0, 231, 300}, style, flags, kSection) {
    LoadPlacement(0x10000000u, nullptr);
    tabs_ = new qenTabPgMgrControl(this, kTabs, 0, Rect16{4, 24, 227, 266});
    AddControl(tabs_);
    // The pages are made with a pointer to this palette and after the tab control exists. At this
    // point they are only stored in pages_; LoadSelection decides which of them get a tab.
    for (const auto& make : PageMakers())
        AddPage(make(this));
    // This text is a placeholder that LoadSelection replaces with the entity count and common
    // name.
    AddControl(new qenTextControl(this, kInfoLine, 0, "Entity count info goes here",
                                  Rect16{4, 4, 227, 17}));
    AddControl(new qenPushBtnControl(this, kApply, 0x1, IStringRef(2159).Text(),
                                     Rect16{29, 272, 104, 295}));
    AddControl(new qenPushBtnControl(this, kClose, 0, IStringRef(2221).Text(),
                                     Rect16{127, 272, 201, 295}));
}

qenEntEditDlgC::~qenEntEditDlgC() {
    SavePlacement();
    // The tabs go before the pages are deleted, so the tab control holds no page that has already
    // been freed. DeleteAllTabs removes the tabs only; the page objects belong to pages_ and are
    // freed by the loop below.
    if (tabs_)
        tabs_->DeleteAllTabs();
    for (qenEntEditCtlPage* page : pages_)
        delete page;
    pages_.clear();
    // Clears the shared pointer however the palette came to be deleted, but only if it points to
    // this one, so that destroying another instance does not lose the current palette.
    if (gPalette == this)
        gPalette = nullptr;
}

// Takes ownership: a page stored here is deleted by the palette's destructor. A null page is
// refused with 0 and leaves the list as it was.
int16_t qenEntEditDlgC::AddPage(qenEntEditCtlPage* page) {
    if (!page)
        return 0;
    pages_.push_back(page);
    return 1;
}

// Positions are zero-based in the order of PageMakers. A negative position or one past the end
// gives null, not an out-of-range read.
qenEntEditCtlPage* qenEntEditDlgC::PageAt(int32_t position) const {
    return position >= 0 && position < static_cast<int32_t>(pages_.size())
               ? pages_[static_cast<size_t>(position)]
               : nullptr;
}

// Gives page controls keys built from their page and their position on it, and leaves all other
// controls to the base class. The walk advances through *counter: 0 on entry means that the first
// control, ControlAt(0), is looked at and 1 is stored back.
const char* qenEntEditDlgC::NextControlKey(uint32_t* counter, char* buffer, int16_t length) {
    // Used when the caller gives no usable buffer. It is shared by all such calls, so a returned
    // key is valid only until the next one.
    static char scratch[128];
    char* out = buffer && length > 0 ? buffer : scratch;
    const size_t size = buffer && length > 0 ? static_cast<size_t>(length) : sizeof scratch;
    // The walk visits the dialog's controls in order; the counter names the one being visited.
    const uint32_t next = counter ? *counter + 1 : 1;
    const qenControl* control =
        next <= static_cast<uint32_t>(ControlCount()) ? ControlAt(static_cast<int16_t>(next - 1))
                                                      : nullptr;
    for (const qenEntEditCtlPage* page : pages_) {
        // IndexOfControl is read as a one-based position, with zero or less meaning that the
        // control is not on this page.
        const int16_t position = control ? page->IndexOfControl(control) : 0;
        if (position > 0) {
            if (counter)
                *counter = next;
            std::snprintf(out, size, "%s", EntEditDlg_ControlKeyName(page, position).c_str());
            return out;
        }
    }
    // The counter has not been changed here, so the base class handles the same step of the walk
    // from the same starting value.
    return qenDialog::NextControlKey(counter, buffer, length);
}

// Clears both records of the palette being shown: the app context's window slot and the check mark
// in the menu. HandleItem calls it because closing from inside the dialog does not pass through
// EntEditDlg_Command, which sets the mark itself.
void qenEntEditDlgC::UncheckMenu() {
    if (gAppContext)
        gAppContext->UncheckWindowSlot(kWindowItem);
    qenMenuBar::CheckItem(kWindowMenu, kWindowItem, 0);
}

void qenEntEditDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    switch (id) {
    case kApply:
        if (event->reason == kEvPushed) {
            Apply();
            event->handled = 1;
        }
        return;
    case kClose:
        if (event->reason == kEvPushed) {
            Hide();
            event->handled = 1;
            UncheckMenu();
        }
        return;
    // 100 is the id the constructor gives the dialog itself, so these are events about the whole
    // palette. The group test keeps events of other groups with the same id from being taken as
    // shown or close.
    case 100:
        if (event->group != kEvGroupDlg)
            return;
        if (event->reason == kEvDlgShown) {
            // The selection is loaded when the palette appears, so whatever changed while it was
            // hidden is picked up here.
            EntEditDlg_Update(0);
            if (auto* dlg = dynamic_cast<qenEventDlg*>(event))
                dlg->focusSet = 1;
        } else if (event->reason == kEvDlgClose) {
            tabs_->DeleteAllTabs();
            Hide();
            event->handled = 1;
            UncheckMenu();
        }
        return;
    case kTabs:
        if (event->reason == kEvTabChanged) {
            char title[65] = {};
            if (qenCtlPage* page = tabs_->PageMgr()->CurrentPage())
                page->GetTitle(title, sizeof title);
            // The title is kept so that the next LoadSelection can return to this tab even though
            // it rebuilds all of them. With no current page it becomes empty.
            tabTitle_ = title;
            UpdateApplyState();
        }
        return;
    default:
        // Ids the palette does not know belong to controls on the pages, and the tab control
        // passes them on.
        tabs_->HandleItem(id, event);
        return;
    }
}

// Rebuilds the palette for a set of entities: clears tabs and pages, offers each entity to every
// page, gives the active pages tabs, loads them, then writes the info line. A null selection takes
// a shorter path that only refreshes the active pages and leaves tabs, info line and Apply button
// alone.
void qenEntEditDlgC::LoadSelection(SelectSet* selection, bool highlightedOnly) {
    if (!IsOpen() || IsEnded())
        return;
    if (!selection) {
        for (qenEntEditCtlPage* page : pages_)
            if (page->IsActive())
                page->Refresh();
        return;
    }
    int32_t counted = 0;
    std::string commonName, commonType;
    // Tabs are taken off before the pages are reset and offered the new entities, so no tab is
    // left for a page that turns out not to be active this time.
    tabs_->DeleteAllTabs();
    for (qenEntEditCtlPage* page : pages_)
        page->Reset();
    for (int32_t i = 0; !pages_.empty() && i < selection->GetCount(); ++i) {
        EntData* entity = selection->ItemEntity(i);
        if (!entity || (highlightedOnly && !entity->IsHighlighted(255)) || !entity->IsDeleted(0))
            continue;
        EntData* described = EntEdit_EditableEntity(this, selection, i);
        bool taken = false;
        // Every page is asked, even after one has accepted, because the data, display and material
        // pages can take the same entity as its kind page. Stopping at the first acceptance would
        // keep the later pages from seeing it.
        for (qenEntEditCtlPage* page : pages_)
            taken = page->CanEdit(selection, i) ? true : taken;
        if (!taken || !described)
            continue;
        char name[64] = {};
        char type[64] = {};
        described->GetDefaultName(name, sizeof name, 0);
        BuildEntityName(described->IsType(0), static_cast<uint8_t>(described->IsSubType(255)),
                        type, sizeof type, 0);
        // The first counted entity sets both texts and each later one can only clear them. With
        // names Rim, Rim, Hub the third clears the name, and a fourth Rim does not bring it back;
        // the type is tracked separately and may still be common.
        if (counted == 0) {
            commonName = name;
            commonType = type;
        } else {
            if (!commonName.empty() && commonName != name)
                commonName.clear();
            if (!commonType.empty() && commonType != type)
                commonType.clear();
        }
        ++counted;
    }
    for (qenEntEditCtlPage* page : pages_)
        if (page->IsActive())
            tabs_->AddPage(page);
    // Tries to stay on the tab the user had. If no page with that title is present now, the first
    // page is selected and its title becomes the remembered one.
    if (tabs_->PageMgr()->PageCount() > 0 && !tabs_->SelectPageByTitle(tabTitle_.c_str())) {
        tabs_->SelectPage(0);
        if (qenCtlPage* first = tabs_->PageMgr()->PageAt(0))
            tabTitle_ = PageTitle(first);
    }
    // Every active page is loaded, not just the visible one, because Apply also runs through all
    // active pages.
    for (qenEntEditCtlPage* page : pages_)
        if (page->IsActive())
            page->Load();
    // Only the current tab's page shows its controls.
    if (qenCtlPage* current = tabs_->PageMgr()->CurrentPage())
        current->Activate(1, 0);
    // One string serves a count of exactly 1 and the other every other count, zero included.
    IStringRef word(counted == 1 ? 2333 : 2334);
    char line[256];
    // A common name wins over a common type. If both were cleared, or nothing was counted, the
    // line shows just the count and the word.
    const std::string& common = !commonName.empty() ? commonName : commonType;
    if (!common.empty())
        std::snprintf(line, sizeof line, "%ld %s %s", static_cast<long>(counted), common.c_str(),
                      word.Text());
    else
        std::snprintf(line, sizeof line, "%ld %s", static_cast<long>(counted), word.Text());
    SetItemText(kInfoLine, line);
    // This sets a state from the count alone; UpdateApplyState then replaces it with the answer of
    // the current page, if a page with the remembered title is found.
    EnableItem(kApply, counted > 0 ? 1 : 0);
    UpdateApplyState();
}

// Looks for the first tab page whose title equals tabTitle_ and lets its CanApply decide. If none
// matches, the button keeps the state it had.
void qenEntEditDlgC::UpdateApplyState() {
    qenCtlPageMgr* mgr = tabs_->PageMgr();
    for (int16_t i = 0; i < mgr->PageCount(); ++i) {
        auto* page = dynamic_cast<qenEntEditCtlPage*>(mgr->PageAt(i));
        if (page && PageTitle(page) == tabTitle_) {
            EnableItem(kApply, page->CanApply() ? 1 : 0);
            return;
        }
    }
}

void qenEntEditDlgC::Apply() {
    // Disabled first, so the button cannot be pushed again while the change and the regeneration
    // are running.
    DisableItem(kApply);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(IStringRef(2335).Text(), 1);
    // Applies every active page that is ready, including those behind other tabs, in the order of
    // pages_.
    for (qenEntEditCtlPage* page : pages_)
        if (page->IsActive() && page->CanApply())
            page->Apply();
    // The regeneration runs while the undo list is still open, so what it changes belongs to the
    // same undo step as the edits of the pages.
    const int16_t ok = LinkMgr::UpdateAll(1);
    // Tree refreshing is switched off only while the undo list closes; DEFeatTree_Update below
    // then brings the tree up to date once, after a possible undo.
    if (gAppContext)
        gAppContext->featureTreeRefresh = 0;
    if (undo)
        undo->CloseList();
    if (gAppContext)
        gAppContext->featureTreeRefresh = 1;
    // The list has to be closed before this point, since the undo takes back the step just
    // completed. The tree and the palette are updated afterwards in either case, so they show the
    // restored values after a failure.
    if (!ok) {
        MessageBox(1, IStringRef(1627).Text(), gTitles.palette.c_str());
        Undo_DoUndo(1);
    }
    DEFeatTree_Update(0);
    EntEditDlg_Update(0);
    EVT_Cursor(1, 0, gAppContext ? gAppContext->activeWindow : -1);
    EnableItem(kApply, 1);
}

// ---- the free operations ------------------------------------------------------------------------

qenEntEditDlgC* EntEditDlg_Palette() { return gPalette; }

// Drops the pointer without deleting the palette. From then on the free operations behave as if
// there were none, and command 1 would create a new one.
void EntEditDlg_Forget() { gPalette = nullptr; }

const char* EntEditDlg_KindKeyName(int32_t kindId) {
    for (const KeyName& k : kKeyNames)
        if (k.id == kindId)
            return k.name;
    return nullptr;
}

// Pages with a key name give "NAME cN"; the others use title, id and position, so a page titled
// Edit with id 85 gives "Edit85 c2" for position 2. The id is needed there because many pages
// share a title. A null page gives an empty string.
std::string EntEditDlg_ControlKeyName(const qenEntEditCtlPage* page, int32_t position) {
    if (!page)
        return {};
    char key[128];
    if (const char* name = EntEditDlg_KindKeyName(page->GetId()))
        std::snprintf(key, sizeof key, "%s c%lu", name, static_cast<unsigned long>(position));
    else
        std::snprintf(key, sizeof key, "%s%lu c%lu", PageTitle(page).c_str(),
                      static_cast<unsigned long>(page->GetId()),
                      static_cast<unsigned long>(position));
    return key;
}

// Runs one command and returns 1 if the palette is open afterwards, otherwise -1. Codes: 1 shows,
// -1 hides, -2 toggles, 0 deletes, -5 disables, -4 enables, 99 shows at startup if the ini flag
// says so, 100 stores that flag. Any other code just reports the state and sets the menu mark to
// match.
int16_t EntEditDlg_Command(int16_t code) {
    LoadTitles();
    const std::string ini = FILE_DialogsIniPath();
    // The toggle is turned into show or hide before the chain below, so it follows exactly the
    // same path as those commands.
    if (code == -2)
        code = gPalette && gPalette->IsOpen() ? -1 : 1;
    if (code == 99) {
        if (!ini.empty() && IniFile(ini, false).GetBOOL(kSection, "DisplayAtStartup", false)) {
            // Rewriting the code lets the startup case fall into the show step at the end. Without
            // an ini path or with the flag off it stays 99 and nothing is opened.
            code = 1;
            gBreakFlag = 1;
        }
    } else if (code == 100) {
        if (!ini.empty())
            IniFile(ini).SetBOOL(kSection, "DisplayAtStartup", gPalette && gPalette->IsOpen());
    } else if (code == -1) {
        // The tabs go first, as when the palette is closed: a page takes its marks off the
        // window when it is hidden.
        if (gPalette) {
            gPalette->Tabs()->DeleteAllTabs();
            gPalette->Hide();
        }
    } else if (gPalette && code == 0) {
        delete gPalette;
        gPalette = nullptr;
        gDisableCount = 0;
    } else if (gPalette && code == -4) {
        // An enable without a matching disable beeps and leaves the count at zero, so it never
        // goes negative. After two disables the first enable takes the count from 2 to 1 and the
        // palette stays disabled; the second reaches 0 and enables it.
        if (gDisableCount == 0)
            w32::MessageBeep(0);
        else
            --gDisableCount;
        if (gDisableCount == 0)
            gPalette->Enable(1);
    } else if (gPalette && code == -5) {
        ++gDisableCount;
        gPalette->Enable(0);
    }
    if (code == 1) {
        // An existing palette is reused, with its pages and remembered tab. gPalette has to be set
        // before DoModal, because EntEditDlg_Update, called on the shown event, returns at once
        // when it is null.
        if (!gPalette)
            gPalette = new qenEntEditDlgC(0, 0x08000000u);
        gPalette->DoModal();  // modeless: shown, returns at once
    }
    const int16_t state = gPalette && gPalette->IsOpen() ? 1 : -1;
    qenMenuBar::CheckItem(kWindowMenu, kWindowItem, state == 1 ? 1 : 0);
    return state;
}

// Reloads the open palette from the selection, or with refreshOnly just refreshes the pages
// already active. It does nothing while the palette is hidden or when no window is active (-1).
void EntEditDlg_Update(int16_t refreshOnly) {
    if (!gPalette || !gPalette->IsOpen())
        return;
    // An empty selection is first given the chance to be filled from the highlighted entities, so
    // the palette can show those too.
    if (gSelect && gSelect->GetCount() == 0)
        Select_SelectHighlighted();
    const int16_t window = gAppContext ? gAppContext->activeWindow : -1;
    if (window == -1)
        return;
    // A null gSelect has the same effect as refreshOnly, since LoadSelection treats a null set as
    // a request to refresh.
    gPalette->LoadSelection(refreshOnly ? nullptr : gSelect);
    SelectDrawWindow(window, 0);
}

void EntEditDlg_ShowEntity(EntData* entity) {
    if (!gPalette || !gPalette->IsOpen())
        return;
    // A real selection takes priority over the entity passed in. That case, a null entity and a
    // deleted one all fall back to the normal update.
    if ((gSelect && gSelect->GetCount() > 0) || !entity || entity->IsDeleted(255)) {
        EntEditDlg_Update(0);
        return;
    }
    const int16_t window = gAppContext ? gAppContext->activeWindow : -1;
    if (window == -1)
        return;
    // The entity alone, as a whole, in a set of the palette's own: nothing is selected or
    // drawn highlighted for it.
    SelectSet shown;
    SelHit hit;
    hit.entity = entity;
    hit.kind = 3;
    shown.AddItem(&hit, 0, 0);
    // The false matters: the entity is not highlighted, so a load limited to highlighted entities
    // would skip it. The set is local and gone after this function, so no page may keep its
    // address.
    gPalette->LoadSelection(&shown, false);
    SelectDrawWindow(window, 0);
}

EntryBarListener& EntEditDlg_EntryBarListener() {
    class Listener : public EntryBarListener {
    public:
        void Committed(EntData* entity) override { EntEditDlg_ShowEntity(entity); }
    };
    // One instance, created on the first call and kept until the program ends, so the returned
    // reference stays valid for whoever registers it.
    static Listener listener;
    return listener;
}

// Undoes any collapsed state of an existing palette, then either brings it onto the screen or
// hides it. It never creates a palette.
void EntEditDlg_ResetPlacement(int16_t keepShown) {
    if (!gPalette)
        return;
    gPalette->lrCollapseMode = 0;
    gPalette->tbCollapseMode = 0;
    gPalette->Expand();
    if (keepShown)
        gPalette->KeepOnScreen();
    else
        gPalette->Hide();
}
