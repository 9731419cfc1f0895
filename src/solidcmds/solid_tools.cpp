// The Solids palette and the loops of its pop-ups.
#include "solidcmds/solid_tools.h"

#include <string>

#include "base/istring.h"
#include "document/selection/select_set.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "select/palette_tools.h"
#include "select/select_tool.h"
#include "shell/app_context.h"
#include "solidcmds/prim_cmd_block.h"
#include "solidcmds/prim_cmd_cylcone.h"
#include "solidcmds/prim_cmd_ellipsoid.h"
#include "solidcmds/prim_cmd_prism.h"
#include "solidcmds/prim_cmd_slab.h"
#include "solidcmds/prim_cmd_sphere.h"
#include "solidcmds/prim_cmd_torus.h"
#include "solidcmds/solid_boolean_cmd.h"
#include "solidcmds/solid_crv.h"
#include "solids/features/feature_regen.h"
#include "solids/solid_class.h"

namespace {

PopUpClass* gPalette = nullptr;
PopUpClass* gPopUps[5] = {};
// The first profile or utility command of the program run takes the metric default sizes.
bool gProfileSizesSet = false;

void SetProfileSizesOnce() {
    if (gProfileSizesSet)
        return;
    gProfileSizesSet = true;
    SolidCrv_SetDefaultSizes();
}

std::string Text(uint32_t id) {
    if (!gIString || !id)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

// The palette's cells: the pictures and names of the five pop-ups.
struct Cell {
    int16_t icon;
    const char* name;
};
constexpr Cell kCells[5] = {
    {13000, "Primitives"}, {13001, "Profiles"}, {13002, "Features"},
    {13003, "Utils"},      {13004, "Face Opts"},
};

// Pictures of the primitives pop-up: one each, in item order.
constexpr int16_t kPrimitiveIcon0 = 13100;

const SolidToolItem kPrimitives[kSolidPrimitiveCount] = {
    {kPrimitiveIcon0 + 0, 3793, "Sphere", PrimCmd_Sphere},
    {kPrimitiveIcon0 + 1, 3795, "Slab", PrimCmd_Slab},
    {kPrimitiveIcon0 + 2, 3794, "Block", PrimCmd_Block},
    {kPrimitiveIcon0 + 3, 3801, "Cylinder", PrimCmd_Cylinder},
    {kPrimitiveIcon0 + 4, 3802, "Cone", PrimCmd_Cone},
    {kPrimitiveIcon0 + 5, 3803, "Torus", PrimCmd_Torus},
    {kPrimitiveIcon0 + 6, 3800, "Prism", PrimCmd_Prism},
    {kPrimitiveIcon0 + 7, 3799, "Pyramid", PrimCmd_Pyramid},
    {kPrimitiveIcon0 + 8, 3792, "Ellipsoid", PrimCmd_Ellipsoid},
};

// The features pop-up: the Boolean commands (later feature commands follow them).
constexpr int16_t kFeatureIcon0 = 13120;
constexpr int kSolidFeatureCount = 3;
const SolidToolItem kFeatures[kSolidFeatureCount] = {
    {kFeatureIcon0 + 0, 3796, "Union", SolidCmd_Unite},
    {kFeatureIcon0 + 1, 3798, "Subtract", SolidCmd_Subtract},
    {kFeatureIcon0 + 2, 3797, "Intersect", SolidCmd_Intersect},
};

// The utilities pop-up: the loop's items 6 to 9 (thicken, loft, rib, lip) are its four
// cells; items 0 to 5 have no command yet.
constexpr int16_t kUtilsIcon0 = 13140;
void RunThicken() { SolidCrv_RunProfileCommand(kProfileModeThicken); }
void RunLoft() { SolidCrv_RunProfileCommand(kProfileModeLoft); }
void RunRib() { SolidCrv_RunProfileCommand(kProfileModeRib); }
void RunLip() { SolidCrv_RunProfileCommand(kProfileModeLip); }
const SolidToolItem kUtils[kSolidUtilsCount] = {
    {kUtilsIcon0 + 0, 3838, "Thicken", RunThicken},
    {kUtilsIcon0 + 1, 3827, "Loft", RunLoft},
    {kUtilsIcon0 + 2, 4760, "Rib", RunRib},
    {kUtilsIcon0 + 3, 4759, "Lip", RunLip},
};

// Runs the item's command once; an item without one (or no item) waits for the next command.
void RunItem(const SolidToolItem* items, int count, int16_t item) {
    if (items && item >= 0 && item < count && items[item].run)
        items[item].run();
    else
        EVT_IdleUntilCommand();
}

int16_t CurrentItem(int16_t paletteItem) {
    PopUpClass* popUp = SolidMenus_PopUp(paletteItem);
    return popUp ? popUp->GetCurrentItem() : -1;
}

}  // namespace

const SolidToolItem* SolidTool_PrimitiveItems() { return kPrimitives; }
const SolidToolItem* SolidTool_UtilsItems() { return kUtils; }

int16_t SolidTool_UtilsLoopItem(int16_t cell) {
    return cell >= 0 && cell < kSolidUtilsCount ? static_cast<int16_t>(cell + kSolidUtilsFirst)
                                                : -1;
}

PopUpClass* SolidMenus_Palette() {
    PopUpClass* p = nullptr;
    return gPalette && PopUp_FindByMenuId(kSolidsPaletteId, &p) && p == gPalette ? gPalette
                                                                                  : nullptr;
}

PopUpClass* SolidMenus_PopUp(int16_t paletteItem) {
    if (paletteItem < 0 || paletteItem > 4)
        return nullptr;
    PopUpClass* p = nullptr;
    return PopUp_FindByMenuId(static_cast<int16_t>(kSolidPrimitivesMenu + paletteItem), &p) ? p
                                                                                           : nullptr;
}

PopUpClass* SolidMenus_BuildPopUp(int16_t paletteItem, const SolidToolItem* items, int count,
                                  const char* title) {
    if (paletteItem < 0 || paletteItem > 4)
        return nullptr;
    auto* popUp = new PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
    popUp->SetCellSize(1, 30, 24);
    for (int i = 0; i < count; ++i)
        popUp->AddItem({items[i].icon, Text(items[i].nameText), Text(items[i].nameText),
                        items[i].keyName});
    popUp->AttachToParent(kSolidsPaletteId, paletteItem,
                          static_cast<int16_t>(kSolidPrimitivesMenu + paletteItem));
    if (!popUp->Create(0)) {
        delete popUp;
        return nullptr;
    }
    if (title)
        popUp->SetTitle(title);
    gPopUps[paletteItem] = popUp;
    return popUp;
}

void SolidMenus_Build() {
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 40, 72);
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(kSolidsPaletteId);
    for (const Cell& cell : kCells)
        palette->AddItem({cell.icon, cell.name, cell.name, cell.name});
    for (int16_t i = 0; i < 5; ++i)
        palette->SetItemLink(i, static_cast<int16_t>(kSolidPrimitivesMenu + i));
    if (!palette->Create(0)) {
        delete palette;
        return;
    }
    palette->SetTitle(Text(1816));
    palette->SetName("Solids:");
    gPalette = palette;
    if (gAppContext)
        gAppContext->SetWindowInSlot(kSolidsWindowSlot, palette->WindowId);
    // The primitives pop-up opens on the Block command.
    if (PopUpClass* primitives =
            SolidMenus_BuildPopUp(0, kPrimitives, kSolidPrimitiveCount, "Prims:"))
        primitives->SetCurrentItem(2);
    SolidMenus_BuildPopUp(1, SolidTool_ProfileItems(), kSolidProfileCount, "Profiles:");
    SolidMenus_BuildPopUp(2, kFeatures, kSolidFeatureCount, "Features:");
    SolidMenus_BuildPopUp(3, kUtils, kSolidUtilsCount, "Utils:");
    SolidMenus_BuildPopUp(4, nullptr, 0, "FaceOpts:");
}

void SolidTool_RunPrimitives() {
    PaletteTools_Enter("SolidTool_RunPrimitives");
    if (gSelect)
        gSelect->DeselectAll(1);
    RunItem(kPrimitives, kSolidPrimitiveCount, CurrentItem(0));
    PaletteTools_Leave();
}

void SolidTool_RunProfiles() {
    PaletteTools_Enter("SolidTool_RunProfiles");
    const int16_t item = CurrentItem(1);
    SetProfileSizesOnce();
    if (item >= 4 && gSelect)
        gSelect->DeselectAll(1);
    RunItem(SolidTool_ProfileItems(), kSolidProfileCount, item);
    PaletteTools_Leave();
}

void SolidTool_RunFeatures() {
    PaletteTools_Enter("SolidTool_RunFeatures");
    RunItem(kFeatures, kSolidFeatureCount, CurrentItem(2));
    PaletteTools_Leave();
}

void SolidTool_RunUtils() {
    PaletteTools_Enter("SolidTool_RunUtils");
    const int16_t item = SolidTool_UtilsLoopItem(CurrentItem(3));
    if (item >= kSolidUtilsFirst) {
        SetProfileSizesOnce();
        if (gSelect)
            gSelect->DeselectAll(1);
        RunItem(kUtils, kSolidUtilsCount, static_cast<int16_t>(item - kSolidUtilsFirst));
    } else {
        EVT_IdleUntilCommand();
    }
    PaletteTools_Leave();
}

void SolidTool_RunLocal() {
    PaletteTools_Enter("SolidTool_RunLocal");
    RunItem(nullptr, 0, CurrentItem(4));
    PaletteTools_Leave();
}

void SolidCmd_EditSelectedSolid(EntData* solid) {
    if (!solid || !solid->IsType(QEN_SOLID)) {
        PrimCmd_EditBlockFields(nullptr);
        return;
    }
    const uint8_t kind = static_cast<SolidClass*>(solid)->GetKind();
    if (kind == SOLID_KIND_EXTRUDE || kind == SOLID_KIND_ADDON || kind == SOLID_KIND_CUTOUT) {
        PrimCmd_EditBlockFields(nullptr);
        SolidCrv_EditSolidFields(static_cast<SolidClass*>(solid));
        return;
    }
    // Blocks show their sizes; every other solid only ends the editing of a block.
    PrimCmd_EditBlockFields(solid);
}

void SolidCmd_SetDefaultSizes() {
    PrimCmd_SetBlockDefaultSizes();
    SolidCrv_SetDefaultSizes();
    PrimCmd_SetSphereDefaultSize();
    PrimCmd_SetCylConeDefaultSizes();
    PrimCmd_SetTorusDefaultSizes();
    PrimCmd_SetPrismDefaultSizes();
    PrimCmd_SetEllipsoidDefaultSizes();
    PrimCmd_SetSlabDefaultSize();
}

void SolidTools_Reset() {
    gPalette = nullptr;
    for (PopUpClass*& p : gPopUps)
        p = nullptr;
    gProfileSizesSet = false;
    PrimCmd_ResetBlock();
    PrimCmd_ResetSphere();
    PrimCmd_ResetCylCone();
    PrimCmd_ResetTorus();
    PrimCmd_ResetPrism();
    PrimCmd_ResetEllipsoid();
    PrimCmd_ResetSlab();
}

namespace {

class SolidCommandsEditor : public SolidValueEditor {
public:
    void EditSolid(EntData* solid) override { SolidCmd_EditSelectedSolid(solid); }
};

} // namespace

SolidValueEditor& SolidCmd_ValueEditor() {
    static SolidCommandsEditor editor;
    return editor;
}
