// The radial, diameter, angular and centre-mark tools.
#include "dimcmds/dim_tools_radial.h"

#include <cmath>
#include <string>

#include "curves/curve_class.h"
#include "dimcmds/dim_text_drag.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/dim_tool_dispatch.h"
#include "dimcmds/smart_dim_tool.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_layer.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/drawing_views.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "select/corner_pick.h"
#include "math/point_geometry.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "workplane/cp_class.h"

namespace {

// Turns picked circles and line pairs into radial, diameter and angular dimensions and centre
// marks. Each tool loops until the break flag rises, picking geometry and passing it to a creating
// function. For angular dimensions and centre marks that function sets layer and links, adds the
// entity to the document, records the undo step and draws it. The entry bar's current entity ties
// typed values to the newest object, and the last created radial dimension is what the circle
// pick's hook lets the user drag.
constexpr int16_t kDefaultCursor = 38;
constexpr int16_t kRadialCursor = 31;
constexpr int16_t kAngularCursor = 60;
constexpr uint8_t kLinkDimension = 11;
constexpr uint32_t kUndoAngular = 455;
constexpr uint32_t kUndoCenterMark = 452;
constexpr uint32_t kUndoMarkSize = 3265;
constexpr uint32_t kPromptFirstLine = 453;
constexpr uint32_t kPromptSecondLine = 454;
constexpr uint32_t kPromptMarks = 451;
constexpr uint32_t kLabelMarkSize = 3266;
constexpr uint32_t kAngularNeedsLines = 3267;
constexpr uint32_t kAngularTitle = 3268;
constexpr int16_t kViewEdgeCircle = 10;

void Prompt(uint32_t text) { MsgLine_Show(1, 0, Menu_Text(text).c_str()); }

// Callers add the entity to the document first and then record it here. A list that was already
// open is left open.
void UndoNew(DimenClass* d, uint32_t text) {
    if (UndoList* u = DocUndo()) {
        const bool open = u->InitList(Menu_Text(text).c_str(), 1);
        d->UndoAction(3, 0);
        if (open)
            u->CloseList();
    }
}

// Uses the work plane's axes, or the plain X and Y axes when there is none.
void PlaneFromWorkPlane(DimenClass* d) {
    Pt3D x(1, 0, 0), y(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&x);
        gWorkPlane->GetYAxis(&y);
    }
    d->SetPlane(x, y);
}

// The tool of one radial kind: a dimension on each picked circle.
void RadialTool(uint8_t subtype, int16_t textKind, uint32_t prompt) {
    DimTool_ShowTextFields(textKind);
    EntryBar_SetHandler(DimTool_OnTextField, 1);
    while (!gBreakFlag) {
        EVT_SetToolCursor(kRadialCursor);
        Prompt(prompt);
        Pt3D point;
        // The pick returns null just on a break, so a miss never reaches this point and the loop
        // ends on its next test.
        if (EntData* circle = DimTool_PickCircle(&point))
            DimTool_SetLastCreated(NewRadialDimension(circle, point, subtype, true));
        EVT_SetToolCursor(kDefaultCursor);
    }
    EntryBar_SetHandler(nullptr, 1);
}

void ShowSizeField(double size) {
    const std::string label = Menu_Text(kLabelMarkSize);
    const char* labels[1] = {label.c_str()};
    const double values[1] = {size};
    const uint8_t kinds[1] = {kEntryLength};
    EntryBar_SetFields(1, labels, values, kinds);
}

}  // namespace

// Null and deleted entities are refused first. A line passes if it has subtype 2 and its view edge
// is reported as kind 10; centre, radius and sweep are required outputs that go unused.
bool DimTool_IsCircle(EntData* e) {
    if (!e || e->IsDeleted(255))
        return false;
    if (e->IsType(QEN_CIRCLE))
        return true;
    if (!e->IsType(QEN_LINE) || !e->IsSubType(2))
        return false;
    Pt3D centre;
    double radius = 0.0, sweep = 0.0;
    return GetCurveViewEdge(e, &centre, &radius, &sweep, nullptr) == kViewEdgeCircle;
}

void DimTool_PickCircleHook(InputEvent*, Pt3D* point, int16_t phase) {
    // While the next circle is awaited the text of the dimension just made can be dragged.
    if (!point || phase != 0)
        return;
    DimenClass* last = DimTool_LastCreated();
    // Dragging is offered while the last dimension is still highlighted and not deleted; otherwise
    // the pick goes on undisturbed.
    if (!last || !last->IsHighlighted(255) || last->IsDeleted(255))
        return;
    DimTool_HoverText(last, *point, false);
    // Sets the same single snap as DimTool_PickCircle, so the pick continues with it after the
    // text handling.
    DraftAsst::SetSingleSnap(-SNAP_ON_CURVE, 0);
}

EntData* DimTool_PickCircle(Pt3D* point) {
    DraftAsst::SetSingleSnap(-SNAP_ON_CURVE, 0);
    EntData* circle = nullptr;
    // A click on anything but a circle starts a fresh one-point input. The caller's point is
    // written just for a hit.
    while (!circle && !gBreakFlag) {
        InputEvent input(1, 1);
        input.feedback = DimTool_PickCircleHook;
        input.CollectPlanePoints(1);
        if (gBreakFlag || input.count < 1)
            continue;
        EntData* hit = DraftAsst::GetHitEntity();
        if (DimTool_IsCircle(hit)) {
            circle = hit;
            if (point)
                input.GetPts(point, 0);
        }
    }
    // Ends the single snap on both ways out of the loop, a hit or a break.
    DraftAsst::ApplySnapSet();
    // The flag is tested again, so a circle hit just as the break came is not returned.
    return gBreakFlag ? nullptr : circle;
}

// Each Out tool uses the subtype one above its In tool, while both share the same text fields.
void RadialInTool() { RadialTool(kDimRadius, kDimTextRadius, 462); }
void RadialOutTool() { RadialTool(kDimRadius + 1, kDimTextRadius, 459); }
void DiameterOutTool() { RadialTool(kDimDiameter + 1, kDimTextDiameter, 458); }
void DiameterInTool() { RadialTool(kDimDiameter, kDimTextDiameter, 456); }

DimenClass* DimTool_NewAngular(EntData* l1, EntData* l2, const Pt3D& pick1, const Pt3D& pick2) {
    // Tested before anything is allocated, so this refusal has nothing to undo.
    if (!l1 || !l2 || !l1->IsType(QEN_LINE) || !l2->IsType(QEN_LINE)) {
        ShowMessageBox(1, Menu_Text(kAngularNeedsLines).c_str(), Menu_Text(kAngularTitle).c_str());
        return nullptr;
    }
    DimenClass* d = new AngularDimen(&DimDefaults());
    d->SetDecimals(DimDefaultsValues().angularDecimals);
    d->SetTextString(DimDefaultsValues().angularText);
    PlaneFromWorkPlane(d);
    AssignDimensionLayer(d);
    // The midpoint of the picks tells OrderLines which angle is meant and becomes the last two
    // points: picks (4,0) and (0,4) give (2,2).
    const Pt3D t = PositionLerp(0.5, pick1, pick2);
    Pt3D pts[6];
    bool made = false;
    // Until this succeeds the dimension belongs to this function alone. Links, document entry and
    // undo step follow just on success.
    if (AngularDimen::OrderLines(*d, l1, l2, t, pts, true)) {
        pts[4] = pts[5] = t;
        LinkMgr::AddLink(l1, d, kLinkDimension, 0, 1);
        LinkMgr::AddLink(l2, d, kLinkDimension, 0, 1);
        d->AssignPts(pts, 6);
        d->SetFontStyle(d->GetFontStyle());
        d->Changed();
        // Done after Changed but before the undo record and the first drawing, so both see the
        // final side point.
        AngularDimen::SetSidePointFromArc(*d);
        if (DocEntities())
            DocEntities()->Add(d);
        UndoNew(d, kUndoAngular);
        d->Draw(1);
        EntryBar_SetEntity(d);
        made = true;
    }
    if (!made) {
        // A dimension the ordering could not take never reached the document.
        d->DetachLinks(0, 0);
        delete d;
        return nullptr;
    }
    return d;
}

void AngularDimensionTool() {
    DimTool_ShowTextFields(kDimTextAngular);
    EntryBar_SetHandler(DimTool_OnTextField, 1);
    // The pick may narrow the selection filter; the tool gives it back whole.
    SelFilter saved;
    // Saved once before the loop and restored once after it, so changes made by any of the picks
    // are reversed together.
    if (gSelect)
        saved = gSelect->filter;
    const std::string second = Menu_Text(kPromptSecondLine);
    while (!gBreakFlag) {
        EVT_SetToolCursor(kAngularCursor);
        Prompt(kPromptFirstLine);
        CornerPick pick;
        // A failed pick makes nothing and prompts again, unless the break flag has ended the loop.
        if (Corner_PickTwoCurves(kCornerPickDimension, &pick, second.c_str(), second.c_str(),
                                 DimensionTool_Popup()))
            DimTool_NewAngular(pick.first, pick.second, pick.pick[0], pick.pick[1]);
        EVT_SetToolCursor(kDefaultCursor);
    }
    if (gSelect)
        gSelect->filter = saved;
    EntryBar_SetHandler(nullptr, 1);
}

// The circle test also guards against null, so CenterMarkTool can pass every selected entity
// straight in.
DimenClass* DimTool_NewCenterMark(EntData* circle) {
    if (!DimTool_IsCircle(circle))
        return nullptr;
    DimenClass* d = new CenterMark(&DimDefaults());
    AssignDimensionLayer(d);
    LinkMgr::AddLink(circle, d, kLinkDimension, 0, 1);
    d->Header.subtype = kDimCenterMark;
    // The size is set before Changed and the undo record, so the mark enters the document
    // complete.
    CenterMark::SetMarkSize(*d, DimDefaultsValues().centerMarkSize, true);
    d->Changed();
    if (DocEntities())
        DocEntities()->Add(d);
    UndoNew(d, kUndoCenterMark);
    d->Draw(1);
    return d;
}

void CenterMarkTool() {
    ShowSizeField(DimDefaultsValues().centerMarkSize);
    EntryBar_SetHandler(CenterMarkTool_OnSizeField, 1);
    DimenClass* last = nullptr;
    while (!gBreakFlag && gSelect) {
        // Checked on every pass, since the mark made last may have been deleted meanwhile and must
        // not be given to the bar.
        if (last && !last->IsDeleted(255))
            EntryBar_SetEntity(last);
        // A copy is altered, so the selection's own filter needs no restoring. It admits circles,
        // then lines as well, because circular edges in drawing views are lines.
        SelFilter filter = gSelect->filter;
        SelFilter_Set(&filter, QEN_CIRCLE, SELF_ONLY);
        SelFilter_Set(&filter, QEN_LINE, SELF_SET);
        Prompt(kPromptMarks);
        if (gSelect->Pick(&filter, 1, 0) && !gBreakFlag) {
            // One pick can hold several entities. Three circles and one straight line give three
            // marks, each recorded separately, and last becomes the third; the line yields null
            // and is passed over.
            for (int32_t i = 0; i < gSelect->GetCount(); ++i)
                if (DimenClass* mark = DimTool_NewCenterMark(gSelect->ItemEntity(i)))
                    last = mark;
        }
        // Empties the selection so that the next pass does not mark the same circles again.
        gSelect->DeselectAll(1);
    }
    EntryBar_SetHandler(nullptr, 1);
}

void CenterMarkTool_OnSizeField(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                                int16_t, int16_t reason) {
    double x = 0.0;
    // Text that cannot be read as a number leaves default, mark and field as they are.
    if (!texts || !DimTool_ReadNumber(texts, &x))
        return;
    // The sign is dropped before the limit is tested: -2.5 becomes 2.5, while 0 is refused.
    x = std::fabs(x);
    if (x < 1e-6)
        return;
    DimDefaultsValues().centerMarkSize = x;
    if (reason != 0)
        return;
    auto* mark = dynamic_cast<DimenClass*>(EntryBar_GetEntity(1));
    // The kind is tested because the bar may hold some other dimension, which must not be given a
    // mark size.
    if (mark && mark->Kind() == kDimCenterMark) {
        if (UndoList* u = DocUndo()) {
            const bool open = u->InitList(Menu_Text(kUndoMarkSize).c_str(), 1);
            // The undo record and Draw(4) come while the mark still has its old size; Draw(1)
            // follows the change.
            mark->UndoAction(6, 0);
            if (open)
                u->CloseList();
        }
        mark->Draw(4);
        CenterMark::SetMarkSize(*mark, x, true);
        mark->Changed();
        mark->Draw(1);
    }
    // Shows the value as stored, so a typed -2.5 reads 2.5 after Enter, even when no mark was
    // changed.
    ShowSizeField(x);
}
