// The Length tool: two picks on one curve make a curve-length dimension linked to it.
#include "dimcmds/dim_tools_length.h"

#include <utility>

#include "curves/curve_class.h"
#include "dimcmds/dim_text_drag.h"
#include "dimcmds/dim_tool_dispatch.h"
#include "dimcmds/smart_dim_tool.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_layer.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "workplane/cp_class.h"

namespace {

// Makes curve-length dimensions from two picks on one curve. LengthDimensionTool collects the
// picks and passes them, with the curve that was hit, to LengthTool_Create, which checks them,
// links the dimension to the curve and records where on it the picks lie. The new dimension is
// remembered as the last created, so that LengthTool_InputHook can offer its text for dragging
// while the next point is awaited.
constexpr int16_t kDefaultCursor = 38;
constexpr uint8_t kLinkDimText = 78;
constexpr uint32_t kUndoLength = 463;
constexpr uint32_t kPromptLength = 4663;
constexpr double kOnCurve = 0.001;

}  // namespace

// Finds the defining point within 0.0001 of the given point. The result 0 stands both for the
// first point and for no match.
int32_t CurveVertexIndexAt(EntData* entity, const Pt3D& point) {
    if (!entity || !entity->Pts)
        return 0;
    const int32_t n = entity->GetNumPts();
    for (int32_t i = 0; i < n && i < entity->NumDefPts; ++i)
        if ((entity->Pts[i] - point).Length() <= 0.0001)
            return i;
    return 0;
}

DimenClass* LengthTool_Create(EntData* curve, const Pt3D& first, const Pt3D& second) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (!c)
        return nullptr;
    double t[2] = {0.0, 0.0};
    const Pt3D picks[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
        Pt3D near, tan;
        c->ClosestPoint(0, picks[k], &near, &tan, &t[k]);
        // Both picks must lie closer than 0.001 to the curve: a gap of 0.0005 passes, one of 0.001
        // is refused. Nothing has been allocated yet, so returning needs no clean-up.
        if ((near - picks[k]).Length() >= kOnCurve)
            return nullptr;
    }
    auto* d = new LengthDimen(&DimDefaults());
    Pt3D x(1, 0, 0), y(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&x);
        gWorkPlane->GetYAxis(&y);
    }
    d->SetPlane(x, y);
    AssignDimensionLayer(d);
    d->AssignPts(picks, 2);
    d->SetTextString(DimDefaultsValues().linearText);
    // The link is in place before Changed is called, because the length has to be worked out from
    // the linked curve.
    LinkMgr::AddLink(curve, d, kLinkDimText, 0, 1);
    d->AttachParam[0] = t[0];
    d->AttachParam[1] = t[1];
    d->AttachPoint[0] = CurveVertexIndexAt(curve, first);
    d->AttachPoint[1] = CurveVertexIndexAt(curve, second);
    // Keeps the parameters in ascending order, whichever end was picked first: picks at 0.8 and
    // 0.3 are stored as 0.3 and 0.8. The vertex indexes are swapped with them so each stays with
    // its parameter, while the dimension's own points remain in pick order.
    if (d->AttachParam[1] < d->AttachParam[0]) {
        std::swap(d->AttachParam[0], d->AttachParam[1]);
        std::swap(d->AttachPoint[0], d->AttachPoint[1]);
    }
    // A dimension that cannot be built is unlinked from the curve before it is deleted. It has not
    // joined the document's entities yet, so nothing has to be removed there.
    if (!d->Changed()) {
        d->DetachLinks(0, 0);
        delete d;
        return nullptr;
    }
    if (DocEntities())
        DocEntities()->Add(d);
    if (UndoList* u = DocUndo()) {
        const bool open = u->InitList(Menu_Text(kUndoLength).c_str(), 1);
        d->UndoAction(3, 0);
        if (open)
            u->CloseList();
    }
    d->Draw(1);
    EntryBar_SetEntity(d);
    DimTool_SetLastCreated(d);
    return d;
}

void LengthTool_InputHook(InputEvent*, Pt3D* point, int16_t phase) {
    DimenClass* d = DimTool_LastCreated();
    // Only a dimension that still exists and is highlighted has its text followed.
    if (!point || phase != 0 || !d || d->IsDeleted(255) != 0 || !d->IsHighlighted(255))
        return;
    DimTool_HoverText(d, *point, false);
}

void LengthDimensionTool() {
    DimTool_ShowTextFields(kDimTextLinear);
    EntryBar_SetHandler(DimTool_OnTextField, 1);
    DimTool_SetLastCreated(nullptr);
    while (!gBreakFlag) {
        DimToolPicks& picks = DimTool_Picks();
        // Clears the picks in the shared state, so none left by another tool remain during this
        // run.
        picks.hit[0] = picks.hit[1] = picks.measured[0] = picks.measured[1] = nullptr;
        MsgLine_Show(1, 0, Menu_Text(kPromptLength).c_str());
        InputEvent input(2, 2);
        input.feedback = LengthTool_InputHook;
        input.CollectPlanePoints(1);
        // One curve is taken for both picks; LengthTool_Create refuses the pair if either point
        // lies off it.
        EntData* curve = DraftAsst::GetHitTarget();
        if (gBreakFlag || !curve || input.count < 2)
            continue;
        Pt3D a, b;
        input.GetPts(&a, 0);
        input.GetPts(&b, 1);
        LengthTool_Create(curve, a, b);
    }
    EVT_SetToolCursor(kDefaultCursor);
    EntryBar_SetHandler(nullptr, 1);
}
