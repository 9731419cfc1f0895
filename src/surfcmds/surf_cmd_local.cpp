// Match, Rebuild, Untrim, Elevate and Add Knot: their picks and message-line choices, and the
// replacement of a picked surface by the new one in one undo step.
#include "surfcmds/surf_cmd_local.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "base/alert_sink.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "kernel/kernel_body.h"
#include "kernel/spline_surf_data.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "shell/program_flags.h"
#include "solids/solid_utils.h"
#include "renderdata/render_utils.h"
#include "surfaces/asurf_class.h"
#include "surfaces/rebuild_surface.h"
#include "surfaces/spline_edits.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surf_match.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_palette.h"
#include "surfcmds/surf_quiet_kernel.h"

namespace {

constexpr uint32_t kUndoMatch = 2515;
constexpr uint32_t kUndoRebuild = 4011;
constexpr uint32_t kUndoUntrim = 2512;
constexpr uint32_t kUndoElevate = 2510;
constexpr uint32_t kUndoAddKnot = 3387;
constexpr uint32_t kTrimmedMatchText = 3385;
constexpr uint32_t kTrimmedMatchTitle = 3386;
constexpr uint32_t kTrimmedElevateText = 3388;
constexpr uint32_t kTrimmedElevateTitle = 3389;
constexpr uint32_t kDegreeText = 2187;
constexpr uint32_t kDegreeTitle = 2186;
constexpr uint32_t kPromptMatchEdge = 1500;
constexpr uint32_t kPromptNeighbour = 2093;
constexpr uint32_t kPromptRebuild = 4010;
constexpr uint32_t kPromptUntrim = 2509;
constexpr uint32_t kPromptElevate = 2511;
constexpr uint32_t kPromptKnotSurface = 2513;
constexpr uint32_t kPromptKnotPoint = 2514;
constexpr uint32_t kLabelContinuity = 3390;
constexpr uint32_t kLabelKnotWay = 4956;
constexpr uint32_t kLabelKnotCount = 4808;
constexpr uint8_t kContinuityList = 39;
constexpr uint8_t kKnotWayList = 61;
// Absolute, in parameter units: it is not scaled to the length of the knot range.
constexpr double kBoundaryTolerance = 1e-6;
constexpr int32_t kDeleteWithUndo = 1;
constexpr int32_t kHideWithUndo = 2;
constexpr int16_t kStartCount = 6;

// Lives outside the command, so a count typed once is offered again the next time Add Knot runs.
int16_t gAddKnotCount = kStartCount;

// A spline copy of the surface's body in a surface of its own, outside the document, so that
// the picked surface keeps its body as it is.
std::unique_ptr<ASurfClass> SplineCopy(ASurfClass* surface) {
    // GEI_CopyBody fills this with a body that is ours to free until GEI_SetEntity hands it to the
    // wrapper. That is why only the failed allocation below deletes it by hand; a later failure
    // just drops the unique_ptr.
    BodyData* body = nullptr;
    if (surface == nullptr || !GEI_CopyBody(surface, &body) || body == nullptr)
        return nullptr;
    auto copy = std::unique_ptr<ASurfClass>(new (std::nothrow) ASurfClass());
    if (!copy) {
        GEI_DeleteAcisEntity(body);
        return nullptr;
    }
    GEI_SetEntity(copy.get(), body, 0);
    // The kind is set before the conversion, and a failed conversion gives null, so callers never
    // get a copy that is not yet a spline.
    copy->SetSubType(ASURF_KIND_SPLINE_DATA);
    if (!GEI_ConvertToSpline(copy.get()))
        return nullptr;
    return copy;
}

// The new surface in place of the old one, in one undo step: kind 225, regenerated, in the
// document with the old one's attributes and render material, drawn and recorded; the old one
// erased and deleted with undo. Takes the new surface; null (it deleted) when it does not
// regenerate.
ASurfClass* Replace(ASurfClass* old, EntData* made, uint32_t undoText) {
    // Ownership of made passes in here on every path: it ends up in the document or is deleted, so
    // callers must not touch it after the call. The surface to replace is left alone until the new
    // one has regenerated.
    auto* fresh = dynamic_cast<ASurfClass*>(made);
    if (fresh == nullptr || old == nullptr || DocEntities() == nullptr) {
        delete made;
        return nullptr;
    }
    fresh->SetSubType(ASURF_KIND_SPLINE_DATA);
    // Regeneration comes before the undo list is opened and before the old surface is erased, so a
    // failure leaves neither an empty undo step nor a gap on the screen. Links are taken off
    // first, then the surface is deleted.
    if (fresh->Regenerate() <= 0) {
        LinkMgr::UnlinkEntity(fresh, 0, 0);
        delete fresh;
        return nullptr;
    }
    DocEntities()->Add(fresh);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(undoText).c_str(), 1);
    // Erased while it is still displayable; the delete with undo comes only further down.
    if (old->IsDisplayable())
        old->Draw(5);
    // Attributes and material are copied before the first draw, so the new surface appears at once
    // with the old one's look.
    EntData::CopyAttributes(old, fresh);
    RENU_CopyMaterialBetween(old, fresh, 0);
    fresh->Draw(1);
    SurfCmd_RecordCreated(fresh);
    // Both the creation and this deletion are recorded between InitList and CloseList, so a single
    // Undo removes the new surface and brings the old one back.
    old->UndoAction(UNDO_FLAG, kDeleteWithUndo);
    if (undo)
        undo->CloseList();
    if (gDocument)
        gDocument->extentsDirty = 1;
    return fresh;
}

void TellOk(uint32_t text, uint32_t title) {
    Alerts().Ask(kMessageBoxOk, SurfCmd_Text(text).c_str(), SurfCmd_Text(title).c_str());
}

// The filter of a pick of one surface by its edges and faces.
SelFilter OneSurface(uint32_t pickFlags) {
    // Starts from the selection's current filter, so settings not overwritten here carry over. A
    // pickFlags of 0 likewise keeps the flags that filter already had.
    SelFilter filter = gSelect ? gSelect->filter : SelFilter();
    SelFilter_Set(&filter, QEN_ASURFACE, SELF_ONLY);
    filter.requiredCount = 1;
    filter.maxCount = 1;
    if (pickFlags)
        filter.pickFlags = pickFlags;
    return filter;
}

// Null when there is no selection set or the item is not an ASurfClass; callers test for it before
// applying anything.
ASurfClass* PickedSurface(int32_t item) {
    return gSelect ? dynamic_cast<ASurfClass*>(gSelect->ItemEntity(item)) : nullptr;
}

// Runs the command's replacement on each surface picked until the break flag stays raised.
void RunOnePick(uint32_t prompt, ASurfClass* (*apply)(ASurfClass*)) {
    // The flag is tested again after the pick, because a cancel can arrive while the pick is
    // waiting. ClearPendingCancel runs inside the loop, so a cancel that it clears only ends the
    // current round and the prompt comes back; the command ends when the flag is still up at the
    // loop test.
    while (!gBreakFlag) {
        if (SurfCmd_Pick(OneSurface(6), prompt) && !gBreakFlag)
            if (ASurfClass* s = PickedSurface(0))
                apply(s);
        SurfCmd_Deselect();
        MessageLine::ClearPendingCancel();
    }
    EntryBar_SetHandler(nullptr, 0);
}

// Shows the message line's one choice field with the value.
void ShowChoice(uint8_t list, double value, uint32_t label, uint32_t unit) {
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, value, list, SurfCmd_Text(label).c_str(),
                       unit ? SurfCmd_Text(unit).c_str() : "");
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

// ---- Match ----------------------------------------------------------------------------------

void MatchCmd_Run(int16_t mode) {
    while (!gBreakFlag) {
        // The two picks share one selection: selectMode 1 takes the surface to be moved as item 0,
        // selectMode 2 then takes the neighbour as item 1. Hence the test for at least two items
        // before PickedSurface(1) is read.
        SelFilter first = OneSurface(2);
        first.selectMode = 1;
        first.multiPrompt = 0;
        if (SurfCmd_Pick(first, kPromptMatchEdge) && !gBreakFlag) {
            ASurfClass* surface = PickedSurface(0);
            SelHit* hit = gSelect->Item(0);
            // Read before the second pick changes the selection. It is the picked edge's index, or
            // 0 when there is no hit record.
            const int32_t edge = hit ? hit->Index(0) : 0;
            // Tested here as well as in SurfCmd_MatchApply, so that the user gets the box at once
            // and is not asked for a neighbour first.
            if (surface != nullptr && SurfCmd_IsTrimmed(surface)) {
                TellOk(kTrimmedMatchText, kTrimmedMatchTitle);
            } else if (surface != nullptr) {
                SelFilter second = OneSurface(2);
                second.selectMode = 2;
                if (SurfCmd_Pick(second, kPromptNeighbour) && !gBreakFlag &&
                    gSelect->GetCount() >= 2)
                    SurfCmd_MatchApply(surface, edge, PickedSurface(1), mode);
            }
        }
        // There is no ClearPendingCancel in this loop: a cancel falls through to SurfCmd_Match,
        // which reads the continuity field again and decides whether to go on.
        SurfCmd_Deselect();
    }
}

// ---- Add Knot -------------------------------------------------------------------------------

void ShowCount() {
    const std::string label = SurfCmd_Text(kLabelKnotCount);
    const char* labels[1] = {label.c_str()};
    const double values[1] = {static_cast<double>(gAddKnotCount)};
    const uint8_t kinds[1] = {kEntryWhole};
    EntryBar_SetFields(1, labels, values, kinds);
}

// The handler is set before the loop, so AddKnotCmd_CountChanged can update gAddKnotCount while a
// pick waits; the count is read only when a surface has been picked. A cancel returns to
// SurfCmd_AddKnot, which looks at the chosen way again.
void AddKnotCmd_ByCount() {
    ShowCount();
    EntryBar_SetHandler(AddKnotCmd_CountChanged, 1);
    while (!gBreakFlag) {
        if (gSelect)
            gSelect->DeselectAll(1);
        if (SurfCmd_Pick(OneSurface(0), kPromptKnotSurface) && !gBreakFlag)
            if (ASurfClass* s = PickedSurface(0))
                SurfCmd_AddKnotByCountApply(s, gAddKnotCount);
    }
    EntryBar_SetHandler(nullptr, 0);
}

// A trimmed surface is dropped before the point prompt, since SurfCmd_AddKnotAtApply would refuse
// it anyway. The point need not lie on the surface: the apply step takes the nearest point on it.
void AddKnotCmd_AtPoint() {
    while (!gBreakFlag) {
        if (SurfCmd_Pick(OneSurface(0), kPromptKnotSurface) && !gBreakFlag) {
            ASurfClass* s = PickedSurface(0);
            if (s != nullptr && !SurfCmd_IsTrimmed(s)) {
                MsgLine_Show(1, 0, SurfCmd_Text(kPromptKnotPoint).c_str());
                InputEvent input(1, 1);
                input.Collect(1);
                MsgLine_Show(1, 0, "");
                if (!gBreakFlag && input.count >= 1)
                    SurfCmd_AddKnotAtApply(s, input.RefPts(0));
            }
        }
        SurfCmd_Deselect();
    }
    EntryBar_SetHandler(nullptr, 0);
}

}  // namespace

// ---- the values -------------------------------------------------------------------------------

int16_t SurfCmd_MatchContinuity(double stored) { return stored == 2.0 ? 2 : 1; }
// Anything but 2 falls back to 1, so an unset or out-of-range stored value still gives a valid
// way.
int16_t SurfCmd_AddKnotWay(int32_t stored) { return stored == 2 ? 2 : 1; }

// A null surface answers false, not true, so callers test for null separately. The loop count is
// asked for only because the query needs somewhere to put it.
bool SurfCmd_IsTrimmed(EntData* surface) {
    int32_t loops = 0;
    return surface != nullptr && GEI_IsTrimmedSurface(surface, &loops) != 0;
}

// A reference, so a caller can write it without the range test of AddKnotCmd_CountChanged;
// SurfCmd_AddKnotByCountApply refuses negative counts itself.
int16_t& SurfCmd_AddKnotCount() { return gAddKnotCount; }

void AddKnotCmd_CountChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* /*kinds*/, int16_t /*edited*/, int16_t /*reason*/) {
    // Text that is not a number, or a value outside 0 to 32767, leaves the last good count in
    // place. The upper limit keeps the cast to int16_t in range. A typed 7.9 is kept as 7.
    double value = 0.0;
    if (!SurfCmd_FieldNumber(texts, 0, &value) || value < 0.0 || value > 32767.0)
        return;
    gAddKnotCount = static_cast<int16_t>(std::trunc(value));
}

// ---- Match ----------------------------------------------------------------------------------

ASurfClass* SurfCmd_MatchApply(ASurfClass* surface, int32_t edgeId, ASurfClass* neighbour,
                               int16_t mode) {
    if (surface == nullptr || neighbour == nullptr || surface == neighbour ||
        DocEntities() == nullptr)
        return nullptr;
    if (SurfCmd_IsTrimmed(surface)) {
        TellOk(kTrimmedMatchText, kTrimmedMatchTitle);
        return nullptr;
    }
    // Any mode but 1 becomes 0, so the value stored on the result below is one of the two that are
    // known.
    mode = mode == 1 ? 1 : 0;
    EntData* made = nullptr;
    {
        // The guard covers only the kernel work; its scope closes before the document is changed.
        const SurfQuietKernel quiet;
        // A surface without edge curves is tessellated first, so both have been through that step
        // before the match looks up the edge.
        for (ASurfClass* s : {neighbour, surface})
            if (s->EdgeCurves.GetCount() == 0)
                s->Tessellate(1, 0, 0);
        // The neighbour goes first and the surface that moves second, the reverse of this
        // function's own parameters and of the link order below.
        if (MatchSurface_Apply(neighbour, surface, edgeId, mode, &made) != 1 || made == nullptr) {
            delete made;
            return nullptr;
        }
    }
    auto* result = dynamic_cast<ASurfClass*>(made);
    if (result == nullptr) {
        delete made;
        return nullptr;
    }
    result->SetSubType(kSurfKindMatch);
    // The rebuild reads the surface that moves as its first parent and the neighbour as its
    // second.
    LinkMgr::AddLink(surface, result, LINK_SURFACE_MATCH, 0, 1);
    LinkMgr::AddLink(neighbour, result, LINK_SURFACE_MATCH, 0, 1);
    // The edge and the mode are kept on the result so that it carries its own inputs along with
    // the two links.
    result->Dimension[0] = edgeId;
    result->OptionValue[0] = mode;
    if (surface->IsDisplayable())
        surface->Draw(5);
    // Opened with 0 where Replace passes 1, which goes with this step not being redoable.
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoMatch).c_str(), 0);
    EntData::CopyAttributes(surface, result);
    // Hidden, not deleted as in Replace: the result stays linked to this surface as its first
    // parent, and the rebuild reads it.
    surface->UndoAction(UNDO_FLAG, kHideWithUndo);
    DocEntities()->Add(result);
    SurfCmd_RecordCreated(result);
    RENU_CopyMaterialBetween(surface, result, 0);
    if (undo)
        undo->CloseList();
    result->Draw(1);
    if (gDocument)
        gDocument->extentsDirty = 1;
    return result;
}

// Each round takes the continuity from gSurfaceMethod, shows it, runs the picks and reads the
// field back, so a choice changed during the picks holds for the next round. Continuity 2 becomes
// mode 1 and continuity 1 becomes mode 0.
void SurfCmd_Match() {
    while (!gBreakFlag) {
        const int16_t continuity = SurfCmd_MatchContinuity(gSurfaceMethod);
        gSurfaceMethod = continuity;
        ShowChoice(kContinuityList, continuity, kLabelContinuity, 0);
        MatchCmd_Run(continuity == 2 ? 1 : 0);
        if (gMsgLine)
            gSurfaceMethod = SurfCmd_MatchContinuity(gMsgLine->GetField(0));
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
}

// ---- Rebuild, Untrim, Elevate -------------------------------------------------------------------

ASurfClass* SurfCmd_RebuildApply(ASurfClass* surface) {
    if (surface == nullptr)
        return nullptr;
    EntData* made = nullptr;
    // Works on the picked surface itself, not on a spline copy as the other replacements do, and
    // has no test for trims.
    if (!RebuildSurface_Apply(surface, &made) || made == nullptr) {
        delete made;
        return nullptr;
    }
    return Replace(surface, made, kUndoRebuild);
}

// The copy is converted to a spline and its data dumped to a record; a new face made from that
// record alone has none of the old trims. Null input is caught by SplineCopy. The quiet guard here
// lasts through Replace as well.
ASurfClass* SurfCmd_UntrimApply(ASurfClass* surface) {
    const SurfQuietKernel quiet;
    std::unique_ptr<ASurfClass> copy = SplineCopy(surface);
    SplineSurfData record;
    if (!copy || GEI_DumpSplineSurface(copy.get(), &record) != 1 || record.Empty())
        return nullptr;
    auto* fresh = new (std::nothrow) ASurfClass();
    if (fresh == nullptr)
        return nullptr;
    if (GEI_MakeSplineFaceFromPoints(&record, fresh) != 1) {
        delete fresh;
        return nullptr;
    }
    // Stored before Replace, which sets the spline kind and regenerates the surface.
    fresh->SplineData = record;
    return Replace(surface, fresh, kUndoUntrim);
}

ASurfClass* SurfCmd_ElevateApply(ASurfClass* surface) {
    if (surface == nullptr)
        return nullptr;
    if (SurfCmd_IsTrimmed(surface)) {
        TellOk(kTrimmedElevateText, kTrimmedElevateTitle);
        return nullptr;
    }
    EntData* made = nullptr;
    int16_t answer = 0;
    {
        // The scope ends before the answer is looked at, so the guard and the working copy are
        // both gone when the degree box is shown. The elevated surface comes back separately in
        // made.
        const SurfQuietKernel quiet;
        std::unique_ptr<ASurfClass> copy = SplineCopy(surface);
        if (!copy)
            return nullptr;
        answer = SurfSpline_ElevateDegree(copy.get(), &made);
    }
    // Only -1, the degree limit, gets a box; any other failure ends without a message.
    if (answer == -1) {
        TellOk(kDegreeText, kDegreeTitle);
        return nullptr;
    }
    if (answer != 1 || made == nullptr) {
        delete made;
        return nullptr;
    }
    return Replace(surface, made, kUndoElevate);
}

// These three differ only in prompt and apply function; RunOnePick ignores the surface returned.
void SurfCmd_Rebuild() { RunOnePick(kPromptRebuild, SurfCmd_RebuildApply); }
void SurfCmd_Untrim() { RunOnePick(kPromptUntrim, SurfCmd_UntrimApply); }
void SurfCmd_Elevate() { RunOnePick(kPromptElevate, SurfCmd_ElevateApply); }

// ---- Add Knot -------------------------------------------------------------------------------

ASurfClass* SurfCmd_AddKnotByCountApply(ASurfClass* surface, int16_t count) {
    if (surface == nullptr || count < 0 || SurfCmd_IsTrimmed(surface))
        return nullptr;
    // Declared outside the guarded scope because the split changes the copy itself, and that copy
    // then becomes the new surface through release().
    std::unique_ptr<ASurfClass> copy;
    {
        const SurfQuietKernel quiet;
        copy = SplineCopy(surface);
        if (!copy || !GEI_DeformSurfaceSplit(copy.get(), count, 0.5, 0.5))
            return nullptr;
    }
    return Replace(surface, copy.release(), kUndoAddKnot);
}

// The u boundary is tested first, so a corner counts as u. With both ranges 0 to 1, (0, 0.3) gives
// 1, (0.4, 1) gives 0, (0.4, 0.3) gives -1 and the corner (0, 0) gives 1.
int16_t SurfCmd_AddKnotDirection(double u, double v, double u0, double u1, double v0,
                                 double v1) {
    if (std::fabs(u - u0) <= kBoundaryTolerance || std::fabs(u - u1) <= kBoundaryTolerance)
        return 1;
    if (std::fabs(v - v0) <= kBoundaryTolerance || std::fabs(v - v1) <= kBoundaryTolerance)
        return 0;
    return -1;
}

ASurfClass* SurfCmd_AddKnotAtApply(ASurfClass* surface, const Pt3D& point) {
    if (surface == nullptr || SurfCmd_IsTrimmed(surface))
        return nullptr;
    EntData* made = nullptr;
    {
        const SurfQuietKernel quiet;
        std::unique_ptr<ASurfClass> copy = SplineCopy(surface);
        if (!copy)
            return nullptr;
        Pt3D at;
        double u = 0.0, v = 0.0;
        int32_t face = -1;
        if (!GEI_EntityClosestPoint(copy.get(), point, &at, &u, &v, &face))
            return nullptr;
        SplineSurfData record;
        // Each direction needs at least two knots, since the first and last are taken as the ends
        // of its parameter range.
        if (GEI_DumpSplineSurface(copy.get(), &record) != 1 || record.knotsU.size() < 2 ||
            record.knotsV.size() < 2)
            return nullptr;
        const double u0 = record.knotsU.front(), u1 = record.knotsU.back();
        const double v0 = record.knotsV.front(), v1 = record.knotsV.back();
        switch (SurfCmd_AddKnotDirection(u, v, u0, u1, v0, v1)) {
        case 1:
            // On the u boundary the position along the edge is given by v, so v is the knot value;
            // the other case mirrors this with u. The new surface arrives in made and the copy is
            // freed at the end of the scope.
            SurfSpline_InsertKnot(copy.get(), 1, v, &made);
            break;
        case 0:
            SurfSpline_InsertKnot(copy.get(), 0, u, &made);
            break;
        default:
            // The split takes fractions of the range, not parameters: u = 2.5 in a range of 0 to
            // 10 is passed as 0.25. The range tests keep the divisions from a zero length. Here
            // the split copy itself is the result, so it is released from the unique_ptr.
            if (u1 > u0 && v1 > v0 &&
                GEI_DeformSurfaceSplit(copy.get(), 0, (u - u0) / (u1 - u0), (v - v0) / (v1 - v0)))
                made = copy.release();
            break;
        }
    }
    // The answers of the two knot insertions are not looked at; a null made stands for failure in
    // all three cases.
    if (made == nullptr)
        return nullptr;
    return Replace(surface, made, kUndoAddKnot);
}

void SurfCmd_AddKnot() {
    int16_t way = SurfCmd_AddKnotWay(gKnotOption);
    // The cleaned-up way is written back at once, so gKnotOption holds 1 or 2 from here on.
    gKnotOption = way;
    ShowChoice(kKnotWayList, way, kLabelKnotWay, 0);
    while (!gBreakFlag) {
        MsgLine_Draw();
        // Read anew each round, so after a cancelled pick loop the way chosen on the message line
        // meanwhile takes effect. Without a message line the way stays as it was.
        if (gMsgLine)
            way = SurfCmd_AddKnotWay(static_cast<int32_t>(std::trunc(gMsgLine->GetField(0))));
        gKnotOption = way;
        if (way == 2)
            AddKnotCmd_AtPoint();
        else
            AddKnotCmd_ByCount();
        MessageLine::ClearPendingCancel();
    }
    EntryBar_SetHandler(nullptr, 0);
    if (gMsgLine)
        gMsgLine->Clear();
}

// Resets the count only; gSurfaceMethod and gKnotOption keep their values.
void SurfCmdLocal_Reset() { gAddKnotCount = kStartCount; }
