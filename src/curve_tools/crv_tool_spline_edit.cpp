// Add Point, Remove Point, Elevate Curve and Fair Spline: one picked curve per turn, one undo
// step per change.
#include "curve_tools/crv_tool_spline_edit.h"

#include <cmath>

#include "curve_tools/crv_tool_circles.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_convert.h"
#include "curves/curve_kernel.h"
#include "curves/splines/nurb_data_class.h"
#include "curves/splines/spline_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/point_input.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "surfaces/spline_edits.h"
#include "views/view_class.h"

namespace {

// Each tool loop picks a curve, hands it to the matching SplineEdit function and clears the
// selection before the next turn, until the break flag ends it. Add and Remove change the curve in
// place between opening and closing an undo group. Elevate, and Fair for curves it has to convert,
// build a new entity and swap it in through Replace, which must run inside a group its caller has
// opened. The fairing tolerance is the one value kept between runs: the entry bar's handler writes
// it and SplineEdit_Fair reads it.
constexpr uint32_t kUndoAdd = 385;
constexpr uint32_t kUndoRemove = 382;
constexpr uint32_t kUndoReshape = 2188;
// The fairing works on control polygons of at most this many points.
constexpr int32_t kFairMaxPoints = 1000;

double gFairTolerance = 0.1;

bool IsEditable(EntData* e) {
    return e && (e->IsType(QEN_SPLINE) || e->IsType(QEN_ACURVE) || e->IsType(QEN_BSPLINE));
}

// Compared axis by axis, not by distance: points 0.0000009 apart on all three axes still count as
// the same, though they lie about 0.0000016 apart.
bool Same(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

void Box(uint32_t text, uint32_t title) {
    ShowMessageBox(1, CrvTool_Text(text).c_str(), CrvTool_Text(title).c_str());
}

void EmptySelection() {
    if (gSelect)
        gSelect->DeselectAll(1);
}

// The old curve marked deleted and the new one added in its place, its links moved, within the
// open undo group.
void Replace(EntData* old, EntData* made) {
    EntData::CopyAttributes(old, made);
    // The old curve is drawn out while it is still an ordinary entity; the undo action that
    // follows marks it deleted.
    old->Draw(0);
    old->UndoAction(5, 1);
    // The links are saved for undo while they still point at the old curve. After the next call
    // they refer to the new one, and the earlier state could no longer be recorded.
    if (DocUndo())
        DocUndo()->SaveReplaceLinks(old, made);
    LinkMgr::ReplaceLinkedEntity(old, made);
    DocEntities()->Add(made);
    made->Changed();
    made->UndoAction(3, 19);
    CrvTool_DrawUnderFeedback(made);
}

// A pick of a curve the tool takes; null when the break flag ended it.
EntData* Pick(uint32_t prompt, bool editableOnly, Pt3D* at) {
    // A pick of an unsuitable curve just prompts again. A failed pick answers null as well, so
    // callers treat null as the end of the tool.
    while (!gBreakFlag) {
        CrvTool_Show(1, prompt);
        EntData* curve = nullptr;
        if (!CrvTool_PickCurve(&curve, at))
            return nullptr;
        if (!editableOnly || IsEditable(curve))
            return curve;
    }
    return nullptr;
}

}  // namespace

// The result is the count a curve needs before a removal, as SplineEdit_RemovePoint refuses only
// counts below it. With 4, a curve of four points may still lose one while a curve of three is
// refused. The 10000 for null and unsupported kinds works as a refusal because ordinary counts
// stay below it.
int32_t SplineEdit_MinimumPoints(EntData* curve) {
    if (!curve)
        return 10000;
    if (curve->IsType(QEN_SPLINE))
        return 4;
    if (curve->IsType(QEN_ACURVE))
        return 2;
    if (!curve->IsType(QEN_BSPLINE))
        return 10000;
    if (curve->IsSubType(1))
        return 5;
    if (curve->IsSubType(3)) {
        // VectorTool_Track's curves of three clicked points store the middle one twice, at indexes
        // 1 and 2. Four stored points then stand for three real ones, so the limit rises by one.
        Pt3D a, b;
        if (curve->GetNumPts() >= 3) {
            curve->GetPts(&a, 1);
            curve->GetPts(&b, 2);
            if (Same(a, b))
                return 5;  // the doubled point of a three-point vector spline
        }
        return 4;
    }
    if (curve->IsSubType(4))
        return 6;
    return 10000;
}

int16_t SplineEdit_AddPoint(EntData* curve, const Pt3D& point) {
    if (!IsEditable(curve))
        return 0;
    curve->Draw(0);
    CrvTool_OpenUndo(kUndoAdd);
    // The undo record has to be taken before the definition changes, since it must hold the old
    // points. Drawing the curve out beforehand likewise needs the old shape.
    curve->UndoAction(1, 0);
    if (auto* s = dynamic_cast<SplineClass*>(curve))
        s->AddPoint(point);
    else if (auto* a = dynamic_cast<ACurveClass*>(curve))
        a->AddPoint(point);
    else if (auto* b = dynamic_cast<BSplClass*>(curve))
        b->AddPoint(point);
    CrvTool_DrawUnderFeedback(curve);
    CrvTool_CloseUndo();
    return 1;
}

int16_t SplineEdit_RemovePoint(EntData* curve, const Pt3D& point) {
    if (!IsEditable(curve))
        return 0;
    // Checked before the undo group opens, so a refusal leaves no empty undo step behind.
    if (curve->GetNumPts() < SplineEdit_MinimumPoints(curve)) {
        Box(3254, 3255);
        return 0;
    }
    curve->Draw(0);
    CrvTool_OpenUndo(kUndoRemove);
    curve->UndoAction(1, 0);
    if (auto* s = dynamic_cast<SplineClass*>(curve))
        s->RemovePoint(point);
    else if (auto* a = dynamic_cast<ACurveClass*>(curve))
        a->RemovePoint(point);
    else if (auto* b = dynamic_cast<BSplClass*>(curve))
        b->RemovePoint(point);
    CrvTool_CloseUndo();
    CrvTool_DrawUnderFeedback(curve);
    return 1;
}

int16_t SplineEdit_Elevate(EntData* curve, EntData** replacement) {
    if (replacement)
        *replacement = nullptr;
    // The replacement pointer has already been cleared, so a caller sees null on every path that
    // answers 0.
    if (!curve || !DocEntities())
        return 0;
    EntData* made = nullptr;
    const int16_t code = CurveSpline_ElevateDegree(curve, &made);
    // The elevation is computed before any undo group is opened; -1 is the one failure the user is
    // told about, the others end silently with 0.
    if (code == -1) {
        Box(2187, 2186);
        return 0;
    }
    if (code != 1 || !made)
        return 0;
    CrvTool_OpenUndo(kUndoReshape);
    Replace(curve, made);
    CrvTool_CloseUndo();
    if (replacement)
        *replacement = made;
    return 1;
}

// Two routes share the fairing call. Curves that already are control polygons are faired directly
// and `made` stays null; others are first converted to a NURBS copy that is faired and then
// replaces the original. `made` therefore also tells the later steps which route was taken.
int16_t SplineEdit_Fair(EntData* curve, EntData** replacement) {
    if (replacement)
        *replacement = nullptr;
    auto* picked = dynamic_cast<CurveClass*>(curve);
    if (!picked || !DocEntities())
        return 0;
    CurveClass* fairable = nullptr;
    ACurveClass* made = nullptr;
    if ((curve->IsType(QEN_BSPLINE) && curve->IsSubType(3)) ||
        (curve->IsType(QEN_ACURVE) && curve->IsSubType(20))) {
        fairable = picked;
    } else {
        if (!ShowMessageBox(2, CrvTool_Text(4579).c_str(), CrvTool_Text(4580).c_str()))
            return 0;
        NurbDataClass data;
        if (!GEI_GetCurveSplineData(curve, &data, true))
            return 0;
        made = ACurveClass::ACurveClassFromNurbs(data);
        // The copy is not in the document yet, so this function still owns it and must delete it
        // on each early exit.
        if (!made || !made->Changed()) {
            delete made;
            return 0;
        }
        made->RefreshNurbData();
        fairable = made;
    }
    // Tested after the conversion, because the count that matters is that of the converted copy:
    // exactly 1000 points pass, 1001 are refused. On the direct route `made` is null and deleting
    // it does nothing.
    if (fairable->GetNumPts() > kFairMaxPoints) {
        // More control points than the fairing takes: told, nothing changes.
        Box(4589, 4580);
        delete made;
        return 0;
    }
    CrvTool_OpenUndo(kUndoReshape);
    curve->Draw(0);
    curve->UndoAction(6, 0);
    FairControlPolygon(fairable, gFairTolerance);
    if (made) {
        Replace(curve, made);
    } else {
        fairable->Changed();
        CrvTool_DrawUnderFeedback(fairable);
    }
    CrvTool_CloseUndo();
    // Null here together with a result of 1 means the curve was faired in place, so callers must
    // judge success by the return value and not by this pointer.
    if (replacement)
        *replacement = made;
    return 1;
}

void CrvTool_AddPoint() {
    while (!gBreakFlag) {
        Pt3D at;
        EntData* curve = Pick(383, true, &at);
        if (!curve || gBreakFlag)
            break;
        CrvTool_Show(1, 384);
        int32_t count = 1;
        Pt3D pts[2];
        int16_t button = 0;
        EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
        // The break flag is tested again because it can be raised while the point is being asked
        // for; the picked curve then stays as it was.
        if (!gBreakFlag && count >= 1)
            SplineEdit_AddPoint(curve, pts[0]);
        EmptySelection();
    }
}

// The definition point of the curve under the pick: the nearest within the pick aperture of
// the pixel where the pick landed.
bool PickedDefinitionPoint(EntData* curve, const Pt3D& at, Pt3D* point) {
    if (!gCurrentView)
        return false;
    int16_t x = 0, y = 0;
    gCurrentView->WorldToScreen(at.x, at.y, at.z, &x, &y);
    // A negative value means that nothing was found yet. Points qualify by their screen position
    // but are ranked by distance in space, so with two inside the aperture at 0.3 and 0.1 from the
    // pick the second wins. `point` is left untouched when the answer is false.
    double best = -1.0;
    for (int32_t i = 0; i < curve->GetNumPts(); ++i) {
        Pt3D p;
        curve->GetPts(&p, i);
        const double d = Distance(p, at);
        if (DraftAsst::IsWithinAperture(x, y, p) && (best < 0.0 || d < best)) {
            best = d;
            *point = p;
        }
    }
    return best >= 0.0;
}

void CrvTool_RemovePoint() {
    while (!gBreakFlag) {
        Pt3D at, point;
        EntData* curve = Pick(381, true, &at);
        if (!curve || gBreakFlag)
            break;
        // Only a click on one of the curve's points picks.
        if (PickedDefinitionPoint(curve, at, &point))
            SplineEdit_RemovePoint(curve, point);
        EmptySelection();
    }
}

void CrvTool_ElevateCurve() {
    EmptySelection();
    while (!gBreakFlag) {
        Pt3D at;
        EntData* curve = Pick(2185, false, &at);
        if (!curve || gBreakFlag)
            break;
        SplineEdit_Elevate(curve);
        EmptySelection();
    }
}

void FairTool_OnTypedTolerance(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                               int16_t, int16_t) {
    bool parsed = false;
    const double v = CrvTool_ParseField(texts, &parsed);
    // Zero, negative, non-finite or unreadable entries are ignored and the previous tolerance
    // stays in force.
    if (parsed && std::isfinite(v) && v > 0.0)
        gFairTolerance = v;
}

void CrvTool_FairSpline() {
    const uint32_t label = 740;
    const uint8_t kind = 11;
    CrvToolLabels l;
    l.Set(1, &label);
    EntryBar_SetFields(1, l.ptr, &gFairTolerance, &kind);
    EntryBar_SetHandler(FairTool_OnTypedTolerance, 1);
    EmptySelection();
    while (!gBreakFlag) {
        Pt3D at;
        EntData* curve = Pick(4448, false, &at);
        if (!curve || gBreakFlag)
            break;
        SplineEdit_Fair(curve);
        EmptySelection();
    }
    // The handler is taken off on leaving, so that values typed for a later tool do not end up in
    // the fairing tolerance.
    EntryBar_SetHandler(nullptr, 1);
}

double& FairTool_Tolerance() { return gFairTolerance; }
void CrvTool_ResetSplineEditTools() { gFairTolerance = 0.1; }
