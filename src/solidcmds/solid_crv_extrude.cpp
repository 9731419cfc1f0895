// The Extrude, Add and Cutout commands: their loops, the five shared value-entry bar fields
// with one parser, and the creation of extrusions, protrusions and cuts.
#include "solidcmds/solid_crv.h"

#include <cmath>
#include <string>

#include "base/alert_sink.h"
#include "base/qen_list.h"
#include "curves/curve_plane.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "model/gei_face_queries.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "solids/features/feature_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_utils.h"
#include "surfaces/asurf_class.h"

namespace {

// Runs three command loops that pick a profile, take a direction and build a solid from them, and
// edits or creates solids from typed values. A new solid gets its sizes and links first, then
// enters the document and is regenerated; its undo group opens only after that succeeds, and a
// failure frees the solid and discards the profile. Typed values from all three bar callbacks pass
// through FieldsChanged. Loops and callbacks share the remembered values, the ids of the last
// solids, the bar's solid and gBreakFlag, which ends a loop when raised.
constexpr uint32_t kUndoExtrude = 1031;
constexpr uint32_t kUndoExtrudeEdit = 1034;
constexpr uint32_t kUndoAdd = 1049;
constexpr uint32_t kUndoAddEdit = 1033;
constexpr uint32_t kUndoCutout = 1050;
constexpr uint32_t kUndoCutoutEdit = 1032;
constexpr uint32_t kLabelMethod = 1044;
constexpr uint8_t kMethodList = 56;
constexpr uint8_t kAddChoiceList = 21;
constexpr int16_t kCursorTwoPoints = 87;
constexpr int16_t kCursorDefault = 38;

// Ids are kept instead of pointers, so a solid deleted in the meantime is simply not found when a
// loop looks it up. 0 means none was made yet.
int32_t gLastSolidId = 0;    // the last extrusion made
int32_t gLastAddId = 0;
int32_t gLastCutoutId = 0;

void Box(uint32_t text, uint32_t title) {
    Alerts().Ask(kMessageBoxOk, SolidCrv_Text(text), SolidCrv_Text(title));
}

// A draft of 90 degrees plus a multiple of 180 cannot be built.
bool DraftRefused(double draft) {
    // The sign does not matter and whole half turns are taken off: 270 gives k = 1 and 270 - 180 -
    // 90 = 0, which is refused, while 45 leaves -45 and passes.
    const double a = std::fabs(draft);
    const double k = std::floor(a / 180.0);
    return std::fabs(a - 180.0 * k - 90.0) < 0.0001;
}

// Reads two points through the point-input loop; false when broken off.
bool TwoPoints(uint32_t prompt, Pt3D* a, Pt3D* b) {
    EVT_SetToolCursor(kCursorTwoPoints);
    SolidCrv_Prompt(prompt);
    InputEvent input(2, 2);
    input.Collect(0);
    // The cursor goes back before the result is tested, so a broken-off input does not leave the
    // two-point cursor on.
    EVT_SetToolCursor(kCursorDefault);
    if (gBreakFlag || input.count < 2)
        return false;
    input.GetPts(a, 0);
    input.GetPts(b, 1);
    return true;
}

// Picks one entity through a filter of the listed types; null when nothing was picked.
EntData* PickOne(std::initializer_list<int16_t> types, uint32_t prompt) {
    if (gSelect == nullptr)
        return nullptr;
    // The filter is a copy, so the type limits and counts set here do not stay behind in the
    // selection's own filter.
    SelFilter filter = gSelect->filter;
    bool first = true;
    for (int16_t t : types) {
        // The first type goes in with SELF_ONLY and the others with SELF_SET, so that later types
        // join the first instead of replacing it.
        SelFilter_Set(&filter, t, first ? SELF_ONLY : SELF_SET);
        first = false;
    }
    filter.requiredCount = 1;
    filter.maxCount = 1;
    SolidCrv_Prompt(prompt);
    if (!gSelect->Pick(&filter, 0, 0))
        return nullptr;
    // The pick can leave deleted entries in the selection; the first live one is taken.
    for (int32_t i = 0; i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i); e != nullptr && !e->IsDeleted(255))
            return e;
    return nullptr;
}

void FreeSolid(SolidClass* solid) {
    // The links come off before the solid is deleted, so the inputs do not stay tied to it.
    LinkMgr::UnlinkEntity(solid, 0, 0);
    solid->SetDeleted(1);
}

// The parser shared by the three commands.
void FieldsChanged(const char* texts, int16_t changed, bool parseOnly, uint32_t undoText,
                   double* draftSlot, bool createsFromValues) {
    SolidCrvValues& v = SolidCrv_Values();
    // A field that is not a number keeps the remembered value.
    Pt3D vector = v.vector;
    double typedLength = v.length;
    double draft = *draftSlot;
    // The indexes follow the field order of SolidCrv_ShowExtrudeFields: three vector components,
    // length, draft. Changing one side means changing the other.
    SolidCrv_FieldNumber(texts, 0, &vector.x);
    SolidCrv_FieldNumber(texts, 1, &vector.y);
    SolidCrv_FieldNumber(texts, 2, &vector.z);
    SolidCrv_FieldNumber(texts, 3, &typedLength);
    SolidCrv_FieldNumber(texts, 4, &draft);
    // The values are remembered before the parse-only return, so a parse-only call still changes
    // what the commands use next.
    v.vector = vector;
    v.length = typedLength;
    *draftSlot = draft;
    if (DraftRefused(draft)) {
        *draftSlot = 0.0;
        // The bar is filled again with a draft of 0 so that it agrees with the reset slot. This
        // also sets the remembered length to the vector's length.
        SolidCrv_ShowExtrudeFields(vector, 0.0);
        Box(4125, 1038);
        return;
    }
    // A zero vector has no direction to normalize, so it is refused before any solid is touched.
    if (vector.x == 0.0 && vector.y == 0.0 && vector.z == 0.0) {
        Win_Beep();
        return;
    }
    if (changed == 3 && typedLength == 0.0) {
        Win_Beep();
        return;
    }
    if (parseOnly)
        return;
    // An edit of the length or the draft keeps the typed length. Any other edit takes the vector's
    // own: (0, 3, 4) gives 5 even if the length field still reads 1.
    const double length = (changed == 3 || changed == 4) ? typedLength : vector.Length();
    SolidClass* solid = SolidCrv_EditedSolid();
    // The edited solid comes first; the bar's solid is only the fallback.
    if (solid == nullptr)
        solid = SolidCrv_BarSolid();
    if (solid != nullptr) {
        solid->Draw(4);
        if (UndoList* undo = DocUndo()) {
            undo->InitList(SolidCrv_Text(undoText), 1);
            // The old data must be recorded before the Dim values change, because the failure
            // branch below relies on this undo step to bring them back.
            solid->UndoAction(UNDO_MISC_DATA, 0);
            undo->CloseList();
        }
        v.length = length;
        solid->Dim[0] = length;
        solid->Dim[1] = draft;
        // Direction and length are stored apart. A vector of (0, 0, 2) with a typed length of 5
        // gives the direction (0, 0, 1) and Dim[0] = 5, and the bar then shows (0, 0, 5).
        Pt3D unit = vector;
        unit.Normalize();
        solid->Dim[4] = unit.x;
        solid->Dim[5] = unit.y;
        solid->Dim[6] = unit.z;
        if (solid->Regenerate()) {
            // A consumed solid is used up in another one, so the links are updated to carry the
            // change onward.
            if (solid->Header.consumed != 0)
                LinkMgr::UpdateAll(0);
            solid->Draw(5);
            SolidCrv_ShowExtrudeFields(unit * length, draft);
        } else {
            // Takes back the step recorded above, so a failed rebuild leaves the solid with its
            // former sizes.
            Undo_DoUndo(0);
        }
        return;
    }
    // Reached only when there is no solid to edit. Extrude alone passes createsFromValues, and the
    // active flag limits creation to the time its loop runs.
    if (createsFromValues && SolidCrv_CommandActive()) {
        v.length = length;
        SolidCrv_ExtrudeFromSelection(draft);
    }
}

// The shared build of an add or a cutout on its target.
SolidClass* NewTargetFeature(uint8_t kind, uint8_t link, EntData* target, const Pt3D& vector,
                             EntData* profile, int32_t targetFaceId, double draft,
                             uint32_t undoText) {
    if (target == nullptr || profile == nullptr)
        return nullptr;
    auto* solid = new SolidClass();
    solid->SetKind(kind);
    solid->S1 = 4;
    solid->S2 = 0;
    solid->RefId1 = targetFaceId;
    solid->Dim[0] = vector.Length();
    solid->Dim[1] = draft;
    Pt3D unit = vector;
    unit.Normalize();
    solid->Dim[4] = unit.x;
    solid->Dim[5] = unit.y;
    solid->Dim[6] = unit.z;
    // The target gets role 4 and the profile role 1, the same numbers the Boolean commands use for
    // blank and tool. Both links must exist before Regenerate, which is not handed its inputs.
    LinkMgr::AddLink(target, solid, link, 0, 4);
    LinkMgr::AddLink(profile, solid, link, 0, 1);
    target->Draw(0);
    DocEntities()->Add(solid);
    if (!solid->Regenerate()) {
        // The target was erased before the build, so it has to be drawn again when nothing
        // replaces it.
        target->Draw(1);
        FreeSolid(solid);
        SolidCrv_DiscardProfile(profile);
        return nullptr;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(undoText), 0);
    CopySolidData(target, solid);
    // Action 2 hides the target and records that, so undoing the group shows it again as the new
    // solid goes.
    target->UndoAction(UNDO_FLAG, 2);
    SolidCrv_RecordCreated(solid);
    // Recording an entity as made means that undo deletes it. A text or a solid used as the
    // profile is an entity in its own right and must survive the undo, so it is left out.
    if (profile->IsType(0) != QEN_TEXT && profile->IsType(0) != QEN_SOLID)
        SolidCrv_RecordCreated(profile);
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    solid->SelectNewFaces();
    solid->Draw(1);
    // The length is read back from the solid after the rebuild, so the bar and the remembered
    // value show what was really built.
    SolidCrv_Values().length = solid->Dim[0];
    SolidCrv_ShowExtrudeFields(unit * solid->Dim[0], draft);
    return solid;
}

}  // namespace

// ---- fields ----------------------------------------------------------------------------------

void SolidCrv_ShowExtrudeFields(const Pt3D& vector, double draft) {
    SolidCrvValues& v = SolidCrv_Values();
    // Showing the fields also stores the vector and its length as the remembered values, so this
    // is not a pure display call. A vector of (3, 4, 0) makes the remembered length 5.
    v.vector = vector;
    v.length = vector.Length();
    // The texts are copied into strings first, so the label pointers do not depend on an earlier
    // text staying valid while the next is fetched.
    std::string texts[5] = {SolidCrv_Text(150), SolidCrv_Text(151), SolidCrv_Text(152),
                            SolidCrv_Text(236), SolidCrv_Text(1030)};
    const char* labels[5];
    for (int i = 0; i < 5; ++i)
        labels[i] = texts[i].c_str();
    const double values[5] = {vector.x, vector.y, vector.z, v.length, draft};
    const uint8_t kinds[5] = {8, 9, 10, 11, 4};
    EntryBar_SetFields(5, labels, values, kinds);
}

void SolidCrv_ExtrudeCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                              int16_t edited, int16_t) {
    SolidCrv_ExtrudeFieldsChanged(texts, edited, false, kUndoExtrudeEdit);
}

void SolidCrv_AddOnCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                            int16_t edited, int16_t) {
    SolidCrv_AddOnFieldsChanged(texts, edited, false, kUndoAddEdit);
}

void SolidCrv_CutoutCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                             int16_t edited, int16_t) {
    SolidCrv_CutoutFieldsChanged(texts, edited, false, kUndoCutoutEdit);
}

void SolidCrv_ExtrudeFieldsChanged(const char* texts, int16_t changed, bool parseOnly,
                                   uint32_t undoText) {
    // Each command hands in its own draft slot, while the vector and the length are shared by all
    // three. An edit of the vector in one command therefore carries over to the others.
    FieldsChanged(texts, changed, parseOnly, undoText, &SolidCrv_Values().extrudeDraft, true);
}

void SolidCrv_AddOnFieldsChanged(const char* texts, int16_t changed, bool parseOnly,
                                 uint32_t undoText) {
    FieldsChanged(texts, changed, parseOnly, undoText, &SolidCrv_Values().addDraft, false);
}

void SolidCrv_CutoutFieldsChanged(const char* texts, int16_t changed, bool parseOnly,
                                  uint32_t undoText) {
    FieldsChanged(texts, changed, parseOnly, undoText, &SolidCrv_Values().cutoutDraft, false);
}

// ---- checks --------------------------------------------------------------------------------

bool SolidCrv_CheckDraftFace(EntData* picked, int32_t faceId) {
    // The face matters only when a draft is set; with a draft of 0 every face passes.
    if (SolidCrv_Values().extrudeDraft == 0.0 || picked == nullptr)
        return true;
    if (!picked->IsType(QEN_SOLID) && !picked->IsType(QEN_ASURFACE))
        return true;
    Pt3D point, direction;
    double r1 = 0.0, r2 = 0.0;
    const int16_t kind =
        GEI_GetFaceGeometry(picked, faceId, &point, &direction, &r1, &r2, nullptr);
    // Kinds 0 and 1 accept a draft; for the rest the user gets a message and the caller has to
    // drop the profile.
    if (kind == 1 || kind == 0)
        return true;
    Box(2046, 1038);
    return false;
}

bool SolidCrv_CheckExtrudeDirection(EntData* profile, const Pt3D& direction, int16_t method) {
    // Only method 2 is checked here; the other methods pass with any direction.
    if (method != 2)
        return true;
    bool ok = direction.Length() >= 0.0001;
    Pt3D normal;
    if (ok && profile != nullptr && GetEntityNormal(profile, &normal) && normal.Normalize()) {
        Pt3D unit = direction;
        unit.Normalize();
        // The dot product of the two unit vectors is near zero when the direction lies in the
        // profile's plane, where no volume can be swept. With the normal (0, 0, 1), (5, 0, 0)
        // gives 0 and is refused, while (5, 0, 1) gives about 0.196 and passes. Without a known
        // normal only the length counts.
        ok = std::fabs(unit.Dot(normal)) >= 0.0001;
    }
    if (!ok)
        Box(4125, 1);
    return ok;
}

// ---- Extrude -------------------------------------------------------------------------------

bool SolidCrv_FinishExtrude(SolidClass* solid, EntData* profile, EntData* target,
                            const Pt3D& direction, int16_t /*method*/) {
    // The profile is linked before the target. Both calls use the same link and role, so nothing
    // but the order tells the two apart.
    LinkMgr::AddLink(profile, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    if (target != nullptr)
        LinkMgr::AddLink(target, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    DocEntities()->Add(solid);
    if (!solid->Regenerate()) {
        // This branch cleans up both the solid and the profile, so callers must not use either
        // after false.
        FreeSolid(solid);
        SolidCrv_DiscardProfile(profile);
        return false;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoExtrude), 1);
    SolidCrv_RecordCreated(solid);
    // As with an add, a solid or text profile is not recorded as made, or undo would delete it. A
    // solid profile is only taken off the screen.
    if (profile->IsType(0) == QEN_SOLID)
        profile->Draw(0);
    else if (profile->IsType(0) != QEN_TEXT)
        SolidCrv_RecordCreated(profile);
    solid->Draw(1);
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    SolidCrv_ShowExtrudeFields(direction, SolidCrv_Values().extrudeDraft);
    gLastSolidId = solid->GetId();
    return true;
}

void SolidCrv_ExtrudeFromSelection(double draft) {
    if (Select_Count(1) == 0)
        return;
    EntData* profile = nullptr;
    int32_t faceId = 0;
    if (!SolidCrv_ProfileFromSelection(&profile, &faceId, false, false))
        return;
    SolidCrvValues& v = SolidCrv_Values();
    // The remembered vector gives only the direction and the length sets the size: (0, 0, 2) with
    // length 5 becomes (0, 0, 5). FieldsChanged stores both before it calls here.
    const Pt3D direction = Pt3DScaleToLength(v.vector, v.length);
    SolidClass* solid = SolidCrv_NewSolid(faceId, direction);
    solid->Dim[1] = draft;
    solid->S1 = 1;
    LinkMgr::AddLink(profile, solid, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    DocEntities()->Add(solid);
    if (!solid->Regenerate()) {
        FreeSolid(solid);
        SolidCrv_DiscardProfile(profile);
        return;
    }
    // The sources are linked only after the build has succeeded, so the failure branch has just
    // the solid and the profile to remove.
    SolidCrv_LinkProfileSources(profile, nullptr);
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoExtrude), 1);
    SolidCrv_RecordCreated(solid);
    if (profile->IsType(0) != QEN_TEXT && profile->IsType(0) != QEN_SOLID)
        SolidCrv_RecordCreated(profile);
    solid->Draw(1);
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    SolidCrv_ShowExtrudeFields(direction, draft);
    // With the new solid set as the bar's, the next typed value edits it instead of making another
    // one.
    SolidCrv_SetBarSolid(solid);
    gLastSolidId = solid->GetId();
    // Raises the break flag so that the loop in SolidCrv_ExtrudeRun notices the solid; that loop
    // knows this value and carries on.
    gBreakFlag = kBreakSolidFromValues;
}

void SolidCrv_ExtrudeRun(int16_t method) {
    SolidCrvValues& v = SolidCrv_Values();
    SolidCrv_ShowExtrudeFields(Pt3DScaleToLength(v.vector, v.length), v.extrudeDraft);
    EntryBar_SetFocus(3);
    if (method == 1 || method == 4) {
        const int16_t fields[] = {0, 1, 2};
        EntryBar_SetFieldHandler(SolidCrv_ExtrudeCallback, fields, 3);
    } else {
        EntryBar_SetHandler(SolidCrv_ExtrudeCallback, 1);
    }
    // Entry 0 is a filler that lets the method number index the table directly; a method outside 1
    // to 4 gets the prompt of method 1.
    static const uint32_t kPrompts[] = {0, 5217, 1035, 5218, 5219};
    // From here until the loop ends, typed values may create a solid from the selection.
    SolidCrv_SetCommandActive(true);
    while (!gBreakFlag) {
        SolidCrv_Prompt(kPrompts[method >= 1 && method <= 4 ? method : 1]);
        // Looked up afresh each turn, because the last solid may have been undone or deleted
        // since.
        SolidCrv_SetBarSolid(SolidCrv_FindSolid(gLastSolidId));
        EntData* profile = nullptr;
        int32_t faceId = 0;
        bool picked = SolidCrv_PickProfile(&profile, &faceId, true, true);
        if (picked && gSelect != nullptr && gSelect->GetCount() > 0 &&
            !SolidCrv_CheckDraftFace(gSelect->ItemEntity(0), faceId)) {
            // Refused before anything is built: the face sheet the pick made goes again.
            SolidCrv_DiscardProfile(profile);
            picked = false;
        }
        if (picked) {
            SolidCrv_LinkProfileSources(profile, nullptr);
            // Methods 1 and 4 keep this X direction when the profile is not a planar surface with
            // a known normal; methods 2 and 3 overwrite it with the picked vector.
            Pt3D direction(1.0, 0.0, 0.0);
            if (method == 1 || method == 4) {
                auto* surface = dynamic_cast<ASurfClass*>(profile);
                Pt3D normal;
                if (surface != nullptr && surface->IsPlanar() && GetEntityNormal(profile, &normal) &&
                    normal.Normalize())
                    direction = normal;
                if (direction.Length() >= 1e-14)
                    direction = Pt3DScaleToLength(direction, v.length);
            }
            // Once this is set the remaining picks are skipped, and the profile is discarded below
            // in one place.
            bool broken = gBreakFlag != 0;
            EntData* target = nullptr;
            if (!broken && (method == 2 || method == 3)) {
                Pt3D a, b;
                broken = !TwoPoints(1036, &a, &b);
                // After a broken-off pick this value means nothing, but it is not used then,
                // because broken is tested first.
                direction = b - a;
            }
            // The target is optional: without one, and with no break, the solid is built from the
            // profile alone.
            if (!broken && method == 3)
                target = PickOne({QEN_SOLID, QEN_ASURFACE}, 4747);
            broken = broken || gBreakFlag != 0;
            if (broken || !SolidCrv_CheckExtrudeDirection(profile, direction, method)) {
                SolidCrv_DiscardProfile(profile);
                SolidCrv_EmptySelection();
            } else {
                SolidClass* solid = SolidCrv_NewSolid(faceId, direction);
                // A picked distance becomes the remembered length: points (0, 0, 0) and (0, 0, 3)
                // set it to 3. Methods 1 and 4 keep the length from the bar.
                if (method == 2 || method == 3)
                    v.length = direction.Length();
                solid->S2 = method;
                solid->Dim[0] = v.length;
                if (target != nullptr)
                    solid->Dim[2] = 1.0;
                solid->S1 = 1;
                // The result can be ignored, since a failure has already cleaned up and the loop
                // goes on either way.
                SolidCrv_FinishExtrude(solid, profile, target, direction, method);
                // The profile's curves stay selected otherwise, and the next turn would take
                // them again as a preselection without waiting for a pick.
                SolidCrv_EmptySelection();
            }
        } else {
            SolidCrv_EmptySelection();
        }
        // The callback made a solid while this loop was waiting. The flag is cleared so that the
        // command continues; any other raised value ends the loop.
        if (gBreakFlag == kBreakSolidFromValues) {
            if (EntData* last = DocEntities()->GetLastEnt())
                gLastSolidId = last->GetId();
            gBreakFlag = 0;
        }
    }
    SolidCrv_SetCommandActive(false);
    // The bar must stop calling back once the command is over.
    EntryBar_SetHandler(nullptr, 0);
}

void SolidCrv_Extrude() {
    SolidCrvValues& v = SolidCrv_Values();
    SolidCrv_ShowExtrudeFields(Pt3DScaleToLength(v.vector, v.length), v.extrudeDraft);
    EntryBar_SetFocus(3);
    EntryBar_SetHandler(SolidCrv_ExtrudeCallback, 1);
    int16_t method = gLastExtrudeSelect;
    if (gMsgLine != nullptr) {
        gMsgLine->ResetFields();
        gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, method, 0, SolidCrv_Text(kLabelMethod), "");
        gMsgLine->listIds[0] = kMethodList;
        gMsgLine->ResetFocusField();
    }
    while (!gBreakFlag) {
        MsgLine_Draw();
        // The choice is read again each turn because the user can change it while a method runs.
        // Without a message line the remembered method stays in force.
        if (gMsgLine != nullptr)
            method = static_cast<int16_t>(gMsgLine->GetField(0));
        gLastExtrudeSelect = static_cast<uint8_t>(method);
        if (method >= 1 && method <= 4)
            SolidCrv_ExtrudeRun(method);
        else if (method == 5)
            SolidCrv_RunProfileCommand(kProfileModeThin);
        else
            EVT_IdleUntilCommand();
        // SolidCrv_ExtrudeRun returns only with the break flag raised, so this loop goes on to a
        // newly chosen method only if the flag is down again by the test.
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine != nullptr)
        gMsgLine->Clear();
}

// ---- Add and Cutout ------------------------------------------------------------------------

SolidClass* SolidCrv_NewAddOn(EntData* target, const Pt3D& vector, EntData* profile,
                              int32_t targetFaceId) {
    SolidClass* solid = NewTargetFeature(SOLID_KIND_ADDON, LINK_SOLID_ADDON, target, vector,
                                         profile, targetFaceId, SolidCrv_Values().addDraft,
                                         kUndoAdd);
    // The id is replaced only after success, so a failed build leaves the previous add as the one
    // the bar edits.
    if (solid != nullptr)
        gLastAddId = solid->GetId();
    return solid;
}

SolidClass* SolidCrv_NewCutout(EntData* target, const Pt3D& vector, EntData* profile) {
    // A cutout has no target face, so 0 is passed for it.
    SolidClass* solid = NewTargetFeature(SOLID_KIND_CUTOUT, LINK_SOLID_CUTOUT, target, vector,
                                         profile, 0, SolidCrv_Values().cutoutDraft, kUndoCutout);
    if (solid != nullptr)
        gLastCutoutId = solid->GetId();
    return solid;
}

namespace {

void ShowAddOnChoice() {
    if (gMsgLine == nullptr)
        return;
    gMsgLine->ResetFields();
    // The list opens on the remembered type, so a choice read back by ReadAddOnChoice shows again
    // on the next turn.
    gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, gProtrudeType, 0,
                       SolidCrv_Text(kLabelMethod), "");
    gMsgLine->listIds[0] = kAddChoiceList;
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

void ReadAddOnChoice() {
    if (gMsgLine != nullptr)
        gProtrudeType = static_cast<uint8_t>(gMsgLine->GetField(0));
}

}  // namespace

void SolidCrv_AddOn() {
    SolidCrvValues& v = SolidCrv_Values();
    SolidCrv_ShowExtrudeFields(Pt3DScaleToLength(v.vector, v.length), v.addDraft);
    EntryBar_SetFocus(3);
    EntryBar_SetHandler(SolidCrv_AddOnCallback, 1);
    while (!gBreakFlag) {
        ShowAddOnChoice();
        SolidCrv_SetBarSolid(SolidCrv_FindSolid(gLastAddId));
        EntData* target = PickOne({QEN_SOLID}, 1045);
        EntData* profile = nullptr;
        int32_t faceId = 0;
        int32_t targetFace = 0;
        Pt3D vector;
        // Stays false until target, profile and a vector with length are all there, so each early
        // way out ends in the discard below.
        bool usable = false;
        if (target != nullptr && !gBreakFlag) {
            SolidCrv_Prompt(1046);
            if (SolidCrv_PickProfile(&profile, &faceId, true, false)) {
                SolidCrv_LinkProfileSources(profile, nullptr);
                ReadAddOnChoice();
                // The face is picked before the points because its id also chooses their prompt. A
                // missed face raises the break flag, which skips the points.
                if (gProtrudeType == 2 &&
                    target->IsType(0) == QEN_SOLID)
                    targetFace = SolidCmd_PickSolid(static_cast<SolidClass*>(target), 2);
                Pt3D a, b;
                if (!gBreakFlag && TwoPoints(targetFace != 0 ? 1047 : 1048, &a, &b)) {
                    vector = b - a;
                    // Picking the same point twice gives length 0 and no direction, so nothing is
                    // built.
                    usable = vector.Length() > 0.0;
                }
            }
        }
        // Emptied before the build; target and profile are held by pointer and no longer need the
        // selection.
        SolidCrv_EmptySelection();
        if (usable && !gBreakFlag)
            SolidCrv_NewAddOn(target, vector, profile, targetFace);
        else
            SolidCrv_DiscardProfile(profile);  // broken off or no length: nothing is made
        // Read once more so that a type chosen during the picks is not lost when the next turn
        // fills the list again.
        ReadAddOnChoice();
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine != nullptr)
        gMsgLine->Clear();
    EntryBar_SetHandler(nullptr, 0);
}

void SolidCrv_Cutout() {
    SolidCrvValues& v = SolidCrv_Values();
    SolidCrv_ShowExtrudeFields(Pt3DScaleToLength(v.vector, v.length), v.cutoutDraft);
    EntryBar_SetFocus(3);
    EntryBar_SetHandler(SolidCrv_CutoutCallback, 1);
    while (!gBreakFlag) {
        SolidCrv_SetBarSolid(SolidCrv_FindSolid(gLastCutoutId));
        EntData* target = PickOne({QEN_SOLID}, 1051);
        if (target != nullptr && !gBreakFlag) {
            SolidCrv_Prompt(1052);
            EntData* profile = nullptr;
            int32_t faceId = 0;
            if (SolidCrv_PickProfile(&profile, &faceId, true, false)) {
                SolidCrv_LinkProfileSources(profile, nullptr);
                Pt3D a, b;
                const bool taken = TwoPoints(1053, &a, &b);
                const Pt3D vector = b - a;
                // The vector is computed even after a broken-off pick, so taken has to be tested
                // before its length.
                if (!taken || vector.Length() == 0.0)
                    SolidCrv_DiscardProfile(profile);
                else
                    SolidCrv_NewCutout(target, vector, profile);
            }
        }
        // Anything left selected could be taken as a ready profile on the next turn, so each turn
        // ends with an empty selection, also after a failure.
        SolidCrv_EmptySelection();
    }
    EntryBar_SetHandler(nullptr, 0);
}
