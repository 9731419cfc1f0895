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
constexpr int16_t kProfileModeTwoRail = 15;
constexpr int16_t kProfileModeCutout = 21;
constexpr int16_t kProfileModeAdd = 22;
constexpr int16_t kProfileModeThin = 40;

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

// ---- the Solids palette's share --------------------------------------------------------------
// Picks a face on the solid (prompt 1212 for mode 1, 1213 otherwise): its id, or 0 (a face of
// another solid is refused with a message; no face raises the break flag).
int32_t SolidCmd_PickSolid(SolidClass* solid, int16_t mode);
// The profile loop's item (0-8) to its dispatcher mode; 0 for item 6 and out of range.
int16_t SolidTool_ProfileMode(int16_t item);
