// XForm > Translate: two points per pass, moves or copies, typed vectors.
#include "select/xform/xform_translate.h"

#include <string>

#include "base/istring.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "platform/w32/user.h"
#include "select/select_pick.h"
#include "select/xform/xform_apply.h"
#include "select/xform/xform_tool.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "solids/features/solid_chain.h"

namespace {

constexpr uint32_t kPickTemplate = 5459;
constexpr uint32_t kFirstMove = 956;
constexpr uint32_t kFirstCopy = 957;
constexpr uint32_t kSecondMove = 952;
constexpr uint32_t kSecondCopy = 954;
constexpr uint32_t kUndoMove = 951;
constexpr uint32_t kUndoCopy = 950;
constexpr uint32_t kLabels[3] = {150, 151, 152};
constexpr uint8_t kKinds[3] = {8, 9, 10};
constexpr int16_t kCursorFirst = 45;
constexpr int16_t kCursorSecondMove = 46;
constexpr int16_t kCursorSecondCopy = 47;
constexpr int16_t kCursorDone = 38;
constexpr int16_t kBreakForCommand = 2;  // ends the input; the tool's next turn clears it

Pt3D gTyped;

std::string Text(uint32_t id) { return Xform_Text(id); }

Matrix3D TranslationOf(const Pt3D p[2]) {
    const Pt3D t = p[1] - p[0];
    Matrix3D m;
    m.Translate(t.x, t.y, t.z);
    m.SetOrigin(t);
    m.SetType(MATRIX_TRANSLATION);
    return m;
}

void ShowFields(const Pt3D& v) {
    const double values[3] = {v.x, v.y, v.z};
    Xform_ShowEntryFields(3, kLabels, values, kKinds, XformTranslate_OnTypedValues);
}

// The rubber band between the first point of a pass and the pointer: a line drawn inverted, so
// that drawing it again takes it off, with the vector it stands for in the entry bar's fields.
struct Band {
    LineClass* line = nullptr;
    bool shown = false;
};
Band gBand;

void EraseBand() {
    if (gBand.line && gBand.shown)
        gBand.line->Draw(-2);
    gBand.shown = false;
}

void ShowBand(const Pt3D& from, const Pt3D& to) {
    EraseBand();
    if (!gBand.line)
        gBand.line = new LineClass();
    const Pt3D ends[2] = {from, to};
    gBand.line->AssignPts(ends, 2);
    gBand.line->Changed();
    gBand.line->Draw(2);
    gBand.shown = true;
    // The vector follows the pointer; the handler of typed values stays as it is.
    const Pt3D v = to - from;
    const double values[3] = {v.x, v.y, v.z};
    const std::string texts[3] = {Text(kLabels[0]), Text(kLabels[1]), Text(kLabels[2])};
    const char* labels[3] = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()};
    EntryBar_SetFields(3, labels, values, kKinds);
}

}  // namespace

Pt3D Xform_TypedVector() { return gTyped; }

void Xform_ResetTranslate() { gTyped = Pt3D(); }

int16_t Xform_ApplyTranslation(int16_t copy, const Pt3D p[2], const char* undoName) {
    const Matrix3D m = TranslationOf(p);
    if (undoName && DocUndo())
        DocUndo()->InitList(undoName, 1);
    const int16_t ok = Xform_ApplyToSelection(&Xform_State().transformList, &m, copy,
                                              Xform_State().oneShot, nullptr);
    if (undoName && DocUndo())
        DocUndo()->CloseList();
    return ok;
}

void XformTranslate_OnRubberBand(InputEvent* input, Pt3D* point, int16_t phase) {
    if (!input || input->count < 1)
        return;
    if (phase == 20) {
        gBand.shown = false;  // the window was drawn again, and the band with it went
        return;
    }
    if (input->count >= 2 || phase == 3 || phase == 4) {
        EraseBand();  // the pass is complete: the entities themselves move now
        return;
    }
    if ((phase == 0 || phase == 2) && point)
        ShowBand(input->RefPts(0), *point);
    if (phase != 0 && phase != 1)
        return;
    const bool copying = Xform_State().last.copyState != 0;
    MsgLine_Show(1, 0, Text(copying ? kSecondCopy : kSecondMove).c_str());
    EVT_SetToolCursor(copying ? kCursorSecondCopy : kCursorSecondMove);
}

void XformTranslate_OnTypedValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t* /*kinds*/, int16_t /*edited*/, int16_t reason) {
    XformShared& s = Xform_State();
    XformLastOp& last = s.last;
    double v[3] = {gTyped.x, gTyped.y, gTyped.z};
    for (int i = 0; i < 3; ++i)
        if (!Xform_ReadField(texts + i * kEntryBarTextSize, &v[i])) {
            w32::MessageBeep(0);
            ShowFields(gTyped);
            return;
        }
    gTyped = Pt3D(v[0], v[1], v[2]);
    const Pt3D p[2] = {Pt3D(), gTyped};
    Xform_CollectTransformList();
    if (last.copyState)
        last.state = 0;
    if (reason == 0 && s.transformList.GetCount() > 0) {
        if (last.state == 3) {
            // The last step is redone only while it is the newest command; after any other
            // command the typed vector is a new step and that command stays.
            if (Xform_LastStepIsNewest()) {
                Undo_DoUndo(0);
                Xform_CollectTransformList();
            }
            last.state = 0;
        }
        const int16_t copy = last.opCopyState || last.copyState ? 1 : 0;
        Xform_ApplyStep(copy ? kUndoCopy : kUndoMove, TranslationOf(p), copy, false);
        if (last.copyState)
            last.opCopyState = 1;
        if (last.opCopyState)
            Xform_CollectTransformList();
        last.state = 3;
    }
    ShowFields(gTyped);
    if (s.oneShot && last.opCopyState)
        gBreakFlag = kBreakForCommand;
}

int16_t Xform_TranslatePass(const Pt3D p[2]) {
    XformLastOp& last = Xform_State().last;
    const int16_t copy = last.copyState ? 1 : 0;
    const int16_t ok = Xform_ApplyStep(copy ? kUndoCopy : kUndoMove, TranslationOf(p), copy);
    ShowFields(p[1] - p[0]);
    last.state = 3;
    last.opCopyState = copy;
    return ok;
}

void Xform_Translate() {
    XformShared& s = Xform_State();
    XformLastOp& last = s.last;
    last.copyState = 0;
    if (gAppContext)
        gAppContext->SetCallback2(Xform_CopyStateHook);
    bool picked = true;
    if (Select_Count(1) == 0) {
        picked = Xform_PickSelection(Text(kPickTemplate).c_str());
    } else if (Xform_GetFaceMode() != 0) {
        s.oneShot = 1;
        s.baseSolid = WalkFeatureChain(Select_FirstEntity(), 0, 0, 0);
        Xform_CollectFeatureFaces();
    }
    if (!picked || gBreakFlag) {
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        return;
    }
    ShowFields(Pt3D());
    last.state = 0;
    last.opCopyState = 0;
    last.undoNumber = -1;
    if (gAppContext)
        gAppContext->SetCallback1(Select_PickMoreHook);
    Xform_NewPass();
    while (!gBreakFlag) {
        Xform_CollectTransformList();
        MsgLine_Show(1, 0, Text(last.copyState ? kFirstCopy : kFirstMove).c_str());
        EVT_SetToolCursor(kCursorFirst);
        InputEvent input(2, 2);
        input.feedback = XformTranslate_OnRubberBand;
        input.userData = &gBand;  // so that a redraw of the window is told to the band
        input.Collect(1);
        EraseBand();
        if (gBreakFlag || input.count < 2)
            continue;
        const Pt3D p[2] = {input.RefPts(0), input.RefPts(1)};
        Xform_TranslatePass(p);
        Xform_NewPass();
        if (s.oneShot)
            break;
    }
    if (gAppContext) {
        gAppContext->SetCallback1(nullptr);
        gAppContext->SetCallback2(nullptr);
    }
    EntryBar_SetHandler(nullptr, 1);
    EVT_SetToolCursor(kCursorDone);
}
