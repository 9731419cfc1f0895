// The profile-solid commands of the Solids palette: the dispatcher, the profile pick that turns
// picked curves, a face, a sketch or a text into one profile entity, the shared checks and
// creation steps, the values the commands remember while the program runs, and the Extrude,
// Add, Cutout and Lathe commands with their value-entry bar callbacks.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;
class TextClass;
class qenList;

// Modes of the dispatcher.
constexpr int16_t kProfileModeLathe = 8;
constexpr int16_t kProfileModeExtrude = 9;
constexpr int16_t kProfileModeSweep = 10;
constexpr int16_t kProfileModePipe = 11;
constexpr int16_t kProfileModeLoft = 12;
constexpr int16_t kProfileModeRib = 13;
constexpr int16_t kProfileModeLip = 14;
constexpr int16_t kProfileModeTwoRail = 15;
constexpr int16_t kProfileModeCutout = 21;
constexpr int16_t kProfileModeAdd = 22;
constexpr int16_t kProfileModeThin = 40;
constexpr int16_t kProfileModeThicken = 41;

// The break value a callback sets when it made a solid from typed values.
constexpr uint8_t kBreakSolidFromValues = 66;

// What the commands remember while the program runs (lengths in inches, angles in degrees).
struct SolidCrvValues {
    Pt3D vector{0.0, 0.0, 1.0};
    double length = 1.0;
    double extrudeDraft = 0.0;
    double addDraft = 0.0;
    double cutoutDraft = 0.0;
    double latheAngle = 360.0;
    double latheDraft = 0.0;
    double sweepTwist = 0.0;
    double sweepDraft = 0.0;
    double pipeOuter = 0.5;
    double pipeInner = 0.0;
    bool pipeFirstRun = true;  // Pipe's metric default applies on its first run only
    double thickness = 0.1;
    double secondThickness = 0.1;
    double thinThickness = 0.1;
    double ribDraft = 0.0;
    double loftValue = 1.0;
    // The thin extrusion's first run of the program (its metric default thickness).
    bool thinFirstRun = true;
    // The last thin solid and the last loft the commands made (ids; 0 for none).
    int32_t lastThinId = 0;
    int32_t lastLoftId = 0;
};
SolidCrvValues& SolidCrv_Values();
// Back to the first-run values, the edited solid and last solids forgotten (tests).
void SolidCrv_Reset();

// The extrude method and the add method are the "Last Tools Options" values
// gLastExtrudeSelect and gProtrudeType (curves/tool_opts.h).

// ---- dispatcher and shared steps ---------------------------------------------------------------
// Runs the command of the mode until its loop ends; other modes wait for the next command.
void SolidCrv_RunProfileCommand(int16_t mode);
// The profile pick: faces, curves, polygons, solids, kernel surfaces, groups (and texts when
// allowed); the selection is used when it holds a profile already. True with a profile.
bool SolidCrv_PickProfile(EntData** profile, int32_t* faceId, bool allowText,
                          bool confirmNonCoplanar);
bool SolidCrv_HasProfilePreselection();
bool SolidCrv_ProfileFromSelection(EntData** profile, int32_t* faceId, bool preselected,
                                   bool confirmNonCoplanar);
// False when the user asked to see the open ends (the markers were added, one undo step).
bool SolidCrv_CheckProfiles(qenList* curves);
void SolidCrv_LinkProfileSources(EntData* profile, qenList* list);
void SolidCrv_DiscardProfile(EntData* profile);
// A hidden point marker (style 12) at the point, added to the document and linked to the solid
// as its origin marker; null when it cannot be made.
EntData* SolidCrv_AddOriginMarker(SolidClass* solid, const Pt3D& point);
// Sets the excluded-from-pick byte of every entity of the list.
void SolidCrv_MarkListItems(qenList* list, uint8_t value);
bool SolidCrv_MakeFaceSheet(EntData* source, int32_t faceId, EntData** sheet);
bool SolidCrv_CheckTextFont(TextClass* text);
bool SolidCrv_CheckCoplanar(qenList* list, bool tell);
// A new extrusion solid of kind 4 along the vector (not in the document).
SolidClass* SolidCrv_NewSolid(int32_t faceId, const Pt3D& vector);
// Metric default sizes for documents in millimetres or centimetres.
void SolidCrv_SetDefaultSizes();
// Puts an extrusion's, add's or cutout's values into the entry bar and makes it the edited
// solid.
void SolidCrv_EditSolidFields(SolidClass* solid);
// The edited solid and the entry bar's solid, looked up by id (null when gone or deleted).
SolidClass* SolidCrv_EditedSolid();
SolidClass* SolidCrv_BarSolid();
void SolidCrv_SetBarSolid(SolidClass* solid);
// The undeleted solid of the document with the id; null for none.
SolidClass* SolidCrv_FindSolid(int32_t id);
// The command-active flag of Extrude.
bool SolidCrv_CommandActive();
void SolidCrv_SetCommandActive(bool on);
// Records the entity as made in the open undo command (its undo deletes it again).
void SolidCrv_RecordCreated(EntData* entity);
// The message line's prompt by text number; the selection emptied; the application's second
// key hook (null removes it).
void SolidCrv_Prompt(uint32_t id);
void SolidCrv_EmptySelection();
void SolidCrv_SetKeyHook(int16_t (*hook)(int16_t));
// A field text as a number read without the process locale; false (value untouched) when the
// text is not a number.
bool SolidCrv_FieldNumber(const char* texts, int field, double* value);
// A language text by number ("" when missing).
const char* SolidCrv_Text(uint32_t id);

// ---- Extrude, Add and Cutout -------------------------------------------------------------------
void SolidCrv_Extrude();
void SolidCrv_ExtrudeRun(int16_t method);
void SolidCrv_AddOn();
void SolidCrv_Cutout();
void SolidCrv_ShowExtrudeFields(const Pt3D& vector, double draft);
void SolidCrv_ExtrudeCallback(char texts[kEntryBarTextSize * kEntryBarFields],
                              const uint8_t* kinds, int16_t edited, int16_t reason);
void SolidCrv_AddOnCallback(char texts[kEntryBarTextSize * kEntryBarFields],
                            const uint8_t* kinds, int16_t edited, int16_t reason);
void SolidCrv_CutoutCallback(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* kinds, int16_t edited, int16_t reason);
// The parsers: the five field texts, the changed field, parse-only and the edit undo text.
void SolidCrv_ExtrudeFieldsChanged(const char* texts, int16_t changed, bool parseOnly,
                                   uint32_t undoText);
void SolidCrv_AddOnFieldsChanged(const char* texts, int16_t changed, bool parseOnly,
                                 uint32_t undoText);
void SolidCrv_CutoutFieldsChanged(const char* texts, int16_t changed, bool parseOnly,
                                  uint32_t undoText);
bool SolidCrv_CheckDraftFace(EntData* picked, int32_t faceId);
bool SolidCrv_CheckExtrudeDirection(EntData* profile, const Pt3D& direction, int16_t method);
bool SolidCrv_FinishExtrude(SolidClass* solid, EntData* profile, EntData* target,
                            const Pt3D& direction, int16_t method);
void SolidCrv_ExtrudeFromSelection(double draft);
// Builds an add (kind 219) or a cutout (218) on the target; null after a failure (the target
// drawn again, the solid gone).
SolidClass* SolidCrv_NewAddOn(EntData* target, const Pt3D& vector, EntData* profile,
                              int32_t targetFaceId);
SolidClass* SolidCrv_NewCutout(EntData* target, const Pt3D& vector, EntData* profile);

// ---- Lathe -------------------------------------------------------------------------------------
void SolidCrv_Lathe();
bool SolidCrv_CheckLatheValues();
void SolidCrv_LatheFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* kinds, int16_t edited, int16_t reason);
// Builds a lathe about the axis line; null after a failure (the profile discarded).
SolidClass* SolidCrv_NewLathe(EntData* profile, EntData* axis, int32_t faceId);

// ---- Rib, Lip and Thicken (solid_crv_rib_lip.cpp) --------------------------------------------
void SolidCrv_Rib();
void SolidCrv_Lip();
void SolidCrv_Thicken();
// A rib of the kind (1 one-sided, 2 two-sided, 3 both sides) from the curves to the target
// along the direction; it is in the document, one undo step, and the entry bar's current
// entity. Null after a failure (nothing added, nothing shown).
SolidClass* SolidCrv_NewRib(EntData* target, qenList* curves, const Pt3D& direction,
                            int16_t ribKind, int16_t extend);
void SolidCrv_ShowRibFields();
void SolidCrv_ShowTwoSidedRibFields();
void SolidCrv_ShowThickenFields();
// The parsers: the field texts, the changed field and parse-only.
void SolidCrv_RibFieldsChanged(const char* texts, int16_t changed, bool parseOnly);
void SolidCrv_TwoSidedRibFieldsChanged(const char* texts, int16_t changed, bool parseOnly);
void SolidCrv_ThickenFieldsChanged(const char* texts, int16_t changed, bool parseOnly);
// The Ctrl-tap hooks: the rib's side, and the side option (S1) of a thickened or thin solid.
int16_t SolidCrv_FlipRibSide(int16_t flag);
int16_t SolidCrv_CycleSideOption(int16_t flag);
// One run of the lip picks (kind 1 adds, 0 cuts) until the break flag is raised.
void SolidCrv_LipRun(int16_t lipKind);
// A lip of the kind on the target from the curves at the point, with an edge record for the
// first picked edge of each selected item; null after a failure (nothing left behind).
SolidClass* SolidCrv_NewLip(int16_t lipKind, EntData* target, qenList* curves,
                            const Pt3D& point);
// A solid of kind 242 thickening the entity (a kernel surface, a solid at the faces the
// selection holds for it, or a text) by the remembered thickness; one undo step and the entry
// bar's current entity. Null after a failure (its message shown, nothing left).
SolidClass* SolidCrv_NewThicken(EntData* source);
// The unit tangent of the target's picked edge nearest the lip curves; (1, 0, 0) for none.
Pt3D SolidCrv_LipDirection(EntData* target, qenList* curves);
// The first edge curve of the solid with the edge id; null for none.
EntData* SolidCrv_FindEdgeById(SolidClass* solid, int32_t id);

// ---- Thin extrusion and Loft (solid_crv_thin_loft.cpp) ----------------------------------------
void SolidCrv_ThinExtrude();
void SolidCrv_Loft();
// A new, unlinked thin solid (kind 241) along the vector (not in the document).
SolidClass* SolidCrv_NewThinSolid(const Pt3D& vector, double thickness, int16_t side);
// A loft (kind 226) from the face of the first solid to the face of the second (the same solid
// twice for two of its faces); one undo step, the bar's entity and the last loft. Null after a
// failure (nothing left).
SolidClass* SolidCrv_NewLoft(EntData* first, int32_t firstFace, EntData* second,
                             int32_t secondFace);
void SolidCrv_ShowThinFields(const Pt3D& vector, double length, double thickness);
void SolidCrv_ShowLoftField();
void SolidCrv_ThinFieldsChanged(const char* texts, int16_t changed, bool parseOnly);
void SolidCrv_LoftFieldsChanged(const char* texts, int16_t changed, bool parseOnly);
// Links the thin solid's inputs by LINK_SOLID_THIN: the sketch surface of the first entity
// alone when it has one (a kernel surface, its LINK_SKETCH child), else every entity in order.
void SolidCrv_LinkThinInputs(qenList* inputs, SolidClass* solid);
// A thin solid from the current selection and the typed vector (break value 66 after one).
void SolidCrv_ThinFromSelection();

// ---- the Solids palette's share --------------------------------------------------------------
// Picks a face on the solid (prompt 1212 for mode 1, 1213 otherwise): its id, or 0 (a face of
// another solid is refused with a message; no face raises the break flag).
int32_t SolidCmd_PickSolid(SolidClass* solid, int16_t mode);
// The profile loop's item (0-8) to its dispatcher mode; 0 for item 6 and out of range.
int16_t SolidTool_ProfileMode(int16_t item);
