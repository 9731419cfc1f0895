// The XForm tool (cell 12 of the Tools palette): its pop-up of ten commands, the turn that runs
// the chosen one, and what the commands share: the face mode (objects or feature faces of one
// solid), the pick step, the transform list, the hook that switches a pass between moving and
// copying as Control is pressed, the record of the last operation, the feature-face steps and
// the vector steps built from points. One instance of the shared state, reset for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
class PopUpClass;
class SolidClass;
class CPClass;

// The pop-up's items.
constexpr int16_t kXformTranslate = 0;
constexpr int16_t kXformRotate = 1;
constexpr int16_t kXformScale = 2;
constexpr int16_t kXformMirror = 3;
constexpr int16_t kXformPath = 4;
constexpr int16_t kXformLinear = 5;
constexpr int16_t kXformPolar = 6;
constexpr int16_t kXformSpherical = 7;
constexpr int16_t kXformCylindrical = 8;
constexpr int16_t kXformAlign = 9;
constexpr int16_t kXformItems = 10;

// Kinds of the feature-face steps.
constexpr uint8_t kXformFaceMarkerKind = 248;
constexpr uint8_t kXformFaceFeatureKind = 247;

// What the last completed XForm operation did.
struct XformLastOp {
    int16_t copyState = 0;    // 1 while the current pass copies (the hook sets and clears it)
    int16_t opCopyState = 0;  // the copy state the last completed operation used
    int16_t state = 0;        // 0 nothing done in this run, 3 an operation was completed
    Pt3D point;               // base point or centre of the last operation
    Pt3D axis;                // axis of the last rotation
    Pt3D refDirection;        // reference direction of the last path copy
    int16_t basePointFlag = 0;  // the first point of a two-stage input was given
    int16_t undoNumber = -1;  // number of the undo command the last operation made
};

struct XformShared {
    int16_t currentItem = 0;  // the pop-up item being run
    uint8_t oneShot = 0;      // feature faces: the command runs once and builds a feature solid
    EntData* baseSolid = nullptr;
    EntData* marker = nullptr;
    std::vector<int32_t> faceIds;
    int32_t referenceId = 0;
    qenList transformList;    // the entities the next transform applies to
    XformLastOp last;
    int32_t hookStamp = -1;   // the Control stamp the hook saw last; -1 forgets it
    std::string objectPrompt, facePrompt;
    PopUpClass* popup = nullptr;
};
XformShared& Xform_State();
// Everything back to the start of the program's run (tests); the pop-up is the pop-up table's.
void Xform_ResetAll();

// ---- the pop-up and the turn ------------------------------------------------------------
// The pop-up: ten items with their icons, texts, tips and key names, attached to cell 12 of
// the Tools palette (menu id 12), item 0 current, titled by text 1004, named "XForm:".
void XFormMenu_Build();
PopUpClass* Xform_Popup();
// One turn of the tool: the item's command once (with the mode buttons first for items 0, 2,
// 3, 4, 7 and 8); the face mode follows the selection at the start and the mode buttons at
// the end.
void XFormTool_Run();
// The two mode picture buttons every XForm command shows (objects, feature faces): the line's
// fields reset, the buttons defined with the face mode's pressed, the line drawn.
void Xform_PreStep();
// Fields 0 and 1 of the message line: the two mode buttons, interrupting the input when
// operated; the turn then takes the face mode from them.
void Xform_DefineModeButtons();
// The command of an item.
using XformCommand = void (*)();
XformCommand Xform_CommandOf(int16_t item);

// ---- shared state -------------------------------------------------------------------------
// Clears one-shot mode, the marker, the base solid, the face ids and the reference id.
void Xform_ResetState();
// The face mode: 0 objects, 1 feature faces ("gCopyType" of the tool options; any other
// stored value counts as 0).
int32_t Xform_GetFaceMode();
void Xform_SetFaceMode(int32_t mode);
// The entity of the first selection item; null when nothing is selected.
EntData* Select_FirstEntity();

// ---- the pick step ------------------------------------------------------------------------
// Picks when nothing is selected (single points may be picked; in face mode single faces of
// one solid, whose ids are collected). False when nothing was picked or the faces are not of
// one solid.
bool Xform_PickSelection(const char* promptTemplate);
// The object and face prompts from a template: its first "[OpItemType]" replaced by text 5467
// or 5466 (a template without it gives two copies of itself).
void Xform_BuildPickPrompts(const char* promptTemplate);
void Xform_ShowPickPrompt();
// Refills the transform list: every displayable entity that is highlighted or carries
// references, in document order.
void Xform_CollectTransformList();

// ---- the copy-state hook ------------------------------------------------------------------
// The commands' second event hook: a press of Control (a new stamp) switches the pass between
// moving and copying, a second press back; letting go keeps what the press chose, so the pass
// copies when Control was pressed at any time during it, whatever the keys are at the click or
// at Enter. Control that went with another key (a chord, -1 with a non-zero code) is taken
// back. The prompt says which: while copying, its "[...]" part (or its end) tells so. Answers
// 2 for a press, else 0.
int16_t Xform_CopyStateHook(int16_t code);
// A prompt as the copy state reads it: unchanged while moving; while copying, its "[...]" part
// (or, without one, its end) replaced by the note that the pass copies.
std::string Xform_CopyPrompt(const std::string& prompt);
// A new pass of a command: it moves until Control is pressed during it.
void Xform_NewPass();

// ---- feature faces ------------------------------------------------------------------------
// Whether the selection is faces of one solid ("Not solid" box for another entity).
bool Xform_CheckFaceSelection();
// The face ids and reference id from the selection (the design explorer's faces when it put
// them there); false (selection emptied) when they are not faces of one solid.
bool Xform_CollectFeatureFaces();
// The marker sphere (kind 248, radius 0.1 at the origin) in the document, recorded new and
// selected alone; the commands transform it instead of the faces.
EntData* Xform_CreateFaceMarker();
// Builds the face feature (kind 247) on the base solid from the transformed marker (and in copy
// mode the untransformed one); on failure the feature and markers go and the step is undone.
bool Xform_BuildFaceFeature(EntData* marker);
// Adds a pattern solid made by a duplicating command to the base solid's faces; false (the
// pattern deleted, nothing undone) when it cannot be rebuilt.
bool Xform_FinishFacePattern(SolidClass* pattern);

// ---- the temporary work plane of the duplicating commands ------------------------------------
// Option 0 leaves the work plane; 1 to 5 hand back a copy of it in *saved (the caller makes it
// current again and deletes it, Xform_RestoreDuplicatePlane) and make a temporary plane
// current: 1 the plane of a face picked on the first selected entity (its id, -1 when none, and
// parameters into faceId, u, v; without a selection nothing is saved), 2 XY, 3 XZ, 4 YZ through
// the origin, 5 the plane whose normal runs from a first to a second picked point (both handed
// back; they stay unset when the input was broken off). False when an input was broken off.
bool Xform_SetDuplicatePlane(int16_t option, CPClass** saved, Pt3D* first, Pt3D* second,
                             int32_t* faceId, double* u, double* v);
void Xform_RestoreDuplicatePlane(CPClass** saved);

// ---- what the duplicating commands share ------------------------------------------------------
// The most copies a duplicating run makes without asking first.
constexpr int64_t kXformCopiesWithoutAsking = 10000;
// The message line of a duplicating command: the two mode buttons and, with a list id above 0,
// field 2, the choice of the plane option (its value the option plus 1, labelled by the text).
void Xform_DupMessageLine(int16_t list, uint32_t label, int16_t option);
// A stored plane option outside 0..last counts as 0.
int16_t Xform_DupPlaneOption(int16_t* stored, int16_t last);
// The selection of a duplicating run: picked when there is none (prompt template by text id);
// false when the pick ended without one, the message line's operated field then taken over (a
// mode button sets the face mode, field 2 with option given sets *option to its value minus
// 1). In face mode the base solid and the feature faces (one-shot mode); false when the faces
// are not of one solid.
bool Xform_DupTakeSelection(uint32_t pickPrompt, int16_t* option);
// Whether a run of that many copies goes ahead: above kXformCopiesWithoutAsking a Yes/No box
// asks first.
bool Xform_ConfirmCopyCount(int64_t copies);
// Whether Escape was pressed (or the input broken off) since the last look: a run ends there,
// keeping what it made.
bool Xform_DupCancelled();
// Copies of the list's entities under the matrix, in order (solids as linked copies when
// associative), each recorded, added on the current layer and selected; the selection emptied
// before the first copy when first is set; skip is never copied. The number of copies made (a
// copy that cannot be made is passed over).
int32_t Xform_CopyEntitiesByMatrix(qenList* list, const Matrix3D& m, int16_t associative,
                                   bool first, const EntData* skip = nullptr);

// ---- vector steps -------------------------------------------------------------------------
bool Xform_NearlyEqual(double x, double y);
bool Xform_PointsCollinear(const Pt3D& o, const Pt3D& a, const Pt3D& b);
// n = (a - o) x (b - o), not normalised; false with box 5602 "Error" for collinear points.
bool Xform_PlaneNormal3Pt(const Pt3D& o, const Pt3D& a, const Pt3D& b, Pt3D* n);
// The vector of length d along a to b (along the work plane's X axis when they lie closer
// than 0.0001), into w; and the same translation composed before the transform.
void XformVectorAlongPoints(Pt3D* w, const Pt3D& a, const Pt3D& b, double d);
void XformTranslateAlongPoints(Matrix3D* m, const Pt3D& a, const Pt3D& b, double d);
// ---- steps every command takes --------------------------------------------------------------
// A language text.
std::string Xform_Text(uint32_t id);
// Opens the step's undo command (named by the text) and closes it; the close remembers the
// step's command when it was kept, so that typed values redo it only while it is the newest.
void Xform_OpenStep(uint32_t undoText);
void Xform_CloseStep();
bool Xform_LastStepIsNewest();
// One step of a transform: its undo command, in one-shot mode the face marker; the selection
// collected into the transform list (unless the list is kept, as for a redo); the transform
// applied (copies with copy, the new entities into results) and in one-shot mode the face
// feature built. Answers the success flag.
int16_t Xform_ApplyStep(uint32_t undoText, const Matrix3D& m, int16_t copy, bool collect = true,
                        qenList* results = nullptr);
// The entry bar's fields (labels by text id) with the handler that receives typed values.
using XformEntryHandler = void (*)(char* texts, const uint8_t* kinds, int16_t edited,
                                   int16_t reason);
void Xform_ShowEntryFields(int count, const uint32_t* labels, const double* values,
                           const uint8_t* kinds, XformEntryHandler handler);
// Reads a typed field the locale-free way ("%lf": a text that does not parse gives 0); false
// for a value that is not finite (the value is then left alone).
bool Xform_ReadField(const char* text, double* value);
