// XForm > Rotate: about an axis through a clicked centre, or by three clicked points.
#include "select/xform/xform_rotate.h"

#include <cmath>
#include <string>

#include "curves/tool_opts.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/point_geometry.h"
#include "platform/w32/user.h"
#include "select/select_pick.h"
#include "select/xform/xform_tool.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "solids/features/solid_chain.h"
#include "workplane/cp_class.h"

namespace {

// Turns the selection by building a rotation matrix and handing it to Xform_ApplyStep as one undo
// step. Xform_Rotate makes sure that something is selected, then runs one of two loops: centre
// plus axis, or three points. Both loops end in Xform_RotatePass, which records centre, axis and
// copy state in the shared last-operation record. The entry-bar handlers run while a loop waits
// for input; they read that record to redo the newest rotation, so a pass has to succeed before
// typed values can replace anything. gAngle and the stored method and axis choice outlive a run.
constexpr uint32_t kPickTemplate = 5460;
constexpr uint32_t kCentrePrompt = 982;
constexpr uint32_t kAxisPrompt = 978;
constexpr uint32_t kUndoAxis = 981;
constexpr uint32_t kUndoPoints = 988;
constexpr uint32_t kFirstPointPrompt = 985;
constexpr uint32_t kStartPrompt = 986;
constexpr uint32_t kEndPrompt = 987;
constexpr uint32_t kSamePointsText = 2042;
constexpr uint32_t kSamePointsTitle = 2043;
constexpr uint32_t kMethodLabel = 1232;
constexpr uint32_t kAxisLabel = 992;
constexpr int16_t kMethodList = 67;
constexpr int16_t kAxisList = 17;
constexpr uint32_t kAxisFieldLabels[4] = {134, 135, 136, 623};
constexpr uint8_t kAxisFieldKinds[4] = {5, 6, 7, 4};
constexpr uint32_t kAngleLabel = 623;
constexpr uint8_t kAngleKind = 4;
constexpr int16_t kCursorRotate = 32;
constexpr int16_t kCursorStart = 51;
constexpr int16_t kCursorEnd = 52;
constexpr int16_t kCursorDone = 38;
constexpr int16_t kAxisTwoPoints = 5;

// Shared by both methods: the entry handlers write it, ShowAngleField overwrites it, and the next
// pass turns by it.
double gAngle = 45.0;
// The three-point input while it runs: with its centre clicked, an angle typed and confirmed
// (or Enter) turns the selection by that angle about the work plane's normal through it.
InputEvent* gPointInput = nullptr;

std::string Text(uint32_t id) { return Xform_Text(id); }

// Without a work plane the world Z axis stands in, so callers get a usable direction either way.
Pt3D WorkPlaneNormal() {
    Pt3D n(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&n);
    return n;
}

// The tolerance applies per coordinate, so points 0.0000005 apart on each axis count as one, while
// a gap of 0.000001 or more on a single axis keeps them apart.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 &&
           std::fabs(a.z - b.z) < 1e-6;
}

// A damaged or hand-edited options file may hold any value: the command starts from the
// default then, so that every pass reads input.
void CheckStoredOptions() {
    if (gLastRotateOption != 0 && gLastRotateOption != 1)
        gLastRotateOption = 1;
    // A stored 0 passes this check and stays stored; Xform_RotateAxisChoice reports it as 1.
    if (gRotateAxis < 0 || gRotateAxis > kAxisTwoPoints)
        gRotateAxis = 1;
}

// The centre shown is that of the last recorded operation, because the entry bar edits the record
// and not the input that is running.
void ShowAxisFields() {
    const Pt3D& p = Xform_State().last.point;
    const double values[4] = {p.x, p.y, p.z, gAngle};
    Xform_ShowEntryFields(4, kAxisFieldLabels, values, kAxisFieldKinds, Xform_RotateAxisEntry);
    // Field 3 is the angle, after X, Y and Z, so typing goes to the angle first.
    EntryBar_SetFocus(3);
}

// The angle is stored before it is shown. After a three-point rotation the measured angle
// therefore becomes the one that a later Enter or a centre-only pass uses.
void ShowAngleField(double angle) {
    gAngle = angle;
    Xform_ShowEntryFields(1, &kAngleLabel, &gAngle, &kAngleKind, Xform_RotateAngleEntry);
}

// The message line's operated field taken over: a mode button, the method or the axis choice.
void TakeOverField() {
    if (!gMsgLine)
        return;
    const uint8_t field = gMsgLine->clickedField;
    const double value = gMsgLine->GetField(field);
    // Fields 0 and 1 are the mode buttons, and their index is the face mode itself. The choice
    // lists count from 1: value 2 in field 2 stores method 1, while the axis choice is stored as
    // it stands. Values outside the lists change nothing.
    if (field < 2)
        Xform_SetFaceMode(field);
    else if (field == 2 && value >= 1 && value <= 2)
        gLastRotateOption = static_cast<uint8_t>(static_cast<int>(value) - 1);
    else if (field == 3 && value >= 1 && value <= kAxisTwoPoints)
        gRotateAxis = static_cast<int16_t>(value);
}

void InstallHooks() {
    if (!gAppContext)
        return;
    gAppContext->SetCallback1(Select_PickMoreHook);
    gAppContext->SetCallback2(Xform_CopyStateHook);
}

void EndMethod() {
    if (gAppContext) {
        gAppContext->SetCallback1(nullptr);
        gAppContext->SetCallback2(nullptr);
    }
    EVT_SetToolCursor(kCursorDone);
    EntryBar_SetHandler(nullptr, 1);
}

// Typed values after a rotation: that rotation is replaced while it is the newest command
// (on the entities it turned); after another command they make a rotation of their own.
void Redo(double degrees) {
    // State 3 marks a rotation completed in this run. Both loops set the state to 0 at their
    // start, so Enter before the first rotation does nothing here.
    XformLastOp& last = Xform_State().last;
    if (last.state != 3)
        return;
    // The test has to come before the undo, which takes away the very command it compares with.
    const bool replace = Xform_LastStepIsNewest();
    if (replace)
        Undo_DoUndo(0);
    Matrix3D m;
    MakeAxisRotation(&last.point, last.axis, degrees, &m);
    const uint32_t name = Xform_RotateMethod() == 0 ? kUndoAxis : kUndoPoints;
    // When replacing, collect is false and the transform list of the undone step is used again;
    // otherwise the list is gathered anew. The copy state is the one recorded with the operation,
    // since a new pass has already reset the live one.
    if (Xform_ApplyStep(name, m, last.opCopyState, !replace))
        last.state = 3;
}

}  // namespace

double& Xform_RotationAngle() { return gAngle; }

int16_t Xform_RotateMethod() {
    CheckStoredOptions();
    return gLastRotateOption;
}

int16_t Xform_RotateAxisChoice() {
    CheckStoredOptions();
    return gRotateAxis == 0 ? 1 : gRotateAxis;
}

void Xform_ResetRotate() { gAngle = 45.0; }

bool Xform_RotateAxisOf(int16_t choice, Pt3D* axis) {
    switch (choice) {
    case 0:
    case 1: *axis = WorkPlaneNormal(); return true;
    case 2: *axis = Pt3D(1, 0, 0); return true;
    case 3: *axis = Pt3D(0, 1, 0); return true;
    case 4: *axis = Pt3D(0, 0, 1); return true;
    default: return false;
    }
}

void Xform_RotateFields() {
    XformShared& s = Xform_State();
    // Starting from 0 means that a Control press from an earlier turn does not make this one copy.
    s.last.copyState = 0;
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    Xform_DefineModeButtons();
    const int16_t method = Xform_RotateMethod();
    // The list counts from 1 and the method from 0; TakeOverField subtracts the 1 again.
    gMsgLine->SetField(kMsgFieldChoiceList, 2, 1, method + 1, kMethodList,
                       Text(kMethodLabel).c_str(), "");
    // The axis list belongs to method 0, so with the three-point method field 3 is not defined.
    if (method == 0)
        gMsgLine->SetField(kMsgFieldChoiceList, 3, 1, Xform_RotateAxisChoice(), kAxisList,
                           Text(kAxisLabel).c_str(), "");
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

// Both loops make their rotations here. An unusable axis or angle beeps and returns 0 before an
// undo step is opened, so the document and the record stay as they were.
int16_t Xform_RotatePass(const Pt3D& centre, const Pt3D& axis, double degrees, uint32_t undoText) {
    XformShared& s = Xform_State();
    // Written as a negated comparison so that a length that is not a number is refused as well as
    // a zero one.
    if (!(axis.Length() > 1e-12) || !std::isfinite(degrees)) {
        w32::MessageBeep(0);
        return 0;
    }
    Matrix3D m;
    MakeAxisRotation(&centre, axis, degrees, &m);
    const int16_t copy = s.last.copyState ? 1 : 0;
    const int16_t ok = Xform_ApplyStep(undoText, m, copy);
    // The record changes only after success; a failed step leaves the earlier centre, axis and
    // state in place.
    if (ok) {
        s.last.point = centre;
        s.last.axis = axis;
        s.last.state = 3;
        s.last.opCopyState = copy;
    }
    return ok;
}

bool Xform_RotationOfThreePoints(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2,
                                 double* degrees, Pt3D* axis) {
    if (Coincide(p0, p1) || Coincide(p0, p2) || Coincide(p1, p2)) {
        RunMessageBox(Text(kSamePointsText).c_str(), Text(kSamePointsTitle).c_str(), 1);
        return false;
    }
    // The length of this cross product is twice the area of the triangle, so a tiny value means
    // that the points lie on one line and give no plane of their own. For centre (0,0,0), start
    // (1,0,0) and end (0,1,0) it is (-1,0,0) x (-1,1,0) = (0,0,-1).
    Pt3D n = (p0 - p1).Cross(p2 - p1);
    if (n.Length() < 1e-5)
        n = WorkPlaneNormal();
    n.Normalize();
    const double theta = AngleAroundAxis(&p2, &p0, &p1, &n);
    if (degrees)
        *degrees = theta;
    // The axis handed back is opposite to the measuring normal: in the example above n is -Z and
    // the axis is +Z, about which X turns towards Y.
    if (axis)
        *axis = Pt3D(-n.x, -n.y, -n.z);
    return true;
}

void Xform_RotatePointPrompt(InputEvent* input, Pt3D* /*point*/, int16_t phase) {
    if (!input || (phase != 0 && phase != 1))
        return;
    // With no point clicked yet the hook does nothing, and the first prompt set by the loop stays
    // on the line.
    if (input->count == 1) {
        MsgLine_Show(1, 0, Xform_CopyPrompt(Text(kStartPrompt)).c_str());
        EVT_SetToolCursor(kCursorStart);
    } else if (input->count >= 2) {
        MsgLine_Show(1, 0, Xform_CopyPrompt(Text(kEndPrompt)).c_str());
        EVT_SetToolCursor(kCursorEnd);
    }
}

void Xform_RotateAxisEntry(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                           int16_t, int16_t reason) {
    XformLastOp& last = Xform_State().last;
    // The fields are read into a copy that starts from the current values. One refused field
    // leaves the centre and the angle untouched, and the bar is redrawn with the old numbers.
    double v[4] = {last.point.x, last.point.y, last.point.z, gAngle};
    for (int i = 0; i < 4; ++i)
        if (!Xform_ReadField(texts + i * kEntryBarTextSize, &v[i])) {
            w32::MessageBeep(0);
            ShowAxisFields();
            return;
        }
    last.point = Pt3D(v[0], v[1], v[2]);
    gAngle = v[3];
    // Redo takes its centre from the record, so a typed X, Y or Z moves the centre of the replaced
    // rotation too.
    if (reason == 0)
        Redo(gAngle);
    ShowAxisFields();
}

void Xform_RotateAngleEntry(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                            int16_t, int16_t reason) {
    double angle = gAngle;
    if (!Xform_ReadField(texts, &angle)) {
        w32::MessageBeep(0);
        ShowAngleField(gAngle);
        return;
    }
    gAngle = angle;
    if (reason == 0 && Xform_RotateCentreClicked()) {
        // The angle completes the rotation whose centre was just clicked.
        ShowAngleField(gAngle);
        // The rotation is not made here: the request ends Collect with one or two points, and
        // Xform_RotateByThreePoints then turns by the gAngle stored above.
        EVT_RequestEnter();
        return;
    }
    if (reason == 0)
        Redo(gAngle);
    ShowAngleField(gAngle);
}

bool Xform_RotateCentreClicked() {
    // gPointInput is set only while Collect runs, so outside the three-point input the answer is
    // false.
    return gPointInput && gPointInput->count >= 1 && gPointInput->count < 3;
}

// Each turn of the loop is one rotation: it asks for a centre, finds the axis and applies the
// angle. A pass with too few points asks again; the loop ends on gBreakFlag or after a one-shot
// pass.
void Xform_RotateAboutAxis() {
    XformShared& s = Xform_State();
    InstallHooks();
    // This also installs Xform_RotateAxisEntry as the entry handler, so typed values are taken
    // while the centre is awaited.
    ShowAxisFields();
    EVT_SetToolCursor(kCursorRotate);
    s.last.state = 0;
    while (!gBreakFlag) {
        Xform_NewPass();
        MsgLine_Show(1, 0, Text(kCentrePrompt).c_str());
        InputEvent centreInput(1, 1);
        centreInput.Collect(1);
        if (gBreakFlag)
            break;
        if (centreInput.count < 1)
            continue;
        const Pt3D centre = centreInput.RefPts(0);
        Pt3D axis;
        // The choice is read again in each pass, after the centre is known.
        const int16_t choice = Xform_RotateAxisChoice();
        if (choice == kAxisTwoPoints) {
            MsgLine_Show(1, 0, Text(kAxisPrompt).c_str());
            InputEvent axisInput(2, 2);
            axisInput.Collect(1);
            if (gBreakFlag)
                break;
            if (axisInput.count < 2)
                continue;
            axis = axisInput.RefPts(1) - axisInput.RefPts(0);
            if (!(axis.Length() > 1e-9)) {
                // Two equal points give no axis: the pass asks again.
                w32::MessageBeep(0);
                continue;
            }
            axis.Normalize();
        } else {
            Xform_RotateAxisOf(choice, &axis);
        }
        const int16_t ok = Xform_RotatePass(centre, axis, gAngle, kUndoAxis);
        // A one-shot pass works on feature faces and is not repeated, whether it succeeded or not.
        if (s.oneShot)
            break;
        if (ok)
            ShowAxisFields();
    }
    EndMethod();
}

void Xform_RotateByThreePoints() {
    XformShared& s = Xform_State();
    InstallHooks();
    EVT_SetToolCursor(kCursorRotate);
    ShowAngleField(gAngle);
    s.last.state = 0;
    while (!gBreakFlag) {
        Xform_NewPass();
        MsgLine_Show(1, 0, Text(kFirstPointPrompt).c_str());
        InputEvent input(3, 3);
        input.feedback = Xform_RotatePointPrompt;
        // The pointer refers to a local of this turn, so it is cleared as soon as Collect returns
        // and before any path leaves the turn.
        gPointInput = &input;
        const int16_t finished = input.Collect(1);
        gPointInput = nullptr;
        if (gBreakFlag)
            break;
        // One or two points are enough here. With two, the start point is ignored and the centre
        // alone is used.
        if (input.count >= 1 && input.count < 3 && finished) {
            // The centre clicked, then Enter or a typed angle: the angle shown turns the
            // selection about the work plane's normal through the centre.
            const int16_t ok = Xform_RotatePass(input.RefPts(0), WorkPlaneNormal(), gAngle,
                                                kUndoPoints);
            if (s.oneShot)
                break;
            if (ok)
                ShowAngleField(gAngle);
            continue;
        }
        if (input.count < 3)
            continue;
        double theta = 0.0;
        Pt3D axis;
        if (!Xform_RotationOfThreePoints(input.RefPts(0), input.RefPts(1), input.RefPts(2),
                                         &theta, &axis))
            continue;
        const int16_t ok = Xform_RotatePass(input.RefPts(0), axis, theta, kUndoPoints);
        if (s.oneShot)
            break;
        // Showing theta makes it the stored angle, so after a measured turn of 30 degrees, a
        // centre and Enter turn by 30 again.
        if (ok)
            ShowAngleField(theta);
    }
    EndMethod();
}

void Xform_Rotate() {
    XformShared& s = Xform_State();
    CheckStoredOptions();
    while (!gBreakFlag) {
        Xform_RotateFields();
        if (gAppContext)
            gAppContext->SetCallback2(Xform_CopyStateHook);
        if (Select_Count(1) == 0) {
            // Without a selection the command ends. A click on the message line can be the reason,
            // so the field is read before the line is cleared and its choice is kept for the next
            // run.
            if (!Xform_PickSelection(Text(kPickTemplate).c_str())) {
                TakeOverField();
                if (gMsgLine)
                    gMsgLine->Clear();
                if (gAppContext)
                    gAppContext->SetCallback2(nullptr);
                return;
            }
        } else if (Xform_GetFaceMode() == 1 && !s.oneShot) {
            // Faces picked before the command started have not gone through Xform_PickSelection,
            // so the one-shot flag, the base solid and the face ids are set here. The test on
            // oneShot keeps this from running a second time.
            s.oneShot = 1;
            s.baseSolid = WalkFeatureChain(Select_FirstEntity(), 0, 0, 0);
            if (!Xform_CollectFeatureFaces()) {
                if (gAppContext)
                    gAppContext->SetCallback2(nullptr);
                return;
            }
        }
        // The method is looked up on each turn of the outer loop, so a changed choice takes effect
        // at the next turn.
        if (Xform_RotateMethod() == 0)
            Xform_RotateAboutAxis();
        else
            Xform_RotateByThreePoints();
        if (gBreakFlag) {
            TakeOverField();
            Xform_RotateFields();
        }
        if (s.oneShot)
            break;
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}
