// The corner tools: the "Corner:" pop-up and its dispatch, the two-curve loops of Fillet 2,
// Chamfer and Chamfer Ang with their typed redo and Ctrl hooks, Fillet 3, and Corner Trim.
#include "curve_tools/corner_tools.h"

#include <string>

#include "base/document_units.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/circles/circle_class.h"
#include "curves/corner_geometry.h"
#include "curves/curve_class.h"
#include "curves/curve_nearest_points.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "select/corner_pick.h"
#include "select/palette_tools.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"

namespace {

constexpr uint32_t kCornerTitle = 633;
constexpr int16_t kArrowCursor = 38;
constexpr uint8_t kLengthField = 11;
constexpr uint8_t kAngleField = 4;

// The row order is fixed by CornerToolDispatch, which switches on the item's index 0 to 3; moving
// a row means moving its case.
const CrvToolItem kCornerItems[4] = {
    {1300, 635, 634, "Fillet 2"},
    {1301, 637, 636, "Fillet 3"},
    {1302, 639, 638, "Chamfer"},
    {1303, 641, 640, "Chamfer Ang"},
};

enum class Kind { Fillet, Chamfer, ChamferAng };

// What tells the three two-curve tools apart.
struct ToolSpec {
    Kind kind;
    // How many entries of labels and fieldKinds are in use; the one-field tools leave the second
    // at 0.
    int fieldCount;
    uint32_t labels[2];
    uint8_t fieldKinds[2];
    int16_t cursor;
    uint32_t passPrompt[2];    // trim, no trim
    uint32_t secondPrompt[2];  // trim, no trim
    int16_t pickKind;
    // Undo text for a corner made by picking; redoUndo names the step when a typed value makes the
    // corner again.
    uint32_t pickUndo;
    uint32_t redoUndo;
    // Start value of ctrlSeen. It differs from -1 and 0, which TwoCurveCtrl takes as Ctrl
    // released.
    int32_t ctrlStart;
    EntryBarHandler valueHook;
    int16_t (*ctrlHook)(int16_t);
};

const ToolSpec kFillet2 = {Kind::Fillet,       1,   {612, 0},   {kLengthField, 0},
                           92,                 {615, 613},  {614, 2081},
                           kCornerPickFillet,  616, 611,     -3,
                           CornerTool_Fillet2ValueHook,      CornerTool_Fillet2CtrlHook};
const ToolSpec kChamfer = {Kind::Chamfer,      1,   {618, 0},   {kLengthField, 0},
                           95,                 {620, 2083}, {619, 2082},
                           kCornerPickChamfer, 621, 617,     -4,
                           CornerTool_ChamferValueHook,      CornerTool_ChamferCtrlHook};
const ToolSpec kChamferAng = {Kind::ChamferAng, 2,  {618, 623}, {kLengthField, kAngleField},
                              95,               {625, 2085}, {624, 2084},
                              kCornerPickChamfer, 626, 622,  -5,
                              CornerTool_ChamferAngValueHook, CornerTool_ChamferAngCtrlHook};

// Links the picking loop with the value hooks: CornerStep leaves the curves and the middle point
// of the last corner here, and ApplyValue reads them to make that corner again.
CornerToolSettings gSettings;
PopUpClass* gCornerPopup = nullptr;
// The undo step of the corner made last: a typed value redoes that corner only while it is
// still the newest step, so that no other work is ever undone in its place.
const UndoCommand* gLastStep = nullptr;

// The value of the first entry field, which CornerStep also uses to recognise a sharp corner.
double FirstValue(const ToolSpec& spec) {
    return spec.kind == Kind::Fillet ? gSettings.filletRadius : gSettings.chamferDistance;
}

void ShowFields(const ToolSpec& spec) {
    CrvToolLabels labels;
    labels.Set(spec.fieldCount, spec.labels);
    // Both values are always filled in; fieldCount decides how many the entry bar takes.
    const double values[2] = {FirstValue(spec), gSettings.chamferAngle};
    EntryBar_SetFields(spec.fieldCount, labels.ptr, values, spec.fieldKinds);
}

void GivePen(EntData* e) {
    const RGB8 c = gEntityDefaults.pen.GetColor();
    e->SetPenRecord(&c);
}

// The corner of the tool from two curves: the new arc or line (null for none).
EntData* MakeCorner(const ToolSpec& spec, CurveClass* first, CurveClass* second, const Pt3D& mid,
                    const Pt3D picks[2]) {
    // Read at the moment the corner is made, so a Ctrl change during the picks still counts.
    const uint8_t mode = Corner_Shared().trimMode;
    switch (spec.kind) {
    case Kind::Fillet:
        return Corner_FilletCurves(first, second, gSettings.filletRadius, mid, picks, mode);
    case Kind::Chamfer:
        // The plain chamfer passes 0.0 where Chamfer Ang passes its angle; otherwise the two calls
        // are the same.
        return Corner_ChamferCurves(first, second, gSettings.chamferDistance, 0.0, mid, picks,
                                    mode);
    case Kind::ChamferAng:
        return Corner_ChamferCurves(first, second, gSettings.chamferDistance,
                                    gSettings.chamferAngle, mid, picks, mode);
    }
    return nullptr;
}

// One corner as one undo step: the curves' points kept first (the computation may extend
// them), the new entity added and recorded. The group is dropped when nothing was made,
// except for a sharp corner, which makes nothing but trims.
EntData* CornerStep(const ToolSpec& spec, uint32_t undoText, CurveClass* first,
                    CurveClass* second, const Pt3D& mid, const Pt3D picks[2]) {
    // Without an open undo group nothing is touched, and the caller sees null as for a corner that
    // could not be made.
    UndoList* undo = DocUndo();
    if (!undo || !undo->InitList(CrvTool_Text(undoText).c_str(), 1))
        return nullptr;
    first->UndoAction(1, 0);
    second->UndoAction(1, 0);
    EntData* made = MakeCorner(spec, first, second, mid, picks);
    if (made) {
        GivePen(made);
        DocEntities()->Add(made);
        made->UndoAction(3, 0);
        CrvTool_DrawUnderFeedback(made);
        // Remembered only on success, so a failed try leaves the data of the last good corner in
        // place for a typed value.
        gSettings.lastCurves[0] = first;
        gSettings.lastCurves[1] = second;
        gSettings.lastMid = mid;
        Corner_Shared().remembered[0] = picks[0];
        Corner_Shared().remembered[1] = picks[1];
    }
    const int16_t kept = undo->CloseList();
    // With radius 0.5 and no arc made, the group holds no useful work and is discarded. With
    // radius 0 the missing arc is expected, and the group stays so that the trims can be undone.
    // If CloseList answers 0, nothing is discarded.
    if (!made && FirstValue(spec) != 0.0 && kept)
        undo->DiscardTopUndo();
    // Taken after CloseList, when the group just closed is the newest step; ApplyValue compares
    // against this pointer.
    if (made)
        gLastStep = undo->TopUndoCmd();
    return made;
}

void ShowPrompt(int16_t kind, uint32_t id) { MsgLine_Show(kind, 0, CrvTool_Text(id).c_str()); }

void RunTwoCurveTool(const ToolSpec& spec) {
    ShowFields(spec);
    // The entry bar and the application context call these hooks while the loop waits for picks.
    // Both are taken out again after the loop, or they would go on acting for a tool that has
    // ended.
    EntryBar_SetHandler(spec.valueHook, 1);
    if (gAppContext)
        gAppContext->SetCallback2(spec.ctrlHook);
    // The mode is shared with the other corner tools, so each run sets it afresh instead of
    // inheriting no trim.
    Corner_Shared().trimMode = kCornerTrim;
    gSettings.ctrlSeen = spec.ctrlStart;
    // Kept for the whole run, because the picks receive bare pointers into these strings.
    const std::string second[2] = {CrvTool_Text(spec.secondPrompt[0]),
                                   CrvTool_Text(spec.secondPrompt[1])};
    EntData* made = nullptr;
    // The tool runs until the break flag is set; a pick that yields no pair of curves just starts
    // the next pass, where the flag is tested again.
    while (!gBreakFlag) {
        EVT_SetToolCursor(spec.cursor);
        if (spec.kind == Kind::Fillet)
            gSettings.ctrlSeen = spec.ctrlStart;
        // The prompt follows the mode that the Ctrl hook left.
        const bool trim = Corner_Shared().trimMode == kCornerTrim;
        ShowPrompt(1, spec.passPrompt[trim ? 0 : 1]);
        // The last corner may have been undone or deleted since, so it is offered to the entry bar
        // only while it is live.
        if (made && CrvTool_IsLive(made))
            EntryBar_SetEntity(made);
        CornerPick pick;
        if (!Corner_PickTwoCurves(spec.pickKind, &pick, second[0].c_str(), second[1].c_str(),
                                  gCornerPopup))
            continue;
        // A null answer keeps made on the earlier corner.
        if (EntData* e = CornerStep(spec, spec.pickUndo, pick.first, pick.second, pick.mid,
                                    pick.pick)) {
            made = e;
            ShowFields(spec);
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    EntryBar_SetHandler(nullptr, 1);
    EVT_SetToolCursor(kArrowCursor);
}

// The typed value of a two-curve tool: stored; on Enter the corner made last is made again.
void ApplyValue(const ToolSpec& spec, const char* texts, int16_t reason) {
    bool parsed = false;
    const double value = CrvTool_ParseField(texts, &parsed);
    // A fillet takes 0, which makes a sharp corner, but no negative radius. A chamfer refuses
    // exactly 0.
    const bool refused = !parsed || (spec.kind == Kind::Fillet ? value < 0.0 : value == 0.0);
    // Nothing has been stored yet, so showing the fields again puts the old values back.
    if (refused) {
        Win_Beep();
        ShowFields(spec);
        return;
    }
    if (spec.kind == Kind::Fillet)
        gSettings.filletRadius = value;
    else
        gSettings.chamferDistance = value;
    if (spec.kind == Kind::ChamferAng) {
        bool angleParsed = false;
        // The second field's text starts kEntryBarTextSize characters after the first. An angle
        // that cannot be parsed keeps the old one, though the distance above is already stored.
        const double angle = CrvTool_ParseField(texts + kEntryBarTextSize, &angleParsed);
        if (angleParsed)
            gSettings.chamferAngle = angle;
    }
    // With this reason the value is only stored for the next corner; the last one is left as it
    // is.
    if (reason == 1)
        return;
    EntData* last = EntryBar_GetEntity(1);
    CurveClass* first = gSettings.lastCurves[0];
    CurveClass* second = gSettings.lastCurves[1];
    // The top-step comparison guards the undo below: if anything was done after the corner,
    // undoing would take back that work instead.
    if (last && CrvTool_IsLive(last) && first && second && DocUndo() &&
        DocUndo()->TopUndoCmd() == gLastStep) {
        // Undo first, then build again: after a corner of radius 0.5, typing 1 removes that arc,
        // brings the curves back to their recorded points and fillets them with radius 1. Without
        // the undo, the new corner would be computed from curves already trimmed for the old one.
        Undo_DoUndo(0);
        // Copied out, since CornerStep writes the remembered picks again.
        const Pt3D picks[2] = {Corner_Shared().remembered[0], Corner_Shared().remembered[1]};
        if (CrvTool_IsLive(first) && CrvTool_IsLive(second))
            CornerStep(spec, spec.redoUndo, first, second, gSettings.lastMid, picks);
    }
    ShowFields(spec);
}

// The Ctrl gesture of a two-curve tool: held, no trim; released, trim again.
int16_t TwoCurveCtrl(const ToolSpec& spec) {
    const int32_t state = CrvTool_ControlTime();
    // Chooses the prompt for the curve now awaited: the second once the first has been picked.
    const bool second = Corner_PickHasFirst();
    if (state == -1 || state == 0) {
        Corner_Shared().trimMode = kCornerTrim;
        ShowPrompt(1, second ? spec.secondPrompt[0] : spec.passPrompt[0]);
    } else if (state != gSettings.ctrlSeen) {
        // Noting the state keeps repeated calls with the same value from showing the prompt again.
        gSettings.ctrlSeen = state;
        Corner_Shared().trimMode = kCornerNoTrim;
        ShowPrompt(4, second ? spec.secondPrompt[1] : spec.passPrompt[1]);
    }
    return 0;
}

}  // namespace

CornerToolSettings& CornerTool_Settings() { return gSettings; }
PopUpClass* CornerTool_Popup() { return gCornerPopup; }

void CornerToolPopup() {
    gCornerPopup = CrvTool_BuildFamilyPopup(9, kCornerItems, 4, kCornerTitle, POPUP_SKINNED);
    if (gCornerPopup)
        gCornerPopup->SetName("Corner:");
    // Lengths are held in inches. These defaults stay unless the unit is millimetres or
    // centimetres; then both become 10 mm or 1 cm, the same length of about 0.394 inches. The unit
    // is looked at here only, not when it changes later.
    gSettings.filletRadius = 0.5;
    gSettings.chamferDistance = 0.25;
    const int16_t unit = GetCurrentUnit();
    if (unit == kUnitMillimeters)
        gSettings.filletRadius = gSettings.chamferDistance = UnitsToInches(10.0, kUnitMillimeters);
    else if (unit == kUnitCentimeters)
        gSettings.filletRadius = gSettings.chamferDistance = UnitsToInches(1.0, kUnitCentimeters);
}

void CornerToolDispatch() {
    // Runs before the tool starts, so an old selection does not carry over into its picks.
    if (gSelect)
        gSelect->DeselectAll(1);
    PaletteTools_Enter("CornerToolDispatch");
    // Without a pop-up the index is -1, which leads to the idle wait in the default case. Each
    // tool returns when its loop ends, so PaletteTools_Leave always pairs with the Enter above.
    switch (gCornerPopup ? gCornerPopup->GetCurrentItem() : -1) {
    case 0: CornerTool_Fillet2(); break;
    case 1: CornerTool_Fillet3(); break;
    case 2: CornerTool_Chamfer(); break;
    case 3: CornerTool_ChamferAng(); break;
    default: EVT_IdleUntilCommand(); break;
    }
    PaletteTools_Leave();
}

void CornerTool_Fillet2() { RunTwoCurveTool(kFillet2); }
void CornerTool_Chamfer() { RunTwoCurveTool(kChamfer); }
void CornerTool_ChamferAng() { RunTwoCurveTool(kChamferAng); }

// An entry bar handler is not told which tool it serves, so each tool has its own function that
// binds its ToolSpec. The Ctrl hooks below do the same.
void CornerTool_Fillet2ValueHook(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                                 int16_t, int16_t reason) {
    ApplyValue(kFillet2, texts, reason);
}
void CornerTool_ChamferValueHook(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                                 int16_t, int16_t reason) {
    ApplyValue(kChamfer, texts, reason);
}
void CornerTool_ChamferAngValueHook(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t*, int16_t, int16_t reason) {
    ApplyValue(kChamferAng, texts, reason);
}

int16_t CornerTool_Fillet2CtrlHook(int16_t) { return TwoCurveCtrl(kFillet2); }
int16_t CornerTool_ChamferCtrlHook(int16_t) { return TwoCurveCtrl(kChamfer); }
int16_t CornerTool_ChamferAngCtrlHook(int16_t) { return TwoCurveCtrl(kChamferAng); }

// Sets Fillet 3's own flag, not the shared trim mode; the flag is read only after three curves are
// picked and an arc is found.
int16_t CornerTool_Fillet3CtrlHook(int16_t code) {
    const int32_t state = CrvTool_ControlTime();
    if (code == 0 && state == -1) {
        MsgLine_Show(5, 0, "");
        gSettings.fillet3NoTrim = 0;
    } else if (state != gSettings.ctrlSeen) {
        gSettings.ctrlSeen = state;
        ShowPrompt(4, 627);
        gSettings.fillet3NoTrim = 1;
    }
    return 0;
}

void CornerTool_Fillet3() {
    gSettings.fillet3NoTrim = 0;
    ShowPrompt(1, 628);
    gSettings.ctrlSeen = -2;
    if (gAppContext)
        gAppContext->SetCallback2(CornerTool_Fillet3CtrlHook);
    while (!gBreakFlag) {
        EVT_SetToolCursor(100);
        // Fresh for each pass, so no curve from an earlier pick is carried over.
        CurveClass* curves[3] = {nullptr, nullptr, nullptr};
        Pt3D picks[3];
        if (Corner_PickThreeCurves(curves, picks, gCornerPopup)) {
            if (gSelect)
                gSelect->DeselectAll(1);
            // An array of CurveClass pointers does not convert to one of EntData pointers, so each
            // pointer is converted by itself.
            EntData* const asEntities[3] = {curves[0], curves[1], curves[2]};
            Pt3D centre, tangents[3];
            // Yields the three points where the circle touches the curves; the arc is built from
            // these, and the trimming uses them too.
            if (CircleTangentToThreeCurves(asEntities, picks, &centre, tangents)) {
                auto* arc = new CircleClass();
                arc->SetSubType(4);
                arc->AssignPts(tangents, 3);
                // The group is opened last, so an arc that fails Changed() leaves no empty undo
                // step.
                if (arc->Changed() && DocUndo() &&
                    DocUndo()->InitList(CrvTool_Text(629).c_str(), 1)) {
                    if (!gSettings.fillet3NoTrim)
                        Corner_TrimToThreeCurveArc(tangents, curves);
                    GivePen(arc);
                    // From here the arc belongs to the document's list and must not be deleted.
                    DocEntities()->Add(arc);
                    CrvTool_DrawUnderFeedback(arc);
                    arc->UndoAction(3, 0);
                    DocUndo()->CloseList();
                } else {
                    // The arc was never added to the document, so this function still owns it.
                    delete arc;
                }
            }
        }
        if (gSelect)
            gSelect->SelectLast();
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
    EVT_SetToolCursor(kArrowCursor);
}

void CornerTool_CornerTrim(PopUpClass* trims) {
    // Serves as the prompt both with and without trimming, since this tool has just the one mode.
    const std::string prompt = CrvTool_Text(630);
    // Clears a no-trim mode left by another corner tool; no Ctrl hook is installed here to change
    // it.
    Corner_Shared().trimMode = kCornerTrim;
    while (!gBreakFlag) {
        EVT_SetToolCursor(98);
        ShowPrompt(1, 631);
        CornerPick pick;
        if (!Corner_PickTwoCurves(kCornerPickTrim, &pick, prompt.c_str(), prompt.c_str(), trims))
            continue;
        if (!DocUndo() || !DocUndo()->InitList(CrvTool_Text(632).c_str(), 1))
            continue;
        // Both curves are recorded before the call that changes them, so undo can restore their
        // points.
        pick.first->UndoAction(1, 0);
        pick.second->UndoAction(1, 0);
        // Radius 0 with the sharp mode trims the two curves to their corner and adds no entity, so
        // the result is not used.
        Corner_FilletCurves(pick.first, pick.second, 0.0, pick.mid, pick.pick, kCornerSharp);
        DocUndo()->CloseList();
    }
    EVT_SetToolCursor(kArrowCursor);
}

// Afterwards CornerToolDispatch finds no pop-up and only idles until CornerToolPopup builds one
// and sets the default lengths again.
void CornerTool_Reset() {
    gSettings = CornerToolSettings();
    gLastStep = nullptr;
    gCornerPopup = nullptr;
}
