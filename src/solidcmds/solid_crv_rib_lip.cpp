// The Rib, Lip and Thicken commands: a wall grown from curves to a solid, a lip or groove run
// along an edge of a solid, and a surface, faces of a solid or a text thickened into a solid;
// their value-entry bar callbacks and the Ctrl-tap hooks that flip a rib's side and cycle a
// thickened or thin solid's side option.
#include "solidcmds/solid_crv.h"

#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "curves/entity_edge_curves.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "model/gei_entity.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "solids/features/feature_classes.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/rib_lip_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_utils.h"

namespace {

// Language texts.
// The rib's undo text is a literal of its own, not a language text.
constexpr const char* kUndoRib = "Undo Rib";
// Caption for editing an existing rib; creating one uses the literal above, which goes to InitList
// without a SolidCrv_Text lookup.
constexpr uint32_t kUndoRibEdit = 5178;
constexpr uint32_t kUndoLip = 4756;
constexpr uint32_t kUndoThicken = 1055;
constexpr uint32_t kUndoSideOption = 4606;
constexpr uint32_t kLabelRibKind = 5340;
constexpr uint32_t kLabelExtend = 5339;
constexpr uint32_t kLabelThickness = 1054;
constexpr uint32_t kLabelDraft = 1030;
constexpr uint32_t kLabelFirstThickness = 5336;
constexpr uint32_t kLabelSecondThickness = 5337;
// The lip kinds' buttons: kind 0 cuts a groove, kind 1 adds a lip.
constexpr uint32_t kLipLabels[2] = {4757, 4758};
// Indexed by lip kind, like kLipLabels, so the two arrays must keep the same order.
constexpr int16_t kLipPictures[2] = {320, 326};
constexpr uint32_t kPromptRibTarget = 4748;
constexpr uint32_t kPromptRibTargetAgain = 5338;
constexpr uint32_t kPromptRibCurves = 4749;
constexpr uint32_t kPromptRibPoints = 4750;
constexpr uint32_t kPromptLipPoint = 4753;
constexpr uint32_t kPromptThicken = 1056;
constexpr uint32_t kThickenFailed = 5179;
constexpr uint32_t kThickenFailedTitle = 5180;

constexpr uint8_t kRibKindList = 65;
constexpr int16_t kCursorTwoPoints = 87;
constexpr int16_t kCursorDefault = 38;
constexpr int32_t kMostCurves = 1000;

// A Ctrl tap: the hook is called without the flag while the gesture has just ended.
bool CtrlTapped(int16_t flag) {
    return flag == 0 && gAppContext != nullptr && gAppContext->inputCells[kCellCtrl] == -1;
}

// For a solid that never entered the document's entity list, as in a failed rib or lip. The links
// go first, so no linked entity is left pointing at freed memory.
void FreeUnadded(SolidClass* solid) {
    LinkMgr::UnlinkEntity(solid, 0, 0);
    delete solid;
}

// Counterpart of FreeUnadded for an entity the document already lists: it is unlinked and only
// marked deleted, since deleting the object would leave a dangling pointer in that list. Null is
// accepted, so a marker that was never made needs no test by the caller.
void FreeAdded(EntData* entity) {
    if (entity == nullptr)
        return;
    LinkMgr::UnlinkEntity(entity, 0, 0);
    entity->SetDeleted(1);
}

// The selected curves in selection order.
void CollectCurves(qenList* out) {
    // The selection may also hold deleted entities or other categories, so each item is tested
    // before it is passed on.
    qenList selected;
    Select_CollectSelected(1, &selected);
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(selected.GetItem(i));
        if (e != nullptr && !e->IsDeleted(255) && e->GetCategory() == ENT_CATEGORY_CURVE)
            out->Append(e);
    }
}

// Picks with a filter admitting the listed types (the first one alone, then the others).
bool PickTypes(std::initializer_list<int16_t> types, uint32_t pickFlags, int16_t required,
               int16_t most, bool countPrompt) {
    if (gSelect == nullptr)
        return false;
    // The changes go into a copy, so the selection set's own filter keeps its settings for other
    // commands.
    SelFilter filter = gSelect->filter;
    bool first = true;
    for (int16_t t : types) {
        // The first type replaces whatever the copied filter admitted and the later ones add to
        // it. For a surface, a solid and a text, the surface is set alone, then the other two join
        // it.
        SelFilter_Set(&filter, t, first ? SELF_ONLY : SELF_SET);
        first = false;
    }
    // Zero means "keep the pick flags of the copied filter", not "clear them".
    if (pickFlags != 0)
        filter.pickFlags = pickFlags;
    filter.requiredCount = required;
    filter.maxCount = most;
    filter.multiPrompt = countPrompt ? 1 : 0;
    // An empty selection counts as failure even when required is 0, as it is for the lip's curves.
    // A break raised during the pick also gives false, so callers can treat true as "something was
    // picked and the command goes on".
    return gSelect->Pick(&filter, 0, 0) && gSelect->GetCount() > 0 && !gBreakFlag;
}

EntData* FirstSelected() {
    if (gSelect == nullptr)
        return nullptr;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i); e != nullptr && !e->IsDeleted(255))
            return e;
    return nullptr;
}

// The face or edge ids picked on the entity, in pick order, without repeats.
std::vector<int32_t> PickedIds(EntData* entity) {
    std::vector<int32_t> ids;
    if (gSelect == nullptr)
        return ids;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        SelHit* hit = gSelect->Item(i);
        if (hit == nullptr || hit->entity != entity || (hit->kind != 5 && hit->kind != 6))
            continue;
        for (int32_t k = 0; k < hit->IndexCount(); ++k) {
            const int32_t id = hit->Index(k);
            // Starting as known drops ids of zero or less through the same test as repeats. Picks
            // of 4, 0, 4, 7 give 4, 7.
            bool known = id <= 0;
            for (int32_t o : ids)
                known = known || o == id;
            if (!known)
                ids.push_back(id);
        }
    }
    return ids;
}

// Reads one field into the slot; a text that is not a number keeps the slot.
void ReadInto(const char* texts, int field, double* slot) {
    double v = 0.0;
    if (SolidCrv_FieldNumber(texts, field, &v))
        *slot = v;
}

// The shared edit step of the rib and thicken callbacks on the entry bar's current solid.
void EditBarSolid(uint32_t undoText, const std::vector<std::pair<int, double>>& dims,
                  uint8_t kind, void (*showAgain)()) {
    EntData* e = EntryBar_GetEntity(1);
    if (e == nullptr || !e->IsType(QEN_SOLID))
        return;
    auto* solid = static_cast<SolidClass*>(e);
    if (solid->GetKind() != kind)
        return;
    solid->Draw(4);
    if (UndoList* undo = DocUndo()) {
        undo->InitList(SolidCrv_Text(undoText), 1);
        // The record is taken and the list closed before Dim is touched. The undo in the failure
        // branch then takes back just this edit, with the old dimensions.
        solid->UndoAction(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    for (const auto& [slot, value] : dims)
        solid->Dim[slot] = value;
    if (solid->Regenerate()) {
        solid->Draw(1);
        // Called only after a successful regeneration, to redraw the fields from the remembered
        // values.
        showAgain();
    } else {
        Undo_DoUndo(0);
    }
}

// Adapts the entry bar's handler signature to the public function; parseOnly is false, so a typed
// value also edits the bar's current solid.
void RibCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*, int16_t edited,
                 int16_t) {
    SolidCrv_RibFieldsChanged(texts, edited, false);
}

void TwoSidedRibCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                         int16_t edited, int16_t) {
    SolidCrv_TwoSidedRibFieldsChanged(texts, edited, false);
}

void ThickenCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                     int16_t edited, int16_t) {
    SolidCrv_ThickenFieldsChanged(texts, edited, false);
}

// The three lists run in parallel and must be equally long: the count handed to the bar comes from
// the labels alone.
void ShowFields(std::initializer_list<uint32_t> labelIds, std::initializer_list<double> values,
                std::initializer_list<uint8_t> kinds) {
    std::vector<std::string> texts;
    for (uint32_t id : labelIds)
        texts.emplace_back(SolidCrv_Text(id));
    // The pointers are taken in a second pass, once all the strings are stored. Growing texts may
    // move its strings, which would invalidate a pointer taken in the first loop.
    std::vector<const char*> labels;
    for (const std::string& t : texts)
        labels.push_back(t.c_str());
    const std::vector<double> v(values);
    const std::vector<uint8_t> k(kinds);
    EntryBar_SetFields(static_cast<int32_t>(labels.size()), labels.data(), v.data(), k.data());
}

}  // namespace

// ---- fields and callbacks -----------------------------------------------------------------------

void SolidCrv_ShowRibFields() {
    const SolidCrvValues& v = SolidCrv_Values();
    ShowFields({kLabelThickness, kLabelDraft}, {v.thickness, v.ribDraft},
               {kEntryLength, kEntryAngle});
}

// The second thickness sits between the first and the draft, so the draft is field 2 here and
// field 1 for the other rib kinds. SolidCrv_TwoSidedRibFieldsChanged relies on this order.
void SolidCrv_ShowTwoSidedRibFields() {
    const SolidCrvValues& v = SolidCrv_Values();
    ShowFields({kLabelFirstThickness, kLabelSecondThickness, kLabelDraft},
               {v.thickness, v.secondThickness, v.ribDraft},
               {kEntryLength, kEntryLength, kEntryAngle});
}

void SolidCrv_ShowThickenFields() {
    ShowFields({kLabelThickness}, {SolidCrv_Values().thickness}, {kEntryLength});
}

// With parseOnly the fields are only stored as remembered values and the bar's solid is left
// alone.
void SolidCrv_RibFieldsChanged(const char* texts, int16_t, bool parseOnly) {
    SolidCrvValues& v = SolidCrv_Values();
    // Parsed into a local so that a zero can be refused before it replaces the remembered
    // thickness. With 3 remembered, typing 0 beeps and leaves 3, and the draft field is not read
    // either.
    double thickness = v.thickness;
    ReadInto(texts, 0, &thickness);
    if (thickness == 0.0) {
        Win_Beep();
        return;
    }
    v.thickness = thickness;
    ReadInto(texts, 1, &v.ribDraft);
    if (parseOnly)
        return;
    EditBarSolid(kUndoRibEdit, {{0, v.thickness}, {1, v.ribDraft}}, SOLID_KIND_RIB,
                 SolidCrv_ShowRibFields);
}

// Field numbers equal Dim slots here: 3, 5 and 2 typed in order become Dim[0] = 3, Dim[1] = 5 and
// Dim[2] = 2, the layout SolidCrv_NewRib uses for kind 2. A zero first thickness leaves all three
// remembered values unchanged.
void SolidCrv_TwoSidedRibFieldsChanged(const char* texts, int16_t, bool parseOnly) {
    SolidCrvValues& v = SolidCrv_Values();
    double thickness = v.thickness;
    ReadInto(texts, 0, &thickness);
    if (thickness == 0.0) {
        Win_Beep();
        return;
    }
    v.thickness = thickness;
    ReadInto(texts, 1, &v.secondThickness);
    ReadInto(texts, 2, &v.ribDraft);
    if (parseOnly)
        return;
    EditBarSolid(kUndoRibEdit, {{0, v.thickness}, {1, v.secondThickness}, {2, v.ribDraft}},
                 SOLID_KIND_RIB, SolidCrv_ShowTwoSidedRibFields);
}

// A text that is not a number falls back to the remembered thickness, so the edit still runs with
// that value. Zero stops it before anything is stored.
void SolidCrv_ThickenFieldsChanged(const char* texts, int16_t, bool parseOnly) {
    SolidCrvValues& v = SolidCrv_Values();
    double thickness = v.thickness;
    ReadInto(texts, 0, &thickness);
    if (thickness == 0.0) {
        Win_Beep();
        return;
    }
    v.thickness = thickness;
    if (parseOnly)
        return;
    EditBarSolid(kUndoThicken, {{0, v.thickness}}, SOLID_KIND_THICKEN,
                 SolidCrv_ShowThickenFields);
}

// ---- key hooks ------------------------------------------------------------------------------

int16_t SolidCrv_FlipRibSide(int16_t flag) {
    if (!CtrlTapped(flag))
        return 0;
    EntData* e = EntryBar_GetEntity(1);
    if (e == nullptr || e->Header.highlight == 0)
        return 0;
    if (!e->IsType(QEN_SOLID) || static_cast<SolidClass*>(e)->GetKind() != SOLID_KIND_RIB) {
        LOGGER_Assert("Solid must have RIB subtype", __FILE__, __LINE__);
        return 0;
    }
    auto* rib = static_cast<SolidClass*>(e);
    // S1 holds the rib kind set by SolidCrv_NewRib; only kinds 1 and 2 have a side to flip.
    if (rib->S1 != 1 && rib->S1 != 2) {
        LOGGER_Assert("It must be one or two -sided RIB solid", __FILE__, __LINE__);
        return 0;
    }
    rib->Draw(4);
    // S2 is toggled between 0 and 1, any other value becoming 0. No undo step is recorded here, so
    // a failed regeneration has to toggle it back by hand.
    rib->S2 = rib->S2 == 0 ? 1 : 0;
    if (rib->Regenerate()) {
        rib->Draw(1);
        SolidCrv_SetBarSolid(rib);
        return 1;
    }
    // The side the body still has.
    rib->S2 = rib->S2 == 0 ? 1 : 0;
    rib->Draw(1);
    return 0;
}

// Unlike SolidCrv_FlipRibSide, this returns 1 once it has tried a change, even if regeneration
// failed and the change was undone.
int16_t SolidCrv_CycleSideOption(int16_t flag) {
    if (!CtrlTapped(flag))
        return 0;
    EntData* e = EntryBar_GetEntity(1);
    if (e == nullptr || e->GetCategory() != QEN_SOLID || !e->IsType(QEN_SOLID))
        return 0;
    // Only the side option of a thickened or thin solid cycles: S1 means other things to
    // other kinds.
    auto* solid = static_cast<SolidClass*>(e);
    if (solid->GetKind() != SOLID_KIND_THICKEN && solid->GetKind() != SOLID_KIND_THIN)
        return 0;
    solid->Draw(4);
    if (UndoList* undo = DocUndo()) {
        undo->InitList(SolidCrv_Text(kUndoSideOption), 1);
        // Must precede the change to S1, since the failure branch gets the old option back from
        // this record.
        solid->UndoAction(UNDO_MISC_DATA, 0);
    }
    // The options run 1, 2, 3 and back to 1. A new thickened solid starts with S1 at 0, which is
    // treated like 1, so its first tap gives 2.
    solid->S1 = solid->S1 <= 1 ? 2 : solid->S1 == 2 ? 3 : 1;
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    if (solid->Regenerate()) {
        solid->Draw(1);
        SolidCrv_SetBarSolid(solid);
    } else {
        Undo_DoUndo(0);
    }
    return 1;
}

// ---- Rib ------------------------------------------------------------------------------------

SolidClass* SolidCrv_NewRib(EntData* target, qenList* curves, const Pt3D& direction,
                            int16_t ribKind, int16_t extend) {
    if (target == nullptr || curves == nullptr || curves->GetCount() == 0 ||
        DocEntities() == nullptr)
        return nullptr;
    RibLipRegen_EnsureRegistered();
    const SolidCrvValues& v = SolidCrv_Values();
    auto* rib = new SolidClass();
    rib->SetKind(SOLID_KIND_RIB);
    rib->S1 = ribKind;
    rib->S2 = 0;
    rib->S3 = extend;
    rib->Dim[0] = v.thickness;
    // The draft's slot depends on the kind. With thickness 3, second thickness 5 and draft 2, kind
    // 2 stores 3, 5, 2 and the other kinds store 3, 2.
    if (ribKind == 2) {
        rib->Dim[1] = v.secondThickness;
        rib->Dim[2] = v.ribDraft;
    } else {
        rib->Dim[1] = v.ribDraft;
    }
    rib->XAxis = direction;
    // The target is linked with 4 as the last argument and the curves with 1; the lip and a
    // thickened solid make the same distinction between a solid input and the rest.
    LinkMgr::AddLink(target, rib, LINK_SOLID_RIB, 0, 4);
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        LinkMgr::AddLink(static_cast<EntData*>(curves->GetItem(i)), rib, LINK_SOLID_RIB, 0, 1);
    if (!rib->Regenerate() || rib->Body == nullptr) {
        // The rib is not yet in the entity list, so it can be deleted outright. No undo list is
        // open yet either, so the failure leaves no step behind.
        FreeUnadded(rib);
        SolidCrv_EmptySelection();
        return nullptr;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(kUndoRib, 1);
    CopySolidData(target, rib);
    target->Draw(0);
    // The target's flag record and the new rib share one undo list, so a single undo reverses
    // both.
    target->UndoAction(UNDO_FLAG, 2);
    DocEntities()->Add(rib);
    SolidCrv_RecordCreated(rib);
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    rib->Draw(1);
    // Makes the new rib the one that field edits and the Ctrl tap act on.
    SolidCrv_SetBarSolid(rib);
    return rib;
}

// Each round reads the message line, shows the fields for the chosen kind, then takes a target
// solid, curves and two points before building. The choices live in globals, so they carry over to
// the next run of the command.
void SolidCrv_Rib() {
    if (gMsgLine != nullptr) {
        gMsgLine->ResetFields();
        gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, gLastRibSelect, kRibKindList,
                           SolidCrv_Text(kLabelRibKind), "");
        gMsgLine->SetField(kMsgFieldCheckBox, 1, 1, gLastExtendSelect, 0,
                           SolidCrv_Text(kLabelExtend), "");
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    SolidCrv_SetKeyHook(nullptr);
    SolidCrv_EmptySelection();
    uint32_t targetPrompt = kPromptRibTarget;
    while (!gBreakFlag) {
        MsgLine_Draw();
        if (gMsgLine != nullptr) {
            gLastRibSelect = static_cast<uint8_t>(gMsgLine->GetField(0));
            const auto extend = static_cast<uint8_t>(gMsgLine->GetField(1) != 0.0 ? 1 : 0);
            // Switching the extend box drops the current selection, so the next pick starts empty.
            if (extend != gLastExtendSelect)
                SolidCrv_EmptySelection();
            gLastExtendSelect = extend;
        }
        // Also covers a missing message line or an empty choice: 0 or 7 becomes 3.
        if (gLastRibSelect < 1 || gLastRibSelect > 3)
            gLastRibSelect = 3;
        const int16_t ribKind = gLastRibSelect;
        // The fields and the handler must be switched together, because field 1 is the second
        // thickness for kind 2 and the draft otherwise.
        if (ribKind == 2) {
            SolidCrv_ShowTwoSidedRibFields();
            EntryBar_SetHandler(TwoSidedRibCallback, 1);
        } else {
            SolidCrv_ShowRibFields();
            EntryBar_SetHandler(RibCallback, 1);
        }
        SolidCrv_Prompt(targetPrompt);
        if (PickTypes({QEN_SOLID}, 0, 1, 1, true)) {
            EntData* picked = FirstSelected();
            // Only the id is kept across the curve and point picks, since the solid could be
            // deleted while they run.
            const int32_t targetId = picked != nullptr ? picked->GetId() : 0;
            SolidCrv_Prompt(kPromptRibCurves);
            qenList curves;
            if (PickTypes({1}, 0, 1, kMostCurves, true))
                CollectCurves(&curves);
            Pt3D a, b;
            bool broken = gBreakFlag != 0 || curves.GetCount() == 0;
            if (!broken) {
                EVT_SetToolCursor(kCursorTwoPoints);
                SolidCrv_Prompt(kPromptRibPoints);
                InputEvent input(2, 2);
                input.Collect(0);
                // Both points are needed, as the rib's direction is the second minus the first:
                // (1, 0, 0) and (4, 0, 0) give (3, 0, 0).
                broken = gBreakFlag != 0 || input.count < 2;
                if (!broken) {
                    input.GetPts(&a, 0);
                    input.GetPts(&b, 1);
                }
            }
            // The target is looked up again: the picks ran the event loop.
            SolidClass* target = SolidCrv_FindSolid(targetId);
            if (!broken && target != nullptr &&
                SolidCrv_NewRib(target, &curves, b - a, ribKind, gLastExtendSelect) != nullptr &&
                (ribKind == 1 || ribKind == 2)) {
                // The side-flip hook is installed only after a rib of kind 1 or 2 has been built,
                // and from then on the target prompt changes as well.
                SolidCrv_SetKeyHook(SolidCrv_FlipRibSide);
                targetPrompt = kPromptRibTargetAgain;
            }
            // Reached on every path after a target pick, so the two-point cursor does not linger
            // after a cancel or a failed rib.
            EVT_SetToolCursor(kCursorDefault);
        }
        MessageLine::ClearPendingCancel();
    }
    // The handler and the key hook are global, so both are removed before leaving; otherwise they
    // would keep acting after the command has ended.
    EntryBar_SetHandler(nullptr, 0);
    if (gMsgLine != nullptr)
        gMsgLine->Clear();
    SolidCrv_SetKeyHook(nullptr);
}

// ---- Lip ------------------------------------------------------------------------------------

EntData* SolidCrv_FindEdgeById(SolidClass* solid, int32_t id) {
    if (solid == nullptr || id <= 0)
        return nullptr;
    // The edge curves are built on first use and reused by later lookups, which matters because
    // SolidCrv_LipDirection calls this for every pairing of curve and hit.
    if (solid->EdgeCurves.GetCount() == 0)
        GEI_EntityEdgesToCurves(solid, 0, 0, nullptr, nullptr, &solid->EdgeCurves, nullptr);
    for (int32_t i = 0; i < solid->EdgeCurves.GetCount(); ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(solid->EdgeCurves.GetItem(i)));
        if (curve != nullptr && curve->GetEdgeId() == id)
            return curve;
    }
    return nullptr;
}

// Compares each curve with each picked edge and returns the unit tangent of the closest edge,
// taken where it comes nearest the curve. When no pair qualifies the result is the X axis, so the
// caller always gets a usable direction.
Pt3D SolidCrv_LipDirection(EntData* target, qenList* curves) {
    Pt3D best(1.0, 0.0, 0.0);
    // Doubles as a cut-off: a pair 100000 or more apart is never chosen.
    double bestDistance = 100000.0;
    if (target == nullptr || !target->IsType(QEN_SOLID) || curves == nullptr || gSelect == nullptr)
        return best;
    auto* solid = static_cast<SolidClass*>(target);
    for (int32_t c = 0; c < curves->GetCount(); ++c) {
        auto* curve = static_cast<EntData*>(curves->GetItem(c));
        for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
            SelHit* hit = gSelect->Item(i);
            if (hit == nullptr || hit->IndexCount() == 0)
                continue;
            auto* edge = dynamic_cast<CurveClass*>(SolidCrv_FindEdgeById(solid, hit->Index(0)));
            if (edge == nullptr)
                continue;
            Pt3D onCurve, onEdge;
            double distance = -1.0;
            CurveCurveMinDistance(curve, edge, &onCurve, &onEdge, &distance);
            // The distance starts at -1, so a call that leaves it unset is skipped. Ties keep the
            // earlier pair: distances 4, 2.5, 2.5 select the second.
            if (distance < 0.0 || distance >= bestDistance)
                continue;
            Pt3D nearest, tangent;
            double t = 0.0;
            edge->ClosestPoint(0, onEdge, &nearest, &tangent, &t);
            // The best distance is updated only with a usable tangent, so an edge with a
            // zero-length tangent does not block one farther away.
            if (tangent.Normalize()) {
                best = tangent;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// Reads the face and edge picks from the live selection as well as its arguments, so the pick of
// the target must still be selected when this is called.
SolidClass* SolidCrv_NewLip(int16_t lipKind, EntData* target, qenList* curves,
                            const Pt3D& point) {
    if (target == nullptr || !target->IsType(QEN_SOLID) || curves == nullptr ||
        curves->GetCount() == 0 || DocEntities() == nullptr)
        return nullptr;
    RibLipRegen_EnsureRegistered();
    auto* lip = new SolidClass();
    lip->SetKind(SOLID_KIND_LIP);
    lip->S1 = lipKind;
    lip->S2 = 0;
    lip->S3 = 0;
    lip->SetPts(0, point);
    // The marker exists before the lip is known to work, which is why the failure branch has to
    // remove it separately.
    EntData* marker = SolidCrv_AddOriginMarker(lip, point);
    if (marker != nullptr)
        marker->Header.consumed = 0;
    if (gSelect != nullptr) {
        for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
            SelHit* hit = gSelect->Item(i);
            if (hit == nullptr || hit->entity != target)
                continue;
            if (hit->kind == 6)
                lip->S3 = 1;
            // The first id of each hit is stored on the lip itself, because SolidCrv_LipRun
            // empties the selection right after this call.
            if (hit->IndexCount() > 0 && hit->Index(0) > 0)
                BlendSolidClass::SetEdgeParam1(lip, hit->Index(0), -1, -1, 0.0, 0);
        }
    }
    lip->XAxis = SolidCrv_LipDirection(target, curves);
    LinkMgr::AddLink(target, lip, LINK_SOLID_LIP, 0, 4);
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        LinkMgr::AddLink(static_cast<EntData*>(curves->GetItem(i)), lip, LINK_SOLID_LIP, 0, 1);
    // As with the rib, the lip enters the document and the undo list only after it has a body.
    if (!lip->Regenerate() || lip->Body == nullptr) {
        // The marker goes with the lip: nothing of the failed lip stays pickable.
        FreeAdded(marker);
        FreeUnadded(lip);
        return nullptr;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoLip), 1);
    CopySolidData(target, lip);
    target->Draw(0);
    target->UndoAction(UNDO_FLAG, 2);
    DocEntities()->Add(lip);
    SolidCrv_RecordCreated(lip);
    SolidCrv_RecordCreated(marker);
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    lip->Draw(1);
    return lip;
}

// The curves are gathered first, then the point, then the target, because the target pick needs
// the selection to itself. Returning hands control back to SolidCrv_Lip, which reads the clicked
// button again.
void SolidCrv_LipRun(int16_t lipKind) {
    while (!gBreakFlag) {
        SolidCrv_Prompt(lipKind == 1 ? 4751 : 4752);
        qenList curves;
        if (PickTypes({1}, 0, 0, kMostCurves, true))
            CollectCurves(&curves);
        if (gBreakFlag)
            break;
        if (curves.GetCount() == 0)
            continue;
        SolidCrv_Prompt(kPromptLipPoint);
        InputEvent input(1, 1);
        input.Collect(0);
        // Ending the point input without a point leaves this run, not the whole command, unless
        // the break flag is set.
        if (gBreakFlag || input.count < 1)
            break;
        Pt3D point;
        input.GetPts(&point, 0);
        SolidCrv_Prompt(lipKind == 1 ? 4754 : 4755);
        // The curves are already in the list, so they can be deselected. What remains selected
        // after the next pick is the target, which SolidCrv_NewLip reads for ids.
        SolidCrv_EmptySelection();
        if (PickTypes({QEN_SOLID}, SOLID_PICK_EDGES | SOLID_PICK_FACES, 1, 1, true)) {
            // The curves are looked up again: the pick ran the event loop.
            qenList live;
            for (int32_t i = 0; i < curves.GetCount(); ++i)
                if (auto* c = static_cast<EntData*>(curves.GetItem(i)); !c->IsDeleted(255))
                    live.Append(c);
            SolidCrv_NewLip(lipKind, FirstSelected(), &live, point);
        }
        EVT_SetToolCursor(kCursorDefault);
        SolidCrv_EmptySelection();
    }
}

// Owns the two buttons and calls SolidCrv_LipRun for the one clicked. Without a message line it
// keeps using the last kind.
void SolidCrv_Lip() {
    if (gLastLipSelect > 1)
        gLastLipSelect = 0;
    if (gMsgLine != nullptr) {
        gMsgLine->ResetFields();
        // Preselects the last kind, so the loop below can start without a click.
        gMsgLine->clickedField = gLastLipSelect;
        for (int i = 0; i < 2; ++i)
            gMsgLine->SetField(kMsgFieldPictureButton, i, 1, kLipPictures[i], 0, "",
                               SolidCrv_Text(kLipLabels[i]));
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    while (!gBreakFlag) {
        const int16_t kind = gMsgLine != nullptr ? gMsgLine->clickedField : gLastLipSelect;
        if (kind == 0 || kind == 1) {
            SolidCrv_LipRun(kind);
            // A button clicked during the run becomes the remembered kind; values above 1 are not
            // stored, which keeps gLastLipSelect a valid index.
            if (gMsgLine != nullptr && gMsgLine->clickedField <= 1)
                gLastLipSelect = gMsgLine->clickedField;
        } else if (gMsgLine != nullptr) {
            // No button of this command: back to the kind used last.
            gMsgLine->clickedField = gLastLipSelect;
            MsgLine_Draw();
        }
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine != nullptr)
        gMsgLine->Clear();
}

// ---- Thicken --------------------------------------------------------------------------------

SolidClass* SolidCrv_NewThicken(EntData* source) {
    if (source == nullptr || source->IsDeleted(255) || DocEntities() == nullptr)
        return nullptr;
    LocalOpRegen_EnsureRegistered();
    const bool solidInput = source->IsType(QEN_SOLID) != 0;
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_THICKEN);
    solid->Dim[0] = SolidCrv_Values().thickness;
    solid->S1 = 0;
    if (solidInput) {
        const std::vector<int32_t> faces = PickedIds(source);
        qenList all(sizeof(int32_t), 16);
        GEI_GetEntityIds(source, 1, &all);
        const int32_t faceCount = all.GetCount();
        // -1 stands for the whole solid and is used when no face was picked or the picks cover
        // every face. One pick on a six-face box stores that face's id; one pick on a single-face
        // solid stores -1.
        solid->RefId1 = faces.empty() || static_cast<int32_t>(faces.size()) >= faceCount
                            ? -1
                            : faces.front();
    }
    DocEntities()->Add(solid);
    LinkMgr::AddLink(source, solid, LINK_SOLID_THICKEN, 0, solidInput ? 4 : 1);
    if (!solid->Regenerate() || solid->Body == nullptr) {
        FreeAdded(solid);
        Alerts().Ask(kMessageBoxOk, SolidCrv_Text(kThickenFailed),
                     SolidCrv_Text(kThickenFailedTitle));
        return nullptr;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoThicken), solidInput ? 0 : 1);
    // Only a solid source passes its data on and has its flag recorded for undo; a surface or text
    // source is left as it is.
    if (solidInput) {
        CopySolidData(source, solid);
        source->Draw(0);
        source->UndoAction(UNDO_FLAG, 2);
    }
    SolidCrv_RecordCreated(solid);
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    solid->Draw(1);
    SolidCrv_SetBarSolid(solid);
    return solid;
}

// The bar handler and the Ctrl hook stay active through the loop, so between picks the last
// thickened solid can still be given a new thickness or side option.
void SolidCrv_Thicken() {
    SolidCrv_ShowThickenFields();
    EntryBar_SetHandler(ThickenCallback, 1);
    SolidCrv_SetKeyHook(SolidCrv_CycleSideOption);
    while (!gBreakFlag) {
        SolidCrv_Prompt(kPromptThicken);
        // Solids are picked by face, which is how SolidCrv_NewThicken learns the face to thicken.
        if (PickTypes({QEN_ASURFACE, QEN_SOLID, QEN_TEXT}, SOLID_PICK_FACES, 1, 1, false))
            SolidCrv_NewThicken(FirstSelected());
    }
    if (gMsgLine != nullptr)
        gMsgLine->Clear();
    EntryBar_SetHandler(nullptr, 0);
    SolidCrv_SetKeyHook(nullptr);
}
