// XForm > Mirror: reflections in planes given by points, pass after pass.
#include "select/xform/xform_mirror.h"

#include <cmath>
#include <string>

#include "base/qen_list.h"
#include "curves/tool_opts.h"
#include "document/selection/select_set.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "select/select_pick.h"
#include "select/xform/xform_tool.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "solids/features/solid_chain.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kPickTemplate = 5462;
constexpr uint32_t kLineFirstPrompt = 995;
constexpr uint32_t kLineSecondPrompt = 994;
constexpr uint32_t kPointPrompt = 999;
constexpr uint32_t kThreePointsPrompt = 998;
constexpr uint32_t kBadLineText = 996;
constexpr uint32_t kCollinearText = 5172;
constexpr uint32_t kTitle = 997;
constexpr uint32_t kModeLabel = 1002;
constexpr uint32_t kModeTip = 1001;
constexpr uint32_t kUndoMirror = 1003;
constexpr int16_t kModeList = 12;
constexpr int16_t kCursorMirror = 72;
constexpr int16_t kCursorSecond = 73;
constexpr int16_t kCursorDone = 38;
constexpr int16_t kPendingBreak = 2;

std::string Text(uint32_t id) { return Xform_Text(id); }

Pt3D WorkPlaneNormal() {
    Pt3D n(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&n);
    return n;
}

void EndHooks() {
    if (gAppContext) {
        gAppContext->SetCallback1(nullptr);
        gAppContext->SetCallback2(nullptr);
    }
}

// Collects the points; false when the input was broken off or fell short.
bool ReadPoints(InputEvent& input, uint32_t prompt) {
    MsgLine_Show(1, 0, Text(prompt).c_str());
    input.Collect(1);
    return !gBreakFlag && input.count >= input.minimum;
}

}  // namespace

int16_t Xform_MirrorMode() {
    const double stored = std::isfinite(gMirrorMode) ? std::round(gMirrorMode) : 0.0;
    if (stored < 1 || stored > 5) {
        gMirrorMode = 1.0;
        return 1;
    }
    return static_cast<int16_t>(stored);
}

Matrix3D Xform_MirrorTransform(const Pt3D& n, const Pt3D& p) {
    Matrix3D m;
    const double v[3] = {n.x, n.y, n.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * v[i] * v[j];
    const double k = 2.0 * (p.x * n.x + p.y * n.y + p.z * n.z);
    for (int j = 0; j < 3; ++j)
        m.m[3][j] = k * v[j];
    m.SetType(MATRIX_MIRROR);
    m.SetOrigin(p);
    m.SetXAxis(n);
    return m;
}

bool Xform_MirrorLinePlane(const Pt3D& a, const Pt3D& b, Pt3D* normal, Pt3D* point) {
    Pt3D d = b - a;
    if (!(d.Length() > 0.0))
        return false;
    d.Normalize();
    Pt3D n = d.Cross(WorkPlaneNormal());
    if (!(n.Length() > 0.0001))
        return false;
    n.Normalize();
    *normal = n;
    *point = a;
    return true;
}

bool Xform_MirrorThreePointPlane(const Pt3D& a, const Pt3D& b, const Pt3D& c, Pt3D* normal,
                                 Pt3D* point) {
    Pt3D n = (a - b).Cross(c - b);
    if (!(n.Length() > 0.0))
        return false;
    n.Normalize();
    if (!(n.Length() > 0.0001))
        return false;
    *normal = n;
    *point = a;
    return true;
}

void Xform_MirrorLinePrompt(InputEvent* input, Pt3D* /*point*/, int16_t phase) {
    if (!input || (phase != 0 && phase != 1) || input->count < 1)
        return;
    MsgLine_Show(1, 0, Text(kLineSecondPrompt).c_str());
    EVT_SetToolCursor(kCursorSecond);
}

bool Xform_MirrorPlaneFromLine(Pt3D* normal, Pt3D* point) {
    while (!gBreakFlag) {
        InputEvent input(2, 2);
        input.feedback = Xform_MirrorLinePrompt;
        if (!ReadPoints(input, kLineFirstPrompt)) {
            if (gBreakFlag)
                return false;
            continue;
        }
        if (Xform_MirrorLinePlane(input.RefPts(0), input.RefPts(1), normal, point))
            return true;
        RunMessageBox(Text(kBadLineText).c_str(), Text(kTitle).c_str(), 1);
        EVT_SetToolCursor(kCursorMirror);
    }
    return false;
}

bool Xform_MirrorPlaneFromPoint(Pt3D* normal, Pt3D* point) {
    InputEvent input(1, 1);
    if (!ReadPoints(input, kPointPrompt))
        return false;
    *point = input.RefPts(0);
    switch (Xform_MirrorMode()) {
    case 3: *normal = Pt3D(1, 0, 0); break;
    case 4: *normal = Pt3D(0, 1, 0); break;
    default: *normal = Pt3D(0, 0, 1); break;
    }
    return true;
}

bool Xform_MirrorPlaneFromThreePoints(Pt3D* normal, Pt3D* point) {
    InputEvent input(3, 3);
    if (!ReadPoints(input, kThreePointsPrompt))
        return false;
    if (Xform_MirrorThreePointPlane(input.RefPts(0), input.RefPts(1), input.RefPts(2), normal,
                                    point))
        return true;
    RunMessageBox(Text(kCollinearText).c_str(), Text(kTitle).c_str(), 1);
    return false;
}

bool Xform_MirrorGetPlane(Pt3D* normal, Pt3D* point) {
    EVT_SetToolCursor(kCursorMirror);
    switch (Xform_MirrorMode()) {
    case 1: return Xform_MirrorPlaneFromLine(normal, point);
    case 2:
    case 3:
    case 4: return Xform_MirrorPlaneFromPoint(normal, point);
    case 5: return Xform_MirrorPlaneFromThreePoints(normal, point);
    default: return false;
    }
}

void Xform_MirrorFields() {
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    Xform_DefineModeButtons();
    gMsgLine->SetField(kMsgFieldChoiceList, 2, 1, Xform_MirrorMode(), kModeList,
                       Text(kModeLabel).c_str(), Text(kModeTip).c_str());
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

void Xform_MirrorReadFields() {
    if (gMsgLine) {
        const uint8_t field = gMsgLine->clickedField;
        if (field < 2)
            Xform_SetFaceMode(field);
        else if (field == 2)
            gMirrorMode = std::trunc(gMsgLine->GetField(2));
    }
    if (gSelect)
        gSelect->DeselectAll(1);
}

void Xform_Mirror() {
    XformShared& s = Xform_State();
    Xform_MirrorFields();
    // Mirror takes no typed values: the bar is emptied of the last tool's fields.
    EntryBar_SetHandler(nullptr, 1);
    s.last.copyState = 0;
    if (gAppContext)
        gAppContext->SetCallback2(Xform_CopyStateHook);
    if (Select_Count(1) == 0) {
        if (!Xform_PickSelection(Text(kPickTemplate).c_str())) {
            if (gBreakFlag == kPendingBreak)
                Xform_MirrorReadFields();
            if (gMsgLine)
                gMsgLine->Clear();
            EndHooks();
            return;
        }
    } else if (Xform_GetFaceMode() == 1) {
        s.oneShot = 1;
        s.baseSolid = WalkFeatureChain(Select_FirstEntity(), 0, 0, 0);
        if (!Xform_CollectFeatureFaces()) {
            EndHooks();
            return;
        }
    }
    if (gBreakFlag) {
        EndHooks();
        return;
    }
    if (gAppContext)
        gAppContext->SetCallback1(Select_PickMoreHook);
    s.last.state = 0;
    while (!gBreakFlag) {
        Xform_NewPass();
        Pt3D normal, point;
        if (Xform_MirrorGetPlane(&normal, &point)) {
            const int16_t copy = s.last.copyState ? 1 : 0;
            qenList results;
            if (Xform_ApplyStep(kUndoMirror, Xform_MirrorTransform(normal, point), copy, true,
                                &results)) {
                s.last.opCopyState = copy;
                s.last.state = 3;
            }
            if (s.oneShot)
                break;
        }
        if (gBreakFlag == kPendingBreak)
            Xform_MirrorReadFields();
    }
    EVT_SetToolCursor(kCursorDone);
    if (gMsgLine)
        gMsgLine->Clear();
    EndHooks();
}
