// The Solids palette (menu id 130) with its five pop-ups (menu ids 25 to 29 on its items 0 to
// 4), the loops that run the current item of each pop-up, and the solid commands' entries that
// the Select tool and the default-size step call.
#pragma once

#include <cstdint>

class EntData;
class PopUpClass;

constexpr int16_t kSolidsPaletteId = 130;
// The Window menu's item (and window slot) of the Solids palette.
constexpr int16_t kSolidsWindowSlot = 4;
// Menu ids of the pop-ups on the palette's items 0 to 4.
constexpr int16_t kSolidPrimitivesMenu = 25;
constexpr int16_t kSolidProfilesMenu = 26;
constexpr int16_t kSolidFeaturesMenu = 27;
constexpr int16_t kSolidUtilsMenu = 28;
constexpr int16_t kSolidFaceOptsMenu = 29;

// One item of a Solids pop-up: its picture, its name (language text), its key name and the
// command it runs (null: the item waits for the next command).
struct SolidToolItem {
    int16_t icon;
    uint32_t nameText;
    const char* keyName;
    void (*run)();
};

// The primitives pop-up's items in the order of SolidTool_RunPrimitives: sphere, slab, block,
// cylinder, cone, torus, prism, pyramid, ellipsoid.
constexpr int kSolidPrimitiveCount = 9;
const SolidToolItem* SolidTool_PrimitiveItems();
// The Profiles pop-up's items in the order of SolidTool_RunProfiles: lathe, extrude, sweep,
// two-rail sweep, cutout, add, skin, pipe (solid_tool_profiles.cpp).
constexpr int kSolidProfileCount = 8;
const SolidToolItem* SolidTool_ProfileItems();

// The Utils pop-up's cells: the utility loop's items 6 to 9 (thicken, loft, rib, lip) in that
// order; the loop's items 0 to 5 have no command and no cell.
constexpr int kSolidUtilsCount = 4;
constexpr int16_t kSolidUtilsFirst = 6;
const SolidToolItem* SolidTool_UtilsItems();
// The utility loop's item of a Utils cell (6-9); -1 for none.
int16_t SolidTool_UtilsLoopItem(int16_t cell);

// Builds the "Solids:" palette (hidden; the Window menu's Solids item shows it) and its five
// pop-ups: the primitives with nine items, the profiles, the features and the utilities; the
// face options still empty.
void SolidMenus_Build();
// The palette (null before it is built) and the pop-up of a palette item (0-4).
PopUpClass* SolidMenus_Palette();
PopUpClass* SolidMenus_PopUp(int16_t paletteItem);
// Builds one pop-up of the palette on its item (0-4) with menu id 25 + item; null when its
// window cannot be made. The builders of the other pop-ups fill theirs through it.
PopUpClass* SolidMenus_BuildPopUp(int16_t paletteItem, const SolidToolItem* items, int count,
                                  const char* title);

// The loops of the palette's items: each runs the current item of its pop-up once; the
// palette's handler runs it again and again until the break flag is raised.
// Primitives: everything is deselected first; an item without a command waits for the next.
// Profiles: the selection is emptied first for the items from cutout on.
void SolidTool_RunPrimitives();
void SolidTool_RunProfiles();
void SolidTool_RunFeatures();
void SolidTool_RunUtils();
void SolidTool_RunLocal();

// Re-opens a selected solid's values in the value-entry bar by its kind (blocks: their three
// sizes; extrusions, adds and cutouts: their vector, length and draft); the Select tool calls
// it when exactly one solid is selected, and with null for any other selection (which ends
// the editing of a block's sizes).
void SolidCmd_EditSelectedSolid(EntData* solid);
// The metric default sizes of the solid commands.
void SolidCmd_SetDefaultSizes();
// Back to the start state (tests).
void SolidTools_Reset();

class SolidValueEditor;
// The solid commands as the Select tool's editor of solids (SelectTool_InstallSolidEditor at
// start-up).
SolidValueEditor& SolidCmd_ValueEditor();
