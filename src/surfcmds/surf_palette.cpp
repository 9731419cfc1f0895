// The Surfaces palette and its pop-ups, the loops of its five items, the shared settings and the
// common steps of the surface commands.
#include "surfcmds/surf_palette.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "base/text_utils.h"
#include "curves/acurve_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "select/palette_tools.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfcmds/surf_cmd_combine.h"
#include "surfcmds/surf_cmd_curves.h"
#include "surfcmds/surf_cmd_cut.h"
#include "surfcmds/surf_cmd_features.h"
#include "surfcmds/surf_cmd_intersect.h"
#include "surfcmds/surf_cmd_local.h"
#include "surfcmds/surf_cmd_offsets.h"
#include "surfcmds/surf_cmd_plane.h"
#include "surfcmds/surf_cmd_prims.h"
#include "surfcmds/surf_cmd_skins.h"
#include "surfcmds/surf_cmd_sweeps.h"
#include "views/view_class.h"

namespace {

// Builds a palette whose five cells each open a pop-up, reads which pop-up item is current and
// runs the command for it. The tables below drive both halves: their rows supply the icons, string
// ids and key names, and the row positions are the item numbers that the switches test. The
// surface commands share a chain of steps: pick through a filter, turn the selection into inputs,
// create and link a surface, then commit it. The madeHere flag of an input decides who owns its
// curve along that chain. gSettings is handed out by reference, so a change made by one command is
// seen by the others.
PopUpClass* gPalette = nullptr;
SurfCmdSettings gSettings;

// Row i is linked to the pop-up with id kSurfPrimMenu + i, so the rows must keep the order of the
// menu ids and of paletteItem in kPopUps.
const SurfToolItem kPaletteItems[] = {
    {900, 4032, 4033, "Surface Prims"},
    {904, 1579, 1580, "Surface"},
    // Text 4589 is the Fair Spline message: the features cell shows its name as its tip.
    {1700, 4588, 4588, "Surface Features"},
    {1707, 1581, 1582, "Surface Utils"},
    {226, 4590, 4591, "Surface Local"},
};

// The row position selects the case in SurfPrimTool_Run: row 3, the cylinder, runs case 3. Moving
// a row means moving its case too.
const SurfToolItem kPrimItems[] = {
    {900, 1537, 1538, "Plane"},
    {11050, 3717, 3718, "Surf Sphere"},
    {11052, 3719, 3720, "Surf Block"},
    {11053, 3721, 3722, "Surf Cylinder"},
    {11057, 3723, 3724, "Surf Pyramid"},
};

// RunSurfItem dispatches on the kSurfItem constants, so these must stay equal to the row
// positions. Counted from 0, Swept1, Swept2, Swept3 and Tube are rows 5 to 8. The three sweeps
// share name text 1547 and differ in icon, tip and key name.
const SurfToolItem kSurfItems[] = {
    {904, 1543, 1544, "Net"},        {320, 4707, 4708, "Ruled"},
    {903, 1539, 1540, "Skin"},       {905, 1541, 1542, "NSided"},
    {902, 1545, 1546, "Revolution"}, {188, 1547, 1518, "Swept1"},
    {153, 1547, 1519, "Swept2"},     {186, 1547, 1520, "Swept3"},
    {906, 1549, 1550, "Tube"},
};

const SurfToolItem kFeatureItems[] = {
    {899, 1551, 1552, "Offset"},  {187, 1553, 1554, "Blend"},
    {138, 1555, 1556, "Draft"},   {161, 1557, 1558, "Fillet"},
    {5400, 4593, 4594, "Tangent Cover"},
};

// Rows 0 to 7 match the cases of RunUtilsItem.
const SurfToolItem kUtilsItems[] = {
    {1707, 1560, 1561, "Cut"},
    {1701, 1562, 1563, "Project"},
    {1702, 1564, 1565, "Surf/Surf Intersect"},
    {1703, 1566, 1567, "Curve/Surf Intersect"},
    {1705, 1568, 1569, "2DBoolean"},
    {898, 1570, 1571, "Join"},
    {1706, 1572, 1573, "Trim"},
    {327, 4815, 4816, "Silhouette Curve"},
};

// Rows 0 to 4 match the cases of RunLocalItem.
const SurfToolItem kLocalItems[] = {
    {5604, 4499, 4500, "Match Surface"},   {5602, 4501, 4502, "Rebuild Surface"},
    {5603, 4503, 4504, "Untrim Surface"},  {5601, 4505, 4506, "Elevate Surface"},
    {5600, 4507, 4508, "Add Knot Surface"},
};

// Takes the size from the array type, so a count follows its table when rows are added, and
// passing a plain pointer does not compile.
template <int N>
constexpr int Count(const SurfToolItem (&)[N]) {
    return N;
}

// Describes one pop-up: its own menu id, the palette cell it hangs from, its internal name, the
// string id of its title, and its rows.
struct PopUpDesc {
    int16_t menuId;
    int16_t paletteItem;
    const char* name;
    uint32_t title;
    const SurfToolItem* items;
    int count;
};
const PopUpDesc kPopUps[] = {
    {kSurfPrimMenu, 0, "SurfPrim:", 5318, kPrimItems, Count(kPrimItems)},
    {kSurfMenu, 1, "Surf:", 1536, kSurfItems, Count(kSurfItems)},
    {kSurfFeatureMenu, 2, "SurfFeature:", 4592, kFeatureItems, Count(kFeatureItems)},
    {kSurfUtilsMenu, 3, "SurfUtls:", 1559, kUtilsItems, Count(kUtilsItems)},
    {kSurfLocalMenu, 4, "SurfLocal:", 4498, kLocalItems, Count(kLocalItems)},
};

// Null for an id outside kPopUps, which includes the id of the palette itself; callers use that as
// their test for a valid pop-up id.
const PopUpDesc* DescOf(int16_t menuId) {
    for (const PopUpDesc& d : kPopUps)
        if (d.menuId == menuId)
            return &d;
    return nullptr;
}

// Parent and items are set before Create, title and name after it succeeds. The pointer is not
// kept here; later code finds the pop-up again by its menu id through SurfMenus_PopUp.
void BuildPopUp(int16_t menuId) {
    const PopUpDesc* d = DescOf(menuId);
    if (d == nullptr)
        return;
    auto* popUp = new (std::nothrow) PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
    if (popUp == nullptr)
        return;
    popUp->SetCellSize(1, 30, 24);
    popUp->AttachToParent(kSurfacesPaletteId, d->paletteItem, d->menuId);
    for (int i = 0; i < d->count; ++i)
        popUp->AddItem({d->items[i].icon, SurfCmd_Text(d->items[i].nameText),
                        SurfCmd_Text(d->items[i].tipText), d->items[i].keyName});
    if (!popUp->Create(0)) {
        delete popUp;
        return;
    }
    popUp->SetTitle(SurfCmd_Text(d->title));
    popUp->SetName(d->name);
}

// The -1 for a pop-up that does not exist matches no case in the run switches, so they fall to
// their default and wait for a command.
int16_t CurrentItem(int16_t menuId) {
    PopUpClass* p = SurfMenus_PopUp(menuId);
    return p ? p->GetCurrentItem() : -1;
}

// The commands of the pop-ups that are in the program; every other item waits for the next
// command.
void RunSurfItem(int16_t item) {
    switch (item) {
    case kSurfItemNet: SurfCmd_Net(); break;
    case kSurfItemRuled: SurfCmd_Ruled(); break;
    case kSurfItemSkin: SurfCmd_Skin(); break;
    case kSurfItemNSided: SurfCmd_NSided(); break;
    case kSurfItemRevolution: SurfCmd_Revolution(); break;
    case kSurfItemBranched: SurfCmd_Branched(); break;
    case kSurfItemSwept1: SurfCmd_Swept1(); break;
    case kSurfItemSwept2: SurfCmd_Swept2(); break;
    case kSurfItemSwept3: SurfCmd_Swept3(); break;
    case kSurfItemTube: SurfCmd_Tube(); break;
    default: EVT_IdleUntilCommand(); break;
    }
}

// The utilities; an item outside the pop-up waits for the next command.
void RunUtilsItem(int16_t item) {
    switch (item) {
    case 0: SurfCmd_Cut(); break;
    case 1: SurfCmd_Project(); break;
    case 2: SurfCmd_SurfSurfIntersect(); break;
    case 3: SurfCmd_CurveSurfIntersect(); break;
    case 4: SurfCmd_Boolean2D(); break;
    case 5: SurfCmd_Join(); break;
    case 6: SurfCmd_Trim(); break;
    case 7: SurfCmd_Silhouette(); break;
    default: EVT_IdleUntilCommand(); break;
    }
}

// The local edits; an item outside the pop-up waits for the next command.
void RunLocalItem(int16_t item) {
    switch (item) {
    case 0: SurfCmd_Match(); break;
    case 1: SurfCmd_Rebuild(); break;
    case 2: SurfCmd_Untrim(); break;
    case 3: SurfCmd_Elevate(); break;
    case 4: SurfCmd_AddKnot(); break;
    default: EVT_IdleUntilCommand(); break;
    }
}

// Repeats the current item until the break flag is raised. The item is read again on each pass, so
// choosing another one in the pop-up takes effect as soon as the running command returns. Any id
// other than kSurfUtilsMenu is treated as the local menu.
void RunUntilLeft(int16_t menuId, const char* name) {
    PaletteTools_Enter(name);
    SurfCmd_Deselect();
    PopUpClass* popUp = SurfMenus_PopUp(menuId);
    while (!gBreakFlag) {
        if (menuId == kSurfUtilsMenu)
            RunUtilsItem(CurrentItem(menuId));
        else
            RunLocalItem(CurrentItem(menuId));
        // Without a pop-up there is no item to repeat and nothing to resolve a cancel on, so the
        // loop ends after one pass and still reaches PaletteTools_Leave.
        if (popUp == nullptr)
            break;
        PopUp_ResolveCancel(popUp);
    }
    PaletteTools_Leave();
}

}  // namespace

// ---- the palette and its pop-ups -------------------------------------------------------------

const SurfToolItem* SurfMenus_Items(int16_t menuId, int* count) {
    // The palette has no row in kPopUps and is answered separately. For an unknown id the result
    // is null with a count of 0; count itself may be null.
    if (menuId == kSurfacesPaletteId) {
        if (count)
            *count = Count(kPaletteItems);
        return kPaletteItems;
    }
    const PopUpDesc* d = DescOf(menuId);
    if (count)
        *count = d ? d->count : 0;
    return d ? d->items : nullptr;
}

// Stacks the palette 15 below the bottom of the tool palette. With PosY 40 and 8 rows of 24, kind
// 1 gives 40 + 192 + 15 = 247. Kind 2 with margins of 12 and 4 adds those and another 4, giving
// 267.
int16_t SurfMenus_PaletteTop(const PopUpClass* tools) {
    if (tools == nullptr)
        return 72;
    int32_t height = static_cast<int32_t>(tools->GetNumRows()) * tools->bh;
    if (tools->kind == 2)
        height += tools->TopMargin + tools->BottomMargin;
    if (tools->kind != 1)
        height += 4;
    return static_cast<int16_t>(tools->PosY + height + 15);
}

// The pop-ups are built even when the palette could not be created, since they refer to it by id
// and not by pointer.
void SurfMenus_Build() {
    PopUpClass* tools = PopUp_MainToolPalette();
    const int16_t x = tools ? tools->PosX : 40;
    auto* palette =
        new (std::nothrow) PopUpClass(3, POPUP_SKINNED, 3, 1, x, SurfMenus_PaletteTop(tools));
    if (palette != nullptr) {
        palette->SetCellSize(0, 30, 24);
        palette->SetMenuId(kSurfacesPaletteId);
        for (const SurfToolItem& item : kPaletteItems)
            palette->AddItem({item.icon, SurfCmd_Text(item.nameText), SurfCmd_Text(item.tipText),
                              item.keyName});
        for (int16_t i = 0; i < 5; ++i)
            palette->SetItemLink(i, static_cast<int16_t>(kSurfPrimMenu + i));
        // gPalette and the window slot are set only after Create succeeds, so neither refers to a
        // palette that is deleted in the other branch.
        if (palette->Create(0)) {
            palette->SetTitle(SurfCmd_Text(1576));
            palette->SetName("Surfaces:");
            gPalette = palette;
            if (gAppContext)
                gAppContext->SetWindowInSlot(kSurfacesWindowSlot, palette->WindowId);
        } else {
            delete palette;
        }
    }
    // The mesh palette's pop-up that comes between the utilities and the primitives is built
    // by the mesh tools themselves, right after this.
    SurfMenu_Build();
    SurfUtilsMenu_Build();
    SurfPrimMenu_Build();
    SurfLocalMenu_Build();
    SurfFeatureMenu_Build();
    // Must come after SurfMenu_Build, which sets the tube radius from the view width. For unit
    // codes 4 and 5 this call replaces that radius; for other units it stays.
    SurfCmd_ApplyUnitSettings(GetCurrentUnit());
}

void SurfPrimMenu_Build() { BuildPopUp(kSurfPrimMenu); }
void SurfUtilsMenu_Build() { BuildPopUp(kSurfUtilsMenu); }
void SurfLocalMenu_Build() { BuildPopUp(kSurfLocalMenu); }
void SurfFeatureMenu_Build() { BuildPopUp(kSurfFeatureMenu); }

// Also gives the tube a starting radius that suits the current view, or 1.0 when there is no view.
void SurfMenu_Build() {
    BuildPopUp(kSurfMenu);
    gSettings.tubeRadius = gCurrentView ? SurfCmd_TubeRadiusForWidth(gCurrentView->viewMax.x -
                                                                     gCurrentView->viewMin.x)
                                        : 1.0;
}

// gPalette is not cleared when its window goes away, so it is returned only while the lookup by
// menu id still yields the same pointer. Use this function instead of reading gPalette directly.
PopUpClass* SurfMenus_Palette() {
    PopUpClass* p = nullptr;
    return gPalette && PopUp_FindByMenuId(kSurfacesPaletteId, &p) && p == gPalette ? gPalette
                                                                                    : nullptr;
}

PopUpClass* SurfMenus_PopUp(int16_t menuId) {
    if (DescOf(menuId) == nullptr)
        return nullptr;
    PopUpClass* p = nullptr;
    return PopUp_FindByMenuId(menuId, &p) ? p : nullptr;
}

// ---- the loops ----------------------------------------------------------------------------

void SurfPrimTool_Run() {
    // Runs one command per call, unlike RunUntilLeft. Each branch has to come back here so that
    // PaletteTools_Leave balances the Enter.
    PaletteTools_Enter("SurfPrimTool_Run");
    SurfCmd_Deselect();
    switch (CurrentItem(kSurfPrimMenu)) {
    case 0: SurfCmd_Plane(); break;
    case 1: SurfCmd_Sphere(); break;
    case 2: SurfCmd_Block(); break;
    case 3: SurfCmd_Cylinder(); break;
    case 4: SurfCmd_Pyramid(); break;
    default: EVT_IdleUntilCommand(); break;
    }
    PaletteTools_Leave();
}

// Swept1 works on the entities that are already selected, so the selection is kept for it and
// dropped for the other items. The item is read once, so the test and the dispatch cannot
// disagree.
void SurfTool_Run() {
    PaletteTools_Enter("SurfTool_Run");
    const int16_t item = CurrentItem(kSurfMenu);
    if (item != kSurfItemSwept1)
        SurfCmd_Deselect();
    RunSurfItem(item);
    PaletteTools_Leave();
}

void SurfFeatureTool_Run() {
    PaletteTools_Enter("SurfFeatureTool_Run");
    SurfCmd_Deselect();
    switch (CurrentItem(kSurfFeatureMenu)) {
    case 0: SurfCmd_Offset(); break;
    case 1: SurfCmd_Blend(); break;
    case 2: SurfCmd_Draft(); break;
    case 3: SurfCmd_Fillet(); break;
    case 4: SurfCmd_TangentCover(); break;
    default: EVT_IdleUntilCommand(); break;
    }
    PaletteTools_Leave();
}

void SurfUtilsTool_Run() { RunUntilLeft(kSurfUtilsMenu, "SurfUtilsTool_Run"); }
void SurfLocalTool_Run() { RunUntilLeft(kSurfLocalMenu, "SurfLocalTool_Run"); }

// ---- settings -------------------------------------------------------------------------------

SurfCmdSettings& SurfCmd_Settings() { return gSettings; }

// Sets round starting values for two unit codes and leaves the settings alone for others. The
// larger value is 20 in unit 4 or 20 * 0.1 = 2 in unit 5, the smaller one 10 or 1, and both are
// stored after conversion to inches.
void SurfCmd_ApplyUnitSettings(int16_t unitCode) {
    if (unitCode != 4 && unitCode != 5)
        return;
    const double u = unitCode == 4 ? 1.0 : 0.1;
    const double twenty = UnitsToInches(20.0 * u, unitCode);
    const double ten = UnitsToInches(10.0 * u, unitCode);
    gSettings.tubeRadius = twenty;
    gSettings.draftLength = twenty;
    gSettings.filletRadius = ten;
    gSettings.offsetDistance = ten;
    // The z component and the sweep length receive the same value; x and y of the vector are not
    // touched.
    gSettings.sweepVector.z = ten;
    gSettings.sweepLength = ten;
}

// One twentieth of the view width, rounded only above 1. A width of 37 gives 1.85 and so 2; a
// width of 8 gives 0.4, which rounding would turn into a radius of 0.
double SurfCmd_TubeRadiusForWidth(double viewWidth) {
    const double r = 0.05 * viewWidth;
    return r > 1.0 ? std::round(r) : r;
}

// Forgets the palette without deleting it and leaves the pop-ups alone; only the state kept here
// and in the command modules goes back to its start.
void SurfMenus_Reset() {
    gPalette = nullptr;
    gSettings = SurfCmdSettings();
    SurfCmdCurves_Reset();
    SurfCmdSkins_Reset();
    SurfCmdSweeps_Reset();
    SurfCmdOffsets_Reset();
    SurfCmdIntersect_Reset();
    PlaneCmd_Reset();
    SurfCmdPrims_Reset();
    SurfCmdFeatures_Reset();
    SurfCmdCombine_Reset();
    SurfCmdCut_Reset();
    SurfCmdLocal_Reset();
}

// ---- the common steps ---------------------------------------------------------------------

std::string SurfCmd_Text(uint32_t id) {
    if (!gIString || !id)
        return std::string();
    const char* text = gIString->GetString(id);
    // The text is copied before ReleaseString, so the result does not depend on the string table
    // keeping it. A null text becomes an empty string.
    std::string out = text ? text : "";
    gIString->ReleaseString(id);
    return out;
}

// Starts from a copy of the selection's current filter, so settings not named here carry over and
// the selection's own filter stays unchanged. The SELF_ONLY step has to come first, because the
// later steps adjust its result.
SelFilter SurfCmd_CurveFilter(bool points, bool polygons, bool surfaces, bool groups) {
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    SelFilter_Set(&filter, 1, SELF_ONLY);
    SelFilter_Set(&filter, 8, points ? SELF_SET : SELF_CLEAR);
    SelFilter_Set(&filter, QEN_POLYGON, polygons ? SELF_SET : SELF_CLEAR);
    SelFilter_Set(&filter, QEN_ASURFACE, surfaces ? SELF_SET : SELF_CLEAR);
    SelFilter_Set(&filter, QEN_GROUP, groups ? SELF_SET : SELF_CLEAR);
    filter.pickFlags = 2;
    return filter;
}

// True only when the pick succeeded and left at least one item selected, so callers may go on to
// read item 0.
bool SurfCmd_Pick(const SelFilter& filter, uint32_t prompt) {
    MsgLine_Show(1, 0, SurfCmd_Text(prompt).c_str());
    return gSelect != nullptr && gSelect->Pick(&filter, 0, 0) && gSelect->GetCount() > 0;
}

void SurfCmd_Deselect() {
    if (gSelect == nullptr)
        return;
    Select_RedrawBracket(1);
    gSelect->DeselectAll(1);
    Select_RedrawBracket(2);
}

// A surface item yields a new curve linked to the picked edge, marked madeHere: the caller must
// pass it on to SurfCmd_Commit or SurfCmd_DropMadeInputs. Any other entity is passed through
// unowned. On failure out is left as it was.
bool SurfCmd_ItemInput(int32_t item, SurfInput* out) {
    SelHit* hit = gSelect ? gSelect->Item(item) : nullptr;
    if (hit == nullptr || hit->entity == nullptr || out == nullptr)
        return false;
    if (hit->entity->IsType(QEN_ASURFACE)) {
        ACurveClass* curve = MakeLinkedACurve(hit->entity, hit->Index(0));
        if (curve == nullptr)
            return false;
        *out = {curve, true};
        return true;
    }
    *out = {hit->entity, false};
    return true;
}

// Items that give no input are skipped, so the list can be shorter than the selection and its
// positions need not match the item numbers.
SurfInputs SurfCmd_CollectInputs() {
    SurfInputs inputs;
    for (int32_t i = 0; gSelect && i < gSelect->GetCount(); ++i) {
        SurfInput input;
        if (SurfCmd_ItemInput(i, &input))
            inputs.push_back(input);
    }
    return inputs;
}

// Deletes only the curves made for this command. Entries stay in the list with a null entity,
// which makes a second call harmless and is why the other loops over inputs test for null.
void SurfCmd_DropMadeInputs(SurfInputs& inputs) {
    for (SurfInput& input : inputs) {
        if (!input.madeHere || input.entity == nullptr)
            continue;
        // Links go first, so that no other entity stays linked to a deleted curve.
        LinkMgr::UnlinkEntity(input.entity, 0, 0);
        delete input.entity;
        input.entity = nullptr;
    }
}

// Recognizes an edge curve that has not entered the document: an ACurve of subtype 1 missing from
// the entity list. With no entity list, any such curve counts as new.
bool SurfCmd_IsNewEdgeCurve(EntData* entity) {
    return entity != nullptr && entity->IsType(QEN_ACURVE) && entity->IsSubType(1) &&
           (DocEntities() == nullptr || DocEntities()->Find(entity) == nullptr);
}

// Walks the whole entity list, so the cost grows with the document. An entity that is marked
// deleted but still listed is passed over.
ASurfClass* SurfCmd_FindSurface(int32_t id) {
    if (id <= 0)
        return nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e->GetId() == id && e->IsType(QEN_ASURFACE) && !e->IsDeleted(255))
            return static_cast<ASurfClass*>(e);
    }
    return nullptr;
}

// The surface is not yet in the document and belongs to the caller until SurfCmd_Commit takes it.
// Null when memory runs out, which Commit accepts.
ASurfClass* SurfCmd_NewSurface(uint8_t kind) {
    auto* surface = new (std::nothrow) ASurfClass();
    if (surface != nullptr)
        surface->SetSubType(kind);
    return surface;
}

// Links are added in list order, so the order of the inputs is the order of the links on the
// surface.
void SurfCmd_LinkInputs(ASurfClass* surface, const SurfInputs& inputs, uint8_t link) {
    for (const SurfInput& input : inputs)
        if (input.entity != nullptr)
            LinkMgr::AddLink(input.entity, surface, link, 0, 1);
}

// A creation is recorded as UNDO_REMOVE because undoing it means taking the entity out again.
void SurfCmd_RecordCreated(EntData* entity) {
    if (entity == nullptr)
        return;
    // Classes without their own undo recording are recorded by the list itself.
    if (entity->UndoAction(UNDO_REMOVE, 0) == 0 && DocUndo() != nullptr)
        DocUndo()->SaveRemove(entity, 0);
}

// Takes over the surface whatever the outcome: it ends up in the document or is deleted. With
// undoText 0 no undo group is opened here, so a caller can gather several commits in a group of
// its own.
ASurfClass* SurfCmd_Commit(ASurfClass* surface, SurfInputs& inputs, uint32_t undoText,
                           uint32_t failText, uint32_t failTitle) {
    if (surface == nullptr) {
        SurfCmd_DropMadeInputs(inputs);
        return nullptr;
    }
    // Regenerating comes before anything is added to the document or recorded for undo, so a
    // failure only has to unlink and delete. The alert follows the cleanup, and a failText of 0
    // keeps the failure silent.
    if (!surface->Regenerate()) {
        LinkMgr::UnlinkEntity(surface, 0, 0);
        delete surface;
        SurfCmd_DropMadeInputs(inputs);
        if (failText)
            Alerts().Ask(kMessageBoxOk, SurfCmd_Text(failText).c_str(),
                         SurfCmd_Text(failTitle).c_str());
        return nullptr;
    }
    DocEntities()->Add(surface);
    UndoList* undo = undoText ? DocUndo() : nullptr;
    if (undo)
        undo->InitList(SurfCmd_Text(undoText).c_str(), 1);
    surface->Draw(1);
    SurfCmd_RecordCreated(surface);
    // Made curves enter the document only now, in the same undo group as their surface.
    for (SurfInput& input : inputs) {
        if (!input.madeHere || input.entity == nullptr)
            continue;
        DocEntities()->Add(input.entity);
        SurfCmd_RecordCreated(input.entity);
        // The document owns the curve from here on; with the flag cleared, a later
        // SurfCmd_DropMadeInputs on the same list does not delete it.
        input.madeHere = false;
    }
    if (undo)
        undo->CloseList();
    return surface;
}

// The texts are one flat block of fixed-size slots, so field 2 starts at 2 * kEntryBarTextSize.
// The value is written only on success.
bool SurfCmd_FieldNumber(const char* texts, int field, double* value) {
    if (texts == nullptr || value == nullptr || field < 0 || field >= kEntryBarFields)
        return false;
    const char* text = texts + static_cast<size_t>(field) * kEntryBarTextSize;
    // The length is bounded by the slot, so a full slot without a terminator does not run into the
    // next field.
    const char* end = text + strnlen(text, kEntryBarTextSize);
    // from_chars accepts neither leading spaces nor a plus sign, so both are skipped: " +2.5 " is
    // read as 2.5.
    while (text < end && (*text == ' ' || *text == '+'))
        ++text;
    while (end > text && end[-1] == ' ')
        --end;
    // An angle field's text ends in its degree sign (Latin-1 or UTF-8).
    if (end > text && static_cast<unsigned char>(end[-1]) == 0xB0) {
        --end;
        if (end > text && static_cast<unsigned char>(end[-1]) == 0xC2)
            --end;
    }
    double v = 0.0;
    const auto r = std::from_chars(text, end, v);
    // The whole text must be used up: "12in" stops at the i and fails, as does "2,5" at the comma.
    // Empty text, out-of-range numbers such as 1e999, and "inf" or "nan" fail as well.
    if (text == end || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Tries a plain number first and hands the text to ParseAngleText only when that fails.
bool SurfCmd_AngleField(const char* texts, int field, double* degrees) {
    if (SurfCmd_FieldNumber(texts, field, degrees))
        return true;
    // The first call answers false for bad arguments as well as for unreadable text, so the
    // arguments are checked again before the slot is copied.
    if (texts == nullptr || degrees == nullptr || field < 0 || field >= kEntryBarFields)
        return false;
    // The zeroed buffer and the copy of one byte less than its size guarantee a terminator for the
    // parser.
    char text[kEntryBarTextSize] = {};
    std::memcpy(text, texts + static_cast<size_t>(field) * kEntryBarTextSize,
                kEntryBarTextSize - 1);
    double angle = 0.0;
    if (!ParseAngleText(text, &angle, nullptr, nullptr, nullptr) || !std::isfinite(angle))
        return false;
    *degrees = angle;
    return true;
}

// Shows two picture buttons and runs the chosen sub-mode until the break flag is raised. Because
// mode refers to *remembered, a click is kept for the next command: starting at 1, a click on the
// first button makes the next pass run(0) and leaves 0 stored. With a null remembered, the choice
// lasts for this call only.
void SurfCmd_RunSubModes(uint8_t* remembered, const int16_t pictures[2], const uint32_t labels[2],
                         void (*run)(int16_t subMode)) {
    uint8_t local = 0;
    uint8_t& mode = remembered ? *remembered : local;
    // A stored choice that no button stands for would run a sub-mode that reads no input.
    if (mode > 1)
        mode = 0;
    if (gMsgLine) {
        gMsgLine->ResetFields();
        gMsgLine->clickedField = mode;
        for (int i = 0; i < 2; ++i)
            gMsgLine->SetField(kMsgFieldPictureButton, i, 1, pictures[i], 0, "",
                               SurfCmd_Text(labels[i]).c_str());
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    // The sub-mode runs at least once, even when the break flag is already raised.
    do {
        run(mode);
        if (gMsgLine) {
            // The value 2 stands for neither button, so the current mode is marked again and the
            // line redrawn. Other values above 1 leave the mode unchanged.
            if (gMsgLine->clickedField == 2) {
                gMsgLine->clickedField = mode;
                MsgLine_Draw();
            }
            if (gMsgLine->clickedField <= 1)
                mode = gMsgLine->clickedField;
        }
        MessageLine::ClearPendingCancel();
    } while (gBreakFlag == 0);
    if (gMsgLine)
        gMsgLine->Clear();
}
