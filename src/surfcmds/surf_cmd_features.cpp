// Draft, Fillet and Tangent Cover: the picks, the new surfaces and their undo steps, the Control
// switches and the typed values that rebuild the last draft or fillet.
#include "surfcmds/surf_cmd_features.h"

#include <cmath>
#include <string>

#include "base/alert_sink.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_palette.h"

namespace {

// Turns picks into linked surface records that can be rebuilt later from what they store. Each
// command loops over picks, copies picked ids and the current values into a new record's slots,
// links the inputs to it and regenerates it; the undo step is opened only after that has
// succeeded. The finished surface becomes the entry bar's entity, which is how the typed-value
// handlers find a draft or fillet again to change its slots and regenerate it. The Control
// switches and the draft angle are kept here, while draft length and fillet radius sit in the
// shared settings.
constexpr uint32_t kUndoDraft = 1456;
constexpr uint32_t kUndoDraftAgain = 1455;
constexpr uint32_t kUndoFillet = 1439;
constexpr uint32_t kUndoFilletAgain = 1431;
constexpr uint32_t kUndoCover = 1440;
// Written to slot 1 of each new draft; the typed values leave that slot alone.
constexpr double kDraftSecond = 0.005;
constexpr double kCoverLast = 10.0;

double gDraftAngle = 0.0;  // degrees, kept while the program runs

// A switch that Control sets while it is held, with the press it was set by.
struct ControlSwitch {
    bool on = false;
    // The last press that was accepted. It is kept when the switch goes off, so one press cannot
    // turn the switch on twice.
    int32_t stamp = 0;
};
ControlSwitch gDraftSwitch;
ControlSwitch gTrimSwitch;

// Works on the stamp of the Control cell, not on key events. Example: stamp 7 arrives and the
// switch goes on; further calls with 7 change nothing; stamp -1 with code 0 turns it off. Stamp -1
// with any other code leaves the switch as it is, and a missing context counts as stamp 0, which
// clears it.
int16_t SwitchHook(ControlSwitch& sw, uint32_t message, int16_t code) {
    const int32_t stamp = gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
    if ((code == 0 && stamp == -1) || stamp == 0) {
        MsgLine_Show(5, 0, "");
        sw.on = false;
    } else if (stamp > 0 && stamp != sw.stamp) {
        sw.stamp = stamp;
        sw.on = true;
        MsgLine_Show(4, 0, SurfCmd_Text(message).c_str());
    }
    return 0;
}

void InstallHook(ControlSwitch& sw, AppHook16 hook) {
    sw.on = false;
    // Takes over the stamp found at the start, so a press made before the command began does not
    // set the switch; only a different positive stamp does.
    sw.stamp = gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
    if (gAppContext)
        gAppContext->SetCallback2(hook);
}

void RemoveHook(AppHook16 hook) {
    // Clears the callback only while it is still this hook, so a hook that something else has
    // installed since then stays in place.
    if (gAppContext && gAppContext->GetCallback2() == hook)
        gAppContext->SetCallback2(nullptr);
}

void ShowFields(int count, const uint32_t* labelIds, const double* values, const uint8_t* kinds) {
    // Owns the label characters. The pointers in labels refer into these strings, so they must
    // live until the call below has returned.
    std::string texts[2];
    const char* labels[2] = {};
    for (int i = 0; i < count && i < 2; ++i) {
        texts[i] = SurfCmd_Text(labelIds[i]);
        labels[i] = texts[i].c_str();
    }
    EntryBar_SetFields(count, labels, values, kinds);
}

void ShowDraftFields() {
    // The order here fixes the field numbers: SurfCmd_DraftTyped reads the angle from field 0 and
    // the length from field 1, so both places must change together.
    const uint32_t labels[2] = {623, 618};
    const double values[2] = {gDraftAngle, SurfCmd_Settings().draftLength};
    const uint8_t kinds[2] = {kEntryAngle, kEntryLength};
    ShowFields(2, labels, values, kinds);
}

void ShowRadiusField() {
    const uint32_t labels[1] = {67};
    const double values[1] = {SurfCmd_Settings().filletRadius};
    const uint8_t kinds[1] = {kEntryLength};
    ShowFields(1, labels, values, kinds);
}

// A surface made here that could not be built stays out of every link, marked deleted.
void DropFailed(ASurfClass* s) {
    // The record is already in the document list when this runs, so it is marked deleted there and
    // its memory is not freed.
    LinkMgr::UnlinkEntity(s, 0, 0);
    s->SetDeleted(1);
}

// The entry bar's entity when it is a surface of the kind.
ASurfClass* BarSurface(uint8_t kind) {
    // Called with 255, IsSubType is used for the subtype number itself, which is then compared
    // with the wanted kind. The static_cast below relies on the type test made here.
    EntData* e = EntryBar_GetEntity(0);
    if (e == nullptr || !e->IsType(QEN_ASURFACE) || e->IsSubType(255) != kind)
        return nullptr;
    return static_cast<ASurfClass*>(e);
}

// Rebuilds the surface after its definition was recorded in an undo step of its own; a
// rebuild that fails takes that step back at once and leaves no redo step.
void RebuildRecorded(ASurfClass* s, uint32_t undoText, void (*apply)(ASurfClass*)) {
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(undoText).c_str(), 1);
    // Must come before apply, because the undo step has to hold the slots as they were; recorded
    // later, undoing would bring back the new values.
    s->UndoAction(UNDO_MISC_DATA, 0);
    if (undo)
        undo->CloseList();
    // Done while the surface still has its old shape; after apply and Regenerate that shape is
    // gone.
    s->Draw(4);
    // A plain function pointer, so the lambdas passed in cannot capture anything; they read the
    // new values from the settings and from gDraftAngle.
    apply(s);
    if (s->Regenerate()) {
        s->Draw(1);
        return;
    }
    // The step just closed is the top one, so a single undo puts back the definition recorded
    // above.
    if (undo && undo->TopUndoCmd() != nullptr)
        Undo_DoUndo(1);
    // The definition it had is built again, so that it is no longer marked failed.
    s->Regenerate();
    s->Draw(1);
}

SelFilter SurfacesOnly(const SelFilter& from, bool curves, bool solids, int16_t pickFlags) {
    SelFilter f = from;
    // SELF_ONLY has to come first: it narrows the filter to this one type, and the SELF_SET calls
    // then add types to it. The other way round, the added types would be lost.
    SelFilter_Set(&f, QEN_ASURFACE, SELF_ONLY);
    if (curves)
        SelFilter_Set(&f, 1, SELF_SET);
    if (solids)
        SelFilter_Set(&f, QEN_SOLID, SELF_SET);
    f.pickFlags = pickFlags;
    return f;
}

}  // namespace

// ---- the switches ---------------------------------------------------------------------------

bool SurfCmd_DraftSwitch() { return gDraftSwitch.on; }
bool SurfCmd_TrimSwitch() { return gTrimSwitch.on; }
int16_t SurfCmd_DraftSwitchHook(int16_t code) { return SwitchHook(gDraftSwitch, 1497, code); }
int16_t SurfCmd_TrimSwitchHook(int16_t code) { return SwitchHook(gTrimSwitch, 1461, code); }

// ---- Draft ----------------------------------------------------------------------------------

ASurfClass* SurfCmd_MakeDraft(EntData* reference, EntData* curve, int32_t edgeId,
                              int32_t faceId) {
    if (reference == nullptr || DocEntities() == nullptr)
        return nullptr;
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindDraft);
    if (s == nullptr)
        return nullptr;
    // The reference is linked before the curve, so a draft has either one input link or two, with
    // the reference first.
    LinkMgr::AddLink(reference, s, LINK_TANGENT_SURF, 0, 1);
    if (curve != nullptr)
        LinkMgr::AddLink(curve, s, LINK_TANGENT_SURF, 0, 1);
    s->Dimension[0] = SurfCmd_Settings().draftLength;
    s->Dimension[1] = kDraftSecond;
    s->Dimension[2] = gDraftAngle;
    s->Dimension[3] = gDraftSwitch.on ? 1.0 : 0.0;
    // Of slots 4 and 5 at most one is used. With edge 12 picked and no curve they hold 12 and 0;
    // with a curve and face 3 they hold 0 and 3.
    s->Dimension[4] = curve != nullptr ? 0.0 : edgeId;
    s->Dimension[5] = curve != nullptr ? faceId : 0.0;
    DocEntities()->Add(s);
    // Regenerated before any undo step exists, so a draft that fails leaves nothing for the user
    // to undo.
    if (!s->Regenerate()) {
        DropFailed(s);
        return nullptr;
    }
    s->Draw(1);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoDraft).c_str(), 1);
    SurfCmd_RecordCreated(s);
    if (undo)
        undo->CloseList();
    EntryBar_SetEntity(s);
    return s;
}

void SurfCmd_DraftTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t,
                        int16_t reason) {
    // Both values are taken over whatever the reason is, so they also apply to the next draft.
    // Only reason 0 goes on to rebuild an existing one.
    SurfCmd_AngleField(texts, 0, &gDraftAngle);
    SurfCmd_FieldNumber(texts, 1, &SurfCmd_Settings().draftLength);
    ASurfClass* s = reason == 0 ? BarSurface(kSurfKindDraft) : nullptr;
    if (s == nullptr)
        return;
    RebuildRecorded(s, kUndoDraftAgain, [](ASurfClass* d) {
        // Only length and angle change; the switch, edge and face slots keep what was stored when
        // the draft was made.
        d->Dimension[0] = SurfCmd_Settings().draftLength;
        d->Dimension[2] = gDraftAngle;
    });
}

void SurfCmd_Draft() {
    ShowDraftFields();
    EntryBar_SetHandler(SurfCmd_DraftTyped, 1);
    InstallHook(gDraftSwitch, SurfCmd_DraftSwitchHook);
    // Copied once before the loop, so each turn builds its pick filters from the same starting
    // filter.
    SelFilter base = gSelect ? gSelect->filter : SelFilter();
    base.multiPrompt = 0;
    while (!gBreakFlag) {
        EntData* reference = nullptr;
        EntData* curve = nullptr;
        int32_t edgeId = 0, faceId = 0;
        if (SurfCmd_Pick(SurfacesOnly(base, true, false, 2), 1498)) {
            SelHit* first = gSelect->Item(0);
            EntData* picked = first ? first->entity : nullptr;
            const int16_t category = picked ? picked->GetCategory() : 0;
            // This first pick decides the route. A curve, or an entity of category 4, needs a
            // second pick for the face; anything else is itself the reference, and its first index
            // is the edge.
            if (picked != nullptr && (category == ENT_CATEGORY_CURVE || category == 4)) {
                curve = picked;
                SurfCmd_Deselect();
                if (!gBreakFlag && SurfCmd_Pick(SurfacesOnly(base, false, true, 6), 2076)) {
                    SelHit* second = gSelect->Item(0);
                    reference = second ? second->entity : nullptr;
                    // Read now because the selection is cleared before the draft is made; the
                    // plain pointers and ids are all that is carried over.
                    faceId = second ? second->Index(0) : 0;
                }
            } else if (picked != nullptr) {
                reference = picked;
                edgeId = first->Index(0);
            }
        }
        SurfCmd_Deselect();
        // A turn that ends without a reference ends the command. A draft that could not be built
        // does not: the loop then asks for the next pick.
        if (gBreakFlag || reference == nullptr)
            break;
        SurfCmd_MakeDraft(reference, curve, edgeId, faceId);
    }
    RemoveHook(SurfCmd_DraftSwitchHook);
    SurfCmd_Deselect();
    EntryBar_SetHandler(nullptr, 0);
}

// ---- Fillet ---------------------------------------------------------------------------------

ASurfClass* SurfCmd_MakeFillet() {
    if (gSelect == nullptr || gSelect->GetCount() < 2 || DocEntities() == nullptr)
        return nullptr;
    SelHit* a = gSelect->Item(0);
    SelHit* b = gSelect->Item(1);
    if (a == nullptr || b == nullptr || a->entity == nullptr || b->entity == nullptr)
        return nullptr;
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindFillet);
    if (s == nullptr)
        return nullptr;
    EntData* inputs[2] = {a->entity, b->entity};
    // The first hit point on each input becomes a definition point of the fillet, in the same
    // order as the face ids in slots 2 and 3 and the two links.
    const Pt3D picks[2] = {a->points[0], b->points[0]};
    s->AssignPts(picks, 2);
    s->Dimension[0] = SurfCmd_Settings().filletRadius;
    s->Dimension[2] = a->Index(0);
    s->Dimension[3] = b->Index(0);
    // In a fillet this field holds the trim choice and not a face; the test after the build reads
    // it back from here.
    s->FaceId = gTrimSwitch.on ? 1 : 0;
    LinkMgr::AddLink(inputs[0], s, LINK_FILLET_SURF, 0, 1);
    LinkMgr::AddLink(inputs[1], s, LINK_FILLET_SURF, 0, 1);
    DocEntities()->Add(s);
    if (!s->Regenerate()) {
        DropFailed(s);
        return nullptr;
    }
    s->Draw(1);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoFillet).c_str(), 1);
    SurfCmd_RecordCreated(s);
    if (s->FaceId != 0) {
        for (EntData* input : inputs) {
            input->Draw(4);
            // Recorded before the consumed byte changes, so that undo can restore the old value.
            // It falls in the same step as the new fillet, so one undo removes the fillet and
            // brings both inputs back.
            input->UndoAction(UNDO_FLAG, 2);
            input->Header.consumed = 1;
        }
    }
    if (undo)
        undo->CloseList();
    return s;
}

void SurfCmd_FilletTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                         int16_t, int16_t reason) {
    SurfCmd_FieldNumber(texts, 0, &SurfCmd_Settings().filletRadius);
    ASurfClass* s = reason == 0 ? BarSurface(kSurfKindFillet) : nullptr;
    if (s == nullptr)
        return;
    RebuildRecorded(s, kUndoFilletAgain, [](ASurfClass* f) {
        // The typed radius goes to slots 0 and 1 alike; hit points, face ids and the trim choice
        // are left alone.
        f->Dimension[0] = f->Dimension[1] = SurfCmd_Settings().filletRadius;
    });
}

void SurfCmd_Fillet() {
    ShowRadiusField();
    EntryBar_SetHandler(SurfCmd_FilletTyped, 1);
    SelFilter filter = SurfacesOnly(gSelect ? gSelect->filter : SelFilter(), false, true, 4);
    filter.multiPrompt = 0;
    filter.requiredCount = 2;
    InstallHook(gTrimSwitch, SurfCmd_TrimSwitchHook);
    // The last fillet that was built. A turn that fails keeps it, so typed radii still have a
    // surface to act on.
    ASurfClass* made = nullptr;
    while (!gBreakFlag) {
        if (made != nullptr)
            EntryBar_SetEntity(made);
        if (SurfCmd_Pick(filter, 4008) && !gBreakFlag && gSelect->GetCount() >= 2) {
            if (ASurfClass* s = SurfCmd_MakeFillet())
                made = s;
        }
        SurfCmd_Deselect();
    }
    // If the entry bar no longer holds a fillet at the end, the last one made is put back.
    if (made != nullptr && BarSurface(kSurfKindFillet) == nullptr)
        EntryBar_SetEntity(made);
    EntryBar_SetHandler(nullptr, 0);
    RemoveHook(SurfCmd_TrimSwitchHook);
}

// ---- Tangent Cover --------------------------------------------------------------------------

ASurfClass* SurfCmd_NewTangentCover() {
    if (gSelect == nullptr)
        return nullptr;
    // Checked before the record is created, so a selection of curves alone returns without
    // anything to clean up.
    bool surface = false;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i); e && e->IsType(QEN_ASURFACE))
            surface = true;
    if (!surface)
        return nullptr;
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindTangentCover);
    if (s == nullptr)
        return nullptr;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        SelHit* hit = gSelect->Item(i);
        if (hit == nullptr || hit->entity == nullptr)
            continue;
        LinkMgr::AddLink(hit->entity, s, LINK_COONS_SURF, 0, 1);
        // Counts selection positions, not links: a skipped item leaves its slot untouched. With
        // seven items all seven are linked, but only those at positions 0 to 4 store an index.
        if (i < 5)
            s->Dimension[i] = hit->Index(0);
    }
    s->Dimension[5] = kCoverLast;
    return s;
}

ASurfClass* SurfCmd_MakeTangentCover() {
    ASurfClass* s = SurfCmd_NewTangentCover();
    if (s == nullptr || DocEntities() == nullptr) {
        delete s;
        return nullptr;
    }
    // Unlike the draft and the fillet, the cover is built before it enters the document, so a
    // failed one can be unlinked and freed outright.
    if (!s->Regenerate()) {
        LinkMgr::UnlinkEntity(s, 0, 0);
        delete s;
        Alerts().Ask(kMessageBoxOk, SurfCmd_Text(1508).c_str(), SurfCmd_Text(1509).c_str());
        return nullptr;
    }
    DocEntities()->Add(s);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoCover).c_str(), 1);
    s->Draw(1);
    SurfCmd_RecordCreated(s);
    if (undo)
        undo->CloseList();
    return s;
}

void SurfCmd_TangentCover() {
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    filter.requiredCount = 1;
    // Starts from type 1 alone, then takes points out and lets surfaces in; as the first call
    // narrows the filter, it has to stay first.
    SelFilter_Set(&filter, 1, SELF_ONLY);
    SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
    filter.pickFlags = 2;
    while (!gBreakFlag) {
        // Fresh in each turn, so the entry bar's entity changes only when this turn has made a
        // cover.
        ASurfClass* made = nullptr;
        if (SurfCmd_Pick(filter, 4386) && !gBreakFlag)
            made = SurfCmd_MakeTangentCover();
        SurfCmd_Deselect();
        if (made != nullptr)
            EntryBar_SetEntity(made);
    }
    EntryBar_HighlightEntity(0);
}

void SurfCmdFeatures_Reset() {
    // The draft length and fillet radius belong to the shared settings and are not reset here.
    gDraftAngle = 0.0;
    gDraftSwitch = ControlSwitch();
    gTrimSwitch = ControlSwitch();
}
