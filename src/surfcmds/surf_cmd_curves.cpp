// Revolution, NSided and Net: the picks, the surfaces they build and the typed angle that turns
// the last Revolution results again.
#include "surfcmds/surf_cmd_curves.h"

#include <algorithm>
#include <string>

#include "base/alert_sink.h"
#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/curve_chains.h"
#include "curves/curve_utils.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "curves/tool_opts.h"

namespace {

// Picked curves and surface edges become the inputs of a new surface record, which is linked to
// them and then committed; the three commands repeat this turn of pick, build and deselect until
// gBreakFlag is raised. Inputs carry a made-here mark, and the paths that give up before the
// commit drop the marked ones. Revolution also keeps the ids of its last results in gLastRevolved,
// which the entry bar handler reads to rebuild them when an angle is typed. That handler is set at
// the start of a sub-mode and must be cleared at its end.
constexpr uint32_t kUndoRevolution = 1437;
constexpr uint32_t kUndoRevolveAgain = 1429;
constexpr uint32_t kUndoNSided = 1440;
constexpr uint32_t kUndoNet = 1441;
constexpr uint32_t kAngleLabel = 623;
constexpr int16_t kCursorAxisPoints = 87;
constexpr int16_t kCursorTool = 38;
// Used when ChainCurves puts a boundary in order; the IsClosedChain test before it is given no
// tolerance.
constexpr double kChainTolerance = 0.0001;

// The surfaces of the last Revolution turn, held by id.
std::vector<int32_t> gLastRevolved;

// The field is filled from the shared settings and typed text goes to
// SurfCmd_RevolutionAngleTyped. The handler stays set until the calling sub-mode clears it.
void ShowAngleField() {
    // Held in a named string because labels keeps only a pointer into it; the text must live until
    // the bar is set.
    const std::string label = SurfCmd_Text(kAngleLabel);
    const char* labels[1] = {label.c_str()};
    const double values[1] = {SurfCmd_Settings().revolutionAngle};
    const uint8_t kinds[1] = {kEntryAngle};
    EntryBar_SetFields(1, labels, values, kinds);
    EntryBar_SetHandler(SurfCmd_RevolutionAngleTyped, 1);
}

// The by-points loop calls this right after its deselect; in the other order the deselect would
// take the selection away again.
void SelectLastResults() {
    if (gSelect == nullptr)
        return;
    for (ASurfClass* s : SurfCmd_LastRevolved())
        gSelect->SelectEntity(s, 0, 1, 1);
}

// The angle goes into Dimension[0], the slot that SurfCmd_RevolutionAngleTyped later overwrites,
// so both must keep to the same index.
ASurfClass* NewRevolved(uint8_t kind) {
    ASurfClass* s = SurfCmd_NewSurface(kind);
    if (s != nullptr)
        s->Dimension[0] = SurfCmd_Settings().revolutionAngle;
    return s;
}

// The same input: one entity, or edge curves made here of one edge of one body.
bool SameEntity(const SurfInput& a, const SurfInput& b) {
    if (a.entity == nullptr || b.entity == nullptr)
        return false;
    if (a.entity == b.entity)
        return true;
    // Edge curves made here can be separate objects although they come from one edge, so pointers
    // alone do not tell. Two of them match when their PId is equal and their LINK_EDGE_SURF link
    // leads to the same entity; an equal PId on two different bodies is no match.
    if (!a.madeHere || !b.madeHere)
        return false;
    auto* ca = dynamic_cast<ACurveClass*>(a.entity);
    auto* cb = dynamic_cast<ACurveClass*>(b.entity);
    EntData* pa = nullptr;
    EntData* pb = nullptr;
    return ca && cb && ca->PId == cb->PId && LINK_GetPLink(ca->Links, LINK_EDGE_SURF, 1, &pa) &&
           LINK_GetPLink(cb->Links, LINK_EDGE_SURF, 1, &pb) && pa != nullptr && pa == pb;
}

// The report of a boundary that is no closed chain: on request its open ends marked with new
// points (one undo step).
void ReportOpenBoundary(qenList* curves) {
    // Cancel ends the report here, before the explanation is shown and before a point is added.
    if (Alerts().Ask(kMessageBoxOkCancel, SurfCmd_Text(5282).c_str(),
                     SurfCmd_Text(5283).c_str()) == kAnswerCancel)
        return;
    const std::string text =
        SurfCmd_Text(5284) + "\n" + SurfCmd_Text(5285) + "\n" + SurfCmd_Text(5286);
    Alerts().Ask(kMessageBoxOk, text.c_str(), SurfCmd_Text(5283).c_str());
    // The chain test runs again, this time with a list that receives the marks. It reads the
    // curves, so the caller may delete the edge curves made here only after this returns.
    qenList marks;
    IsClosedChain(curves, &marks);
    // Leaving before the undo group opens keeps a report without marks from adding an empty undo
    // step.
    if (marks.GetCount() == 0 || DocEntities() == nullptr)
        return;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(3367).c_str(), 1);
    for (int32_t i = 0; i < marks.GetCount(); ++i) {
        auto* mark = static_cast<EntData*>(marks.GetItem(i));
        if (mark == nullptr)
            continue;
        DocEntities()->Add(mark);
        SurfCmd_RecordCreated(mark);
        mark->Header.lineStyle.SetColor(RGB8{255, 0, 0});
        mark->Draw(1);
    }
    if (undo)
        undo->CloseList();
}

}  // namespace

// ---- Revolution ---------------------------------------------------------------------------

std::vector<ASurfClass*> SurfCmd_LastRevolved() {
    // The ids are looked up afresh on each call, so a surface that is no longer found is skipped
    // and the result can be shorter than gLastRevolved, or empty.
    std::vector<ASurfClass*> out;
    for (int32_t id : gLastRevolved)
        if (ASurfClass* s = SurfCmd_FindSurface(id))
            out.push_back(s);
    return out;
}

void SurfCmd_RevolutionAngleTyped(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t*, int16_t, int16_t reason) {
    SurfCmdSettings& settings = SurfCmd_Settings();
    // A field that is not a number keeps the angle.
    SurfCmd_AngleField(texts, 0, &settings.revolutionAngle);
    // Other reasons stop once the setting is stored: later revolutions use the new angle, while
    // the last results keep theirs.
    if (reason != 0)
        return;
    const std::vector<ASurfClass*> last = SurfCmd_LastRevolved();
    if (last.empty())
        return;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoRevolveAgain).c_str(), 1);
    for (ASurfClass* s : last) {
        // The surface is drawn with mode 4 and its data recorded for undo while it still holds the
        // old angle. Recording after the assignment would make undo bring back the new angle, and
        // without Regenerate the shape would not follow Dimension[0].
        s->Draw(4);
        s->UndoAction(UNDO_MISC_DATA, 0);
        s->Dimension[0] = settings.revolutionAngle;
        s->Regenerate();
        s->Draw(1);
    }
    if (undo)
        undo->CloseList();
}

int32_t SurfCmd_RevolveSelection(const Pt3D& p0, const Pt3D& p1) {
    // The old results are forgotten first, so even an early return leaves nothing for a typed
    // angle to turn.
    gLastRevolved.clear();
    if (gSelect == nullptr || DocEntities() == nullptr)
        return 0;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoRevolution).c_str(), 1);
    int32_t made = 0;
    // A copy by position: entry i here and item i of SurfCmd_ItemInput are meant to be the same
    // pick, so null entries are kept to hold the numbering.
    std::vector<EntData*> picked;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i)
        picked.push_back(gSelect->ItemEntity(i));
    for (int32_t i = 0; i < static_cast<int32_t>(picked.size()); ++i) {
        SurfInput profile;
        if (!SurfCmd_ItemInput(i, &profile)) {
            // A surface whose edge gives no curve is revolved itself.
            if (picked[static_cast<size_t>(i)] == nullptr)
                continue;
            profile = {picked[static_cast<size_t>(i)], false};
        }
        ASurfClass* s = NewRevolved(kSurfKindRevolved);
        // Without a surface record the loop ends, but surfaces from earlier passes stay and the
        // undo group is still closed below. This profile never reaches a commit, so it is dropped
        // here.
        if (s == nullptr) {
            SurfInputs drop{profile};
            SurfCmd_DropMadeInputs(drop);
            break;
        }
        const Pt3D axis[2] = {p0, p1};
        s->AssignPts(axis, 2);
        SurfInputs inputs{profile};
        SurfCmd_LinkInputs(s, inputs, LINK_SOR_SURF);
        // Undo text 0 is passed because the group opened above covers the whole turn. A commit
        // that gives null is not counted and the loop goes on: with three picks and the second
        // failing, two ids are stored and 2 is returned.
        if (ASurfClass* done = SurfCmd_Commit(s, inputs, 0)) {
            gLastRevolved.push_back(done->GetId());
            ++made;
        }
    }
    if (undo)
        undo->CloseList();
    return made;
}

// The profile is linked before the axis. Both are marked as not made here, because ownership stays
// with the SurfInputs that the caller hands to SurfCmd_Commit.
ASurfClass* SurfCmd_NewRevolvedAboutCurve(EntData* profile, EntData* axis) {
    ASurfClass* s = NewRevolved(kSurfKindRevolvedAboutCurve);
    if (s != nullptr)
        SurfCmd_LinkInputs(s, {{profile, false}, {axis, false}}, LINK_SOR_SURF);
    return s;
}

ASurfClass* SurfCmd_RevolveAboutCurve(const SurfInput& profile, const SurfInput& axis) {
    SurfInputs inputs{profile, axis};
    // One missing input spoils the pair, so the other one is dropped as well if it was made here.
    if (profile.entity == nullptr || axis.entity == nullptr) {
        SurfCmd_DropMadeInputs(inputs);
        return nullptr;
    }
    ASurfClass* s = SurfCmd_NewRevolvedAboutCurve(profile.entity, axis.entity);
    ASurfClass* done = SurfCmd_Commit(s, inputs, kUndoRevolution);
    // On failure the old ids stay and a typed angle still acts on the earlier result, unlike
    // SurfCmd_RevolveSelection, which clears the list before it starts.
    if (done != nullptr)
        gLastRevolved.assign(1, done->GetId());
    return done;
}

void SurfCmd_RevolutionByPoints() {
    ShowAngleField();
    SelFilter filter = SurfCmd_CurveFilter(false, false, true, true);
    filter.selectMode = 1;
    filter.requiredCount = 1;
    // Cleared on entry, so an angle typed before the first result changes only the setting.
    gLastRevolved.clear();
    while (!gBreakFlag) {
        if (SurfCmd_Pick(filter, 1457)) {
            MsgLine_Show(1, 0, SurfCmd_Text(1458).c_str());
            EVT_SetToolCursor(kCursorAxisPoints);
            InputEvent input(2, 2);
            input.Collect(1);
            EVT_SetToolCursor(kCursorTool);
            // The break flag may be raised while the points are collected, and fewer than two
            // points give no axis.
            if (!gBreakFlag && input.count >= 2)
                SurfCmd_RevolveSelection(input.RefPts(0), input.RefPts(1));
        }
        SurfCmd_Deselect();
        SelectLastResults();
    }
    // From here on typed text must no longer reach the revolution handler.
    EntryBar_SetHandler(nullptr, 0);
}

void SurfCmd_RevolutionAboutCurve() {
    ShowAngleField();
    gLastRevolved.clear();
    SelFilter filter = SurfCmd_CurveFilter(false, false, true, false);
    filter.selectMode = 1;
    filter.requiredCount = 1;
    filter.multiPrompt = 0;
    while (!gBreakFlag) {
        // Read again on each turn, since the last results may have changed or gone; the entry bar
        // shows the first one still found.
        const std::vector<ASurfClass*> last = SurfCmd_LastRevolved();
        if (!last.empty())
            EntryBar_SetEntity(last.front());
        SurfInput profile, axis;
        if (SurfCmd_Pick(filter, 1457) && SurfCmd_ItemInput(0, &profile)) {
            // The profile was read from the selection just above, so the selection can now be
            // emptied for the axis. Item 0 then means the axis in the next SurfCmd_ItemInput.
            SurfCmd_Deselect();
            if (SurfCmd_Pick(filter, 1459) && !gBreakFlag && SurfCmd_ItemInput(0, &axis))
                SurfCmd_RevolveAboutCurve(profile, axis);
            else {
                // The axis was not given, so the profile's edge curve, if one was made, has no
                // surface to belong to and is dropped.
                SurfInputs drop{profile};
                SurfCmd_DropMadeInputs(drop);
            }
        }
        SurfCmd_Deselect();
    }
    EntryBar_SetHandler(nullptr, 0);
}

void SurfCmd_Revolution() {
    static const int16_t kPictures[2] = {146, 145};
    static const uint32_t kLabels[2] = {1501, 1502};
    // The mode is the index into both tables: 0 has picture 146, label 1501 and the two-point
    // axis, 1 has picture 145, label 1502 and the axis curve. Tables and branches must stay in the
    // same order.
    SurfCmd_RunSubModes(&gLastREVSelect, kPictures, kLabels, [](int16_t mode) {
        if (mode == 0)
            SurfCmd_RevolutionByPoints();
        else
            SurfCmd_RevolutionAboutCurve();
    });
}

// ---- NSided -------------------------------------------------------------------------------

bool SurfCmd_CollectBoundary(SurfInputs* boundary) {
    if (boundary == nullptr || gSelect == nullptr)
        return false;
    boundary->clear();
    // Done before the loop, because it changes the items that the loop counts and indexes.
    gSelect->ReplaceByEdgeCurves(QEN_GROUP);
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (e == nullptr)
            continue;
        SurfInput input;
        // Curves and polygons are taken as they are. A surface counts only when SurfCmd_ItemInput
        // gives a curve for it; other items are passed over without a message.
        if (e->GetCategory() == ENT_CATEGORY_CURVE || e->IsType(QEN_POLYGON))
            input = {e, false};
        else if (!e->IsType(QEN_ASURFACE) || !SurfCmd_ItemInput(i, &input))
            continue;
        boundary->push_back(input);
    }
    qenList curves;
    for (const SurfInput& input : *boundary)
        curves.Append(input.entity);
    if (HighlightOverlappingCurves(&curves, 1)) {
        SurfCmd_DropMadeInputs(*boundary);
        boundary->clear();
        Alerts().Ask(kMessageBoxOk, SurfCmd_Text(1504).c_str(), SurfCmd_Text(1505).c_str());
        return false;
    }
    // An empty list skips the chain test and ends in the open boundary report too.
    if (curves.GetCount() > 0 && IsClosedChain(&curves, nullptr)) {
        qenList chained;
        ChainCurves(&curves, &chained, kChainTolerance, true);
        // Each entity keeps its own made-here mark in the new order.
        SurfInputs ordered;
        for (int32_t i = 0; i < chained.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(chained.GetItem(i));
            const auto it = std::find_if(boundary->begin(), boundary->end(),
                                         [e](const SurfInput& in) { return in.entity == e; });
            ordered.push_back({e, it != boundary->end() && it->madeHere});
        }
        // Anything the chain left out that was made here goes now.
        for (SurfInput& input : *boundary) {
            // The mark is cleared on inputs that the chain kept, so the drop below deletes only
            // the rest. If A, B and C are in the chain and D, made here, is not, only D goes;
            // ordered still carries the marks of the other three.
            const bool kept = std::any_of(ordered.begin(), ordered.end(), [&](const SurfInput& o) {
                return o.entity == input.entity;
            });
            if (kept)
                input.madeHere = false;
        }
        SurfCmd_DropMadeInputs(*boundary);
        *boundary = ordered;
        return true;
    }
    // The report comes before the drop because its list points at the same curves.
    ReportOpenBoundary(&curves);
    SurfCmd_DropMadeInputs(*boundary);
    boundary->clear();
    return false;
}

bool SurfCmd_NSidedBoundary(SurfInputs* out) {
    SurfInputs& boundary = *out;
    if (!SurfCmd_CollectBoundary(&boundary))
        return false;
    // Starts false for an empty selection, so the fallback below needs at least one item and every
    // item a curve.
    bool allCurves = gSelect->GetCount() > 0;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        allCurves = allCurves && e != nullptr && e->GetCategory() == ENT_CATEGORY_CURVE;
    }
    // If five curves are picked and the chain holds four, the boundary becomes all five in
    // selection order; with equal counts the chain order stands.
    if (allCurves && static_cast<int32_t>(boundary.size()) != gSelect->GetCount()) {
        // Plain curves only: nothing was made here and the picks stand as they were picked.
        boundary.clear();
        for (int32_t i = 0; i < gSelect->GetCount(); ++i)
            boundary.push_back({gSelect->ItemEntity(i), false});
    }
    return true;
}

ASurfClass* SurfCmd_MakeNSided() {
    SurfInputs boundary;
    if (!SurfCmd_NSidedBoundary(&boundary))
        return nullptr;
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindNSided);
    if (s != nullptr)
        SurfCmd_LinkInputs(s, boundary, LINK_COONS_SURF);
    // Commit gets the boundary even when no record was made, along with the two text ids of the
    // failure message.
    return SurfCmd_Commit(s, boundary, kUndoNSided, 1508, 1509);
}

void SurfCmd_NSided() {
    SelFilter filter = SurfCmd_CurveFilter(false, true, true, true);
    filter.requiredCount = 1;
    while (!gBreakFlag) {
        ASurfClass* made = nullptr;
        if (SurfCmd_Pick(filter, 1462))
            made = SurfCmd_MakeNSided();
        SurfCmd_Deselect();
        if (made != nullptr)
            EntryBar_SetEntity(made);
    }
    EntryBar_HighlightEntity(0);
}

// ---- Net ----------------------------------------------------------------------------------

ASurfClass* SurfCmd_MakeNet(SurfInputs& first, SurfInputs& second) {
    // Only pairs across the two families are compared; a repeat inside one family is not looked
    // for.
    for (const SurfInput& a : first)
        for (const SurfInput& b : second)
            if (SameEntity(a, b)) {
                SurfCmd_DropMadeInputs(first);
                SurfCmd_DropMadeInputs(second);
                Alerts().Ask(kMessageBoxOk, SurfCmd_Text(1510).c_str(),
                             SurfCmd_Text(1511).c_str());
                return nullptr;
            }
    // Links run through the first family and then the second, and the two counts mark where one
    // ends. Three and four curves give seven links with OptionValue 3 and 4, so the order and the
    // counts must change together.
    SurfInputs all = first;
    all.insert(all.end(), second.begin(), second.end());
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindNet);
    if (s != nullptr) {
        SurfCmd_LinkInputs(s, all, LINK_SURFACE_NET);
        s->OptionValue[0] = static_cast<int16_t>(first.size());
        s->OptionValue[1] = static_cast<int16_t>(second.size());
        for (int i = 0; i < 4; ++i)
            s->Dimension[i] = 0.0;
    }
    ASurfClass* done = SurfCmd_Commit(s, all, kUndoNet);
    // The inputs went to the commit through all, so the caller's lists are emptied and cannot be
    // used for them again.
    first.clear();
    second.clear();
    return done;
}

void SurfCmd_Net() {
    SelFilter filter = SurfCmd_CurveFilter(true, false, true, false);
    filter.requiredCount = 1;
    while (!gBreakFlag) {
        ASurfClass* made = nullptr;
        if (SurfCmd_Pick(filter, 1463)) {
            // Collected before the deselect, which empties the selection the inputs come from.
            SurfInputs first = SurfCmd_CollectInputs();
            SurfCmd_Deselect();
            if (SurfCmd_Pick(filter, 1464) && !gBreakFlag) {
                SurfInputs second = SurfCmd_CollectInputs();
                made = SurfCmd_MakeNet(first, second);
            } else {
                // The second family is missing, so the edge curves made for the first are dropped.
                SurfCmd_DropMadeInputs(first);
            }
        }
        SurfCmd_Deselect();
        if (made != nullptr)
            EntryBar_SetEntity(made);
    }
}

// Only the list of results is cleared; the revolution angle lives in the shared settings and
// stays.
void SurfCmdCurves_Reset() { gLastRevolved.clear(); }
