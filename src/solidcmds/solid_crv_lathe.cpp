// The Lathe command: a profile revolved about a picked line, with its angle and draft angle
// in the value-entry bar.
#include "solidcmds/solid_crv.h"

#include <cmath>
#include <string>

#include "base/alert_sink.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "solids/features/profile_regen.h"
#include "solids/solid_class.h"

namespace {

constexpr uint32_t kUndoLathe = 1043;
constexpr uint32_t kUndoLatheEdit = 1039;
// Holds an id, not a pointer, so SolidCrv_Lathe can look the solid up afresh each round. It
// outlives one run of the command and is 0 until the first lathe is built.
int32_t gLastLatheId = 0;

// The order here must match SolidCrv_LatheFieldsChanged, which reads field 0 as the angle and
// field 1 as the draft.
void ShowLatheFields() {
    const SolidCrvValues& v = SolidCrv_Values();
    const std::string a = SolidCrv_Text(1040), d = SolidCrv_Text(1030);
    const char* labels[2] = {a.c_str(), d.c_str()};
    const double values[2] = {v.latheAngle, v.latheDraft};
    const uint8_t kinds[2] = {kEntryAngle, kEntryAngle};
    EntryBar_SetFields(2, labels, values, kinds);
}

// Narrows a copy of the selection's filter to exactly one line. Returns null when there is no
// selection set, the pick fails or no live line is found, so the caller has one case to handle.
EntData* PickLine() {
    if (gSelect == nullptr)
        return nullptr;
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, QEN_LINE, SELF_ONLY);
    filter.requiredCount = 1;
    filter.maxCount = 1;
    MsgLine_Show(1, 0, SolidCrv_Text(1042));
    if (!gSelect->Pick(&filter, 0, 0))
        return nullptr;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (e != nullptr && !e->IsDeleted(255) && e->IsType(0) == QEN_LINE)
            return e;
    }
    return nullptr;
}

}  // namespace

bool SolidCrv_CheckLatheValues() {
    const SolidCrvValues& v = SolidCrv_Values();
    // Only a full turn excludes a draft: 360 with draft 5 is refused, while 180 with draft 5 or
    // 360 with draft 0 passes.
    if (v.latheAngle == 360.0 && v.latheDraft != 0.0) {
        Alerts().Ask(kMessageBoxOk, SolidCrv_Text(1037), SolidCrv_Text(1038));
        return false;
    }
    return true;
}

// On a failed regeneration the profile is discarded here, so the caller must not use it after a
// null result.
SolidClass* SolidCrv_NewLathe(EntData* profile, EntData* axis, int32_t faceId) {
    if (profile == nullptr || axis == nullptr)
        return nullptr;
    SolidCrvValues& v = SolidCrv_Values();
    // A near-zero angle is replaced in the remembered values too: 0.00005 becomes 1.0, while -30
    // is kept because the test is on the magnitude.
    if (std::fabs(v.latheAngle) < 0.0001)
        v.latheAngle = 1.0;
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_LATHE);
    solid->Dim[0] = v.latheAngle;
    solid->Dim[1] = v.latheDraft;
    solid->RefId1 = faceId;
    LinkMgr::AddLink(profile, solid, LINK_SOLID_LATHE_AXIS, 0, 1);
    LinkMgr::AddLink(axis, solid, LINK_SOLID_LATHE_AXIS, 0, 1);
    DocEntities()->Add(solid);
    // The solid is already in the document, so failure unlinks it and marks it deleted instead of
    // freeing it. The undo list opens only after this point, so a failed lathe adds no undo step.
    if (!solid->Regenerate()) {
        SolidCrv_DiscardProfile(profile);
        LinkMgr::UnlinkEntity(solid, 0, 0);
        solid->SetDeleted(1);
        return nullptr;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoLathe), 1);
    if (profile->IsType(0) != QEN_TEXT && profile->IsType(0) != QEN_SOLID)
        SolidCrv_RecordCreated(profile);
    SolidCrv_RecordCreated(solid);
    solid->Draw(1);
    // Regenerate may have adjusted the dimensions, so they are read back before the bar is
    // redrawn.
    v.latheAngle = solid->Dim[0];
    v.latheDraft = solid->Dim[1];
    ShowLatheFields();
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    gLastLatheId = solid->GetId();
    return solid;
}

void SolidCrv_LatheFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t*, int16_t, int16_t) {
    SolidCrvValues& v = SolidCrv_Values();
    // A field that is not a number keeps the remembered value.
    SolidCrv_FieldNumber(texts, 0, &v.latheAngle);
    SolidCrv_FieldNumber(texts, 1, &v.latheDraft);
    SolidClass* solid = SolidCrv_BarSolid();
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_LATHE)
        return;
    // The typed values are already remembered at this point, even if refused; SolidCrv_Lathe
    // checks them again before building.
    if (!SolidCrv_CheckLatheValues())
        return;
    solid->Draw(4);
    if (UndoList* undo = DocUndo()) {
        undo->InitList(SolidCrv_Text(kUndoLatheEdit), 1);
        // The old dimensions must be recorded before Dim changes, because the failure branch below
        // restores them through undo.
        solid->UndoAction(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    solid->Dim[0] = v.latheAngle;
    solid->Dim[1] = v.latheDraft;
    if (solid->Regenerate()) {
        solid->Draw(1);
        v.latheAngle = solid->Dim[0];
        v.latheDraft = solid->Dim[1];
        ShowLatheFields();
    } else {
        Undo_DoUndo(0);
    }
}

void SolidCrv_Lathe() {
    ShowLatheFields();
    EntryBar_SetHandler(SolidCrv_LatheFieldsChanged, 1);
    while (!gBreakFlag) {
        // Points the bar at the last lathe, so typing in the fields during the next pick edits
        // that solid.
        SolidCrv_SetBarSolid(SolidCrv_FindSolid(gLastLatheId));
        MsgLine_Show(1, 0, SolidCrv_Text(1041));
        EntData* profile = nullptr;
        int32_t faceId = 0;
        if (!SolidCrv_PickProfile(&profile, &faceId, true, false)) {
            SolidCrv_DiscardProfile(profile);
        } else {
            SolidCrv_LinkProfileSources(profile, nullptr);
            EntData* axis = PickLine();
            if (axis != nullptr && SolidCrv_CheckLatheValues() && !gBreakFlag)
                SolidCrv_NewLathe(profile, axis, faceId);
            else
                SolidCrv_DiscardProfile(profile);
        }
        if (gSelect != nullptr)
            gSelect->DeselectAll(1);
    }
    EntryBar_SetHandler(nullptr, 0);
}
