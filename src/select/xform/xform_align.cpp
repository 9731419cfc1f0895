// Align and distribute the selection by the boxes of its entities in the work plane.
#include "select/xform/xform_align.h"

#include <cmath>
#include <string>

#include "base/qen_list.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "document/undo/entity_undo.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "math/point_geometry.h"
#include "select/xform/xform_apply.h"
#include "select/xform/xform_tool.h"
#include "shell/program_flags.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kNames[9] = {4225, 4226, 4227, 4228, 4229, 4230, 4231, 4232, 4449};
constexpr uint32_t kSelectFirst = 696;
constexpr uint32_t kConfirmPrompt = 903;
constexpr uint32_t kUndoAlign = 898;
constexpr uint32_t kMethodLabel = 5173;
constexpr uint32_t kMethodTip = 364;
constexpr int16_t kMethodList = 10;

std::string Text(uint32_t id) { return Xform_Text(id); }

Pt3D AxisX() {
    Pt3D x(1, 0, 0);
    if (gWorkPlane)
        gWorkPlane->GetXAxis(&x);
    return x;
}

Pt3D AxisY() {
    Pt3D y(0, 1, 0);
    if (gWorkPlane)
        gWorkPlane->GetYAxis(&y);
    return y;
}

Pt3D Centre(const Pt3D& a, const Pt3D& b) { return (a + b) * 0.5; }

Matrix3D TranslationBy(const Pt3D& t) {
    // Type 1 with its vector as origin: a "no change" code on a moving matrix would make the
    // copies and the kernel leave the entity where it is.
    Matrix3D m;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(t);
    return m;
}

void Record(EntData* e, int16_t kind, int32_t argument) {
    if (e && !e->UndoAction(kind, argument))
        RecordEntityUndo(e, kind, argument, nullptr, 0, nullptr);
}

// One point read to align to or to confirm; false when the input was cancelled.
bool ReadPoint(Pt3D* point) {
    InputEvent input(1, 1);
    input.Collect(1);
    if (gBreakFlag || input.count < 1)
        return false;
    *point = input.RefPts(0);
    return true;
}

bool PickWithOwnFilter() {
    return gSelect && gSelect->Pick(&gSelect->filter, 0, 0);
}

}  // namespace

int16_t Xform_AlignMethod() {
    const double stored = std::isfinite(gAlignMethod) ? std::trunc(gAlignMethod) : 0.0;
    if (stored < 1 || stored > 9) {
        gAlignMethod = 1.0;
        return 1;
    }
    return static_cast<int16_t>(stored);
}

bool XformAlign_GetBox(EntData* e, Pt3D* min, Pt3D* max) {
    if (!e)
        return false;
    if (e->IsType(QEN_TEXT)) {
        *min = Pt3D(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
        *max = Pt3D(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
        e->GetExtents(-2, min, max);
        return min->x <= max->x;
    }
    // A body's display curve makes its bounds on first need.
    if (!e->Extents && e->GetCategory() == ENT_CATEGORY_CURVE)
        EnsureExtentsCache(e);
    if (!e->Extents)
        return false;
    *min = e->Extents->modelMin;
    *max = e->Extents->modelMax;
    return true;
}

void XformAlign_ShowName(int16_t type) {
    if (type >= 1 && type <= 9)
        MsgLine_Show(1, 0, Text(kNames[type - 1]).c_str());
}

void XformAlign_ShowPrompt(int16_t /*type*/) { MsgLine_Show(4, 0, Text(kConfirmPrompt).c_str()); }

void XformAlign_BuildMatrix(int16_t type, const Pt3D& mn, const Pt3D& mx, const Pt3D& p,
                            Matrix3D* out) {
    if (!out)
        return;
    *out = Matrix3D();
    Pt3D t;
    const Pt3D x = AxisX(), y = AxisY();
    switch (type) {
    case kAlignMinX:
    case kAlignMaxX:
    case kAlignMaxY:
    case kAlignMinY: {
        const bool alongX = type == kAlignMinX || type == kAlignMaxX;
        const Pt3D corner = type == kAlignMinX || type == kAlignMinY ? mn : mx;
        Pt3D f;
        ProjectPointToPlane(&f, &corner, alongX ? &x : &y, &p);
        t = f - corner;
        break;
    }
    case kAlignCentreX:
    case kAlignCentreY: {
        const Pt3D c = Centre(mn, mx);
        const Pt3D along = c + (type == kAlignCentreX ? x : y);
        Pt3D f;
        ProjectPointOnLine(&p, &c, &along, &f);
        t = f - c;
        break;
    }
    case kAlignToGrid: {
        Pt3D g = mn;
        if (gWorkPlane)
            gWorkPlane->SnapToGrid(&g.x, &g.y, &g.z);
        t = g - mn;
        break;
    }
    default:
        return;
    }
    *out = TranslationBy(t);
}

double XformAlign_Spacing(qenList* list, int16_t type) {
    if (!list || list->GetCount() < 2)
        return 0.0;
    const Pt3D a = type == kDistributeY ? AxisY() : AxisX();
    Pt3D mn, mx, c0, c1;
    if (!XformAlign_GetBox(static_cast<EntData*>(list->GetItem(0)), &mn, &mx))
        return 0.0;
    c0 = Centre(mn, mx);
    if (!XformAlign_GetBox(static_cast<EntData*>(list->GetItem(list->GetCount() - 1)), &mn, &mx))
        return 0.0;
    c1 = Centre(mn, mx);
    const Pt3D origin;
    Pt3D p0, p1;
    ProjectPointOnLine(&c0, &origin, &a, &p0);
    ProjectPointOnLine(&c1, &origin, &a, &p1);
    return (p1 - p0).Length() / (list->GetCount() - 1);
}

void XformAlign_DistributeStep(EntData* e, EntData* prev, int16_t type, double spacing,
                               Matrix3D* out) {
    if (!out)
        return;
    *out = Matrix3D();
    Pt3D mn, mx, pmn, pmx;
    if (!XformAlign_GetBox(e, &mn, &mx) || !XformAlign_GetBox(prev, &pmn, &pmx))
        return;
    const Pt3D c = Centre(mn, mx), cp = Centre(pmn, pmx);
    const Pt3D along = c + (type == kDistributeY ? AxisY() : AxisX());
    Pt3D f;
    ProjectPointOnLine(&cp, &c, &along, &f);
    const double b = (c - f).Length();
    const Pt3D v = Pt3DScaleToLength(f - c, b - spacing);
    *out = TranslationBy(v);
}

int16_t XformAlign_Distribute(int16_t type) {
    qenList list;
    Select_CollectSelected(0, &list);
    int16_t result = 0;
    if (list.GetCount() < 3 || gBreakFlag) {
        MsgLine_Show(1, 0, Text(kSelectFirst).c_str());
        PickWithOwnFilter();
        return 0;
    }
    XformAlign_ShowPrompt(type);
    Pt3D point;
    if (ReadPoint(&point)) {
        const double spacing = XformAlign_Spacing(&list, type);
        Xform_OpenStep(kUndoAlign);
        EntData* prev = static_cast<EntData*>(list.GetItem(0));
        for (int32_t i = 1; i < list.GetCount() - 1; ++i) {
            auto* e = static_cast<EntData*>(list.GetItem(i));
            if (!e)
                continue;
            e->Draw(0);
            Record(e, UNDO_PTS, 0);
            Matrix3D m;
            XformAlign_DistributeStep(e, prev, type, spacing, &m);
            EntData* replacement = nullptr;
            Xform_ApplyToEntity(e, &m, 0, 0, &replacement, nullptr);
            e->Draw(1);
            prev = replacement ? replacement : e;
        }
        Xform_CloseStep();
        result = 1;
    }
    MsgLine_Show(5, 0, "");
    return result;
}

int16_t XFormCmd_Run(int16_t type) {
    XformAlign_ShowName(type);
    if (Select_Count(1) == 0)
        PickWithOwnFilter();
    if ((type == kDistributeY || type == kDistributeX) && !gBreakFlag)
        return XformAlign_Distribute(type);
    if (Select_Count(1) == 0 || gBreakFlag) {
        MsgLine_Show(1, 0, Text(kSelectFirst).c_str());
        return 0;
    }
    XformAlign_ShowPrompt(type);
    Pt3D point;
    if (ReadPoint(&point)) {
        qenList list;
        Select_CollectSelected(0, &list);
        Xform_OpenStep(kUndoAlign);
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            auto* e = static_cast<EntData*>(list.GetItem(i));
            Pt3D mn, mx;
            if (!XformAlign_GetBox(e, &mn, &mx))
                continue;
            Record(e, UNDO_PTS, 0);
            Matrix3D m;
            XformAlign_BuildMatrix(type, mn, mx, point, &m);
            EntData* replacement = nullptr;
            Xform_ApplyToEntity(e, &m, 0, 0, &replacement, nullptr);
            e->Draw(1);
        }
        Xform_CloseStep();
    }
    MsgLine_Show(5, 0, "");
    return 0;
}

void Xform_Align() {
    // Align takes no typed values: the bar is emptied of the last tool's fields.
    EntryBar_SetHandler(nullptr, 1);
    if (gMsgLine) {
        gMsgLine->ResetFields();
        gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, Xform_AlignMethod(), kMethodList,
                           Text(kMethodLabel).c_str(), Text(kMethodTip).c_str());
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    for (;;) {
        if (gMsgLine)
            gAlignMethod = gMsgLine->GetField(0);
        if (!gBreakFlag)
            XFormCmd_Run(Xform_AlignMethod());
        // Operating the method field breaks off the alignment, not the command.
        MessageLine::ClearPendingCancel();
        if (gBreakFlag)
            break;
    }
    if (gMsgLine)
        gMsgLine->Clear();
}
