// The point tools: methods, placements, typed fields and the point style.
#include "curve_tools/crv_tool_points.h"

#include <new>
#include <algorithm>
#include <cmath>

#include "base/qen_list.h"
#include "base/win_folders.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/curve_class.h"
#include "curves/point_class.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"
#include "shell/resource_dialogs.h"
#include "workplane/cp_class.h"
#include "document/layer_class.h"
#include "entities/hot_button.h"

namespace {

constexpr uint32_t kPromptLocation = 331;
constexpr uint32_t kPromptHotButton = 333;
constexpr uint32_t kPromptAlong = 339;
constexpr uint32_t kPromptSurface = 342;
constexpr uint32_t kUndoClicked = 332;
constexpr uint32_t kUndoMoved = 329;
constexpr uint32_t kUndoTyped = 330;
constexpr uint32_t kUndoHotButton = 334;
constexpr uint32_t kUndoAlong = 336;
constexpr uint32_t kUndoReplaced = 338;
constexpr uint32_t kUndoSurface = 343;
constexpr uint32_t kUndoHotMoved = 919;
constexpr uint32_t kUndoHotMade = 920;
constexpr uint32_t kPointLabels[3] = {134, 135, 136};
constexpr uint8_t kPointKinds[3] = {5, 6, 7};
constexpr uint32_t kCountLabel = 337;
constexpr uint32_t kSurfaceLabels[2] = {340, 341};
constexpr uint8_t kCountKinds[2] = {kEntryWhole, kEntryWhole};
constexpr uint8_t kSurfaceType = 15;

// Settings that outlive a single run of the tools: the style for new points, the counts and the
// curves last picked. curves refers to entities of the document, not to copies, and is kept so
// that a typed count can redo the last placement.
struct PointTools {
    int16_t style = 10;
    int32_t alongCount = 5;
    double u = 5.0, v = 5.0;
    qenList curves;
};

PointTools gPoints;

void ShowFields(int count, const uint32_t* labels, const double* values, const uint8_t* kinds) {
    CrvToolLabels l;
    l.Set(count, labels);
    EntryBar_SetFields(count, l.ptr, values, kinds);
}

Pt3D WorkPlaneOrigin() {
    Pt3D o;
    if (gWorkPlane)
        gWorkPlane->GetOrigin(&o);
    return o;
}

// The style goes in through gDefaultPointStyle, so it has to be set before the constructor runs.
// The point returned is not in the document yet; the caller adds it.
PointClass* NewPoint(const Pt3D& at, uint8_t subtype) {
    gDefaultPointStyle = gPoints.style;
    auto* p = new PointClass();
    p->SetSubType(subtype);
    p->AssignPts(&at, 1);
    return p;
}

void ShowCount() {
    const double value = gPoints.alongCount;
    ShowFields(1, &kCountLabel, &value, kCountKinds);
}

void ShowSurfaceCounts() {
    const double values[2] = {gPoints.u, gPoints.v};
    ShowFields(2, kSurfaceLabels, values, kCountKinds);
}

void SetControlHook(bool on) {
    if (gAppContext)
        gAppContext->SetCallback2(on ? CrvTool_PointCtrlHook : nullptr);
}

// Reads one clicked point; true when exactly one came.
bool ReadOnePoint(Pt3D* out) {
    int32_t count = 1;
    Pt3D pts[2];
    int16_t button = 0;
    EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
    if (count != 1 || gBreakFlag)
        return false;
    *out = pts[0];
    return true;
}

// A point made at a clicked place (the location and hot-button methods).
void PlaceClickedPoint(const Pt3D& at, uint8_t subtype, uint32_t undoText) {
    if (!DocEntities())
        return;
    PointClass* p = NewPoint(at, subtype);
    DocEntities()->Add(p);
    p->Changed();
    CrvTool_DrawUnderFeedback(p);
    CrvTool_ShowPointFields(at);
    EntryBar_SetEntity(p);
    CrvTool_OpenUndo(undoText);
    p->UndoAction(3, 0);
    CrvTool_CloseUndo();
}

// The typed X, Y, Z: the entry bar's point (of the subtype) moves, or a new one is made.
void TypedPoint(char* texts, uint8_t subtype, uint32_t movedText, uint32_t madeText) {
    const Pt3D at(CrvTool_ParseField(texts), CrvTool_ParseField(texts + kEntryBarTextSize),
                  CrvTool_ParseField(texts + 2 * kEntryBarTextSize));
    EntData* e = CrvTool_EntryEntity();
    PointClass* p = e && e->IsType(QEN_POINT) ? dynamic_cast<PointClass*>(e) : nullptr;
    // For subtype 51 a bar point of another subtype is left alone and a new point is made. For the
    // plain subtype there is no such test, so whatever point the bar holds is moved.
    if (p && subtype == 51 && !p->IsSubType(51))
        p = nullptr;
    if (p) {
        p->Draw(4);
        CrvTool_OpenUndo(movedText);
        // The undo record has to be taken before SetPts below, while the point is still at its old
        // place.
        p->UndoAction(6, 0);
        CrvTool_CloseUndo();
    } else if (DocEntities()) {
        p = NewPoint(at, subtype);
        DocEntities()->Add(p);
        CrvTool_OpenUndo(madeText);
        p->UndoAction(3, 0);
        CrvTool_CloseUndo();
        EntryBar_SetEntity(p);
    } else {
        return;
    }
    p->SetPts(0, at);
    p->Changed();
    p->Draw(1);
    CrvTool_ShowPointFields(at);
}

}  // namespace

uint8_t& CrvTool_PointMethod() { return gLastPointSelect; }

void CrvTool_RunPoints() {
    // A damaged or hand-edited options file may hold any value: only 0 to 3 name a method.
    if (gLastPointSelect > kHotButtonPoint)
        gLastPointSelect = kPointAtLocation;
    if (gMsgLine) {
        *gMsgLine = MessageLine();
        gMsgLine->UpdateLayout();
        // Presetting the clicked field to the current method means that a break without a click on
        // a picture leaves the method as it is.
        gMsgLine->clickedField = gLastPointSelect;
        const int16_t pictures[3] = {257, 148, 149};
        const uint32_t tips[3] = {353, 354, 355};
        for (int i = 0; i < 3; ++i)
            gMsgLine->SetField(kMsgFieldPictureButton, i, 1, pictures[i], 0, "",
                               CrvTool_Text(tips[i]).c_str());
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    do {
        switch (gLastPointSelect) {
        case kPointAtLocation: CrvTool_PointAtLocation(); break;
        case kPointsAlongCurves: CrvTool_PointsAlongCurve(); break;
        case kPointsOnSurfaces: CrvTool_PointsOnSurface(); break;
        case kHotButtonPoint: CrvTool_HotButtonPoint(); break;
        default: EVT_IdleUntilCommand(); break;
        }
        // On break code 2 the clicked picture selects the next method. The hot button method has
        // no picture, so its preset value of 3 fails the test and the method stays. This has to be
        // read before ClearPendingCancel, and the loop ends only if gBreakFlag is still set after
        // that call.
        if (gMsgLine && gBreakFlag == 2 && gMsgLine->clickedField <= kPointsOnSurfaces)
            gLastPointSelect = gMsgLine->clickedField;
        MessageLine::ClearPendingCancel();
    } while (!gBreakFlag);
    if (gMsgLine)
        gMsgLine->Clear();
}

// Returns 0 when it has opened the style dialog and 1 when there was nothing to do. The new style
// is taken over only on a dialog result of 1 and applies to points made from then on.
int16_t CrvTool_PointCtrlHook(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t > 0 && gAppContext) {
        // The release must not open it again.
        gAppContext->inputCells[kCellCtrl] = 0;
        int16_t style = gPoints.style;
        if (DLG_RunStyleDialog(&style) == 1)
            gPoints.style = style;
        return 0;
    }
    return 1;
}

void CrvTool_ShowPointFields(const Pt3D& position) {
    const double values[3] = {position.x, position.y, position.z};
    ShowFields(3, kPointLabels, values, kPointKinds);
}

// Runs until gBreakFlag is set; a read without a point just prompts again. The bar handler and the
// control hook are meant for the run only, so both must be removed on the way out.
void CrvTool_PointAtLocation() {
    CrvTool_ShowPointFields(WorkPlaneOrigin());
    EntryBar_SetHandler(CrvTool_PointFieldsChanged, 1);
    SetControlHook(true);
    while (!gBreakFlag) {
        CrvTool_Show(1, kPromptLocation);
        Pt3D at;
        if (ReadOnePoint(&at))
            PlaceClickedPoint(at, POINT_PLAIN, kUndoClicked);
    }
    SetControlHook(false);
    EntryBar_SetHandler(nullptr, 1);
}

void CrvTool_PointFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                const uint8_t* /*kinds*/, int16_t /*index*/, int16_t quiet) {
    if (quiet)
        return;
    TypedPoint(texts, POINT_PLAIN, kUndoMoved, kUndoTyped);
}

void HotButton_FieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* /*kinds*/, int16_t /*index*/, int16_t quiet) {
    if (quiet)
        return;
    EntData* e = CrvTool_EntryEntity();
    auto* button = e && e->IsType(QEN_HOTBUTTON) ? dynamic_cast<HotButtonClass*>(e) : nullptr;
    // A field that is not a number keeps the button's coordinate (0 for a new one).
    Pt3D at = button && button->HasPts() ? button->Pts[0] : Pt3D(0, 0, 0);
    double* axes[3] = {&at.x, &at.y, &at.z};
    // Each axis is replaced on its own: with a button at (1, 2, 3) and the texts 5, something
    // unreadable and 7, the result is (5, 2, 7).
    for (int i = 0; i < 3; ++i) {
        bool parsed = false;
        const double v = CrvTool_ParseField(texts + i * kEntryBarTextSize, &parsed);
        if (parsed && std::isfinite(v))
            *axes[i] = v;
    }
    if (button) {
        button->Draw(4);
        CrvTool_OpenUndo(kUndoHotMoved);
        button->UndoAction(6, 0);
        CrvTool_CloseUndo();
    } else if (DocEntities()) {
        // A failed allocation returns before the document or the undo list is touched.
        button = new (std::nothrow) HotButtonClass();
        if (!button)
            return;
        if (DocLayers())
            button->SetLayer(static_cast<int16_t>(DocLayers()->GetCurrentLayer()), button);
        DocEntities()->Add(button);
        CrvTool_OpenUndo(kUndoHotMade);
        button->UndoAction(3, 0);
        CrvTool_CloseUndo();
        EntryBar_SetEntity(button);
    } else {
        return;
    }
    button->AssignPts(&at, 1);
    button->Changed();
    button->Draw(1);
    CrvTool_ShowPointFields(at);
}

void CrvTool_PointsAlongCurve() {
    if (!gSelect)
        return;
    // Works on a copy, so the selection's own filter keeps its settings.
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, 1, SELF_ONLY);
    SelFilter_Set(&filter, QEN_POINT, SELF_CLEAR);
    SetControlHook(true);
    // The count ends up in a one byte field of the container, hence the limit of 255.
    gPoints.alongCount = std::clamp<int32_t>(gPoints.alongCount, 1, 255);
    ShowCount();
    EntryBar_SetHandler(CrvTool_AlongCountChanged, 1);
    gPoints.curves.RemoveAll(0, 0);
    while (!gBreakFlag) {
        CrvTool_Show(1, kPromptAlong);
        if (!gSelect->Pick(&filter, 1, 0) || gBreakFlag)
            continue;
        // The picked curves are copied out before DeselectAll empties the selection. The placement
        // then selects its new points there, and the list also serves a later count change.
        gPoints.curves.RemoveAll(0, 0);
        for (int32_t i = 0; i < gSelect->GetCount(); ++i)
            if (EntData* e = gSelect->ItemEntity(i))
                gPoints.curves.Append(e);
        gSelect->DeselectAll(1);
        CrvTool_PlacePointsAlongCurves(&gPoints.curves, gPoints.alongCount, 0);
    }
    gSelect->DeselectAll(1);
    gPoints.curves.RemoveAll(0, 0);
    EntryBar_SetHandler(nullptr, 1);
    SetControlHook(false);
}

// Each usable curve gets a container point linked to it, and the n points are linked to the
// container, so the chain runs curve, container, points. All curves share one undo step. An n
// above 255 is cut to 255, an undoText of 0 stands for the default text, and the result is 1 if at
// least one point was made.
int16_t CrvTool_PlacePointsAlongCurves(qenList* curves, int32_t n, uint32_t undoText) {
    if (!curves || curves->GetCount() == 0 || n < 1 || !DocEntities())
        return 0;
    n = std::min<int32_t>(n, 255);
    Select_RedrawBracket(1);
    CrvTool_OpenUndo(undoText ? undoText : kUndoAlong);
    bool first = true;
    for (int32_t c = 0; c < curves->GetCount(); ++c) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves->GetItem(c)));
        if (!curve || !CrvTool_IsLive(curve))
            continue;
        auto* container = new PointClass();
        container->SetSubType(POINT_ALONG_CURVE);
        container->Header.classByte = static_cast<uint8_t>(n);
        container->Header.systemMade = 1;
        Pt3D start;
        curve->Evaluate(0, 0.0, &start, nullptr);
        container->AssignPts(&start, 1);
        container->UndoAction(3, 0);
        DocEntities()->Add(container);
        LinkMgr::AddLink(curve, container, LINK_POINT_ALONG, 0, 0);
        // n points span n - 1 gaps: a length of 20 with n = 5 gives a step of 5 and points at 0,
        // 5, 10, 15 and 20. With n = 1 the step is 0, which avoids a division by zero and puts the
        // point at the start.
        const double step = n > 1 ? curve->GetLength(0.0, 1.0) / double(n - 1) : 0.0;
        for (int32_t i = 0; i < n; ++i) {
            Pt3D at;
            double t = 0.0;
            curve->PointAtLength(i * step, &at, nullptr, &t);
            PointClass* p = NewPoint(at, POINT_PLAIN);
            DocEntities()->Add(p);
            p->Changed();
            LinkMgr::AddLink(container, p, LINK_POINT_ALONG, 0, 0);
            p->UndoAction(3, 0);
            // The very first point goes to the bar, the rest into the selection.
            // CrvTool_AlongCountChanged looks for an entity in the bar before it replaces a
            // placement.
            if (first)
                EntryBar_SetEntity(p);
            else if (gSelect)
                gSelect->SelectEntity(p, 0, 1, 0);
            first = false;
            p->Draw(1);
        }
    }
    CrvTool_CloseUndo();
    Select_RedrawBracket(2);
    return first ? 0 : 1;
}

void CrvTool_AlongCountChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                               const uint8_t* /*kinds*/, int16_t /*index*/, int16_t quiet) {
    bool parsed = false;
    const double value = CrvTool_ParseField(texts, &parsed);
    if (!parsed || !std::isfinite(value))
        return;
    // The count is clamped before anything is made of it.
    int32_t count = 0;
    // 300 beeps and gives 255, 0.5 beeps and gives 1, and 255.7 is cut to 255 without a beep. The
    // range is settled before the cast because converting an out-of-range double to an integer is
    // undefined.
    if (value >= 256.0) {
        Win_Beep(7);
        count = 255;
    } else if (value < 1.0) {
        Win_Beep(7);
        count = 1;
    } else {
        count = static_cast<int32_t>(value);
    }
    gPoints.alongCount = count;
    ShowCount();
    if (quiet)
        return;
    // The replacement undoes one step and places the points again on the same curves, so it counts
    // on the placement being the latest step. Without a bar entity the remembered curves are
    // dropped, and further count changes only store the number.
    if (CrvTool_EntryEntity() && gPoints.curves.GetCount() > 0) {
        Undo_DoUndo(0);
        CrvTool_PlacePointsAlongCurves(&gPoints.curves, count, kUndoReplaced);
    } else {
        gPoints.curves.RemoveAll(0, 0);
    }
}

void CrvTool_PointsOnSurface() {
    if (!gSelect)
        return;
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, 2, SELF_ONLY);
    SelFilter_Set(&filter, kSurfaceType, SELF_SET);
    SetControlHook(true);
    ShowSurfaceCounts();
    EntryBar_SetHandler(CrvTool_SurfaceCountsChanged, 1);
    while (!gBreakFlag) {
        CrvTool_Show(1, kPromptSurface);
        if (!gSelect->Pick(&filter, 1, 0) || gBreakFlag)
            continue;
        // One step is opened around all the picked surfaces because CrvTool_PlacePointsOnSurface
        // records undo actions without opening a step itself; another caller has to do the same.
        CrvTool_OpenUndo(kUndoSurface);
        for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
            EntData* e = gSelect->ItemEntity(i);
            if (e && e->IsType(QEN_ASURFACE))
                CrvTool_PlacePointsOnSurface(e, static_cast<int32_t>(gPoints.u),
                                             static_cast<int32_t>(gPoints.v));
        }
        CrvTool_CloseUndo();
        gSelect->DeselectAll(1);
        ShowSurfaceCounts();
    }
    SetControlHook(false);
    EntryBar_SetHandler(nullptr, 1);
}

// Makes the container point of a u by v grid. u is stored in classByte and v in the layer field,
// so the layer of such a container must not be read as a layer number. Counts outside 1 to 254
// make nothing.
void CrvTool_PlacePointsOnSurface(EntData* surface, int32_t u, int32_t v) {
    if (!surface || !DocEntities() || u > 254 || v > 254 || u < 1 || v < 1)
        return;
    auto* container = new PointClass();
    container->SetSubType(POINT_SURFACE_GRID);
    container->Header.classByte = static_cast<uint8_t>(u);
    container->Header.layer = static_cast<int16_t>(v);
    container->Header.systemMade = 1;
    container->UndoAction(3, 0);
    DocEntities()->Add(container);
    LinkMgr::AddLink(surface, container, LINK_POINT_ALONG, 0, 0);
    container->Changed();
    // The grid points are not made in this loop: it records those found linked to the container
    // once the surface link is set and Changed has run. The index starts at 1 and the first
    // missing child ends the loop.
    for (int32_t i = 1;; ++i) {
        EntData* child = nullptr;
        if (!LinkMgr::GetChild(container->Links, LINK_POINT_ALONG, i, &child) || !child)
            break;
        child->UndoAction(3, 0);
    }
}

void CrvTool_SurfaceCountsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t* /*kinds*/, int16_t /*index*/,
                                  int16_t /*quiet*/) {
    const double u = CrvTool_ParseField(texts);
    const double v = CrvTool_ParseField(texts + kEntryBarTextSize);
    // Both counts must lie within 2 to 254 or neither is taken: 5 and 300 leave both as they were.
    // A NaN fails the comparisons too. Fractions are stored as typed and cut off when the grid is
    // placed, so 5.7 gives 5.
    if (u >= 2.0 && v >= 2.0 && u <= 254.0 && v <= 254.0) {
        gPoints.u = u;
        gPoints.v = v;
    } else {
        Win_Beep(7);
    }
    ShowSurfaceCounts();
}

// The same loop as the location method, but with subtype 51, its own field handler and no control
// hook.
void CrvTool_HotButtonPoint() {
    CrvTool_ShowPointFields(WorkPlaneOrigin());
    EntryBar_SetHandler(HotButton_FieldsChanged, 1);
    while (!gBreakFlag) {
        CrvTool_Show(1, kPromptHotButton);
        Pt3D at;
        if (ReadOnePoint(&at) && !gBreakFlag)
            PlaceClickedPoint(at, 51, kUndoHotButton);
    }
    EntryBar_SetHandler(nullptr, 1);
}

// Sets up the bar so that typed coordinates move this point through CrvTool_PointFieldsChanged.
// The handler stays installed on return, unlike in the tool loops.
void CrvTool_EditPoint(EntData* point) {
    Pt3D at;
    if (point && point->HasPts())
        point->GetPts(&at, 0);
    CrvTool_ShowPointFields(at);
    EntryBar_SetHandler(CrvTool_PointFieldsChanged, 1);
    EntryBar_SetFocus(0);
    EntryBar_SetEntity(point);
}

int16_t CrvTool_PointStyle() { return gPoints.style; }
int32_t CrvTool_AlongCount() { return gPoints.alongCount; }
void CrvTool_SurfaceCounts(double* u, double* v) {
    *u = gPoints.u;
    *v = gPoints.v;
}
qenList* CrvTool_CurveList() { return &gPoints.curves; }

// The values repeat the initialisers of PointTools and must change together with them; the chosen
// method lives outside the struct and is reset separately.
void CrvTool_ResetPointTools() {
    gLastPointSelect = kPointAtLocation;
    gPoints.style = 10;
    gPoints.alongCount = 5;
    gPoints.u = gPoints.v = 5.0;
    gPoints.curves.RemoveAll(0, 0);
}
