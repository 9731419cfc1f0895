// Offset Curve: the two modes, the chain offset with its side test, the single-curve offsets,
// the surface-edge offsets and the typed distance that redoes the last offsets.
#include "curve_tools/crv_tool_offset.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_utils.h"
#include "curves/curve_chains.h"
#include "curves/curve_class.h"
#include "curves/splines/curve_fit.h"
#include "curves/curve_offset_chain.h"
#include "curves/curve_utils.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kPromptPickByDistance = 220;
constexpr uint32_t kPromptPickThrough = 221;
constexpr uint32_t kFieldLabel = 222;
constexpr uint32_t kUndoOffset = 223;
constexpr uint32_t kPromptSide = 224;
constexpr uint32_t kPromptThrough = 225;
constexpr uint32_t kHintDistance = 2040;
constexpr uint32_t kHintThrough = 2041;
constexpr uint32_t kAskSurfaceEdges = 2516;
constexpr uint32_t kModeLabels[2] = {3242, 3243};
constexpr int16_t kModeButtons[2] = {1792, 256};
constexpr double kChainTol = 0.0001;
constexpr double kOffsetTol = 0.01;
// A pick on a surface may land on its edge curves (kind 5, the edge id).
constexpr uint32_t kPickEdges = 2;

struct OffsetTool {
    double distance = 1.0;
    int16_t corner = 1;
    int32_t lastControl = -1;
    bool havePoint = false;
    Pt3D lastPoint;
    qenList list;
};
OffsetTool gOffset;

void ShowField(double value) {
    const uint32_t label = kFieldLabel;
    const uint8_t kind = 11;
    CrvToolLabels l;
    l.Set(1, &label);
    EntryBar_SetFields(1, l.ptr, &value, &kind);
}

int16_t ControlHook(uint32_t hint) {
    const int32_t t = CrvTool_ControlTime();
    if (t <= 0) {
        MsgLine_Show(5, 0, "");
        gOffset.corner = 1;
        gOffset.lastControl = t;
    } else if (t != gOffset.lastControl) {
        gOffset.lastControl = t;
        gOffset.corner = 2;
        CrvTool_Show(4, hint);
    }
    return 0;
}

std::vector<EntData*> ItemsOf(qenList* list) {
    std::vector<EntData*> out;
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list->GetItem(i)))
            out.push_back(e);
    return out;
}

// A made curve into the document: drawn, recorded as created, the first one the entry bar's,
// every one selected.
void AddMade(EntData* made, bool first) {
    if (auto* c = dynamic_cast<CurveClass*>(made))
        c->SetEdgeId(0);
    DocEntities()->Add(made);
    made->Changed();
    CrvTool_DrawUnderFeedback(made);
    made->UndoAction(3, 0);
    if (first)
        EntryBar_SetEntity(made);
    if (gSelect)
        gSelect->SelectEntity(made, 0, 1, 1);
}

// The point carried along the view's direction onto the plane (unchanged when they are
// parallel or there is no view).
Pt3D OntoPlane(const Pt3D& point, const Pt3D& normal, const Pt3D& origin) {
    if (!gCurrentView)
        return point;
    const Pt3D view = gCurrentView->viewNorm;
    if (view.Length() <= 0.0 || std::fabs(view.Dot(normal)) < 1e-12)
        return point;
    Pt3D out = point;
    if (!LinePlaneIntersection(&out, &point, &view, &normal, &origin))
        return point;
    return out;
}

void SetUpFilter(SelFilter* filter, bool surfaces) {
    SelFilter_Set(filter, 1, SELF_ONLY);
    SelFilter_Set(filter, QEN_POINT, SELF_CLEAR);
    SelFilter_Set(filter, QEN_SOLID, SELF_SET);
    if (surfaces) {
        SelFilter_Set(filter, QEN_ASURFACE, SELF_SET);
        filter->pickFlags |= kPickEdges;
    }
    SelFilter_Set(filter, QEN_GROUP, SELF_SET);
}

// The rubber band of a through-point offset of several curves: the distance of the cursor from
// the first picked curve, live in the field.
void ThroughRubberBand(InputEvent* input, Pt3D* point, int16_t) {
    if (input && point)
        Offset_ShowDistance(static_cast<EntData*>(input->userData), *point);
}

// One pass of either mode; false when the mode is to start again (a surface offset was made).
bool OffsetPass(bool through) {
    CrvTool_Show(1, through ? kPromptPickThrough : kPromptPickByDistance);
    SelFilter filter = gSelect->filter;
    SetUpFilter(&filter, !through);
    if (!gSelect->Pick(&filter, 1, 0) || gBreakFlag)
        return true;
    if (!through && Offset_OffsetSurfaceEdges())
        return false;
    gSelect->MarkSelectedFaces(QEN_SOLID);
    if (!through)
        gSelect->MarkSelectedFaces(QEN_ASURFACE);
    CrvTool_Show(1, through ? kPromptThrough : kPromptSide);
    qenList picked;
    CrvUtils_CollectPickedCurves(&picked);
    InputEvent input(1, 1);
    if (through && picked.GetCount() > 1) {
        input.userData = gSelect->ItemEntity(0);
        input.feedback = ThroughRubberBand;
    }
    input.Collect(1);
    if (gBreakFlag || input.count < 1) {
        gSelect->DeselectAll(1);
        return true;
    }
    Pt3D at;
    input.GetPts(&at, 0);
    gSelect->DeselectAll(1);
    Offset_Apply(&picked, at, !through);
    return true;
}

void RunMode(bool through) {
    gOffset.corner = 1;
    gOffset.lastControl = -1;
    Offset_ShowDistance(nullptr, Pt3D());
    EntryBar_SetHandler(Offset_FieldCallback, 1);
    if (gAppContext)
        gAppContext->SetCallback2(through ? OffsetThru_CtrlHook : OffsetDist_CtrlHook);
    gOffset.list.RemoveAll(0, 0);
    while (!gBreakFlag && gSelect)
        if (!OffsetPass(through))
            break;
    EntryBar_SetHandler(nullptr, 1);
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

void ShowModeButtons() {
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    gMsgLine->clickedField = gLastOffsetSelect;
    for (int i = 0; i < 2; ++i)
        gMsgLine->SetField(kMsgFieldPictureButton, i, 1, kModeButtons[i], 0, "",
                           CrvTool_Text(kModeLabels[i]).c_str());
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

}  // namespace

// ---- the remembered values ----------------------------------------------------------------------

double CrvTool_OffsetDistance() { return gOffset.distance; }
void CrvTool_SetOffsetDistance(double inches) {
    if (std::isfinite(inches) && inches != 0.0)
        gOffset.distance = inches;
}
int16_t CrvTool_OffsetCornerKind() { return gOffset.corner; }
qenList* CrvTool_OffsetList() { return &gOffset.list; }
Pt3D CrvTool_LastOffsetPoint() { return gOffset.lastPoint; }

int16_t OffsetDist_CtrlHook(int16_t) { return ControlHook(kHintDistance); }
int16_t OffsetThru_CtrlHook(int16_t) { return ControlHook(kHintThrough); }

// ---- the offsets --------------------------------------------------------------------------------

void Offset_ShowDistance(EntData* curve, const Pt3D& point) {
    if (auto* c = dynamic_cast<CurveClass*>(curve); c && curve->GetCategory() == ENT_CATEGORY_CURVE) {
        Pt3D nearest;
        double t = 0.0;
        if (c->ClosestPoint(0, point, &nearest, nullptr, &t))
            CrvTool_SetOffsetDistance((point - nearest).Length());
    }
    ShowField(gOffset.distance);
}

double Offset_NearestDistance(qenList* curves, const Pt3D& point, double start, Pt3D* nearest) {
    double best = 1e9;
    bool any = false;
    for (EntData* e : ItemsOf(curves)) {
        auto* c = dynamic_cast<CurveClass*>(e);
        Pt3D p;
        double t = 0.0;
        if (!c || !c->ClosestPoint(0, point, &p, nullptr, &t))
            continue;
        any = true;
        const double d = (point - p).Length();
        if (d < best) {
            best = d;
            if (nearest)
                *nearest = p;
        }
    }
    return any ? best : start;
}

int16_t Offset_OffsetChain(qenList* curves, double dist, const Pt3D& point) {
    if (!curves || curves->GetCount() < 2 || !DocEntities())
        return 0;
    Matrix3D identity;
    identity.Identity();
    qenList copies, chain;
    for (EntData* e : ItemsOf(curves))
        if (EntData* copy = e->CloneTransformed(&identity))
            copies.Append(copy);
    auto freeCopies = [&]() {
        for (EntData* e : ItemsOf(&copies))
            delete e;
    };
    ChainCurves(&copies, &chain, kChainTol, true);
    // Curves that do not all make one chain are offset one by one instead.
    if (chain.GetCount() != curves->GetCount() || copies.GetCount() != curves->GetCount()) {
        freeCopies();
        return 0;
    }
    OrientCurveChain(&chain, kChainTol);
    qenList made;
    if (!GEI_OffsetCurveChain(&chain, dist, gOffset.corner, &made)) {
        freeCopies();
        return 0;
    }
    // The side test: the offset must lie toward the point from the chain.
    Pt3D g, h;
    Offset_NearestDistance(&chain, point, 1e9, &g);
    Offset_NearestDistance(&made, g, 1e9, &h);
    Pt3D u = h - g, w = point - g;
    u.Normalize();
    w.Normalize();
    if (u.Dot(w) < 0.0) {
        for (EntData* e : ItemsOf(&made))
            delete e;
        made.RemoveAll(0, 0);
        GEI_OffsetCurveChain(&chain, -dist, gOffset.corner, &made);
    }
    bool first = true;
    for (EntData* e : ItemsOf(&made)) {
        AddMade(e, first);
        first = false;
    }
    freeCopies();
    return static_cast<int16_t>(made.GetCount());
}

int32_t Offset_MakeOffsets(qenList* curves, const Pt3D& point, bool typed) {
    if (!curves || !DocEntities())
        return 0;
    if (curves->GetCount() > 1) {
        const double dist = typed ? gOffset.distance
                                  : Offset_NearestDistance(curves, point, gOffset.distance, nullptr);
        if (const int16_t chained = Offset_OffsetChain(curves, dist, point))
            return chained;
    }
    int32_t count = 0;
    bool first = true;
    for (EntData* e : ItemsOf(curves)) {
        auto* curve = dynamic_cast<CurveClass*>(e);
        if (!curve || !CrvTool_IsLive(curve))
            continue;
        Pt3D normal(0, 0, 1), origin;
        GetCurvePlane(curve, &normal, &origin);
        if (normal.Length() <= 0.0)
            continue;
        normal.Normalize();
        const Pt3D onPlane = OntoPlane(point, normal, origin);
        CurveClass* made = curve->Offset(typed ? 3 : 1, kOffsetTol, typed ? gOffset.distance : 0.0,
                                         normal, onPlane);
        if (!made)
            continue;
        EntData::CopyAttributes(curve, made);
        AddMade(made, first);
        first = false;
        ++count;
        if (!typed)
            Offset_ShowDistance(curve, onPlane);
    }
    return count;
}

int32_t Offset_Apply(qenList* curves, const Pt3D& point, bool typed) {
    gOffset.lastPoint = point;
    gOffset.havePoint = true;
    if (curves != &gOffset.list) {
        gOffset.list.RemoveAll(0, 0);
        for (EntData* e : ItemsOf(curves))
            gOffset.list.Append(e);
    }
    CrvTool_OpenUndo(kUndoOffset);
    const int32_t made = Offset_MakeOffsets(&gOffset.list, point, typed);
    CrvTool_CloseUndo();
    return made;
}

int16_t Offset_OffsetSurfaceEdges() {
    if (!gSelect || !DocEntities())
        return 0;
    bool anySurface = false;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i)
        if (EntData* e = gSelect->ItemEntity(i); e && e->GetCategory() == QEN_ASURFACE)
            anySurface = true;
    if (!anySurface ||
        !ShowMessageBox(2, CrvTool_Text(kAskSurfaceEdges).c_str(), CrvTool_Text(kFieldLabel).c_str()))
        return 0;
    std::vector<EntData*> made;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        SelHit* item = gSelect->Item(i);
        auto* surface = item ? dynamic_cast<ASurfClass*>(item->entity) : nullptr;
        if (!surface || item->IndexCount() < 1)
            continue;
        const int32_t edgeId = item->Index(0);
        CurveClass* edge = nullptr;
        for (int32_t k = 0; k < surface->EdgeCurves.GetCount() && !edge; ++k) {
            auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(surface->EdgeCurves.GetItem(k)));
            if (c && c->GetEdgeId() == edgeId)
                edge = c;
        }
        CurveClass* onSurface = nullptr;
        if (!edge || !OffsetCurveOnFaces(surface, edge, 0.0, gOffset.distance, 0, &onSurface) ||
            !onSurface)
            continue;
        DocEntities()->Add(onSurface);
        CrvTool_DrawUnderFeedback(onSurface);
        made.push_back(onSurface);
    }
    if (made.empty())
        return 0;
    CrvTool_OpenUndo(kUndoOffset);
    for (EntData* e : made)
        e->UndoAction(3, 0);
    CrvTool_CloseUndo();
    return 1;
}

void Offset_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                          int16_t, int16_t noAction) {
    bool parsed = false;
    const double value = CrvTool_ParseField(texts, &parsed);
    if (!parsed || !std::isfinite(value) || value == 0.0) {
        Win_Beep();
        ShowField(gOffset.distance);
        return;
    }
    gOffset.distance = value;
    if (!noAction) {
        if (!CrvTool_EntryEntity())
            gOffset.list.RemoveAll(0, 0);
        if (gOffset.list.GetCount() > 0 && gOffset.havePoint) {
            Undo_DoUndo(0);
            Offset_Apply(&gOffset.list, gOffset.lastPoint, true);
        }
    }
    ShowField(gOffset.distance);
}

// ---- the tool -----------------------------------------------------------------------------------

void CrvTool_OffsetByDistance() { RunMode(false); }
void CrvTool_OffsetThroughPoint() { RunMode(true); }

void CrvTool_OffsetCurve() {
    // A hand-edited options file may hold any value: only 0 and 1 name a mode.
    if (gLastOffsetSelect > 1)
        gLastOffsetSelect = 0;
    ShowModeButtons();
    while (!gBreakFlag) {
        if (gLastOffsetSelect == 1)
            CrvTool_OffsetThroughPoint();
        else
            CrvTool_OffsetByDistance();
        if (gMsgLine && gMsgLine->clickedField <= 1)
            gLastOffsetSelect = gMsgLine->clickedField;
        MessageLine::ClearPendingCancel();
        ShowModeButtons();
    }
    if (gMsgLine)
        gMsgLine->Clear();
}

// ---- shared steps of the curve utilities --------------------------------------------------------

void CrvUtils_CollectPickedCurves(qenList* out) {
    if (!out || !gSelect)
        return;
    auto add = [out](EntData* e) {
        if (e && !e->IsDeleted(255) && e->GetCategory() == ENT_CATEGORY_CURVE && !out->Find(e))
            out->Append(e);
    };
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (!e || e->IsDeleted(255))
            continue;
        if (e->IsType(QEN_GROUP)) {
            qenList members;
            GroupClass::CollectMembers(e, &members, 1, nullptr);
            for (EntData* m : ItemsOf(&members))
                add(m);
        } else {
            add(e);
        }
    }
}

void CrvTool_ResetOffsetTool() {
    gOffset.list.RemoveAll(0, 0);
    gOffset = OffsetTool();
}

void CrvUtils_SetUnitDefaults() {
    const double unit = CrvTool_DefaultUnitLength();
    gOffset.distance = unit;
    Extrude_SetLength(unit);
}
