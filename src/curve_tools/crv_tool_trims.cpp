// Simple Trim, Relimit Trim and Segment of the trims pop-up: the cutter pick, the Control
// hooks, the gathering of the cut points (with the Relimit extensions of lines and arcs), the
// choice of the cut points around the click, the pieces kept by mode and the surface trims.
#include "curve_tools/crv_tool_trims.h"

#include <algorithm>
#include <cmath>

#include "base/qen_list.h"
#include "constraints/constraint_record.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "select/select_modifier_hook.h"
#include "select/select_pick.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/gei_projection.h"
#include "surfaces/surf_from_faces.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kPromptCutters[3] = {3033, 3034, 3035};
// Indexed directly by mode, like kPromptCutters, so the entries must stay in the order Simple,
// Relimit, Segment.
constexpr uint32_t kPromptTarget[3] = {410, 411, 412};
constexpr uint32_t kHintSimple = 409;
constexpr uint32_t kHintRelimit = 3256;
constexpr uint32_t kHintSegment = 408;
constexpr uint32_t kNoCutterText = 413;
constexpr uint32_t kNoCutterTitle = 414;
constexpr uint32_t kUndoTrim = 404;
constexpr uint32_t kAskDeleteText = 3257;
constexpr uint32_t kAskDeleteTitle = 3258;
constexpr uint32_t kSplitFailedText = 405;
constexpr uint32_t kTrimTitle = 402;
constexpr uint32_t kAskDetachText = 401;
constexpr uint32_t kAskLinkedText = 403;
constexpr uint32_t kNoPieceText = 406;
constexpr uint32_t kUndoSurfaceTrim = 407;
constexpr int16_t kCursorSimple = 61;   // '='
constexpr int16_t kCursorRelimit = 62;  // '>'
constexpr int16_t kCursorSegment = 56;  // '8'
constexpr int16_t kCursorArrow = 38;
// In model units: a meeting point farther than this from the curve is taken as lying off it and is
// projected along the view.
constexpr double kOnCurveTol = 0.0001;
constexpr double kClosedTol = 0.0001;

// The one state shared by the Control hooks, the pick and the helpers. undoOpen, changed and
// erased describe the pick in progress; mode and applyPen are what the hooks switch.
struct TrimState {
    int16_t mode = kTrimSimple;
    int16_t applyPen = 0;
    // Press time of the Control press already handled, or the last idle or released state. It
    // keeps a hook that is called repeatedly during one press from switching more than once.
    int32_t lastControl = -1;
    bool undoOpen = false;
    bool changed = false;
    EntData* erased = nullptr;  // a line taken off the screen while Relimit lengthened it
};
TrimState gTrim;

int16_t CursorOf(int16_t mode) {
    return mode == kTrimRelimit ? kCursorRelimit : mode == kTrimSegment ? kCursorSegment
                                                                        : kCursorSimple;
}

bool Ask(uint32_t text, uint32_t title) {
    return ShowMessageBox(2, CrvTool_Text(text).c_str(), CrvTool_Text(title).c_str());
}
void Tell(uint32_t text, uint32_t title) {
    ShowMessageBox(1, CrvTool_Text(text).c_str(), CrvTool_Text(title).c_str());
}

// The trim's undo group, opened at most once a pick.
void OpenUndoOnce(uint32_t text = kUndoTrim) {
    if (gTrim.undoOpen || !DocUndo())
        return;
    // The flag takes InitList's answer, so CloseUndo closes only a group that was really opened.
    gTrim.undoOpen = DocUndo()->InitList(CrvTool_Text(text).c_str(), 1);
}
// May be called repeatedly: ExtendArc and Trim_ApplyCuts close the group themselves, and
// Trim_ApplyPick then calls this again without effect.
void CloseUndo() {
    if (gTrim.undoOpen && DocUndo())
        DocUndo()->CloseList();
    gTrim.undoOpen = false;
}

// Null for anything that cannot be trimmed as a curve. Points are ruled out by type before the
// category is looked at.
CurveClass* AsTrimCurve(EntData* e) {
    if (!e || e->IsType(QEN_POINT) || e->GetCategory() != ENT_CATEGORY_CURVE)
        return nullptr;
    return dynamic_cast<CurveClass*>(e);
}

double ParamOf(CurveClass* c, const Pt3D& p, Pt3D* nearest = nullptr) {
    Pt3D n;
    double t = 0.0;
    c->ClosestPoint(0, p, &n, nullptr, &t);
    if (nearest)
        *nearest = n;
    return t;
}

// Closed means that the points at parameters 0 and 1 coincide within kClosedTol. A curve that
// cannot be evaluated at either end counts as open.
bool IsClosedCurve(CurveClass* c) {
    Pt3D s, e;
    if (!c->Evaluate(1, 0.0, &s, nullptr) || !c->Evaluate(1, 1.0, &e, nullptr))
        return false;
    return Pt3DDistance(s, e) < kClosedTol;
}

// The pixel distance (the larger of dx, dy) between two model points in the current view.
int32_t PixelGap(const Pt3D& a, const Pt3D& b) {
    // Without a view there are no pixels: coinciding points give 0 and all others 1048576, which
    // stands for far away.
    if (!gCurrentView)
        return Pt3DDistance(a, b) < kOnCurveTol ? 0 : 1 << 20;
    int16_t ax = 0, ay = 0, bx = 0, by = 0;
    gCurrentView->WorldToScreen(a.x, a.y, a.z, &ax, &ay);
    gCurrentView->WorldToScreen(b.x, b.y, b.z, &bx, &by);
    // Pixels (100, 200) and (103, 195) give max(3, 5) = 5.
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Integer division, and the callers compare with a strict less-than: an aperture of 11 gives 5, so
// gaps of 0 to 4 pixels count as a hit.
int32_t HalfAperture() { return PREFS_DraftAsstSettings().aperture / 2; }

// ---- the cut points ---------------------------------------------------------------------------

// The meeting points of the curve with a cutting curve; `arc` tells that Relimit must extend an
// arc that reaches the cutter only as its full circle.
void CurveCurveCuts(CurveClass* curve, int16_t mode, EntData* cutter, std::vector<Pt3D>* found,
                    bool* arc) {
    Pt3D buf[kCurveIntersectCapacity];
    int32_t n = 0;
    IntersectCurveCurve(curve, cutter, 0, buf, &n);
    auto* circle = dynamic_cast<CircleClass*>(curve);
    *arc = false;
    // With fewer than two meetings the arc may stop short of the cutter, so the intersection is
    // run again on the full circle. A single meeting strictly inside the arc needs no extension;
    // any other result asks for one.
    if (circle && mode == kTrimRelimit && n < 2) {
        IntersectCurveCurve(curve, cutter, 1, buf, &n);
        double t = 0.0;
        const bool insideOnce =
            n == 1 && circle->IsPointOnArc(buf[0], &t, 0) && t > 0.0 && t < 1.0;
        *arc = !insideOnce;
    }
    n = std::clamp<int32_t>(n, 0, kCurveIntersectCapacity);
    found->assign(buf, buf + n);
}

// Appends the cutter's points to those already gathered from other cutters. Returns 0 when nothing
// was added, 1 when points were, and 2 when the curve is an arc that ExtendArc must deal with.
int16_t CutPointsWith(EntData* cutter, CurveClass* curve, int16_t mode, TrimCuts* cuts) {
    if (cutter == curve)
        return 0;
    std::vector<Pt3D> found;
    bool arc = false;
    if (AsTrimCurve(cutter)) {
        CurveCurveCuts(curve, mode, cutter, &found, &arc);
    } else if (cutter->IsType(QEN_SOLID) || cutter->IsType(QEN_ASURFACE)) {
        // Solids and surfaces are cut through their faces, with a buffer as large as the limit for
        // the whole pick; other entity types yield no points.
        Pt3D buf[kTrimMaxCuts];
        int32_t n = 0;
        GEI_IntersectCurveWithFaces(cutter, curve, static_cast<int16_t>(kTrimMaxCuts), buf, &n);
        found.assign(buf, buf + std::clamp<int32_t>(n, 0, kTrimMaxCuts));
    } else {
        return 0;
    }
    Pt3D normal(0, 0, 1), origin;
    GetCurvePlane(curve, &normal, &origin);
    bool took = false;
    for (const Pt3D& p : found) {
        // The limit counts the points of all cutters together, since cuts is carried from one
        // cutter to the next.
        if (cuts->size() >= kTrimMaxCuts)
            break;
        Pt3D nearest;
        Pt3D at = p;
        double t = ParamOf(curve, p, &nearest);
        if (Pt3DDistance(p, nearest) > kOnCurveTol && gCurrentView) {
            // A cutter out of the curve's plane cuts where it is seen to cross.
            const Pt3D dir = gCurrentView->ViewDirection();
            Pt3D q;
            // The point slides along the view direction onto the curve's plane: seen straight down
            // z, a meeting at (5, 0, 3) cuts a curve in the plane z = 0 at (5, 0, 0). If there is
            // no intersection, the original point and its nearest parameter stay.
            if (LinePlaneIntersection(&q, &p, &dir, &normal, &origin)) {
                at = q;
                t = ParamOf(curve, q);
            }
        }
        cuts->push_back({at, t});
        took = true;
    }
    if (arc && !cuts->empty())
        return 2;
    return took ? 1 : 0;
}

// The line lengthened at both ends by the diagonal of the box of the selection and the line.
void ExtendLine(LineClass* line) {
    // The group must be open and the line recorded before its ends move, because Trim_ApplyPick
    // undoes the lengthening by aborting this group when nothing gets trimmed.
    OpenUndoOnce();
    line->Draw(0);
    gTrim.erased = line;
    line->UndoAction(1, 0);
    // The line is highlighted only while the box is computed, so that the box covers it even when
    // it is not one of the cutters. Its old state must be back before the cutters are gathered by
    // their highlight.
    const uint8_t was = line->Header.highlight;
    line->SetHighlighted(1);
    double lo[3], hi[3];
    SetExtentsStale(1);
    ComputeDocumentExtents(3, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
    line->SetHighlighted(was);
    // A box of 30 by 40 by 0 gives d = 50, so a line from x = 0 to x = 10 then runs from -50 to
    // 60.
    const double d = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) +
                               (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                               (hi[2] - lo[2]) * (hi[2] - lo[2]));
    Pt3D a, b;
    line->GetPts(&a, 0);
    line->GetPts(&b, 1);
    Pt3D dir = b - a;
    // With an unusable box or a line whose ends coincide there is no length or direction to extend
    // by, and the ends stay where they are.
    if (!std::isfinite(d) || d <= 0.0 || !dir.Normalize())
        return;
    line->SetPts(0, a - dir * d);
    line->SetPts(1, b + dir * d);
    line->Changed();
}

// The ends of the lengthened line put back on the sides where no cut lies beyond them.
void RestoreLineEnds(LineClass* line, const Pt3D ends[2], TrimCuts* cuts) {
    // u is measured on the original ends, below 0 before the start and above 1 past the end. For
    // ends at 0 and 10, a cut at 15 has u = 1.5 and sets only after.
    bool before = false, after = false;
    for (const TrimCut& c : *cuts) {
        Pt3D foot;
        const double u = ProjectPointOnLine(&c.point, &ends[0], &ends[1], &foot);
        before = before || u < 0.0;
        after = after || u > 1.0;
    }
    // Cuts on both sides need both extensions, so the line stays long and the parameters already
    // stored remain right.
    if (before && after)
        return;
    if (!before)
        line->SetPts(0, ends[0]);
    if (!after)
        line->SetPts(1, ends[1]);
    line->Changed();
    // Moving an end rescales the 0 to 1 range, so the parameters are taken again. A line
    // lengthened to -50 and 60 whose start returns to 0 has its cut at 15 at t = 15 / 60 = 0.25.
    for (TrimCut& c : *cuts)
        c.t = ParamOf(line, c.point);
}

// An arc that reaches the cutter only as its circle: the end nearer the meeting point nearest
// the click moved onto it; the cuts are used up. When that meeting point lies on the arc the
// cuts on the arc stay for the ordinary relimit.
void ExtendArc(CircleClass* arc, TrimCuts* cuts, const Pt3D& click) {
    // A full circle has no end to move, so its cuts stay as they are for the ordinary split.
    if (arc->GetAngle() >= 359.999 || cuts->empty())
        return;
    const TrimCut* nearest = &(*cuts)[0];
    for (const TrimCut& c : *cuts)
        if (Pt3DDistance(c.point, click) < Pt3DDistance(nearest->point, click))
            nearest = &c;
    // Copied by value because nearest points into cuts, which is emptied just below.
    const Pt3D p = nearest->point;
    const TrimCuts all = *cuts;
    cuts->clear();
    double t = 0.0;
    if (arc->IsPointOnArc(p, &t, 0) && t >= 0.0 && t <= 1.0) {
        // Only cuts strictly inside the arc can split it; those on the missing part of the circle
        // or exactly at an end are dropped.
        for (const TrimCut& c : all) {
            double tc = 0.0;
            if (arc->IsPointOnArc(c.point, &tc, 0) && tc > 0.0 && tc < 1.0)
                cuts->push_back(c);
        }
        return;
    }
    const Pt3D s = arc->GetStartPoint(), e = arc->GetEndPoint();
    arc->Draw(0);
    OpenUndoOnce();
    // Both undo records are made before TrimEnd, while the arc still has its old shape.
    arc->UndoAction(6, 0);
    arc->UndoAction(1, 0);
    // 1 moves the start and 2 the end; at equal distance the start moves.
    arc->TrimEnd(p, Pt3DDistance(p, s) <= Pt3DDistance(p, e) ? 1 : 2);
    arc->Changed();
    // The extension is the whole result of this pick. Trim_ApplyCuts gets no cuts and returns 0 in
    // Relimit, but with changed set and the group closed, Trim_ApplyPick neither aborts nor
    // reports failure.
    CloseUndo();
    CrvTool_DrawUnderFeedback(arc);
    gTrim.changed = true;
}

// ---- the pieces -------------------------------------------------------------------------------

// The curve split at the points in order: one or two through the curve's own split, more one
// after another along the last piece.
std::vector<CurveClass*> SplitAll(CurveClass* curve, const TrimCuts& at, bool closed) {
    std::vector<CurveClass*> pieces;
    // Moves the split's results into the vector, whose holder then owns them; results that are not
    // curves are deleted at once.
    auto take = [](qenList* list, std::vector<CurveClass*>* out) {
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            auto* e = static_cast<EntData*>(list->GetItem(i));
            if (auto* c = dynamic_cast<CurveClass*>(e))
                out->push_back(c);
            else
                delete e;
        }
    };
    std::vector<Pt3D> pts;
    for (const TrimCut& c : at)
        pts.push_back(c.point);
    // An empty result is also how Trim_ApplyCuts recognises a failed split.
    if (pts.empty())
        return pieces;
    if (pts.size() <= 2) {
        qenList out;
        curve->SplitAtPoints(pts.data(), static_cast<int32_t>(pts.size()), &out);
        take(&out, &pieces);
        return pieces;
    }
    // A closed curve opens at its first two cuts; the rest lie on the piece running from the
    // second round to the first.
    size_t next = 0;
    {
        qenList out;
        // Closed with cuts at 0.1, 0.4, 0.6 and 0.9: this split gives 0.1 to 0.4 and 0.4 round to
        // 0.1, then 0.6 and 0.9 divide the last piece, four pieces in all. The points must be
        // sorted and the pieces come in order, since only the last one is split further.
        curve->SplitAtPoints(pts.data(), closed ? 2 : 1, &out);
        take(&out, &pieces);
        next = closed ? 2 : 1;
    }
    while (next < pts.size() && !pieces.empty()) {
        CurveClass* last = pieces.back();
        qenList out;
        last->SplitAtPoints(&pts[next], 1, &out);
        std::vector<CurveClass*> more;
        take(&out, &more);
        // Advanced before the check below, so a cut that does not divide the piece is passed over
        // instead of being tried for ever.
        ++next;
        if (more.size() < 2) {
            for (CurveClass* m : more)
                delete m;
            continue;  // a cut at the piece's end: the piece stays whole
        }
        pieces.pop_back();
        // The two or more new pieces replace the one they came from, which is not in the document
        // yet and is simply deleted.
        delete last;
        pieces.insert(pieces.end(), more.begin(), more.end());
    }
    return pieces;
}

// The index of the piece under the click (its nearest point within half the aperture on the
// screen, the nearest of several), or -1.
int32_t ClickedPiece(const std::vector<CurveClass*>& pieces, const Pt3D& click) {
    int32_t best = -1, bestGap = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Pt3D nearest;
        ParamOf(pieces[i], click, &nearest);
        const int32_t gap = PixelGap(nearest, click);
        // The strict comparison lets the earlier piece win when two are equally near, as happens
        // at the cut they share.
        if (gap < HalfAperture() && (best < 0 || gap < bestGap)) {
            best = static_cast<int32_t>(i);
            bestGap = gap;
        }
    }
    return best;
}

void TransferLinks(CurveClass* curve, EntData* piece) {
    // Called without asking, Trim_CheckLinks answers 1 only for a curve with no live links, so
    // there is nothing to hand over. An answer of 0 here means that links exist, not that the user
    // refused.
    if (Trim_CheckLinks(curve, 0, gTrim.mode) != 0)
        return;
    Constraints_DeleteOfKind(curve, 100, 1);
    // The undo list records the exchange before the links are moved to the piece.
    if (DocUndo())
        DocUndo()->SaveReplaceLinks(curve, piece);
    LinkMgr::ReplaceLinkedEntity(curve, piece);
}

// Hands a piece over to the document, recorded in the open undo group. It takes over the selection
// of the curve it came from, so a trimmed cutter goes on cutting in later picks.
void AddPiece(CurveClass* piece, bool selected) {
    DocEntities()->Add(piece);
    piece->Changed();
    piece->UndoAction(3, 0);
    if (selected && gSelect)
        gSelect->SelectEntity(piece, 0, 1, 0);
    CrvTool_DrawUnderFeedback(piece);
}

// The curve leaves the selection before it is marked deleted; the object is not freed here.
void DeleteCurve(CurveClass* curve, bool selected) {
    if (selected && gSelect)
        gSelect->DeselectEntity(curve, 0, 1, 0);
    curve->UndoAction(5, 1);
}

}  // namespace

// ---- state and hooks ------------------------------------------------------------------------

int16_t Trim_Mode() { return gTrim.mode; }
void Trim_SetMode(int16_t mode) { gTrim.mode = mode; }
bool Trim_AppliesPen() { return gTrim.applyPen != 0; }

namespace {

// The Control state: above 0 while held (its press time), -1 just released, 0 idle.
bool Released(int16_t flag, int32_t state) { return flag == 0 && (state == 0 || state == -1); }
// True once per press: a press time of 5000 passes the first time and is refused while it stays
// the same. The release branch of the hooks stores 0 or -1, which makes the next press count as
// new.
bool NewPress(int32_t state) {
    if (state <= 0 || state == gTrim.lastControl)
        return false;
    gTrim.lastControl = state;
    return true;
}

}  // namespace

// A release restores the tool's own mode and a new press swaps it to Relimit. With flag 1 the
// release branch is never taken, so the tool can re-arm a held key without resetting the mode.
int16_t SimpleTrim_CtrlHook(int16_t flag) {
    const int32_t state = CrvTool_ControlTime();
    if (Released(flag, state)) {
        gTrim.mode = kTrimSimple;
        gTrim.lastControl = state;
        CrvTool_Show(5, 0);
        EVT_SetToolCursor(kCursorSimple);
    } else if (NewPress(state)) {
        gTrim.mode = kTrimRelimit;
        CrvTool_Show(4, kHintSimple);
        EVT_SetToolCursor(kCursorRelimit);
    }
    return 0;
}

// The mirror of SimpleTrim_CtrlHook: Relimit is the resting mode and Simple the one held.
int16_t Relimit_CtrlHook(int16_t flag) {
    const int32_t state = CrvTool_ControlTime();
    if (Released(flag, state)) {
        gTrim.mode = kTrimRelimit;
        gTrim.lastControl = state;
        CrvTool_Show(5, 0);
        EVT_SetToolCursor(kCursorRelimit);
    } else if (NewPress(state)) {
        gTrim.mode = kTrimSimple;
        CrvTool_Show(4, kHintRelimit);
        EVT_SetToolCursor(kCursorSimple);
    }
    return 0;
}

// Only the pen switch changes here; the mode and the cursor stay those of Segment.
int16_t Segment_CtrlHook(int16_t flag) {
    const int32_t state = CrvTool_ControlTime();
    if (Released(flag, state)) {
        gTrim.applyPen = 0;
        gTrim.lastControl = state;
        CrvTool_Show(5, 0);
    } else if (NewPress(state)) {
        gTrim.applyPen = 1;
        CrvTool_Show(4, kHintSegment);
    }
    return 0;
}

// ---- cut points -------------------------------------------------------------------------------

void Trim_CollectCutPoints(EntData* entity, int16_t mode, const Pt3D& click, TrimCuts* cuts) {
    cuts->clear();
    CurveClass* curve = AsTrimCurve(entity);
    if (!curve || !DocEntities())
        return;
    auto* line = dynamic_cast<LineClass*>(curve);
    // Lines with more than two points are not lengthened; they are cut only where they already
    // meet a cutter.
    const bool extendLine = mode == kTrimRelimit && line && line->GetNumPts() == 2;
    Pt3D ends[2];
    if (extendLine) {
        // The original ends are kept because RestoreLineEnds needs them once the cuts on the
        // lengthened line are known.
        line->GetPts(&ends[0], 0);
        line->GetPts(&ends[1], 1);
        ExtendLine(line);
    }
    bool arcToExtend = false;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities());
         n && cuts->size() < kTrimMaxCuts; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // The selection is the set of cutters. The curve itself may be selected too and is
        // skipped, so several selected curves can trim one another.
        if (!e || e == curve || !e->IsDisplayable() || !e->IsHighlighted(255))
            continue;
        if (CutPointsWith(e, curve, mode, cuts) == 2)
            arcToExtend = true;
    }
    auto* circle = dynamic_cast<CircleClass*>(curve);
    if (mode == kTrimRelimit && circle && arcToExtend)
        ExtendArc(circle, cuts, click);
    else if (extendLine)
        RestoreLineEnds(line, ends, cuts);
}

TrimCuts Trim_ChooseCutPoints(TrimCuts cuts, double clickT, bool closed, int16_t mode) {
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const TrimCut& a, const TrimCut& b) { return a.t < b.t; });
    if (cuts.size() <= 1 || mode == kTrimSegment)
        return cuts;
    const size_t count = cuts.size();
    size_t c = 0;
    // c becomes the first cut at or after the click. With cuts at 0.2, 0.5 and 0.8, a click at 0.6
    // gives c = 2 and the pair 0.5 and 0.8; a click exactly at 0.5 gives 0.2 and 0.5.
    while (c < count && cuts[c].t < clickT)
        ++c;
    if (c > 0 && c < count)
        return {cuts[c - 1], cuts[c]};
    // Past the last cut, for example a click at 0.9 with cuts at 0.2, 0.5 and 0.8: an open curve
    // is split at 0.8 alone, while a closed one also needs 0.2, because the clicked stretch runs
    // through the start.
    if (c == count)
        return closed ? TrimCuts{cuts[count - 1], cuts[0]} : TrimCuts{cuts[count - 1]};
    return closed ? TrimCuts{cuts[0], cuts[count - 1]} : TrimCuts{cuts[0]};
}

// ---- links ------------------------------------------------------------------------------------

int16_t Trim_CheckLinks(EntData* entity, int16_t ask, int16_t mode) {
    if (!entity)
        return 0;
    bool linked = false;
    // The first live child decides. A constraint or sketch answers with ask itself: go on without
    // a question when asking, or report a link when not. Any other child ends the search as
    // linked.
    for (LinkRecord* r = entity->Links; r && !linked; r = r->next) {
        if (r->direction != LINK_DIR_TO_CHILD || !r->other || r->other->IsDeleted(255))
            continue;
        EntData* child = r->other;
        auto* solid = dynamic_cast<SolidClass*>(child);
        if (child->IsType(QEN_CONSTRAINT) || (solid && solid->GetKind() == SOLID_KIND_SKETCH))
            return ask;
        linked = true;
    }
    // Parents matter only when no live child was found.
    for (LinkRecord* r = entity->Links; r && !linked; r = r->next)
        linked = r->direction == LINK_DIR_TO_PARENT && r->other && !r->other->IsDeleted(255);
    if (!linked)
        return 1;
    if (!ask)
        return 0;
    if (mode == kTrimSegment) {
        if (!Ask(kAskDetachText, kTrimTitle))
            return 0;
        // Opened before the links are detached, so that they come back with the rest if the pick
        // is aborted.
        OpenUndoOnce();
        entity->DetachLinks(1, 0);
        return 1;
    }
    // The links stay in place here; TransferLinks moves them to the first kept piece later.
    return Ask(kAskLinkedText, kTrimTitle) ? 1 : 0;
}

// ---- the cuts applied -------------------------------------------------------------------------

int16_t Trim_ApplyCuts(EntData* entity, const Pt3D& click, const TrimCuts& cuts) {
    CurveClass* curve = AsTrimCurve(entity);
    if (!curve || !DocEntities())
        return 0;
    const int16_t mode = gTrim.mode;
    // Read before anything is deleted, because the new pieces must take over the selection.
    const bool selected = curve->IsHighlighted(255) != 0;
    if (cuts.empty()) {
        // Relimit and Segment have nothing to do without a cut; only Simple offers to remove the
        // curve.
        if (mode != kTrimSimple || !Ask(kAskDeleteText, kAskDeleteTitle))
            return 0;
        OpenUndoOnce();
        curve->Draw(0);
        DeleteCurve(curve, selected);
        gTrim.changed = true;
        return 1;
    }
    const double clickT = ParamOf(curve, click);
    const TrimCuts chosen = Trim_ChooseCutPoints(cuts, clickT, IsClosedCurve(curve), mode);
    // The pieces belong to this function until AddPiece puts them in the document, so each path
    // out must either add or delete every one.
    std::vector<CurveClass*> pieces = SplitAll(curve, chosen, IsClosedCurve(curve));
    if (pieces.empty()) {
        Tell(kSplitFailedText, kTrimTitle);
        return 0;
    }
    RGB8 pen{};
    if (gAppContext)
        gAppContext->GetPenColor(&pen);
    for (CurveClass* p : pieces) {
        EntData::CopyAttributes(curve, p);
        if (gTrim.applyPen && mode == kTrimSegment)
            p->SetPenRecord(&pen);
    }
    const int32_t clicked = mode == kTrimSegment ? -1 : ClickedPiece(pieces, click);
    auto freeAll = [&pieces]() {
        for (CurveClass* p : pieces)
            delete p;
        pieces.clear();
    };
    // Nothing to drop or keep under the click: the curve stays as it is.
    if (mode == kTrimRelimit && clicked < 0) {
        freeAll();
        return 0;
    }
    // A lone clicked piece is all there is, as when a closed curve is cut at one point, so
    // dropping it would remove the whole curve and the user is asked first.
    if (mode == kTrimSimple && pieces.size() == 1 && clicked == 0 &&
        !Ask(kAskDeleteText, kAskDeleteTitle)) {
        freeAll();
        return 0;
    }
    OpenUndoOnce();
    curve->Draw(0);
    bool first = true;
    for (size_t i = 0; i < pieces.size(); ++i) {
        CurveClass* p = pieces[i];
        // Segment keeps everything, Simple all but the clicked piece, Relimit the clicked piece
        // alone. In Simple with no piece under the click, clicked is -1 and matches no index, so
        // the curve is split and all pieces stay.
        const bool keep = mode == kTrimSegment ||
                          (mode == kTrimSimple ? static_cast<int32_t>(i) != clicked
                                               : static_cast<int32_t>(i) == clicked);
        if (!keep) {
            delete p;
            continue;
        }
        AddPiece(p, selected);
        // Links can go to one entity only, so the first kept piece gets them, once it is in the
        // document. Segment transfers none.
        if (first && mode != kTrimSegment)
            TransferLinks(curve, p);
        first = false;
    }
    pieces.clear();
    // Done last, since the links and attributes are taken from the curve while the pieces are set
    // up.
    DeleteCurve(curve, selected);
    // The lengthened line has now been replaced by its pieces, so Trim_ApplyPick must not draw it
    // again.
    if (gTrim.erased == curve)
        gTrim.erased = nullptr;
    CloseUndo();
    gTrim.changed = true;
    return 1;
}

// ---- surfaces ---------------------------------------------------------------------------------

namespace {

// Highlights the pieces under the click: the pick box of half the aperture round its pixel,
// and where the hit test cannot tell, the piece's nearest point on the screen.
bool MarkPiecesAt(const std::vector<ASurfClass*>& pieces, const Pt3D& click) {
    if (!gCurrentView || !gSelect)
        return false;
    int16_t x = 0, y = 0;
    gCurrentView->WorldToScreen(click.x, click.y, click.z, &x, &y);
    const int16_t h = static_cast<int16_t>(HalfAperture());
    // A click at pixel (300, 200) with half an aperture of 5 gives the box 295, 195 to 305, 205.
    const int16_t rect[4] = {static_cast<int16_t>(x - h), static_cast<int16_t>(y - h),
                             static_cast<int16_t>(x + h), static_cast<int16_t>(y + h)};
    double box[4];
    Select_MakePickBox(rect, box);
    bool any = false;
    for (ASurfClass* piece : pieces) {
        SelFilter filter = gSelect->filter;
        SelHit hit;
        SelHit_Reset(&hit);
        hit.pointPick = 1;
        bool onIt = piece->HitTest(&filter, box, &hit) != 0;
        if (!onIt) {
            Pt3D at;
            double u = 0, v = 0;
            int32_t face = 0;
            onIt = GEI_EntityClosestPoint(piece, click, &at, &u, &v, &face) &&
                   PixelGap(at, click) < HalfAperture();
        }
        // The highlight serves as a temporary mark that Trim_TrimSurface reads back and clears. It
        // is set either way, so no piece keeps an earlier state, and several pieces may be marked
        // at once.
        piece->SetHighlighted(onIt ? 1 : 0);
        any = any || onIt;
    }
    return any;
}

void DropPiece(ASurfClass* piece) {
    // Taken off the entity list before it is freed, so the list keeps no pointer to a deleted
    // piece.
    if (DocEntities())
        DocEntities()->RemoveEnt(piece);
    delete piece;
}

}  // namespace

int16_t Trim_TrimSurface(EntData* entity, const Pt3D& click, int16_t mode) {
    auto* surface = dynamic_cast<ASurfClass*>(entity);
    if (!surface || !gSelect)
        return 0;
    // The cutters are the selected entities, as for a curve: shown and highlighted.
    qenList tools;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e != surface && e->IsDisplayable() && e->IsHighlighted(255))
            tools.Append(e);
    }
    qenList bodies, made;
    if (tools.GetCount() > 0)
        GEI_ImprintAndSplitFaces(surface, &tools, &bodies);
    if (bodies.GetCount() > 0)
        SurfFromBodyFaces(surface, &bodies, &made);
    std::vector<ASurfClass*> pieces;
    for (int32_t i = 0; i < made.GetCount(); ++i)
        if (auto* p = dynamic_cast<ASurfClass*>(static_cast<EntData*>(made.GetItem(i))))
            pieces.push_back(p);
    // One face back is the surface uncut.
    if (pieces.size() < 2 || !MarkPiecesAt(pieces, click)) {
        // Two or more pieces mean that the cut worked but the click met none of them; otherwise
        // the cut itself failed. Either way the pieces are dropped and the surface stays.
        Tell(pieces.size() >= 2 ? kNoPieceText : kSplitFailedText, kTrimTitle);
        for (ASurfClass* p : pieces)
            DropPiece(p);
        return 0;
    }
    surface->Draw(0);
    // Opened only now that the trim is certain, so a failed cut leaves no undo step.
    OpenUndoOnce(kUndoSurfaceTrim);
    for (ASurfClass* p : pieces) {
        // The mark is read before it is cleared; kept pieces must not stay highlighted, or they
        // would act as cutters in the next pick.
        const bool hit = p->IsHighlighted(255) != 0;
        const bool keep = mode == kTrimSegment || (mode == kTrimRelimit ? hit : !hit);
        p->SetHighlighted(0);
        EntData::CopyAttributes(surface, p);
        if (!keep) {
            DropPiece(p);
            continue;
        }
        p->UndoAction(3, 0);
        CrvTool_DrawUnderFeedback(p);
    }
    if (surface->IsHighlighted(255))
        gSelect->DeselectEntity(surface, 0, 1, 0);
    // Marked deleted like a trimmed curve: this program's flag value 2 would only mark it
    // consumed, leaving a live surface under its pieces.
    surface->UndoAction(5, 1);
    CloseUndo();
    gTrim.changed = true;
    return 1;
}

// ---- one pick ---------------------------------------------------------------------------------

int16_t Trim_ApplyPick(EntData* entity, const Pt3D& click) {
    gTrim.changed = false;
    gTrim.erased = nullptr;
    const bool live = CrvTool_IsLive(entity);
    const bool curve = live && AsTrimCurve(entity) != nullptr;
    const bool surface = live && entity->IsType(QEN_ASURFACE);
    if (curve || surface) {
        const bool cutters = Select_Count(1) > 0;
        // The pick goes on after the message: with no cutters the list of cuts stays empty, and
        // Simple can still offer to delete the curve.
        if (!cutters)
            Tell(kNoCutterText, kNoCutterTitle);
        // The links are settled before Relimit lengthens anything, so a refusal changes nothing.
        if (Trim_CheckLinks(entity, 1, gTrim.mode)) {
            if (curve) {
                TrimCuts cuts;
                if (cutters)
                    Trim_CollectCutPoints(entity, gTrim.mode, click, &cuts);
                Trim_ApplyCuts(entity, click, cuts);
            } else {
                Trim_TrimSurface(entity, click, gTrim.mode);
            }
        }
    }
    // A pick that lengthened a line and then kept nothing leaves the line as it was (the
    // close that follows the abort belongs to it).
    if (gTrim.undoOpen && !gTrim.changed && DocUndo())
        DocUndo()->AbortOpen();
    CloseUndo();
    // ExtendLine took the line off the screen, so one that was not replaced has to be drawn again.
    if (gTrim.erased && CrvTool_IsLive(gTrim.erased))
        CrvTool_DrawUnderFeedback(gTrim.erased);
    gTrim.erased = nullptr;
    return gTrim.changed ? 1 : 0;
}

// ---- the tool ---------------------------------------------------------------------------------

namespace {

AppHook16 HookOf(int16_t mode) {
    return mode == kTrimRelimit ? Relimit_CtrlHook
                                : mode == kTrimSegment ? Segment_CtrlHook : SimpleTrim_CtrlHook;
}

// One click on the entity to trim: a curve or a kernel surface under the cursor, or none.
EntData* PickEntity(Pt3D* click) {
    DraftAsst::SetSingleSnap(-3, 0);
    if (DraftAsst::IsSnapEnabled(5))
        DraftAsst::SetSnapEnabled(-5, 1, 0);
    InputEvent input(1, 1);
    input.showMarks = 0;
    input.Collect(1);
    DraftAsst::ApplySnapSet();
    if (gBreakFlag || input.count < 1)
        return nullptr;
    // The entity under the press comes first, then the drafting assistant's hit entity, then its
    // hit target.
    auto* hit = const_cast<EntData*>(static_cast<const EntData*>(input.pressTarget));
    if (!hit)
        hit = DraftAsst::GetHitEntity();
    if (!hit)
        hit = DraftAsst::GetHitTarget();
    if (!hit || (!AsTrimCurve(hit) && !hit->IsType(QEN_ASURFACE)))
        return nullptr;
    *click = input.RefPts(0);
    return hit;
}

}  // namespace

void CrvTool_TrimSegment(int16_t mode) {
    if (!gSelect || mode < kTrimSimple || mode > kTrimSegment) {
        EVT_IdleUntilCommand();
        return;
    }
    if (Select_Count(1) == 0) {
        CrvTool_Show(1, kPromptCutters[mode]);
        SelFilter filter = gSelect->filter;
        gSelect->Pick(&filter, 1, 0);
        // Nothing has been changed yet at this point, so leaving needs no clean-up; after this,
        // every way out passes the restoring code below the loop.
        if (gBreakFlag)
            return;
    }
    EVT_SetToolCursor(CursorOf(mode));
    // The whole filter is saved, since the changes below apply only while targets are being
    // picked.
    const SelFilter kept = gSelect->filter;
    SelFilter_Set(&gSelect->filter, 1, SELF_ONLY);
    SelFilter_Set(&gSelect->filter, QEN_ASURFACE, SELF_SET);
    SelFilter_Set(&gSelect->filter, QEN_SOLID, SELF_SET);
    SelFilter_SetDefault(&gSelect->filter);
    gTrim.applyPen = 0;
    if (gAppContext)
        gAppContext->SetCallback1(Select_ModifierHook);
    if (Select_Count(1) == 0)
        Tell(kNoCutterText, kNoCutterTitle);
    while (!gBreakFlag) {
        // Reset for every click, so a mode swapped by Control does not outlast the key.
        gTrim.mode = mode;
        if (gAppContext)
            gAppContext->SetCallback2(HookOf(mode));
        CrvTool_Show(1, kPromptTarget[mode]);
        if (CrvTool_ControlTime() > 0) {
            // The key is still held from the last click: it keeps the switched mode.
            gTrim.lastControl = -1;
            HookOf(mode)(1);
        }
        gTrim.undoOpen = false;
        EVT_SetToolCursor(CursorOf(gTrim.mode == kTrimSegment ? mode : gTrim.mode));
        Pt3D click;
        EntData* entity = PickEntity(&click);
        // A miss merely starts the next round with the same cutters; a raised break flag ends the
        // loop.
        if (gBreakFlag || !entity)
            continue;
        Trim_ApplyPick(entity, click);
    }
    // The hooks are removed first, so Control can no longer change the trim state once the tool
    // has ended.
    if (gAppContext) {
        gAppContext->SetCallback1(nullptr);
        gAppContext->SetCallback2(nullptr);
    }
    Select_ModifierHookReset();
    gSelect->filter = kept;
    SelFilter_SetDefault(&gSelect->filter);
    EVT_SetToolCursor(kCursorArrow);
}

// Puts every field back to its default at once, including the pick's flags and the remembered
// Control press.
void CrvTool_ResetTrimTools() { gTrim = TrimState(); }
