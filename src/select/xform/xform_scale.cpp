// XForm > Scale: by two reference distances from a base point, or by typed factors.
#include "select/xform/xform_scale.h"

#include <cmath>
#include <string>

#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "platform/w32/user.h"
#include "select/select_pick.h"
#include "select/xform/xform_tool.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "solids/features/solid_chain.h"

namespace {

// Scales the selection about a base point, with one matrix and one undo step per scale.
// Xform_Scale obtains the selection and then loops, running either the reference input or the
// factor input according to gMode. Both lead to Xform_ScalePass, which records the base point and
// copy state for a later redo. The entry-bar handler works beside the running input: it stores
// typed factors and, on Enter, scales at once or redoes the last scale. The two inputs read the
// mode field again after collecting points, so a mode changed meanwhile discards those points.
constexpr uint32_t kPickTemplate = 5461;
constexpr uint32_t kUndoScale = 970;
constexpr uint32_t kUniformLabel = 971;
constexpr uint32_t kAxisLabels[3] = {972, 973, 974};
constexpr uint32_t kModeLabel = 975;
constexpr uint32_t kFactorsPrompt = 977;
constexpr uint32_t kBasePrompt = 2051;
constexpr uint32_t kReferencePrompt = 2047;
constexpr uint32_t kReferenceCopyPrompt = 2048;
constexpr uint32_t kNewPrompt = 2049;
constexpr uint32_t kNewCopyPrompt = 2050;
constexpr uint32_t kEqualText1 = 5170;
constexpr uint32_t kEqualText2 = 5171;
constexpr uint32_t kEqualTitle = 5005;
constexpr int16_t kModeList = 18;
constexpr int16_t kCursorBase = 53;
constexpr int16_t kCursorReference = 54;
constexpr int16_t kCursorNew = 55;
constexpr int16_t kCursorFactors = 113;
constexpr int16_t kCursorDone = 38;
constexpr uint8_t kFactorKind = 1;

int16_t gMode = 1;
// In mode 1 this and the three factors hold the same number; in mode 2 it follows the X factor.
double gUniform = 1.0;
double gFactors[3] = {1.0, 1.0, 1.0};

std::string Text(uint32_t id) { return Xform_Text(id); }

// Zero would flatten the selection and a negative factor would mirror it, so both are refused
// along with infinities and values that are not numbers.
bool Usable(double f) { return std::isfinite(f) && f > 0.0; }

// The mode the line's field holds now (the user may have changed it while the input ran).
int16_t FieldMode() {
    if (!gMsgLine)
        return gMode;
    const double v = gMsgLine->GetField(0);
    // A field value outside 1 to 2 leaves the mode as it is, so a line without a usable mode field
    // cannot switch it.
    return v >= 1 && v <= 2 ? static_cast<int16_t>(v) : gMode;
}

// Called on each turn of the main loop, because Xform_ScaleRefPointHook removes the first callback
// once a base point is clicked.
void InstallHooks() {
    if (!gAppContext)
        return;
    gAppContext->SetCallback1(Select_PickMoreHook);
    gAppContext->SetCallback2(Xform_CopyStateHook);
}

// Redoes the last scale with the factors, about its base point, on what it scaled.
void Redo() {
    XformShared& s = Xform_State();
    // Asked before the undo, which removes the command being compared. If another command came
    // later, nothing is undone and the list is collected afresh.
    const bool replace = Xform_LastStepIsNewest();
    if (replace)
        Undo_DoUndo(0);
    const uint8_t oneShot = s.oneShot;
    // With oneShot set, Xform_ApplyStep would create a marker and build a face feature; the redo
    // is a plain scale, so the flag is put aside and restored afterwards.
    s.oneShot = 0;
    const Matrix3D m = Xform_ScaleTransform(s.last.point, gFactors[0], gFactors[1], gFactors[2]);
    if (Xform_ApplyStep(kUndoScale, m, s.last.opCopyState, !replace))
        s.last.state = 3;
    s.oneShot = oneShot;
}

}  // namespace

int16_t& Xform_ScaleMode() { return gMode; }
double& Xform_UniformFactor() { return gUniform; }
double* Xform_AxisFactors() { return gFactors; }

// Puts back the starting values of this command; Xform_ResetAll calls it with the other resets.
void Xform_ResetScale() {
    gMode = 1;
    gUniform = 1.0;
    gFactors[0] = gFactors[1] = gFactors[2] = 1.0;
}

Matrix3D Xform_ScaleTransform(const Pt3D& base, double sx, double sy, double sz) {
    Matrix3D m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[2][2] = sz;
    // The translation row keeps the base point fixed. With base.x = 10 and sx = 2 it is 10 * (1 -
    // 2) = -10, so x = 10 gives 20 - 10 = 10, and x = 15 gives 30 - 10 = 20.
    m.m[3][0] = base.x * (1.0 - sx);
    m.m[3][1] = base.y * (1.0 - sy);
    m.m[3][2] = base.z * (1.0 - sz);
    m.SetType(MATRIX_SCALE);
    // The matrix keeps a single scale value, so with unequal factors it tells only the X one; the
    // diagonal holds all three.
    m.SetScale(sx);
    m.SetOrigin(base);
    return m;
}

int16_t Xform_ScalePass(const Pt3D& base, double sx, double sy, double sz) {
    XformShared& s = Xform_State();
    // Returns before an undo step is opened. There is no beep here; the entry handler has its own
    // for refused typing.
    if (!Usable(sx) || !Usable(sy) || !Usable(sz))
        return 0;
    const int16_t copy = s.last.copyState ? 1 : 0;
    const int16_t ok = Xform_ApplyStep(kUndoScale, Xform_ScaleTransform(base, sx, sy, sz), copy);
    // State 3 lets Enter redo this scale, and it is set only when the step succeeded.
    if (ok) {
        s.last.point = base;
        s.last.state = 3;
        s.last.opCopyState = copy;
    }
    return ok;
}

void Xform_ScaleMessageLine() {
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    // The mode list is field 0 on this line, the number that the face-mode buttons use on other
    // lines; Xform_Scale makes up for that after each turn.
    gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, gMode, kModeList, Text(kModeLabel).c_str(), "");
    gMsgLine->ResetFocusField();
    MsgLine_Draw();
}

void Xform_ScaleEntryBar() {
    // One array serves both layouts: the uniform field uses its first entry, the axis fields all
    // three.
    const uint8_t kinds[3] = {kFactorKind, kFactorKind, kFactorKind};
    if (gMode == 1)
        Xform_ShowEntryFields(1, &kUniformLabel, &gUniform, kinds, Xform_ScaleFactorsEntered);
    else
        Xform_ShowEntryFields(3, kAxisLabels, gFactors, kinds, Xform_ScaleFactorsEntered);
}

void Xform_ScaleRefPointHook(InputEvent* input, Pt3D* point, int16_t phase) {
    if (!input || (phase != 0 && phase != 1) || input->count < 1)
        return;
    XformLastOp& last = Xform_State().last;
    const bool copying = last.copyState != 0;
    if (input->count == 1) {
        // Once the base point is set, further clicks are reference points, so the hook for picking
        // more entities is taken off.
        if (gAppContext)
            gAppContext->SetCallback1(nullptr);
        // The flag and the point let Xform_ScaleFactorsEntered scale from this base without
        // waiting for the reference points.
        last.basePointFlag = 1;
        last.point = input->RefPts(0);
        (void)point;
        MsgLine_Show(1, 0, Text(copying ? kReferenceCopyPrompt : kReferencePrompt).c_str());
        EVT_SetToolCursor(kCursorReference);
    } else {
        MsgLine_Show(1, 0, Text(copying ? kNewCopyPrompt : kNewPrompt).c_str());
        EVT_SetToolCursor(kCursorNew);
    }
}

void Xform_ScaleFactorsEntered(char texts[kEntryBarTextSize * kEntryBarFields],
                               const uint8_t* /*kinds*/, int16_t /*edited*/, int16_t reason) {
    XformShared& s = Xform_State();
    if (gMode == 1) {
        double f = 0.0;
        // Text that is no number reads as 0 and is refused here, so an emptied field cannot scale
        // anything to nothing.
        if (!Xform_ReadField(texts, &f) || !Usable(f)) {
            w32::MessageBeep(0);
            Xform_ScaleEntryBar();
            return;
        }
        gUniform = gFactors[0] = gFactors[1] = gFactors[2] = f;
    } else {
        // All three fields are checked in a local array first, so a bad Z does not leave new X and
        // Y factors behind.
        double f[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            if (!Xform_ReadField(texts + i * kEntryBarTextSize, &f[i]) || !Usable(f[i])) {
                w32::MessageBeep(0);
                Xform_ScaleEntryBar();
                return;
            }
        for (int i = 0; i < 3; ++i)
            gFactors[i] = f[i];
        gUniform = gFactors[0];
    }
    if (reason == 0) {
        // State 0 means that no scale was made in this run yet, so there is nothing to redo.
        if (s.last.state == 0 && s.last.basePointFlag) {
            // The base point was clicked and a factor typed instead of the reference points:
            // the scale is made now and the pass's input ends.
            Xform_ScalePass(s.last.point, gUniform, gUniform, gUniform);
            // Clearing the flag keeps a second Enter from scaling again from the same click. The
            // requested Enter ends Collect with fewer than three points, and
            // Xform_ScaleByReference returns without a scale of its own.
            s.last.basePointFlag = 0;
            EVT_RequestEnter();
        } else if (s.last.state == 3) {
            Redo();
        }
    }
    Xform_ScaleEntryBar();
}

void Xform_ScaleByReference() {
    XformLastOp& last = Xform_State().last;
    last.basePointFlag = 0;
    MsgLine_Show(1, 0, Text(kBasePrompt).c_str());
    EVT_SetToolCursor(kCursorBase);
    InputEvent input(3, 3);
    input.feedback = Xform_ScaleRefPointHook;
    input.Collect(1);
    gMode = FieldMode();
    // Points collected before the mode was changed to 2 are dropped; the main loop then starts the
    // factor input.
    if (gBreakFlag || gMode != 1 || input.count < 3)
        return;
    const Pt3D p0 = input.RefPts(0);
    const double d1 = (input.RefPts(1) - p0).Length();
    const double d2 = (input.RefPts(2) - p0).Length();
    // A zero first distance could not be divided by, and a zero second one would give the factor
    // 0.
    if (!(d1 > 1e-6) || !(d2 > 1e-6))
        return;
    // The first distance is the reference and the second the new size: 4 and then 10 units from
    // the base give 10 / 4 = 2.5.
    const double factor = d2 / d1;
    gUniform = gFactors[0] = gFactors[1] = gFactors[2] = factor;
    Xform_ScalePass(p0, factor, factor, factor);
    // Shows the measured factor, which a later typed value can replace.
    Xform_ScaleEntryBar();
}

void Xform_ScaleByFactors() {
    MsgLine_Show(1, 0, Text(kFactorsPrompt).c_str());
    EVT_SetToolCursor(kCursorFactors);
    InputEvent input(1, 1);
    input.Collect(1);
    // The mode is read after the click, so a click made after switching back to mode 1 is not used
    // as a base point.
    gMode = FieldMode();
    if (gBreakFlag || gMode != 2 || input.count < 1)
        return;
    if (gFactors[0] == gFactors[1] && gFactors[1] == gFactors[2]) {
        const std::string text = Text(kEqualText1) + "\n" + Text(kEqualText2);
        RunMessageBox(text.c_str(), Text(kEqualTitle).c_str(), 4);
    }
    Xform_ScalePass(input.RefPts(0), gFactors[0], gFactors[1], gFactors[2]);
}

void Xform_Scale() {
    XformShared& s = Xform_State();
    if (Select_Count(1) == 0) {
        s.last.copyState = 0;
        if (gAppContext)
            gAppContext->SetCallback2(Xform_CopyStateHook);
        if (!Xform_PickSelection(Text(kPickTemplate).c_str())) {
            if (gAppContext)
                gAppContext->SetCallback2(nullptr);
            return;
        }
    } else if (Xform_GetFaceMode() == 1) {
        s.oneShot = 1;
        s.baseSolid = WalkFeatureChain(Select_FirstEntity(), 0, 0, 0);
        if (!Xform_CollectFeatureFaces())
            return;
    }
    if (gBreakFlag) {
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        return;
    }
    // Xform_ScaleMode hands out a reference, so other code can store any number; an unknown mode
    // becomes 1 before the loop chooses by it.
    if (gMode != 1 && gMode != 2)
        gMode = 1;
    Xform_ScaleEntryBar();
    s.last.copyState = 0;
    // Keeps Enter from redoing an operation recorded by an earlier run.
    s.last.state = 0;
    while (!gBreakFlag) {
        InstallHooks();
        Xform_NewPass();
        Xform_ScaleMessageLine();
        if (gMode == 1)
            Xform_ScaleByReference();
        else
            Xform_ScaleByFactors();
        if (gMsgLine)
            gMsgLine->clickedField = static_cast<uint8_t>(Xform_GetFaceMode());
        if (gBreakFlag) {
            // A change of the mode field starts the next turn; any other break ends the loop.
            Xform_ScaleEntryBar();
            MessageLine::ClearPendingCancel();
            Xform_ScaleEntryBar();
        }
        if (s.oneShot)
            break;
    }
    if (gMsgLine)
        gMsgLine->Clear();
    if (gAppContext) {
        gAppContext->SetCallback1(nullptr);
        gAppContext->SetCallback2(nullptr);
    }
    // From here on typed values no longer reach Xform_ScaleFactorsEntered.
    EntryBar_SetHandler(nullptr, 1);
    EVT_SetToolCursor(kCursorDone);
}
