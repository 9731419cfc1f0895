// The Surfaces palette (menu id 120) with its five pop-ups (menu ids 16 to 20), the loops that
// run their current items, the values the surface commands share, and the steps every surface
// command takes to turn picked curves, edges and surfaces into a new surface entity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/selection/select_set.h"
#include "input/entry_bar.h"
#include "math/pt3d.h"

class ASurfClass;
class EntData;
class PopUpClass;

constexpr int16_t kSurfacesPaletteId = 120;
// The Window menu's item (and window slot) of the Surfaces palette.
constexpr int16_t kSurfacesWindowSlot = 3;
// Menu ids of the pop-ups: primitives (palette item 0), surfaces from curves (1), features
// (2), utilities (3) and local edits (4).
constexpr int16_t kSurfPrimMenu = 16;
constexpr int16_t kSurfMenu = 17;
constexpr int16_t kSurfFeatureMenu = 18;
constexpr int16_t kSurfUtilsMenu = 19;
constexpr int16_t kSurfLocalMenu = 20;

// Items of the "Surf:" pop-up; the branched surface has no button and runs only as the
// pop-up's current item 9.
enum SurfMenuItem : int16_t {
    kSurfItemNet = 0,
    kSurfItemRuled,
    kSurfItemSkin,
    kSurfItemNSided,
    kSurfItemRevolution,
    kSurfItemSwept1,
    kSurfItemSwept2,
    kSurfItemSwept3,
    kSurfItemTube,
    kSurfItemBranched,
};

// One item of a surface pop-up: its picture, its name (language text, also the command's name
// in the shortcut list), its tip and its key name.
struct SurfToolItem {
    int16_t icon;
    uint32_t nameText;
    uint32_t tipText;
    const char* keyName;
};
// The items of a pop-up by menu id (16-20), and of the palette (menu id 120); null otherwise.
const SurfToolItem* SurfMenus_Items(int16_t menuId, int* count);

// Builds palette 120 under the Tools palette (hidden; Window > Surfaces shows it), then the
// pop-ups 17, 19, 16, 20 and 18, and last sets the settings that depend on the document unit.
void SurfMenus_Build();
void SurfPrimMenu_Build();
void SurfMenu_Build();
void SurfUtilsMenu_Build();
void SurfLocalMenu_Build();
void SurfFeatureMenu_Build();
// The palette and a pop-up by menu id; null before they are built.
PopUpClass* SurfMenus_Palette();
PopUpClass* SurfMenus_PopUp(int16_t menuId);
// The Tools palette's bottom edge below which the palette opens: its y + its height + 15.
int16_t SurfMenus_PaletteTop(const PopUpClass* tools);

// The loops of the palette's items 0 to 4. The primitive, Surf and feature loops empty the
// selection (Swept1 keeps it) and run their current item once; the utility and local loops
// empty it once and run items until the break flag stays raised, going on with the item
// chosen in their own pop-up while one ran.
void SurfPrimTool_Run();
void SurfTool_Run();
void SurfFeatureTool_Run();
void SurfUtilsTool_Run();
void SurfLocalTool_Run();

// ---- the shared values (inches and degrees, kept while the program runs) ---------------------
struct SurfCmdSettings {
    double revolutionAngle = 360.0;
    double tubeRadius = 1.0;
    double filletRadius = 0.5;
    double offsetDistance = 0.25;
    double blendValue = 1.0;
    double draftLength = 2.0;
    Pt3D sweepVector{0.0, 0.0, 1.0};
    double sweepLength = 1.0;
    double joinHeal = 0.1;
    double joinStitch = 0.1;
};
SurfCmdSettings& SurfCmd_Settings();
// Unit codes 4 (millimetres, u = 1) and 5 (centimetres, u = 0.1): tube radius and draft length
// 20 u, fillet radius, offset, sweep z and length 10 u, each in document units made inches;
// other codes change nothing.
void SurfCmd_ApplyUnitSettings(int16_t unitCode);
// The tube radius for a view this wide (inches): 5 % of it, a value above 1 rounded to the
// nearest whole number.
double SurfCmd_TubeRadiusForWidth(double viewWidth);
// Settings, pop-ups and commands back to the start state (tests).
void SurfMenus_Reset();

// ---- the common steps ---------------------------------------------------------------------
// The text of a language id (empty without the table).
std::string SurfCmd_Text(uint32_t id);
// The selection set's filter narrowed to curves (flag 1 only), then points (8), polygons (7),
// kernel surfaces (15) and groups (22) set or cleared; kernel surfaces picked by their edges
// (pickFlags 2).
SelFilter SurfCmd_CurveFilter(bool points, bool polygons, bool surfaces, bool groups);
// Shows the prompt and picks with the filter; false when nothing was picked.
bool SurfCmd_Pick(const SelFilter& filter, uint32_t prompt);
// Empties the selection inside a redraw bracket.
void SurfCmd_Deselect();

// One input of a surface: the entity, and whether it is an edge curve made for this surface
// (not in the document until the surface succeeds).
struct SurfInput {
    EntData* entity = nullptr;
    bool madeHere = false;
};
using SurfInputs = std::vector<SurfInput>;
// The input of selection item i: a kernel surface stands for the edge curve of its picked edge
// (the item's first index), made here; other entities as they are. Nothing for a surface whose
// edge gives no curve.
bool SurfCmd_ItemInput(int32_t item, SurfInput* out);
// Every item's input in selection order.
SurfInputs SurfCmd_CollectInputs();
// Cuts the links of the edge curves made here and deletes them.
void SurfCmd_DropMadeInputs(SurfInputs& inputs);
// Whether an entity is an edge curve of the kind the commands make (a kernel curve of
// subtype 1) and not in the document yet.
bool SurfCmd_IsNewEdgeCurve(EntData* entity);

// The document's undeleted surface with the id; null when there is none.
ASurfClass* SurfCmd_FindSurface(int32_t id);
// A new surface of the kind (not in the document); null when it cannot be made.
ASurfClass* SurfCmd_NewSurface(uint8_t kind);
// Links each input to the surface in order (parent the input, the link kind, index 0, flag 1).
void SurfCmd_LinkInputs(ASurfClass* surface, const SurfInputs& inputs, uint8_t link);
// Regenerates the surface. Success: it is added to the document and drawn and recorded as new
// in the undo group (opened with the text and closed here unless the caller holds one open:
// undoText 0), the inputs made here with it. Failure: its links are cut and it is deleted, the
// inputs made here too; with a message text, a message box (OK) with it and the title. The
// surface on success, else null.
ASurfClass* SurfCmd_Commit(ASurfClass* surface, SurfInputs& inputs, uint32_t undoText,
                           uint32_t failText = 0, uint32_t failTitle = 0);
// Records an entity as new in the open undo group.
void SurfCmd_RecordCreated(EntData* entity);

// A typed field's number, read locale-free (an angle's degree sign after it); false (value
// kept) for text that is not one whole finite number.
bool SurfCmd_FieldNumber(const char* texts, int field, double* value);
// An angle field's degrees: a number as above, or the degrees, minutes and seconds the bar
// writes angles in ("22\xB030'"); false (value kept) unless the angle read is finite.
bool SurfCmd_AngleField(const char* texts, int field, double* degrees);

// Runs a command's two sub-modes shown as picture buttons of the message line until the break
// flag stays raised: the remembered choice (a stored value other than 0 or 1 is taken as 0)
// runs, the line's choice becomes the remembered one and a pending break is cleared.
void SurfCmd_RunSubModes(uint8_t* remembered, const int16_t pictures[2], const uint32_t labels[2],
                         void (*run)(int16_t subMode));
