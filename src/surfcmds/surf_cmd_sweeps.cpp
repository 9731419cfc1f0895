// Swept1, Swept2, Swept3 and Tube: their picks and point inputs, the surfaces they link to
// their curves, the Control hook that closes a two-rail sweep and the typed vector and
// diameter that rebuild the last results.
#include "surfcmds/surf_cmd_sweeps.h"

#include <cmath>
#include <string>

#include "base/qen_list.h"
#include "curves/curve_chains.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "curves/point_class.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "select/select_curves.h"
#include "shell/program_flags.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_quiet_kernel.h"

namespace {

// Builds swept surfaces and tubes from picked curves and edges, and rebuilds the latest ones from
// typed values. A command loops until the break flag is raised, gathers its inputs, creates a
// surface record, links the inputs in a fixed order and commits it for undo. The typed handlers
// share the remembered vector, length and radius with the commands, and find the surfaces to
// change through stored ids or the entry bar's entity. The two-rail sweep also shares its pick
// step and closed switch with a hook that runs during the picks.
constexpr uint32_t kUndoSwept1 = 1443;
constexpr uint32_t kUndoSweepAgain = 1432;
constexpr uint32_t kUndoSweep = 1444;
constexpr uint32_t kUndoTube = 1446;
constexpr uint32_t kUndoTubeDiameter = 1434;
constexpr uint32_t kLabelChoice = 1044;
constexpr uint32_t kLabelDiameter = 378;
constexpr uint32_t kVectorLabels[4] = {150, 151, 152, 236};
constexpr uint8_t kStyleList = 60;
constexpr uint8_t kEndList = 63;
constexpr int16_t kCursorPoints = 87;
constexpr int16_t kCursorTool = 38;
constexpr double kChainTolerance = 0.0001;
constexpr double kOnCurve = 0.001;
constexpr int16_t kLengthField = 3;
// Arrow style of the origin marker's pen at its start.
constexpr uint8_t kMarkerArrow = 12;

// The surfaces of the last Swept1 turn, held by id.
std::vector<int32_t> gLastSwept;
// Swept3's pick step and closed switch, and the Control press the hook saw last.
int16_t gSwept3Step = 0;
int16_t gSwept3Closed = 0;
int32_t gSwept3Stamp = -1;

bool IsCurve(EntData* e) { return e != nullptr && e->GetCategory() == ENT_CATEGORY_CURVE; }

// A circle of the kinds that run against the sweep's sense.
bool ReversingCircle(EntData* e) {
    // IsSubType(255) is used as a query that answers the subtype itself, which is then compared
    // with the listed kinds.
    if (e == nullptr || e->IsType(0) != QEN_CIRCLE)
        return false;
    const int16_t sub = e->IsSubType(255);
    return sub == 1 || sub == 2 || sub == 3 || sub == 7;
}

void ShowVector(const Pt3D& vector, double length) {
    std::string texts[4];
    const char* labels[4];
    for (int i = 0; i < 4; ++i) {
        // The labels point into texts, so the strings must stay alive until SetFields has
        // returned.
        texts[i] = SurfCmd_Text(kVectorLabels[i]);
        labels[i] = texts[i].c_str();
    }
    const double values[4] = {vector.x, vector.y, vector.z, length};
    const uint8_t kinds[4] = {kEntrySecondX, kEntrySecondX + 1, kEntrySecondX + 2, kEntryLength};
    // The order is fixed: fields 0 to 2 are the vector and field 3 the length. SurfCmd_Swept1Typed
    // reads the fields by these positions and kLengthField names the last one.
    EntryBar_SetFields(4, labels, values, kinds);
    EntryBar_SetFocus(kLengthField);
}

void ShowSettingsVector() {
    const SurfCmdSettings& s = SurfCmd_Settings();
    ShowVector(s.sweepVector, s.sweepLength);
}

void ShowDiameter() {
    const std::string label = SurfCmd_Text(kLabelDiameter);
    const char* labels[1] = {label.c_str()};
    // The setting holds a radius but the bar shows a diameter: 0.5 is shown as 1.0, and
    // SurfCmd_TubeTyped halves what is typed.
    const double values[1] = {2.0 * SurfCmd_Settings().tubeRadius};
    const uint8_t kinds[1] = {kEntryLength};
    EntryBar_SetFields(1, labels, values, kinds);
}

// Reads count points with the point cursor; false when fewer came or the break flag rose.
bool ReadPoints(int32_t count, Pt3D* out) {
    EVT_SetToolCursor(kCursorPoints);
    InputEvent input(static_cast<int16_t>(count), static_cast<int16_t>(count));
    input.Collect(1);
    // The tool cursor is put back before the result is tested, so a cancelled input leaves the
    // right cursor too. The out array is written only when enough points came.
    EVT_SetToolCursor(kCursorTool);
    if (gBreakFlag || input.count < count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        out[i] = input.RefPts(i);
    return true;
}

// The curve parameter of the point on the curve when the curve passes within 0.001 of it.
bool ParameterOnCurve(EntData* e, const Pt3D& point, double* t) {
    auto* curve = dynamic_cast<CurveClass*>(e);
    if (curve == nullptr)
        return false;
    Pt3D nearest, tangent;
    double at = 0.0;
    // The parameter goes to a local first, so the caller's value stays as it was when the point is
    // too far off or the search fails.
    if (!curve->ClosestPoint(0, point, &nearest, &tangent, &at))
        return false;
    if (Pt3DSubtract(nearest, point).Length() > kOnCurve)
        return false;
    *t = at;
    return true;
}

// The hidden point that holds the profile origin of a sweep in mode 0; null when none can be
// made.
PointClass* NewOriginMarker(const Pt3D& origin) {
    PointClass* marker = PointClass::PointClassAt(&origin);
    if (marker == nullptr)
        return nullptr;
    marker->Header.consumed = 1;  // the hidden byte: never drawn, picked or counted
    marker->Header.lineStyle.SetArrowStart(kMarkerArrow);
    return marker;
}

void RunSwept2Body(int16_t style, int16_t endOption) {
    // One filter serves both picks. Select mode 1 is used for the profile and mode 2 for the path,
    // which is added to the same selection, so the profile is item 0 and the path item 1.
    SelFilter filter = SurfCmd_CurveFilter(false, false, true, true);
    filter.multiPrompt = 0;
    const int16_t mode = SurfCmd_SweepModeOf(style);
    while (!gBreakFlag) {
        Swept2Inputs in;
        in.style = style;
        in.endOption = endOption;
        bool have = false;
        filter.selectMode = 1;
        if (SurfCmd_Pick(filter, 1469) && SurfCmd_ItemInput(0, &in.profile)) {
            filter.selectMode = 2;
            // The path is the second item; a pick that added nothing leaves none.
            have = SurfCmd_Pick(filter, 1470) && SurfCmd_ItemInput(1, &in.path);
        }
        // Picking the profile again as the path skips the further prompts but leaves have set;
        // SurfCmd_MakeSwept2 then refuses the pair and drops its edge curves.
        if (have && !gBreakFlag && in.profile.entity != in.path.entity) {
            // Mode 0 is the one that uses a profile origin. If no point comes and the break flag
            // is down, the origin keeps its initial value and the sweep goes on.
            if (mode == 0) {
                MsgLine_Show(1, 0, SurfCmd_Text(1471).c_str());
                Pt3D origin;
                if (ReadPoints(1, &origin))
                    in.origin = origin;
            }
            if (!gBreakFlag && endOption == 3) {
                MsgLine_Show(1, 0, SurfCmd_Text(4814).c_str());
                // Here a failed input does cancel the turn, because this end option needs both
                // points.
                have = ReadPoints(2, in.ends);
            }
            if (have && !gBreakFlag && endOption == 2) {
                // The bound is picked with a filter for solids and surfaces alone. A failed pick
                // does not cancel the turn: in.bound is simply not set.
                SelFilter bound = gSelect ? gSelect->filter : SelFilter();
                SelFilter_Set(&bound, QEN_SOLID, SELF_ONLY);
                SelFilter_Set(&bound, QEN_ASURFACE, SELF_SET);
                bound.selectMode = 1;
                bound.multiPrompt = 0;
                if (SurfCmd_Pick(bound, 4813))
                    in.bound = gSelect->ItemEntity(0);
            }
        }
        if (have && !gBreakFlag)
            SurfCmd_MakeSwept2(in);
        else {
            // Reached after a failed pick or a break, when either input may already have an edge
            // curve made for it.
            SurfInputs drop{in.profile, in.path};
            SurfCmd_DropMadeInputs(drop);
        }
        SurfCmd_Deselect();
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// The prompt of a Swept3 step, the closed one while the closed switch is on.
uint32_t Swept3Prompt(int16_t step, bool closed) {
    static const uint32_t kPlain[3] = {3382, 3383, 3384};
    static const uint32_t kClosed[3] = {4688, 4689, 4690};
    // A step outside 0 to 2 falls back to the first prompt, which keeps the table index in range.
    const int16_t i = step >= 0 && step <= 2 ? step : 0;
    return closed ? kClosed[i] : kPlain[i];
}
uint32_t Swept3Prompt(int16_t step) { return Swept3Prompt(step, gSwept3Closed != 0); }

void ShowSwept3Prompt(bool closed) {
    // The switch is passed in because the hook shows the new prompt before it stores the new state
    // in gSwept3Closed.
    MsgLine_Show(1, 0, SurfCmd_Text(Swept3Prompt(gSwept3Step, closed)).c_str());
}

}  // namespace

// ---- Swept1 -------------------------------------------------------------------------------

std::vector<ASurfClass*> SurfCmd_LastSwept() {
    std::vector<ASurfClass*> out;
    // The ids are looked up on each call, so a surface that can no longer be found drops out of
    // the result. The pointers are meant for immediate use, not for keeping.
    for (int32_t id : gLastSwept)
        if (ASurfClass* s = SurfCmd_FindSurface(id))
            out.push_back(s);
    return out;
}

ASurfClass* SurfCmd_Swept1Build(const Pt3D& p0, const Pt3D& p1) {
    if (gSelect == nullptr || DocEntities() == nullptr || gSelect->GetCount() == 0)
        return nullptr;
    const SurfQuietKernel quiet;
    UndoList* undo = DocUndo();
    // The undo list is opened here and closed at the end, so SurfCmd_Commit below gets 0 where the
    // other builds pass their undo text.
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoSwept1).c_str(), 1);
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindSwept1);
    ASurfClass* done = nullptr;
    if (s != nullptr) {
        // Plain curves run in chain order; anything else keeps the selection order.
        SurfInputs profiles;
        bool allCurves = true;
        for (int32_t i = 0; i < gSelect->GetCount(); ++i)
            allCurves = allCurves && IsCurve(gSelect->ItemEntity(i));
        if (allCurves && gSelect->GetCount() > 1) {
            qenList picked, chained;
            for (int32_t i = 0; i < gSelect->GetCount(); ++i)
                picked.Append(gSelect->ItemEntity(i));
            // These curves come straight from the selection and are listed as not made here. A
            // single curve takes the other branch, since there is nothing to chain.
            ChainCurves(&picked, &chained, kChainTolerance, false);
            for (int32_t i = 0; i < chained.GetCount(); ++i)
                profiles.push_back({static_cast<EntData*>(chained.GetItem(i)), false});
        } else {
            profiles = SurfCmd_CollectInputs();
        }
        // From (0,0,0) to (3,0,4) the axis becomes (3,0,4) and Dimension[0] becomes 5; the
        // settings get the same two values for the entry bar.
        const Pt3D direction = Pt3DSubtract(p1, p0);
        s->XAxis = direction;
        s->Dimension[0] = direction.Length();
        // One reversing circle among the profiles is enough to set the flag for the whole surface.
        for (const SurfInput& p : profiles)
            if (ReversingCircle(p.entity))
                s->Reversed = 1;
        SurfCmd_LinkInputs(s, profiles, LINK_SWEEP_SURF);
        done = SurfCmd_Commit(s, profiles, 0);
        if (done != nullptr) {
            // Remembered only after a successful commit, so the typed handler works on surfaces
            // that were really built and a failed build leaves the settings alone.
            gLastSwept.push_back(done->GetId());
            SurfCmd_Settings().sweepVector = direction;
            SurfCmd_Settings().sweepLength = direction.Length();
            ShowSettingsVector();
        }
    }
    if (undo)
        undo->CloseList();
    return done;
}

void SurfCmd_Swept1Typed(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                         int16_t edited, int16_t reason) {
    SurfCmdSettings& settings = SurfCmd_Settings();
    // Starting from the remembered values lets a partly filled or unreadable bar change just the
    // fields that could be read.
    double v[4] = {settings.sweepVector.x, settings.sweepVector.y, settings.sweepVector.z,
                   settings.sweepLength};
    // A field that is not one finite number keeps its value.
    for (int i = 0; i < 4; ++i)
        SurfCmd_FieldNumber(texts, i, &v[i]);
    const Pt3D vector(v[0], v[1], v[2]);
    // An edited length overrides the vector's own length; an edit of another field recomputes it.
    // With (3,0,4), typing length 10 gives 10 along (0.6,0,0.8), while changing dX to 0 gives
    // (0,0,4) and length 4.
    const double length = edited == kLengthField ? v[3] : vector.Length();
    settings.sweepVector = vector;
    settings.sweepLength = length;
    // The values are remembered before this test, so they are kept even when nothing is rebuilt. A
    // zero vector must stop here because it has no direction to scale.
    if (reason != 0 || (v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0) ||
        (edited == kLengthField && length == 0.0))
        return;
    const std::vector<ASurfClass*> last = SurfCmd_LastSwept();
    if (last.empty())
        return;
    const Pt3D unit = Pt3DScaleToLength(vector, 1.0);
    const SurfQuietKernel quiet;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoSweepAgain).c_str(), 1);
    for (ASurfClass* s : last) {
        s->Draw(4);
        // The old data has to be recorded before the fields change, or undo would bring back the
        // new values. The first Draw likewise runs on the old shape and the last one on the new.
        s->UndoAction(UNDO_MISC_DATA, 0);
        s->Dimension[0] = length;
        s->XAxis = unit;
        s->Regenerate();
        s->Draw(1);
    }
    if (undo)
        undo->CloseList();
    // The bar is refilled so that its vector agrees with the length: (3,0,4) with a typed length
    // of 10 is shown as (6,0,8).
    ShowVector(Pt3DScaleToLength(unit, length), length);
}

void SurfCmd_Swept1() {
    // Emptied at the start, so typed values cannot alter surfaces from an earlier run of the
    // command.
    gLastSwept.clear();
    ShowSettingsVector();
    EntryBar_SetHandler(SurfCmd_Swept1Typed, 1);
    SelFilter filter = SurfCmd_CurveFilter(false, false, true, true);
    while (!gBreakFlag) {
        // Curves selected before take the place of a pick.
        filter.useHighlighted = Select_CollectCurves(0, nullptr) ? 1 : 0;
        if (SurfCmd_Pick(filter, 1467)) {
            MsgLine_Show(1, 0, SurfCmd_Text(1468).c_str());
            Pt3D points[2];
            if (ReadPoints(2, points) && gSelect->GetCount() > 0) {
                // The previous results are forgotten only now that both points have come; until
                // then typed values still apply to them.
                gLastSwept.clear();
                // Must precede the build, which chooses between chain order and selection order by
                // looking at the selection as this call leaves it.
                gSelect->ReplaceByEdgeCurves(QEN_GROUP);
                SurfCmd_Swept1Build(points[0], points[1]);
            }
        }
        SurfCmd_Deselect();
        const std::vector<ASurfClass*> last = SurfCmd_LastSwept();
        // The last result is selected again after each turn, also when the turn built nothing. The
        // two bracket calls enclose the selection change.
        if (!last.empty() && gSelect) {
            Select_RedrawBracket(1);
            for (ASurfClass* s : last)
                gSelect->SelectEntity(s, 0, 1, 0);
            Select_RedrawBracket(2);
        }
    }
    EntryBar_SetHandler(nullptr, 0);
}

// ---- Swept2 -------------------------------------------------------------------------------

int16_t SurfCmd_SweepModeOf(int16_t style) { return style == 1 ? 1 : style == 3 ? 2 : 0; }

int16_t SurfCmd_SweepChoice(int32_t stored) {
    // Stored values from 0 to 3 are kept; others, such as -1 or 7, become 1.
    return stored >= 0 && stored <= 3 ? static_cast<int16_t>(stored) : 1;
}

ASurfClass* SurfCmd_NewSwept2(const Swept2Inputs& in, SurfInputs* inputs) {
    const int16_t mode = SurfCmd_SweepModeOf(in.style);
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindSwept2);
    if (s == nullptr)
        return nullptr;
    *inputs = {in.profile, in.path};
    if (in.endOption == 3) {
        s->AssignPts(in.ends, 2);
        // Both ends are tried on the profile and on the path, and a match on the path, tested
        // last, wins. An end at parameter 0.75 of the path, given as the second point, stores 0.75
        // in Dimension[4]. A point on neither curve leaves its field as created.
        for (int i = 0; i < 2; ++i)
            for (const SurfInput& input : *inputs) {
                double t = 0.0;
                if (ParameterOnCurve(input.entity, in.ends[i], &t))
                    s->Dimension[3 + i] = t;
            }
    }
    s->OptionValue[0] = mode;
    s->OptionValue[1] = in.endOption;
    // The profile is linked first and the path second; a bound follows them and the origin marker
    // comes last.
    SurfCmd_LinkInputs(s, *inputs, LINK_SWEEP_SURF);
    // The bound is linked but not added to inputs, because it is an existing entity and not
    // something made for this sweep.
    if (in.endOption == 2 && in.bound != nullptr)
        LinkMgr::AddLink(in.bound, s, LINK_SWEEP_SURF, 0, 1);
    if (mode == 0) {
        // The marker enters the document with the surface, like the edge curves made here.
        if (PointClass* marker = NewOriginMarker(in.origin)) {
            LinkMgr::AddLink(marker, s, kLinkOriginMarker, 0, 1);
            inputs->push_back({marker, true});
        }
    }
    return s;
}

ASurfClass* SurfCmd_MakeSwept2(Swept2Inputs& in) {
    // Filled before the record is created, because SurfCmd_NewSwept2 leaves the list untouched
    // when it returns null and the commit still needs the profile and the path.
    SurfInputs inputs{in.profile, in.path};
    if (in.profile.entity == nullptr || in.path.entity == nullptr ||
        in.profile.entity == in.path.entity) {
        SurfCmd_DropMadeInputs(inputs);
        return nullptr;
    }
    const SurfQuietKernel quiet;
    ASurfClass* s = SurfCmd_NewSwept2(in, &inputs);
    // The list now answers for the edge curves. Clearing the flags in the caller's copy keeps them
    // from being dropped a second time.
    in.profile.madeHere = in.path.madeHere = false;
    return SurfCmd_Commit(s, inputs, kUndoSweep);
}

void SurfCmd_Swept2() {
    if (gMsgLine) {
        gMsgLine->ResetFields();
        gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, SurfCmd_SweepChoice(gLastSurfStyleSelect),
                           kStyleList, SurfCmd_Text(kLabelChoice).c_str(), "");
        gMsgLine->SetField(kMsgFieldChoiceList, 1, 1, SurfCmd_SweepChoice(gLastSurfTermSelect),
                           kEndList, SurfCmd_Text(kLabelChoice).c_str(), "");
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    while (!gBreakFlag) {
        MsgLine_Draw();
        int16_t style = SurfCmd_SweepChoice(gLastSurfStyleSelect);
        int16_t endOption = SurfCmd_SweepChoice(gLastSurfTermSelect);
        if (gMsgLine) {
            // The field values are fractional numbers, so they are cut to whole ones before the
            // range check.
            style = SurfCmd_SweepChoice(static_cast<int32_t>(std::trunc(gMsgLine->GetField(0))));
            endOption =
                SurfCmd_SweepChoice(static_cast<int32_t>(std::trunc(gMsgLine->GetField(1))));
        }
        gLastSurfStyleSelect = static_cast<uint8_t>(style);
        gLastSurfTermSelect = static_cast<uint8_t>(endOption);
        if (style == 3 && endOption == 3) {
            // A rigid sweep runs the whole path only.
            gLastSurfTermSelect = 1;
            if (gMsgLine)
                gMsgLine->SetFieldValue(1, 1);
        } else {
            RunSwept2Body(style, endOption);
        }
        // RunSwept2Body returns only with the break flag up, so a further turn with newly chosen
        // fields depends on the flag being down again after this call.
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
}

// ---- Swept3 -------------------------------------------------------------------------------

int16_t& SurfCmd_Swept3Step() { return gSwept3Step; }
int16_t SurfCmd_Swept3Closed() { return gSwept3Closed; }

int16_t SurfCmd_Swept3Hook(int16_t code) {
    const int32_t stamp = gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
    // A Control cell of 0, or -1 with code 0, selects the plain sweep. Another value turns the
    // closed sweep on once: a first 1200 switches it, and a repeated 1200 matches the stored stamp
    // and changes nothing. Without an application context the cell counts as 0.
    if ((code == 0 && stamp == -1) || stamp == 0) {
        ShowSwept3Prompt(false);
        gSwept3Closed = 0;
    } else if (stamp != gSwept3Stamp) {
        gSwept3Stamp = stamp;
        ShowSwept3Prompt(true);
        gSwept3Closed = 1;
    }
    return 0;
}

ASurfClass* SurfCmd_MakeSwept3(SurfInputs& sections, SurfInput rail1, SurfInput rail2,
                               int16_t closed) {
    // The rails lead and the sections follow in pick order, so two sections give the links rail 1,
    // rail 2, section 1, section 2. Fewer than three entries means there is no section.
    SurfInputs all{rail1, rail2};
    all.insert(all.end(), sections.begin(), sections.end());
    // The sections have moved to the joined list, and emptying the caller's list avoids two owners
    // for one edge curve.
    sections.clear();
    if (rail1.entity == nullptr || rail2.entity == nullptr || all.size() < 3) {
        SurfCmd_DropMadeInputs(all);
        return nullptr;
    }
    SurfCmd_Deselect();
    const SurfQuietKernel quiet;
    ASurfClass* s = SurfCmd_NewSurface(kSurfKindSwept3);
    if (s != nullptr) {
        s->OptionValue[0] = 3;
        s->OptionValue[1] = closed ? 1 : 0;
        SurfCmd_LinkInputs(s, all, LINK_SWEEP_SURF);
    }
    ASurfClass* done = SurfCmd_Commit(s, all, kUndoSweep);
    if (done != nullptr && gSelect) {
        Select_RedrawBracket(1);
        gSelect->SelectEntity(done, 0, 1, 0);
        Select_RedrawBracket(2);
    }
    return done;
}

void SurfCmd_Swept3() {
    const SelFilter base = gSelect ? gSelect->filter : SelFilter();
    if (gAppContext)
        gAppContext->SetCallback2(SurfCmd_Swept3Hook);
    // Reset once for the whole command and not in the loop, so the switch carries over from one
    // sweep to the next until the hook changes it.
    gSwept3Closed = 0;
    while (!gBreakFlag) {
        // The step is set ahead of each pick because the hook may redraw the prompt while the pick
        // is waiting, and it takes the wording from this value.
        gSwept3Step = 0;
        // Each turn starts from the filter copied on entry, since the rail picks below narrow it.
        SelFilter filter = base;
        filter.requiredCount = 1;
        SelFilter_Set(&filter, 1, SELF_ONLY);
        SelFilter_Set(&filter, QEN_GROUP, SELF_SET);
        SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
        SelFilter_Set(&filter, QEN_ASURFACE, SELF_SET);
        filter.pickFlags = 2;
        filter.multiPrompt = 1;
        if (!SurfCmd_Pick(filter, Swept3Prompt(0))) {
            SurfCmd_Deselect();
            continue;
        }
        filter.multiPrompt = 0;
        // Groups are accepted for the sections but not for the rails.
        SelFilter_Set(&filter, QEN_GROUP, SELF_CLEAR);
        SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
        // The sections must be read before the rail picks, which use the same selection and take
        // their rail from item 0.
        SurfInputs sections = SurfCmd_CollectInputs();
        SurfInput rail1, rail2;
        gSwept3Step = 1;
        const bool first = !gBreakFlag && SurfCmd_Pick(filter, Swept3Prompt(1)) &&
                           SurfCmd_ItemInput(0, &rail1);
        gSwept3Step = 2;
        const bool second = first && !gBreakFlag && SurfCmd_Pick(filter, Swept3Prompt(2)) &&
                            SurfCmd_ItemInput(0, &rail2);
        if (second && !gBreakFlag && !sections.empty()) {
            // The switch is read after the last pick, so Control pressed during a rail pick still
            // counts.
            SurfCmd_MakeSwept3(sections, rail1, rail2, gSwept3Closed);
        } else {
            SurfInputs drop = sections;
            // A rail that was not reached is still in its initial state here; one that was picked
            // may own an edge curve.
            drop.push_back(rail1);
            drop.push_back(rail2);
            SurfCmd_DropMadeInputs(drop);
            SurfCmd_Deselect();
        }
    }
    if (gAppContext && gAppContext->GetCallback2() == SurfCmd_Swept3Hook)
        gAppContext->SetCallback2(nullptr);
}

// ---- Tube ---------------------------------------------------------------------------------

ASurfClass* SurfCmd_MakeTube(SurfInput path) {
    SurfInputs inputs{path};
    if (path.entity == nullptr) {
        SurfCmd_DropMadeInputs(inputs);
        return nullptr;
    }
    const SurfQuietKernel quiet;
    // A curve that does not lie in a plane gets the space kind; planar curves and inputs that are
    // not curves get the plain kind.
    const bool space = IsCurve(path.entity) && !IsCurvePlanar(path.entity);
    ASurfClass* s = SurfCmd_NewSurface(space ? kSurfKindTubeSpace : kSurfKindTube);
    if (s != nullptr) {
        s->Dimension[0] = SurfCmd_Settings().tubeRadius;
        SurfCmd_LinkInputs(s, inputs, LINK_TUBE_SURF);
    }
    return SurfCmd_Commit(s, inputs, kUndoTube);
}

void SurfCmd_TubeTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                       int16_t, int16_t reason) {
    double diameter = 0.0;
    // A field that is not one finite number keeps the radius.
    if (!SurfCmd_FieldNumber(texts, 0, &diameter))
        return;
    SurfCmd_Settings().tubeRadius = diameter / 2.0;
    if (reason != 0)
        return;
    EntData* e = EntryBar_GetEntity();
    auto* s = dynamic_cast<ASurfClass*>(e);
    // The bar's entity may be something other than a tube, whose Dimension[0] must not be
    // overwritten with a radius.
    if (s == nullptr || (s->IsSubType(255) != kSurfKindTube &&
                         s->IsSubType(255) != kSurfKindTubeSpace))
        return;
    const SurfQuietKernel quiet;
    s->Draw(4);
    if (UndoList* undo = DocUndo()) {
        undo->InitList(SurfCmd_Text(kUndoTubeDiameter).c_str(), 1);
        s->UndoAction(UNDO_MISC_DATA, 0);
        // The step is closed before the new radius is tried, so that a failed regeneration can
        // take it back as a finished undo step.
        undo->CloseList();
    }
    s->Dimension[0] = SurfCmd_Settings().tubeRadius;
    if (s->Regenerate())
        s->Draw(1);
    else
        Undo_DoUndo(0);
}

void SurfCmd_Tube() {
    ShowDiameter();
    EntryBar_SetHandler(SurfCmd_TubeTyped, 1);
    SelFilter filter = SurfCmd_CurveFilter(false, false, true, true);
    filter.multiPrompt = 0;
    // The last tube is held by id and looked up on each turn, so the bar gets it only while it can
    // still be found.
    int32_t lastId = 0;
    while (!gBreakFlag) {
        if (ASurfClass* last = SurfCmd_FindSurface(lastId))
            EntryBar_SetEntity(last);
        SurfInput path;
        // The break flag is tested before the input is taken, so a cancelled pick gets no edge
        // curve made for it. The input is read before the deselect, which empties the selection it
        // comes from.
        if (SurfCmd_Pick(filter, 1474) && !gBreakFlag && SurfCmd_ItemInput(0, &path)) {
            SurfCmd_Deselect();
            if (ASurfClass* made = SurfCmd_MakeTube(path))
                lastId = made->GetId();
        }
        SurfCmd_Deselect();
    }
    EntryBar_SetHandler(nullptr, 0);
}

void SurfCmdSweeps_Reset() {
    // The remembered vector, length and radius live in SurfCmd_Settings and are not touched here.
    gLastSwept.clear();
    gSwept3Step = 0;
    gSwept3Closed = 0;
    gSwept3Stamp = -1;
}
