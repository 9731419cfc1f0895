// The Sweep, Pipe and two-rail sweep commands: their loops and picks, the builds of their solids
// with one undo step each, and the value-entry bar callbacks of Sweep and Pipe.
#include "solidcmds/solid_crv_sweep.h"

#include <cmath>
#include <string>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/curve_chains.h"
#include "curves/curve_class.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "solidcmds/solid_crv.h"
#include "solids/solid_class.h"
#include "solids/features/sweep_regen.h"

namespace {

// Runs three interactive commands that turn picked curves into solids which are regenerated from
// links to their inputs. Each command loops until gBreakFlag is set, gathers its picks and hands
// them to a build function, which links the inputs to a new SolidClass, fills its values and calls
// Regenerate; the undo group for a new solid opens only after that has succeeded. Sweep and Pipe
// share the remembered numbers of SolidCrv_Values with their entry-bar callbacks, which edit the
// bar's current solid in place. The two-rail sweep keeps its state in gTwoRail, which a key hook
// updates while the picks are running.
constexpr uint32_t kLabelChoice = 1044;
constexpr uint8_t kStyleList = 60;
constexpr uint8_t kTermList = 63;
constexpr uint32_t kLabelTwist = 1023;
constexpr uint32_t kLabelDraft = 1030;
constexpr uint32_t kLabelOuter = 1014;
constexpr uint32_t kLabelInner = 1015;
// Used with a strict less-than, so a point exactly this far from a curve does not count as lying
// on it.
constexpr double kPortionReach = 0.001;
// Passed to both ChainCurves and OrientCurveChain, so curves are joined and then oriented under
// the same gap. Change it for both or not at all.
constexpr double kPipeChainGap = 0.0001;
constexpr int16_t kCursorTwoPoints = 87;
constexpr int16_t kCursorDefault = 38;

// Ids and not pointers: the command loops look the solid up again each turn, so a solid that has
// gone since the last turn leaves no stale pointer here.
int32_t gLastSweepId = 0;
int32_t gLastPipeId = 0;
TwoRailState gTwoRail;

// Unlinks and deletes a solid that never became part of the document's history.
void FreeSolid(SolidClass* solid) {
    if (solid == nullptr)
        return;
    // The links go before the deleted mark, so the inputs no longer lead to this solid. There is
    // no delete here because both callers have already put the solid in the document's list.
    LinkMgr::UnlinkEntity(solid, 0, 0);
    solid->SetDeleted(1);
}

// Every selected entity that is not deleted, in selection order.
void CollectSelection(qenList* out) {
    qenList selected;
    Select_CollectSelected(1, &selected);
    for (int32_t i = 0; i < selected.GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(selected.GetItem(i)); e != nullptr && !e->IsDeleted(255))
            out->Append(e);
}

// An edge curve a two-rail pick made: a kernel curve of subtype 1 not in the document.
bool IsMadeEdgeCurve(EntData* e) {
    // The Find test makes the answer change over time. Once SolidCrv_NewTwoRailSweep has added a
    // curve to the document it no longer counts as made, so a curve that occurs twice among the
    // inputs is added and recorded once.
    return e != nullptr && e->IsType(0) == QEN_ACURVE && e->IsSubType(1) &&
           e->Header.systemMade != 0 && DocEntities()->Find(e) == nullptr;
}

// Takes whatever a pick answered, null included. A curve that belongs to the document fails the
// test and stays; a made one has no other owner, so it is really destroyed and the caller's
// pointer is dead afterwards.
void DropMadeEdgeCurve(EntData* e) {
    if (!IsMadeEdgeCurve(e))
        return;
    LinkMgr::UnlinkEntity(e, 0, 0);
    delete e;
}

}  // namespace

int32_t SolidCrv_LastSweepId() { return gLastSweepId; }
int32_t SolidCrv_LastPipeId() { return gLastPipeId; }
TwoRailState& SolidCrv_TwoRailState() { return gTwoRail; }

void SolidCrv_ResetSweepCommands() {
    gLastSweepId = 0;
    gLastPipeId = 0;
    gTwoRail = TwoRailState();
}

// ---- Sweep -------------------------------------------------------------------------------------

void SolidCrv_ShowSweepFields() {
    const SolidCrvValues& v = SolidCrv_Values();
    // These strings must live until SetFields has returned, because the label array holds bare
    // pointers into them.
    const std::string twist = SolidCrv_Text(kLabelTwist), draft = SolidCrv_Text(kLabelDraft);
    const char* labels[2] = {twist.c_str(), draft.c_str()};
    const double values[2] = {v.sweepTwist, v.sweepDraft};
    const uint8_t kinds[2] = {kEntryAngle, kEntryAngle};
    EntryBar_SetFields(2, labels, values, kinds);
}

// Parses both fields before storing either, so one bad text leaves both remembered values alone.
// It then edits the bar's solid if that is a sweep; otherwise the new values simply wait for the
// next SolidCrv_NewSweep.
void SolidCrv_SweepFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                                 int16_t, int16_t) {
    SolidCrvValues& v = SolidCrv_Values();
    double twist = 0.0, draft = 0.0;
    if (!SolidCrv_FieldNumber(texts, 0, &twist) || !SolidCrv_FieldNumber(texts, 1, &draft)) {
        // Not a number: the remembered values stay.
        Win_Beep();
        return;
    }
    // Twist loses its sign while draft keeps it: typed -30 and -5 are remembered as 30 and -5.
    v.sweepTwist = std::fabs(twist);
    v.sweepDraft = draft;
    SolidClass* solid = SolidCrv_BarSolid();
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_SWEEP)
        return;
    solid->Draw(4);
    if (UndoList* undo = DocUndo()) {
        // The step is recorded and closed before Dim changes. It has to hold the old values,
        // because a failed Regenerate below is taken back by undoing exactly this step.
        undo->InitList(SolidCrv_Text(kUndoSweepEdit), 1);
        solid->UndoAction(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    solid->Dim[0] = v.sweepTwist;
    solid->Dim[1] = v.sweepDraft;
    if (solid->Regenerate()) {
        solid->Draw(1);
        // The numbers are read back from the solid, so the bar and the next sweep use what Dim
        // holds after the rebuild and not merely what was typed.
        v.sweepTwist = solid->Dim[0];
        v.sweepDraft = solid->Dim[1];
        SolidCrv_ShowSweepFields();
    } else {
        Undo_DoUndo(0);
    }
}

EntData* SolidCrv_PickSweepTarget() {
    if (gSelect == nullptr)
        return nullptr;
    // A copy of the selection set's filter, so the settings made for this pick do not leak into
    // later ones.
    SelFilter filter = gSelect->filter;
    // SELF_ONLY has to come first: it narrows the filter to solids, and SELF_SET then adds kernel
    // surfaces. In the other order the surfaces would be dropped again.
    SelFilter_Set(&filter, QEN_SOLID, SELF_ONLY);
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
    filter.requiredCount = 1;
    filter.maxCount = 1;
    SolidCrv_Prompt(4746);
    if (!gSelect->Pick(&filter, 0, 0))
        return nullptr;
    // Null can also mean that the pick ended without a live entity. SolidCrv_NewSweep then just
    // adds no target link.
    for (int32_t i = 0; i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i); e != nullptr && !e->IsDeleted(255))
            return e;
    return nullptr;
}

// Projects each definition point onto every path and stores the curve parameter of a hit, Dim[5]
// for the first point and Dim[6] for the second. The solid must already carry its points, since
// they are read back from it here.
void SolidCrv_SetSweepPortion(SolidClass* solid, qenList* paths) {
    if (solid == nullptr || paths == nullptr)
        return;
    const int32_t points = std::min<int32_t>(solid->GetNumPts(), 2);
    for (int32_t i = 0; i < points; ++i) {
        Pt3D at;
        solid->GetPts(&at, i);
        // The search goes on after a hit, so where two paths meet at the point, the parameter on
        // the later path in the list is the one that stays.
        for (int32_t k = 0; k < paths->GetCount(); ++k) {
            auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(paths->GetItem(k)));
            if (curve == nullptr)
                continue;
            Pt3D nearest, tangent;
            double t = 0.0;
            curve->ClosestPoint(0, at, &nearest, &tangent, &t);
            if (Distance(nearest, at) < kPortionReach)
                solid->Dim[i == 0 ? 5 : 6] = t;
        }
    }
}

// Takes charge of the profile: each failing way out discards it here, so the caller must not do so
// again. Links and dimensions come first, then Add, then Regenerate, and the undo group last, so a
// failed build leaves no step in the history.
SolidClass* SolidCrv_NewSweep(const SweepInputs& in) {
    if (in.profile == nullptr || in.paths == nullptr || in.paths->GetCount() == 0) {
        SolidCrv_DiscardProfile(in.profile);
        return nullptr;
    }
    SolidCrvValues& v = SolidCrv_Values();
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_SWEEP);
    solid->RefId1 = in.faceId;
    if (in.termination == 3 && in.portion != nullptr) {
        // The points must be assigned before SolidCrv_SetSweepPortion is called, which gets them
        // from the solid and not from the inputs.
        solid->AssignPts(in.portion, 2);
        SolidCrv_SetSweepPortion(solid, in.paths);
    }
    // Profile, paths and target are all linked with the same type and the same arguments, so the
    // links do not name their roles. Keep the order: profile, then paths in selection order, then
    // target.
    LinkMgr::AddLink(in.profile, solid, LINK_SOLID_SWEEP_PATH, 0, 1);
    for (int32_t i = 0; i < in.paths->GetCount(); ++i)
        LinkMgr::AddLink(static_cast<EntData*>(in.paths->GetItem(i)), solid,
                         LINK_SOLID_SWEEP_PATH, 0, 1);
    if (in.termination == 2 && in.target != nullptr)
        LinkMgr::AddLink(in.target, solid, LINK_SOLID_SWEEP_PATH, 0, 1);
    EntData* marker = nullptr;
    if (in.storedStyle == 0 && in.startPoint != nullptr)
        marker = SolidCrv_AddOriginMarker(solid, *in.startPoint);
    solid->Dim[0] = v.sweepTwist;
    solid->Dim[1] = v.sweepDraft;
    solid->S1 = in.storedStyle;
    solid->S2 = in.termination;
    DocEntities()->Add(solid);
    if (!solid->Regenerate()) {
        SolidCrv_DiscardProfile(in.profile);
        FreeSolid(solid);
        // FreeSolid deals with the solid alone, so a start marker made above has to be unlinked
        // and marked deleted separately.
        if (marker != nullptr) {
            LinkMgr::UnlinkEntity(marker, 0, 0);
            marker->SetDeleted(1);
        }
        return nullptr;
    }
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoSweep), 1);
    SolidCrv_RecordCreated(marker);
    // A text or a solid that served as the profile is not recorded as created. Other profiles are,
    // so that undoing the sweep takes them away together with the solid.
    if (in.profile->IsType(0) != QEN_TEXT && in.profile->IsType(0) != QEN_SOLID)
        SolidCrv_RecordCreated(in.profile);
    SolidCrv_RecordCreated(solid);
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    solid->Draw(1);
    v.sweepTwist = solid->Dim[0];
    v.sweepDraft = solid->Dim[1];
    SolidCrv_ShowSweepFields();
    // The next turn of SolidCrv_SweepRun finds the solid by this id and makes it the bar's solid,
    // which is how typed values reach the sweep just made.
    gLastSweepId = solid->GetId();
    return solid;
}

namespace {

// Reads one point (the start point of a style-2 sweep); false when broken off.
bool OnePoint(Pt3D* out) {
    int32_t count = 1;
    Pt3D points[2];
    int16_t button = 0;
    EVT_GetPoints(&count, points, 1, &button, 0, nullptr);
    // The count goes in as 1 and is tested again afterwards. The output is written only when a
    // point really came in, so a caller must check the result before using it.
    if (gBreakFlag || count < 1)
        return false;
    *out = points[0];
    return true;
}

// Reads the two portion points; false when broken off.
bool PortionPoints(Pt3D out[2]) {
    EVT_SetToolCursor(kCursorTwoPoints);
    SolidCrv_Prompt(4917);
    InputEvent input(2, 2);
    input.Collect(0);
    // The cursor is put back before the result is tested, so a broken-off input does not leave the
    // two-point cursor behind.
    EVT_SetToolCursor(kCursorDefault);
    if (gBreakFlag || input.count < 2)
        return false;
    input.GetPts(&out[0], 0);
    input.GetPts(&out[1], 1);
    return true;
}

// The path pick: curves only, the profile's sources left out of it.
void PickPaths(qenList* sources, qenList* paths) {
    if (gSelect == nullptr)
        return;
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, 1, SELF_ONLY);
    SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
    // Turned off so that entities already highlighted are not taken as paths without a click.
    filter.useHighlighted = 0;
    SolidCrv_Prompt(1026);
    // The source curves are marked just for the length of the pick and unmarked before its result
    // is looked at, so neither outcome leaves them marked.
    SolidCrv_MarkListItems(sources, 1);
    const bool picked = gSelect->Pick(&filter, 0, 0);
    SolidCrv_MarkListItems(sources, 0);
    if (picked)
        CollectSelection(paths);
}

}  // namespace

// One turn asks for the profile, the start point, the paths, the portion points and the target, in
// that order, and then builds. Once `broken` is set the remaining questions are skipped, but the
// cleanup at the end of the turn still runs before the loop tests gBreakFlag.
void SolidCrv_SweepRun(int16_t style, int16_t termination) {
    SolidCrv_ShowSweepFields();
    EntryBar_SetHandler(SolidCrv_SweepFieldsChanged, 1);
    // Style 2 is stored as 0, style 3 as 2 and anything else as 1. The tests below use the stored
    // number, so `stored == 0` means the style with a start point.
    const int16_t stored = style == 2 ? 0 : style == 3 ? 2 : 1;
    while (!gBreakFlag) {
        SolidCrv_SetBarSolid(SolidCrv_FindSolid(gLastSweepId));
        SolidCrv_Prompt(1024);
        EntData* profile = nullptr;
        int32_t faceId = 0;
        // A failed pick may already have made a profile entity, so it is discarded here too. The
        // `continue` leads back to the test of gBreakFlag, which decides between another try and
        // leaving.
        if (!SolidCrv_PickProfile(&profile, &faceId, true, false)) {
            SolidCrv_DiscardProfile(profile);
            SolidCrv_EmptySelection();
            continue;
        }
        qenList sources;
        qenList paths;
        // The curves behind the profile are collected now because PickPaths needs them to keep the
        // profile out of its own path.
        SolidCrv_LinkProfileSources(profile, &sources);
        Pt3D start;
        bool broken = false;
        if (stored == 0) {
            SolidCrv_Prompt(1025);
            broken = !OnePoint(&start);
        }
        if (!broken) {
            PickPaths(&sources, &paths);
            broken = gBreakFlag != 0;
        }
        Pt3D portion[2];
        if (!broken && termination == 3)
            broken = !PortionPoints(portion);
        EntData* target = nullptr;
        // The target is asked for only when there is a path to sweep along. If none is picked and
        // nothing was broken off, the sweep is still built, without a target link.
        if (!broken && paths.GetCount() > 0 && termination == 2) {
            target = SolidCrv_PickSweepTarget();
            broken = gBreakFlag != 0;
        }
        if (broken || paths.GetCount() == 0) {
            // No solid this turn: the profile the pick made goes again.
            SolidCrv_DiscardProfile(profile);
        } else {
            // The struct points at locals of this turn (paths, start, portion), so it must not be
            // kept beyond the SolidCrv_NewSweep call.
            SweepInputs in;
            in.profile = profile;
            in.faceId = faceId;
            in.paths = &paths;
            in.storedStyle = stored;
            in.termination = termination;
            in.startPoint = stored == 0 ? &start : nullptr;
            in.portion = termination == 3 ? portion : nullptr;
            in.target = target;
            SolidCrv_NewSweep(in);
        }
        SolidCrv_EmptySelection();
    }
    // The callback is taken off on leaving, or typing in the bar after the command would still run
    // it.
    EntryBar_SetHandler(nullptr, 0);
}

// Style and termination are read once per pass and handed to SolidCrv_SweepRun, which stays in its
// own loop until gBreakFlag is set. A changed choice therefore takes effect with the next pass.
void SolidCrv_Sweep() {
    if (gMsgLine != nullptr) {
        gMsgLine->ResetFields();
        gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, gLastStyleSelect, 0,
                           SolidCrv_Text(kLabelChoice), "");
        gMsgLine->listIds[0] = kStyleList;
        gMsgLine->SetField(kMsgFieldChoiceList, 1, 1, gLastTermSelect, 0,
                           SolidCrv_Text(kLabelChoice), "");
        gMsgLine->listIds[1] = kTermList;
        gMsgLine->ResetFocusField();
    }
    while (!gBreakFlag) {
        MsgLine_Draw();
        if (gMsgLine != nullptr) {
            gLastStyleSelect = static_cast<uint8_t>(gMsgLine->GetField(0));
            gLastTermSelect = static_cast<uint8_t>(gMsgLine->GetField(1));
        }
        // A remembered choice outside 1 to 3 falls back to 1: a value of 0 or 7 runs style 1.
        const int16_t style = gLastStyleSelect >= 1 && gLastStyleSelect <= 3 ? gLastStyleSelect : 1;
        const int16_t term = gLastTermSelect >= 1 && gLastTermSelect <= 3 ? gLastTermSelect : 1;
        // This pair is never run. The termination is set to 1 in the message-line field, where the
        // next pass reads it, or in the remembered value when there is no message line; without
        // that the loop would meet the same pair again and again.
        if (style == 3 && term == 3) {
            // A rigid sweep runs the whole path only.
            if (gMsgLine != nullptr)
                gMsgLine->SetFieldValue(1, 1);
            else
                gLastTermSelect = 1;
        } else {
            SolidCrv_SweepRun(style, term);
        }
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine != nullptr)
        gMsgLine->Clear();
}

// ---- Pipe --------------------------------------------------------------------------------------

void SolidCrv_ShowPipeFields() {
    const SolidCrvValues& v = SolidCrv_Values();
    const std::string outer = SolidCrv_Text(kLabelOuter), inner = SolidCrv_Text(kLabelInner);
    const char* labels[2] = {outer.c_str(), inner.c_str()};
    // The remembered values are radii, the bar shows diameters. A radius of 0.5 is shown as 1.0,
    // and SolidCrv_PipeFieldsChanged halves a typed 1.0 back to 0.5.
    const double values[2] = {2.0 * v.pipeOuter, 2.0 * v.pipeInner};
    const uint8_t kinds[2] = {kEntryLength, kEntryLength};
    EntryBar_SetFields(2, labels, values, kinds);
}

// Follows the same course as SolidCrv_SweepFieldsChanged, undo step before the change included,
// with a test of the wall thickness in between. With no pipe in the bar the radii are only
// remembered.
void SolidCrv_PipeFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                                int16_t, int16_t) {
    SolidCrvValues& v = SolidCrv_Values();
    double outer = 0.0, inner = 0.0;
    if (!SolidCrv_FieldNumber(texts, 0, &outer) || !SolidCrv_FieldNumber(texts, 1, &inner)) {
        // Not a number: the remembered radii stay.
        Win_Beep();
        return;
    }
    v.pipeOuter = std::fabs(outer) / 2.0;
    v.pipeInner = std::fabs(inner) / 2.0;
    SolidClass* solid = SolidCrv_BarSolid();
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_PIPE)
        return;
    // Refuses equal radii as well: 1.0 typed in both fields gives 0.5 > 0.5, which is false, so
    // the message appears and the existing pipe keeps its shape. Written as a negated
    // greater-than, it also catches a value that is not a number.
    if (!(v.pipeOuter > v.pipeInner)) {
        Alerts().Ask(kMessageBoxOk, SolidCrv_Text(5019), SolidCrv_Text(5020));
        return;
    }
    solid->Draw(4);
    if (UndoList* undo = DocUndo()) {
        undo->InitList(SolidCrv_Text(kUndoPipeEdit), 1);
        solid->UndoAction(UNDO_MISC_DATA, 0);
        undo->CloseList();
    }
    solid->Dim[0] = v.pipeOuter;
    solid->Dim[1] = v.pipeInner;
    if (solid->Regenerate()) {
        solid->Draw(1);
        v.pipeOuter = solid->Dim[0];
        v.pipeInner = solid->Dim[1];
        SolidCrv_ShowPipeFields();
    } else {
        Undo_DoUndo(0);
    }
}

// Flattens the pick into one list of distinct curves, then takes one connected chain after another
// out of it and builds a pipe along each. Four curves that form two separate runs of two give two
// pipes in a single undo group.
int32_t SolidCrv_MakePipes(qenList* picked, qenList* made) {
    if (picked == nullptr)
        return 0;
    // A group gives its members; only curves make paths.
    qenList left;
    for (int32_t i = 0; i < picked->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(picked->GetItem(i));
        if (e == nullptr || e->IsDeleted(255))
            continue;
        qenList members;
        if (e->IsType(0) == QEN_GROUP)
            GroupClass::CollectMembers(static_cast<GroupClass*>(e), &members, 0, nullptr);
        else
            members.Append(e);
        for (int32_t k = 0; k < members.GetCount(); ++k) {
            auto* m = static_cast<EntData*>(members.GetItem(k));
            // The Find test keeps a curve from entering twice, as when it is picked both by itself
            // and as a member of a picked group.
            if (m != nullptr && !m->IsDeleted(255) && m->GetCategory() == ENT_CATEGORY_CURVE &&
                !left.Find(m))
                left.Append(m);
        }
    }
    const SolidCrvValues& v = SolidCrv_Values();
    bool opened = false;
    int32_t count = 0;
    SolidClass* last = nullptr;
    while (left.GetCount() > 0) {
        qenList chain;
        ChainCurves(&left, &chain, kPipeChainGap, true);
        // An empty chain would take nothing out of `left`, and the loop would never end.
        if (chain.GetCount() == 0)
            break;
        OrientCurveChain(&chain, kPipeChainGap);
        // The curves leave the list before the pipe is built, so a chain that fails to regenerate
        // is not tried again and the `continue` below still makes progress.
        for (int32_t i = 0; i < chain.GetCount(); ++i)
            left.Remove(chain.GetItem(i));
        auto* pipe = new SolidClass();
        pipe->SetKind(SOLID_KIND_PIPE);
        pipe->Dim[0] = v.pipeOuter;
        pipe->Dim[1] = v.pipeInner;
        for (int32_t i = 0; i < chain.GetCount(); ++i)
            LinkMgr::AddLink(static_cast<EntData*>(chain.GetItem(i)), pipe, LINK_SOLID_PIPE_PATH,
                             0, 1);
        DocEntities()->Add(pipe);
        if (!pipe->Regenerate()) {
            FreeSolid(pipe);
            continue;
        }
        // The group opens with the first pipe that succeeds. If every chain fails, no empty step
        // lands in the undo history.
        if (!opened) {
            if (UndoList* undo = DocUndo())
                undo->InitList(SolidCrv_Text(kUndoPipe), 1);
            opened = true;
        }
        SolidCrv_RecordCreated(pipe);
        pipe->Draw(1);
        if (made != nullptr)
            made->Append(pipe);
        last = pipe;
        ++count;
    }
    // `opened` also guarantees that `last` is set, since both happen in the same turn with no way
    // out between them.
    if (opened) {
        if (UndoList* undo = DocUndo())
            undo->CloseList();
        SolidCrvValues& values = SolidCrv_Values();
        values.pipeOuter = last->Dim[0];
        values.pipeInner = last->Dim[1];
        SolidCrv_ShowPipeFields();
        gLastPipeId = last->GetId();
    }
    return count;
}

void SolidCrv_Pipe() {
    SolidCrvValues& v = SolidCrv_Values();
    // Done on the first run only, so a value typed later is not overwritten. Remembered lengths
    // are in inches, hence the conversion; the 5.0 and 0.5 are radii, so the bar shows twice as
    // much.
    if (v.pipeFirstRun) {
        v.pipeFirstRun = false;
        const int16_t unit = GetCurrentUnit();
        if (unit == 4 || unit == 5)
            v.pipeOuter = UnitsToInches(unit == 4 ? 5.0 : 0.5, unit);
    }
    SolidCrv_ShowPipeFields();
    EntryBar_SetHandler(SolidCrv_PipeFieldsChanged, 1);
    while (!gBreakFlag && gSelect != nullptr) {
        SelFilter filter = gSelect->filter;
        SelFilter_Set(&filter, 1, SELF_ONLY);
        SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
        // Groups are let back in after the filter was narrowed, because SolidCrv_MakePipes unfolds
        // them into their member curves.
        SelFilter_Set(&filter, QEN_GROUP, SELF_SET);
        SolidCrv_Prompt(1016);
        SolidCrv_SetBarSolid(SolidCrv_FindSolid(gLastPipeId));
        if (gSelect->Pick(&filter, 0, 0) && !gBreakFlag) {
            qenList picked;
            CollectSelection(&picked);
            SolidCrv_MakePipes(&picked, nullptr);
        }
        SolidCrv_EmptySelection();
    }
    EntryBar_SetHandler(nullptr, 0);
}

// ---- two-rail sweep ----------------------------------------------------------------------------

int16_t SolidCrv_TwoRailKeyHook(int16_t) {
    static const uint32_t kPlain[3] = {4683, 4684, 4685};
    static const uint32_t kHeld[3] = {4691, 4692, 4693};
    // The state indexes the two prompt tables of three entries, so anything outside 0 to 2 is read
    // as 0.
    const int16_t state = gTwoRail.pickState >= 0 && gTwoRail.pickState <= 2 ? gTwoRail.pickState
                                                                             : 0;
    const int32_t time = gAppContext != nullptr ? gAppContext->inputCells[kCellCtrl] : 0;
    // Both 0 and -1 count as the key not being held.
    if (time != 0 && time != -1) {
        // The same time means a key press that was already dealt with, so the prompt is not
        // written again while the key stays down.
        if (time == gTwoRail.lastKeyTime)
            return 0;
        SolidCrv_Prompt(kHeld[state]);
        gTwoRail.lastKeyTime = time;
        gTwoRail.keyOption = 1;
    } else {
        SolidCrv_Prompt(kPlain[state]);
        gTwoRail.keyOption = 0;
    }
    return 0;
}

// A null or empty list counts as open. The outcome of SolidCrv_CheckProfiles is not looked at, so
// the answer after it is false in every case.
bool SolidCrv_CheckClosedProfile(qenList* list) {
    if (list != nullptr && list->GetCount() > 0 && IsClosedChain(list, nullptr))
        return true;
    SolidCrv_CheckProfiles(list);
    return false;
}

namespace {

// The picked entity of one rail pick: the first selected entity, or for a kernel surface the
// edge curve of its picked edge.
EntData* RailOfSelection() {
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        SelHit* hit = gSelect->Item(i);
        EntData* e = hit != nullptr ? hit->entity : nullptr;
        if (e == nullptr || e->IsDeleted(255))
            continue;
        if (e->IsType(0) != QEN_ASURFACE)
            return e;
        // A surface can serve as a rail only through a picked edge. Any other hit on it answers
        // null at once, without a look at later items, and that ends the picks of this turn.
        if (hit->kind != 5 || hit->Index(0) <= 0)
            return nullptr;
        // The new curve is not in the document yet. It belongs to the command until
        // SolidCrv_NewTwoRailSweep adds it or DropMadeEdgeCurve destroys it.
        return MakeLinkedACurve(e, hit->Index(0));
    }
    return nullptr;
}

EntData* PickRail(SelFilter* filter, int16_t state, uint32_t plain, uint32_t held) {
    // Set before the prompt and the pick, because the key hook chooses its prompt by this state
    // while the pick is waiting.
    gTwoRail.pickState = state;
    // With Ctrl already down the held prompt has to be shown here: the hook returns early for an
    // unchanged key time and would not write it.
    SolidCrv_Prompt(gTwoRail.keyOption != 0 ? held : plain);
    SolidCrv_EmptySelection();
    if (!gSelect->Pick(filter, 0, 0) || gBreakFlag)
        return nullptr;
    return RailOfSelection();
}

}  // namespace

// A false answer may still leave made edge curves in `profiles` and `rail1`, for example when the
// second rail is broken off. The caller has to drop them, as SolidCrv_TwoRailSweep does.
bool SolidCrv_PickTwoRailInputs(const SelFilter* start, qenList* profiles, EntData** rail1,
                                EntData** rail2) {
    *rail1 = nullptr;
    *rail2 = nullptr;
    if (gSelect == nullptr || profiles == nullptr)
        return false;
    SelFilter filter = start != nullptr ? *start : gSelect->filter;
    filter.requiredCount = 1;
    SelFilter_Set(&filter, 1, SELF_ONLY);
    SelFilter_Set(&filter, QEN_GROUP, SELF_SET);
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
    SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
    filter.pickFlags = SOLID_PICK_EDGES;
    filter.multiPrompt = 1;
    gTwoRail.pickState = 0;
    SolidCrv_Prompt(4683);
    SolidCrv_EmptySelection();
    if (!gSelect->Pick(&filter, 0, 0) || gBreakFlag)
        return false;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        SelHit* hit = gSelect->Item(i);
        EntData* e = hit != nullptr ? hit->entity : nullptr;
        // An entity already in the list is passed over, so a profile curve is linked only once.
        if (e == nullptr || e->IsDeleted(255) || profiles->Find(e))
            continue;
        if (e->IsType(0) == QEN_ASURFACE) {
            // An edge of a surface stands for its curve.
            if (hit->kind == 5 && hit->Index(0) > 0)
                if (EntData* edge = MakeLinkedACurve(e, hit->Index(0)))
                    profiles->Append(edge);
            continue;
        }
        profiles->Append(e);
    }
    // The profile is tested before the rails are asked for, so an open one costs no further picks.
    if (!SolidCrv_CheckClosedProfile(profiles))
        return false;
    filter.multiPrompt = 0;
    // Groups were welcome for the profile but not for a rail, which has to be one entity:
    // RailOfSelection answers only the first usable one.
    SelFilter_Set(&filter, QEN_GROUP, SELF_CLEAR);
    *rail1 = PickRail(&filter, 1, 4684, 4692);
    if (*rail1 == nullptr)
        return false;
    *rail2 = PickRail(&filter, 2, 4685, 4693);
    return *rail2 != nullptr;
}

SolidClass* SolidCrv_NewTwoRailSweep(qenList* profiles, EntData* rail1, EntData* rail2) {
    if (profiles == nullptr || profiles->GetCount() == 0 || rail1 == nullptr || rail2 == nullptr)
        return nullptr;
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_TWO_RAIL_SWEEP);
    // The option is read at build time, so what counts is the key state the hook saw last, not the
    // one during the first pick.
    solid->S2 = gTwoRail.keyOption;
    // Rails and profiles share one link type, so their order tells them apart: first rail, second
    // rail, then the profiles.
    LinkMgr::AddLink(rail1, solid, LINK_SOLID_2RAIL_SWEEP, 0, 1);
    LinkMgr::AddLink(rail2, solid, LINK_SOLID_2RAIL_SWEEP, 0, 1);
    for (int32_t i = 0; i < profiles->GetCount(); ++i)
        LinkMgr::AddLink(static_cast<EntData*>(profiles->GetItem(i)), solid,
                         LINK_SOLID_2RAIL_SWEEP, 0, 1);
    // Here the rebuild comes before Add, the reverse of SolidCrv_NewSweep, which is why a failure
    // can end in a plain delete. Made edge curves are left to the caller, who drops them when null
    // comes back.
    if (!solid->Regenerate()) {
        // Never in the document or the undo history: its links go and it is destroyed.
        LinkMgr::UnlinkEntity(solid, 0, 0);
        delete solid;
        return nullptr;
    }
    DocEntities()->Add(solid);
    if (gSelect != nullptr)
        gSelect->SelectEntity(solid);
    if (UndoList* undo = DocUndo())
        undo->InitList(SolidCrv_Text(kUndoTwoRail), 1);
    SolidCrv_RecordCreated(solid);
    // The edge curves the picks made join the document with the solid.
    qenList inputs;
    inputs.Append(rail1);
    inputs.Append(rail2);
    for (int32_t i = 0; i < profiles->GetCount(); ++i)
        inputs.Append(profiles->GetItem(i));
    for (int32_t i = 0; i < inputs.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(inputs.GetItem(i));
        if (!IsMadeEdgeCurve(e))
            continue;
        DocEntities()->Add(e);
        SolidCrv_RecordCreated(e);
    }
    if (UndoList* undo = DocUndo())
        undo->CloseList();
    solid->Draw(1);
    return solid;
}

void SolidCrv_TwoRailSweep() {
    if (gAppContext != nullptr)
        gAppContext->SetCallback2(SolidCrv_TwoRailKeyHook);
    gTwoRail.keyOption = 0;
    while (!gBreakFlag) {
        qenList profiles;
        EntData* rail1 = nullptr;
        EntData* rail2 = nullptr;
        SolidClass* solid = nullptr;
        // A break that arrives after the last pick also counts: nothing is built and the made
        // curves go below.
        if (SolidCrv_PickTwoRailInputs(nullptr, &profiles, &rail1, &rail2) && !gBreakFlag) {
            // The selection is emptied before the build and not after it, because
            // SolidCrv_NewTwoRailSweep selects the new solid.
            SolidCrv_EmptySelection();
            solid = SolidCrv_NewTwoRailSweep(&profiles, rail1, rail2);
        }
        if (solid == nullptr) {
            // The edge curves of a turn that made nothing have no owner.
            DropMadeEdgeCurve(rail1);
            DropMadeEdgeCurve(rail2);
            for (int32_t i = 0; i < profiles.GetCount(); ++i)
                DropMadeEdgeCurve(static_cast<EntData*>(profiles.GetItem(i)));
            SolidCrv_EmptySelection();
        }
    }
    // The hook is taken off again, so Ctrl has no effect on this state once the command is over.
    if (gAppContext != nullptr)
        gAppContext->SetCallback2(nullptr);
    gTwoRail.pickState = 0;
}
