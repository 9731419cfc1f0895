// The XForm tool: its pop-up and turn, the shared state and the steps its commands share.
#include "select/xform/xform_tool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/istring.h"
#include "base/log.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "select/palette_tools.h"
#include "select/work_plane_picks.h"
#include "select/xform/xform_align.h"
#include "select/xform/xform_apply.h"
#include "select/xform/xform_cylin_spher.h"
#include "select/xform/xform_linear.h"
#include "select/xform/xform_mirror.h"
#include "select/xform/xform_path.h"
#include "select/xform/xform_polar.h"
#include "select/xform/xform_rotate.h"
#include "select/xform/xform_scale.h"
#include "select/xform/xform_translate.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "solids/features/pattern_regen.h"
#include "solids/primitives/prim_classes.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "solids/solid_utils.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_entities.h"

namespace {

// Runs the tool's pop-up commands and holds the state and steps that they share. XFormTool_Run
// resets the turn, settles the face mode, calls the command of the current item and reads the mode
// buttons back before clearing the line. Commands obtain entities through Xform_PickSelection or
// an existing selection, then apply matrices through Xform_ApplyStep, which opens an undo step,
// collects the entities, transforms them, builds a face feature when oneShot is set, and closes
// the step. gState carries the base solid, face ids and last operation between these calls, so the
// selection has to be prepared before a step is applied.
constexpr uint32_t kDupTitle = 25;
constexpr int32_t kYesNoBox = 4;

constexpr const char* kPlaceholder = "[OpItemType]";
constexpr uint32_t kFacesText = 5466;
constexpr uint32_t kObjectsText = 5467;
constexpr uint32_t kTitleText = 1004;
constexpr uint32_t kCollinearText = 5602;
constexpr int32_t kOkBox = 1;
constexpr int16_t kToolCell = 12;
constexpr uint8_t kLinkFaceCopy = 124;  // LINK_ARRAY_COPY: a placement of a face feature
constexpr uint8_t kMarkerRole = 1;
constexpr double kMarkerRadius = 0.1;

// The hook's record of the pass: the copy state before the last press (a press that becomes a
// chord with another key is taken back), whether that press is still down, and the prompt the
// command showed with what the hook made of it.
struct CopyHookRecord {
    int16_t beforePress = 0;
    bool pressDown = false;
    std::string plainPrompt;
    std::string shownPrompt;
};
CopyHookRecord gCopyHook;

// A text or tip number of 0 means that keyName is shown instead. The position of a row is its item
// number, so the order of the table has to agree with the item constants used in Xform_CommandOf.
struct ItemRow {
    int16_t icon;
    uint32_t text;
    uint32_t tip;
    const char* keyName;
};

// Item 9 carries its own literal text and tip.
constexpr ItemRow kItems[kXformItems] = {
    {1451, 1005, 1006, "Translate"},     {1501, 1007, 1008, "Rotate"},
    {222, 1009, 1010, "Scale"},          {1503, 1011, 1012, "Mirror"},
    {1454, 4445, 968, "Path"},           {1453, 969, 4446, "Linear duplicate"},
    {1553, 991, 4447, "Polar Duplicate"}, {990, 5503, 5504, "Spherical"},
    {991, 5505, 5506, "Cylindrical"},    {291, 0, 0, "Align"},
};

XformShared gState;
// Set when a turn defines the mode buttons; without them a clicked field 0 or 1 says nothing about
// the face mode.
bool gModeButtonsShown = false;

// Returns a copy, because the string reference ends with this function.
std::string Text(uint32_t id) {
    IStringRef text(id);
    return text.Text();
}

bool IsSolid(const EntData* e) { return e && e->IsType(QEN_SOLID); }

// RecordEntityUndo is the fallback for an entity whose own UndoAction returns zero; a null entity
// is passed over.
void Record(EntData* e, int16_t kind, int32_t argument) {
    if (e && !e->UndoAction(kind, argument))
        RecordEntityUndo(e, kind, argument, nullptr, 0, nullptr);
}

// Replaces the first placeholder only; a text without one comes back unchanged. "Pick [OpItemType]
// now" with "faces" becomes "Pick faces now".
std::string ReplacePlaceholder(const std::string& text, const std::string& by) {
    const size_t at = text.find(kPlaceholder);
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + by + text.substr(at + std::strlen(kPlaceholder));
}

// Items 0, 2, 3, 4, 7 and 8 show the mode buttons before their command.
bool HasPreStep(int16_t item) {
    return item == kXformTranslate || item == kXformScale || item == kXformMirror ||
           item == kXformPath || item == kXformSpherical || item == kXformCylindrical;
}

}  // namespace

XformShared& Xform_State() { return gState; }

// Back to the state at program start, including the remembered values of the commands that have a
// reset of their own.
void Xform_ResetAll() {
    gState.transformList.RemoveAll(0, 0);
    gState.faceIds.clear();
    gState = XformShared();
    gCopyHook = CopyHookRecord();
    gModeButtonsShown = false;
    Xform_ResetTranslate();
    Xform_ResetRotate();
    Xform_ResetScale();
    Xform_ResetLinear();
    Xform_ResetPath();
}

// ---- the pop-up and the turn ----------------------------------------------------------------

void XFormMenu_Build() {
    auto* popup = new PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
    popup->SetCellSize(1, 30, 24);
    for (const ItemRow& row : kItems) {
        const std::string text = row.text ? Text(row.text) : std::string(row.keyName);
        const std::string tip = row.tip ? Text(row.tip) : std::string(row.keyName);
        popup->AddItem({row.icon, text, tip, row.keyName});
    }
    popup->AttachToParent(kToolsPaletteId, kToolCell, kToolCell);
    // If the window cannot be created the pop-up is freed and the stored pointer set to null, and
    // XFormTool_Run then falls back to item 0.
    if (!popup->Create(0)) {
        delete popup;
        gState.popup = nullptr;
        return;
    }
    popup->Name = "XForm:";
    popup->SetTitle(Text(kTitleText));
    gState.popup = popup;
}

PopUpClass* Xform_Popup() { return gState.popup; }

// An unknown item gives null, and the turn then idles until the next command.
XformCommand Xform_CommandOf(int16_t item) {
    switch (item) {
    case kXformTranslate: return Xform_Translate;
    case kXformRotate: return Xform_Rotate;
    case kXformScale: return Xform_Scale;
    case kXformMirror: return Xform_Mirror;
    case kXformAlign: return Xform_Align;
    case kXformPath: return Xform_Path;
    case kXformLinear: return Xform_LinearDuplicate;
    case kXformPolar: return Xform_PolarDuplicate;
    case kXformSpherical: return Xform_Spherical;
    case kXformCylindrical: return Xform_Cylindrical;
    default: return nullptr;
    }
}

void Xform_DefineModeButtons() {
    if (!gMsgLine)
        return;
    // Preset to the current face mode, so a turn in which no field is operated reads back the same
    // mode. Callers reset the fields before this and draw the line after it.
    gMsgLine->clickedField = static_cast<uint8_t>(Xform_GetFaceMode());
    gMsgLine->SetField(kMsgFieldPictureButton, 0, 1, 989, 0, "", Text(4069).c_str());
    gMsgLine->SetField(kMsgFieldPictureButton, 1, 1, 988, 0, "", Text(5539).c_str());
    gModeButtonsShown = true;
}

void Xform_PreStep() {
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    Xform_DefineModeButtons();
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

void XFormTool_Run() {
    PaletteTools_Enter("XFormTool_Run");
    const int16_t item = gState.popup ? gState.popup->GetCurrentItem() : 0;
    gState.currentItem = item;
    // Clears what the last turn left before the command can look at it, oneShot above all, which
    // would turn an ordinary step into a face feature.
    Xform_ResetState();
    // A selection made before the tool started decides the mode; without one the mode of the last
    // turn stays.
    if (Select_Count(1) && gSelect)
        Xform_SetFaceMode(gSelect->featureFace ? 1 : 0);
    // Cleared before the pre-step and the command, since either may define the buttons and set it
    // again.
    gModeButtonsShown = false;
    if (HasPreStep(item))
        Xform_PreStep();
    if (XformCommand command = Xform_CommandOf(item))
        command();
    else
        EVT_IdleUntilCommand();
    MessageLine::ClearPendingCancel();
    // The mode buttons the turn showed decide the face mode of the next turn.
    if (gMsgLine && gModeButtonsShown && gMsgLine->clickedField < 2)
        Xform_SetFaceMode(gMsgLine->clickedField);
    gModeButtonsShown = false;
    if (gMsgLine)
        gMsgLine->Clear();
    // Selected faces do not stay selected for the next tool; selected objects do.
    if (Xform_GetFaceMode() == 1 && gSelect)
        gSelect->DeselectAll(1);
    PaletteTools_Leave();
}

// ---- shared state -----------------------------------------------------------------------------

void Xform_ResetState() {
    // The last-operation record and the transform list are left alone, since a redo needs both.
    gState.oneShot = 0;
    gState.marker = nullptr;
    gState.baseSolid = nullptr;
    gState.faceIds.clear();
    gState.referenceId = 0;
}

// Any stored value other than 1 reads as object mode, so callers can compare with 0 or 1.
int32_t Xform_GetFaceMode() { return gCopyType == 1 ? 1 : 0; }

void Xform_SetFaceMode(int32_t mode) { gCopyType = mode == 1 ? 1 : 0; }

EntData* Select_FirstEntity() { return gSelect ? gSelect->ItemEntity(0) : nullptr; }

// ---- the pick step ----------------------------------------------------------------------------

void Xform_BuildPickPrompts(const char* promptTemplate) {
    // Both wordings are prepared from one template, so the prompt can follow a change of mode
    // without the template. A null template gives empty prompts.
    const std::string t = promptTemplate ? promptTemplate : "";
    gState.objectPrompt = ReplacePlaceholder(t, Text(kObjectsText));
    gState.facePrompt = ReplacePlaceholder(t, Text(kFacesText));
}

void Xform_ShowPickPrompt() {
    MsgLine_Show(1, 0,
                 (Xform_GetFaceMode() ? gState.facePrompt : gState.objectPrompt).c_str());
}

bool Xform_PickSelection(const char* promptTemplate) {
    Xform_ResetState();
    Xform_BuildPickPrompts(promptTemplate);
    Xform_ShowPickPrompt();
    if (!gSelect)
        return false;
    // The filters are copies of the current one, so the face restrictions do not remain in
    // gSelect.
    SelFilter objects = gSelect->filter;
    SelFilter faces = gSelect->filter;
    objects.pickVertices = 1;
    faces.pickVertices = 1;
    faces.pickFlags = 4;
    faces.requiredCount = 1;
    SelFilter_Set(&faces, QEN_SOLID, SELF_ONLY);
    // Fixed before the pick, so the filter, the one-shot flag and the face collection all follow
    // the same mode even if a mode button is operated meanwhile.
    const bool faceMode = Xform_GetFaceMode() != 0;
    if (!gSelect->Pick(faceMode ? &faces : &objects, 0, 0) || gBreakFlag ||
        gSelect->GetCount() == 0)
        return false;
    gState.oneShot = faceMode ? 1 : 0;
    if (faceMode) {
        gState.baseSolid = Select_FirstEntity();
        // The faces may still be refused, for example when they belong to two solids; then the
        // selection has been cleared as well.
        if (!Xform_CollectFeatureFaces())
            return false;
    }
    return true;
}

// Rebuilds the list in document order: displayable entities that are highlighted or that carry
// references. Each call replaces the former contents, which is why a redo that wants the old
// entities skips it.
void Xform_CollectTransformList() {
    gState.transformList.RemoveAll(0, 0);
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !e->IsDisplayable())
            continue;
        if (e->Header.highlight != 0 || (e->NumRefs > 0 && e->Refs))
            gState.transformList.Append(e);
    }
}

// ---- the copy-state hook ----------------------------------------------------------------------

namespace {

constexpr uint32_t kCopyingNote = 5794;

// The prompt on the message line as the copy state reads it.
void ShowCopyStatePrompt() {
    const char* current = MsgLine_GetPrompt();
    const std::string now = current ? current : "";
    // A prompt the hook did not write is the command's own.
    if (now != gCopyHook.shownPrompt)
        gCopyHook.plainPrompt = now;
    gCopyHook.shownPrompt = Xform_CopyPrompt(gCopyHook.plainPrompt);
    MsgLine_Show(1, 0, gCopyHook.shownPrompt.c_str());
}

}  // namespace

std::string Xform_CopyPrompt(const std::string& prompt) {
    if (gState.last.copyState == 0 || prompt.empty())
        return prompt;
    std::string base = prompt;
    // Cutting at the first bracket removes an earlier note or hint, so the note is not added
    // twice. "Pick a point [Esc]." becomes "Pick a point", and then the note in brackets and a
    // full stop follow.
    const size_t bracket = base.find('[');
    if (bracket != std::string::npos)
        base.resize(bracket);
    while (!base.empty() && (base.back() == ' ' || base.back() == '.'))
        base.pop_back();
    return base + " [" + Text(kCopyingNote) + "].";
}

void Xform_NewPass() {
    // The hook handles -1 as a release before it compares stamps, so with this value the first
    // press of the pass counts as new.
    gState.hookStamp = -1;
    gState.last.copyState = 0;
    gCopyHook = CopyHookRecord();
}

// Reads the Control cell: -1 is a release, 0 no action, any other value the stamp of a press. From
// copy state 0, stamp 7 sets 1 and returns 2; a second call with 7 returns 0. A release with code
// 0 keeps the 1, while one with another code puts the 0 back.
int16_t Xform_CopyStateHook(int16_t code) {
    const int32_t s = gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
    if (s == -1) {
        // Control let go: the pass keeps what the press chose. Control that went with another
        // key (a shortcut, an edit of a field) was no press of its own: taken back.
        if (code != 0 && gCopyHook.pressDown) {
            gState.last.copyState = gCopyHook.beforePress;
            ShowCopyStatePrompt();
        }
        // Cleared on the first release seen, so repeated calls with -1 cannot take the choice back
        // later.
        gCopyHook.pressDown = false;
        return 0;
    }
    // 0: no key action at all; the same stamp: this press was seen already.
    if (s == 0 || s == gState.hookStamp)
        return 0;
    gState.hookStamp = s;
    gCopyHook.beforePress = gState.last.copyState;
    gCopyHook.pressDown = true;
    // Each new press toggles, so a second press in the same pass switches copying off again.
    gState.last.copyState = gState.last.copyState ? 0 : 1;
    ShowCopyStatePrompt();
    return 2;
}

// ---- feature faces ----------------------------------------------------------------------------

bool Xform_CheckFaceSelection() {
    if (!gSelect || gSelect->GetCount() == 0 || !gSelect->ItemEntity(0))
        return false;
    EntData* first = gSelect->ItemEntity(0);
    if (!IsSolid(first)) {
        RunMessageBox("Not solid", "Error", kOkBox);
        return false;
    }
    // There can be several hits on one solid, one for each picked face. A hit on a different
    // entity refuses the whole selection, without a message box.
    for (int32_t i = 1; i < gSelect->GetCount(); ++i)
        if (gSelect->ItemEntity(i) != first)
            return false;
    return true;
}

bool Xform_CollectFeatureFaces() {
    if (!Xform_CheckFaceSelection()) {
        if (gSelect)
            gSelect->DeselectAll(1);
        return false;
    }
    SelHit* first = gSelect->Item(0);
    // The first hit supplies the reference face that LinkBaseAndFaces later stores in the feature.
    gState.referenceId = first->Index(0);
    gState.faceIds.clear();
    // Three sources of face ids: the list of a picked feature face, all indices of a single hit,
    // or the first index of each of several hits. Negative indices are left out: one hit with 3,
    // -1, 8 gives 3 and 8.
    if (gSelect->featureFace) {
        if (gSelect->featureFaces.empty())
            LOGGER_Assert("if(gSelect->DEFeatureFaces.empty())", __FILE__, __LINE__);
        gState.faceIds = gSelect->featureFaces;
    } else if (gSelect->GetCount() == 1) {
        for (int32_t k = 0; k < first->IndexCount(); ++k)
            if (first->Index(k) >= 0)
                gState.faceIds.push_back(first->Index(k));
    } else {
        for (int32_t i = 0; i < gSelect->GetCount(); ++i)
            if (gSelect->Item(i)->Index(0) >= 0)
                gState.faceIds.push_back(gSelect->Item(i)->Index(0));
    }
    return true;
}

// Makes a small sphere at the origin that is transformed in place of the faces. It is recorded for
// removal, so it has to be created inside an open undo step, and it is selected so that it can
// take part in that step.
EntData* Xform_CreateFaceMarker() {
    auto* marker = new SphereClass(Pt3D(0, 0, 0), kMarkerRadius);
    marker->SetKind(kXformFaceMarkerKind);
    if (DocEntities())
        DocEntities()->Add(marker);
    Record(marker, UNDO_REMOVE, 0);
    if (gSelect)
        gSelect->SelectEntity(marker, 1, 1, 1);
    gState.marker = marker;
    return marker;
}

namespace {

void LinkBaseAndFaces(SolidClass* f) {
    // Ties the new feature to its base solid and stores the face ids as parameters; this has to be
    // done before Changed() builds the feature.
    LinkMgr::AddLink(gState.baseSolid, f, LINK_SOLID_FEATURE_ARRAY, 0, 4);
    f->RefId1 = gState.referenceId;
    for (int32_t id : gState.faceIds)
        f->SetParam(SPARAM_ID, id, id, id);
}

// For a feature whose rebuild succeeded. The base solid is recorded before its consumed flag is
// set, then it is erased and the result drawn in its place.
void AddFinished(SolidClass* f) {
    CopySolidData(gState.baseSolid, f);
    Record(f, UNDO_REMOVE, 0);
    Record(gState.baseSolid, UNDO_FLAG, 2);
    gState.baseSolid->Header.consumed = 1;
    gState.baseSolid->Draw(0);
    f->Draw(1);
}

}  // namespace

// Builds the solid that repeats the faces at the markers' places. The marker passed in and the
// selected entities become the placements, each linked once. Xform_ApplyStep passes the marker
// only when copying, so that the starting place counts too.
bool Xform_BuildFaceFeature(EntData* marker) {
    if (!IsSolid(gState.baseSolid))
        return false;
    std::vector<EntData*> placements;
    if (marker)
        placements.push_back(marker);
    for (int32_t i = 0; gSelect && i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i)) {
            e->SetSubType(kXformFaceMarkerKind);
            if (std::find(placements.begin(), placements.end(), e) == placements.end())
                placements.push_back(e);
        }
    auto* f = new SolidClass();
    f->SetKind(kXformFaceFeatureKind);
    LinkBaseAndFaces(f);
    // Keeps the number of the pop-up item that made the feature.
    f->S1 = gState.currentItem;
    for (EntData* e : placements)
        LinkMgr::AddLink(f, e, kLinkFaceCopy, 0, kMarkerRole);
    if (DocEntities())
        DocEntities()->Add(f);
    if (f->Changed()) {
        AddFinished(f);
        // In a move the marker is not passed in as an argument, so it is marked as consumed
        // separately from the placements.
        if (gState.marker)
            gState.marker->Header.consumed = 1;
        for (EntData* e : placements)
            e->Header.consumed = 1;
        return true;
    }
    // The failed feature is unlinked before it is marked as deleted, its placements are deleted
    // and erased, and the open undo step is aborted.
    LinkMgr::UnlinkEntity(f, 0, 0);
    f->SetDeleted(2);
    for (EntData* e : placements) {
        e->SetDeleted(2);
        e->Draw(0);
    }
    if (DocUndo())
        DocUndo()->AbortOpen();
    return false;
}

bool Xform_FinishFacePattern(SolidClass* f) {
    if (!f || !IsSolid(gState.baseSolid))
        return false;
    // Has to run before RefId1 is set below, because it writes the reference face into the same
    // field.
    LinkBaseAndFaces(f);
    // The rebuild turns a pattern onto the normal of its array face: the face of the picked
    // work plane (extra short 0) when there is one, never the first feature face.
    f->RefId1 = f->ExtraShort[0] > 0 ? f->ExtraShort[0] : 0;
    if (DocEntities())
        DocEntities()->Add(f);
    if (!f->Changed()) {
        // Unlike Xform_BuildFaceFeature, a failure here leaves the undo step to the caller.
        LinkMgr::UnlinkEntity(f, 0, 0);
        f->SetDeleted(2);
        return false;
    }
    AddFinished(f);
    return true;
}

// ---- the temporary work plane ------------------------------------------------------------------

bool Xform_SetDuplicatePlane(int16_t option, CPClass** saved, Pt3D* first, Pt3D* second,
                             int32_t* faceId, double* u, double* v) {
    // The outputs get their empty values first, so the caller can read them after any return, also
    // when the plane was not changed.
    if (faceId)
        *faceId = -1;
    if (u)
        *u = 0;
    if (v)
        *v = 0;
    if (saved)
        *saved = nullptr;
    // An option outside 1 to 5 means the current work plane: the result is true and *saved stays
    // null, which makes the later restore do nothing.
    if (option < 1 || option > 5 || !gWorkPlane || !saved)
        return true;
    // The copy belongs to the caller through *saved. It is set before any input runs, so a false
    // return can still leave a copy, and Xform_RestoreDuplicatePlane has to be called then too.
    auto* copy = new CPClass(static_cast<uint8_t>(gWorkPlane->GetKind()));
    copy->CopyFrom(gWorkPlane);
    copy->Header.id = gWorkPlane->Header.id;
    *saved = copy;
    switch (option) {
    case 1: {
        EntData* first = Select_FirstEntity();
        // Without a selected entity there are no faces to take a plane from; the copy is dropped
        // and the current plane stays.
        if (!first) {
            delete copy;
            *saved = nullptr;
            return true;
        }
        const int32_t id = WorkPlaneFromFaces_Run(first, u, v);
        if (faceId)
            *faceId = id;
        return !gBreakFlag;
    }
    case 2:
    case 3:
    case 4: {
        // Indexed by option - 2. Option 4 takes the last pair: X is (0,1,0) and the normal
        // (1,0,0), so Y is normal x X = (0,0,1), the YZ plane.
        static const Pt3D kX[3] = {Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
        static const Pt3D kN[3] = {Pt3D(0, 0, 1), Pt3D(0, 1, 0), Pt3D(1, 0, 0)};
        // The normals as given; Y is normal x X (a right-handed frame: for the XZ plane that
        // is -Z).
        CPClass plane(Pt3D(), kX[option - 2], kN[option - 2]);
        SetCurrentWorkPlane(&plane, 1);
        return true;
    }
    default: {
        MsgLine_Show(1, 0, Text(1458).c_str());
        EVT_SetToolCursor(87);
        InputEvent input(2, 2);
        input.Collect(1);
        EVT_SetToolCursor(38);
        if (gBreakFlag || input.count < 2)
            return false;
        Pt3D n = input.RefPts(1) - input.RefPts(0);
        // Two equal points give no direction and therefore no plane.
        if (!n.Normalize())
            return false;
        if (first)
            *first = input.RefPts(0);
        if (second)
            *second = input.RefPts(1);
        // Two points fix only the normal, so some direction perpendicular to it serves as the X
        // axis.
        Pt3D x = PerpendicularVector(n.x, n.y, n.z);
        x.Normalize();
        CPClass plane(Pt3D(), x, n);
        SetCurrentWorkPlane(&plane, 1);
        return true;
    }
    }
}

// Puts the saved plane back and frees the copy. The pointer is set to null, so a second call does
// nothing.
void Xform_RestoreDuplicatePlane(CPClass** saved) {
    if (!saved || !*saved)
        return;
    SetCurrentWorkPlane(*saved, 1);
    delete *saved;
    *saved = nullptr;
}

// ---- what the duplicating commands share ------------------------------------------------------

void Xform_DupMessageLine(int16_t list, uint32_t label, int16_t option) {
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    Xform_DefineModeButtons();
    // A list number of 0 or less leaves the plane choice out. Options count from 0 and the list
    // from 1.
    if (list > 0)
        gMsgLine->SetField(kMsgFieldChoiceList, 2, 1, option + 1, static_cast<uint8_t>(list),
                           Text(label).c_str(), "");
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

int16_t Xform_DupPlaneOption(int16_t* stored, int16_t last) {
    if (!stored)
        return 0;
    // The corrected value is written back, so later readers of the stored option see 0 too.
    if (*stored < 0 || *stored > last)
        *stored = 0;
    return *stored;
}

bool Xform_DupTakeSelection(uint32_t pickPrompt, int16_t* option) {
    if (Select_Count(1) == 0) {
        if (Xform_PickSelection(Text(pickPrompt).c_str()) && Select_Count(1) > 0)
            return !gBreakFlag;
        if (gMsgLine) {
            const uint8_t field = gMsgLine->clickedField;
            // No selection was made, so an operated field may be the reason: a mode button sets
            // the face mode, and list value 3 becomes option 2. The limit of 100 keeps the
            // narrowing in range; Xform_DupPlaneOption checks against the real last option.
            if (field < 2)
                Xform_SetFaceMode(field);
            else if (field == 2 && option) {
                const double value = gMsgLine->GetField(2);
                if (std::isfinite(value) && value >= 1 && value < 100)
                    *option = static_cast<int16_t>(value) - 1;
            }
            gMsgLine->Clear();
        }
        return false;
    }
    // Faces selected beforehand did not pass through Xform_PickSelection, so the one-shot data is
    // set up here.
    if (Xform_GetFaceMode() == 1) {
        gState.oneShot = 1;
        gState.baseSolid = WalkFeatureChain(Select_FirstEntity(), 0, 0, 0);
        if (!Xform_CollectFeatureFaces())
            return false;
    }
    return !gBreakFlag;
}

bool Xform_ConfirmCopyCount(int64_t copies) {
    // The limit itself still goes through without a question; the first count above it asks.
    if (copies <= kXformCopiesWithoutAsking)
        return true;
    const std::string text = "This makes " + std::to_string(copies) +
                             " copies, which can take long. Make them?";
    return RunMessageBox(text.c_str(), Text(kDupTitle).c_str(), kYesNoBox) != 0;
}

bool Xform_DupCancelled() {
    if (gBreakFlag)
        return true;
    return EVT_CheckCancel(10) != 0;
}

int32_t Xform_CopyEntitiesByMatrix(qenList* list, const Matrix3D& m, int16_t associative,
                                   bool first, const EntData* skip) {
    if (!list)
        return 0;
    Select_RedrawBracket(1);
    // The sources are deselected with the first matrix only, so a caller that places many copies
    // does not drop the selection again with each one.
    if (first && gSelect)
        gSelect->DeselectAll(1);
    qenList made;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        // The skipped entity lets a caller leave one member of the list out of the copies.
        if (!e || e == skip)
            continue;
        Xform_ApplyToEntity(e, &m, 1, associative, nullptr, &made);
    }
    Select_RedrawBracket(2);
    // Counts the entities that were made, which can differ from the number in the source list.
    return made.GetCount();
}

// ---- vector steps -----------------------------------------------------------------------------

bool Xform_NearlyEqual(double x, double y) { return std::fabs(x - y) < 0.0001; }

bool Xform_PointsCollinear(const Pt3D& o, const Pt3D& a, const Pt3D& b) {
    // Compares the products of the cross product component by component. The tolerance is
    // absolute, so short distances count as collinear sooner: arms of 0.005 at a right angle give
    // 0.000025, below 0.0001, while arms of 1 give 1.
    return Xform_NearlyEqual((b.x - o.x) * (a.y - o.y), (a.x - o.x) * (b.y - o.y)) &&
           Xform_NearlyEqual((b.x - o.x) * (a.z - o.z), (a.x - o.x) * (b.z - o.z)) &&
           Xform_NearlyEqual((b.y - o.y) * (a.z - o.z), (a.y - o.y) * (b.z - o.z));
}

bool Xform_PlaneNormal3Pt(const Pt3D& o, const Pt3D& a, const Pt3D& b, Pt3D* n) {
    if (Xform_PointsCollinear(o, a, b)) {
        RunMessageBox(Text(kCollinearText).c_str(), "Error", kOkBox);
        return false;
    }
    // The normal is not normalized; its length is twice the area of the triangle. On failure *n is
    // not written.
    if (n)
        *n = (a - o).Cross(b - o);
    return true;
}

// Gives the move that carries b a distance d further along the line from a. For a = (0,0,0), b =
// (4,0,0), d = 2, q is a + (4,0,0) * 6/4 = (6,0,0) and the move is (2,0,0). A negative d moves
// back towards a.
void XformVectorAlongPoints(Pt3D* w, const Pt3D& a, const Pt3D& b, double d) {
    Pt3D v = b - a;
    double length = v.Length();
    if (length < 0.0001) {
        v = Pt3D(1, 0, 0);
        if (gWorkPlane)
            gWorkPlane->GetXAxis(&v);
        length = 1.0;
        // Coinciding points use the work plane's X axis, or world X. Taking 1 off d offsets the
        // assumed length of 1: d = 3 becomes 2, (1 + 2) / 1 = 3, and the move is still 3 long.
        d -= 1.0;
    }
    const Pt3D q = a + v * ((length + d) / length);
    if (w)
        *w = q - b;
}

// The move is combined with what *m holds already, so the caller has to set the matrix up first.
void XformTranslateAlongPoints(Matrix3D* m, const Pt3D& a, const Pt3D& b, double d) {
    if (!m)
        return;
    Pt3D t;
    XformVectorAlongPoints(&t, a, b, d);
    Matrix3D move;
    move.Translate(t.x, t.y, t.z);
    move.type = MATRIX_TRANSLATION;
    move.origin = t;
    *m = Matrix3DMultiply(&move, m);
}

// ---- steps every command takes ----------------------------------------------------------------

std::string Xform_Text(uint32_t id) { return Text(id); }

void Xform_OpenStep(uint32_t undoText) {
    if (DocUndo())
        DocUndo()->InitList(Text(undoText).c_str(), 1);
}

void Xform_CloseStep() {
    XformLastOp& last = gState.last;
    // Starts at -1, so a step that is dropped or cannot be closed is not mistaken for one that a
    // redo may undo.
    last.undoNumber = -1;
    UndoList* undo = DocUndo();
    if (!undo)
        return;
    // The number is read while the step is open and compared after closing; only a step that is
    // still on top was really kept.
    const int16_t number = undo->TopUndoCmd() ? undo->TopUndoCmd()->number : -1;
    if (undo->CloseList() == 1 && undo->TopUndoCmd() && undo->TopUndoCmd()->number == number)
        last.undoNumber = number;
}

// Commands ask this before they undo their own last step. A command added since then has another
// number on top, and the answer is false.
bool Xform_LastStepIsNewest() {
    UndoList* undo = DocUndo();
    return undo && undo->TopUndoCmd() && gState.last.undoNumber >= 0 &&
           undo->TopUndoCmd()->number == gState.last.undoNumber;
}

// The common path of the commands' transformations. The step is closed on failure too, so no undo
// list stays open, and undoNumber is updated by the time it returns.
int16_t Xform_ApplyStep(uint32_t undoText, const Matrix3D& m, int16_t copy, bool collect,
                        qenList* results) {
    Xform_OpenStep(undoText);
    EntData* marker = gState.oneShot ? Xform_CreateFaceMarker() : nullptr;
    // With collect false the list of the previous step is used, as a redo needs. A one-shot step
    // collects regardless, because its marker has just been created and is not in the old list.
    if (collect || gState.oneShot)
        Xform_CollectTransformList();
    int16_t ok = Xform_ApplyToSelection(&gState.transformList, &m, copy, gState.oneShot, results);
    if (ok && gState.oneShot)
        ok = Xform_BuildFaceFeature(copy ? marker : nullptr) ? 1 : 0;
    Xform_CloseStep();
    return ok;
}

void Xform_ShowEntryFields(int count, const uint32_t* labels, const double* values,
                           const uint8_t* kinds, XformEntryHandler handler) {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    for (int i = 0; i < count; ++i)
        texts.push_back(Text(labels[i]));
    // The pointers are taken only when all texts are in place, since a growing vector may move its
    // strings and leave earlier pointers dangling.
    for (const std::string& t : texts)
        pointers.push_back(t.c_str());
    EntryBar_SetFields(count, pointers.data(), values, kinds);
    EntryBar_SetHandler(handler, 1);
}

// Text that does not parse counts as 0 and still returns true; a null text does so too. "12abc"
// gives 12, "abc" gives 0, and "1e999" is out of range and gives 0.
bool Xform_ReadField(const char* text, double* value) {
    // As "%lf" reads it, but with the decimal point whatever the locale.
    double v = 0.0;
    if (text) {
        const char* p = text;
        while (*p == ' ' || *p == '\t')
            ++p;
        // std::from_chars does not accept a leading plus sign, so it is stepped over here.
        if (*p == '+')
            ++p;
        const char* end = p + std::strlen(p);
        if (std::from_chars(p, end, v).ec != std::errc())
            v = 0.0;
    }
    // Words such as "inf" and "nan" parse as numbers; this is the one case that returns false, and
    // *value keeps what it had.
    if (!std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}
