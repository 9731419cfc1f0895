// The curve tool families: pop-ups, family loops and the steps the curve tools share.
#include "curve_tools/crv_tool_families.h"

#include "base/alert_sink.h"

#include <charconv>
#include <cstring>

#include "base/document_units.h"
#include "base/istring.h"
#include "curve_tools/crv_tool_break_join.h"
#include "curve_tools/corner_tools.h"
#include "curve_tools/crv_tool_circles.h"
#include "curve_tools/crv_tool_ellipses.h"
#include "curve_tools/crv_tool_lines.h"
#include "curve_tools/crv_tool_offset.h"
#include "curve_tools/crv_tool_parallel.h"
#include "curve_tools/crv_tool_points.h"
#include "curve_tools/crv_tool_sketch.h"
#include "curve_tools/crv_tool_slope.h"
#include "curve_tools/crv_tool_spline_edit.h"
#include "curve_tools/crv_tool_splines.h"
#include "curve_tools/crv_tool_trims.h"
#include "curve_tools/crv_tool_utils.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "select/palette_tools.h"
#include "select/select_tool.h"
#include "select/tool_popups.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"

namespace {

// Each pointer is null until its builder has run and stays null when the pop-up could not be
// created; the runners below allow for that.
PopUpClass* gLinesPopup = nullptr;
PopUpClass* gPointsPopup = nullptr;
PopUpClass* gArcsPopup = nullptr;
PopUpClass* gCirclesPopup = nullptr;
PopUpClass* gEllipsesPopup = nullptr;
PopUpClass* gSplinesPopup = nullptr;
PopUpClass* gTrimsPopup = nullptr;
PopUpClass* gCurveUtilsPopup = nullptr;
// Whether CrvTool_OpenUndo really opened a list, so that CrvTool_CloseUndo does not close one it
// did not open.
bool gUndoOpen = false;

constexpr uint32_t kLinesTitle = 318;
constexpr uint32_t kPointsTitle = 344;

// The position in this table is the item number the pop-up reports, so its order must match the
// tools array in CrvTool_RunLines. The same tie holds between the other item tables and their
// runners; adding an item means changing the table, the runner and the counts passed to both.
constexpr CrvToolItem kLineItems[] = {
    {400, 319, 320, "Single Line"},
    {127, 5724, 5725, "MidPoint Lines"},
    {401, 321, 322, "Connected Line"},
    {402, 323, 324, "Parallel"},
    {147, 325, 326, "Point"},
};

constexpr CrvToolItem kPointItems[] = {
    {147, 345, 346, "XYZ"},
    {148, 347, 348, "Along Curve"},
    {149, 349, 350, "On Surface"},
    {204, 351, 352, "HOT Button"},
};

constexpr uint32_t kCirclesTitle = 197;
constexpr uint32_t kArcsTitle = 206;

constexpr CrvToolItem kCircleItems[] = {
    {7000, 198, 199, "Center Point"},
    {7001, 200, 201, "Opposite Point"},
    {7002, 202, 203, "3-Point"},
    {7003, 204, 205, "Tangent Point"},
};

constexpr CrvToolItem kArcItems[] = {
    {7004, 207, 208, "Center Point"},
    {7005, 209, 210, "3-Point"},
    {7006, 211, 212, "Tangent Point"},
};

constexpr uint32_t kEllipsesTitle = 287;
constexpr uint32_t kSplinesTitle = 386;

// Positions 0 to 3 are ellipses and 4 to 6 conics, the same numbers the ellipse tools pass to
// RunTool.
constexpr CrvToolItem kEllipseItems[] = {
    {8000, 288, 289, "Center"},      {8001, 290, 291, "Diag"},
    {8002, 292, 293, "3-Pts"},       {8003, 294, 295, "Major"},
    {603, 300, 301, "Conic-2:Pts"},  {604, 298, 299, "Conic-3:Pts"},
    {605, 296, 297, "Conic-4:Pts"},
};

constexpr CrvToolItem kSplineItems[] = {
    {705, 387, 388, "BSpline"},    {706, 389, 390, "Vector"},
    {221, 399, 400, "Bezier"},     {294, 4586, 4587, "Sketch"},
    {707, 397, 398, "Helix"},      {701, 391, 392, "Add Point"},
    {702, 393, 394, "Remove Point"}, {703, 395, 396, "Set Slope"},
    {255, 2183, 2184, "Elevate Curve"}, {293, 4580, 4585, "Fair Spline"},
};

constexpr uint32_t kTrimsTitle = 424;

// CrvTool_RunTrims switches on these positions directly instead of using an array of functions.
constexpr CrvToolItem kTrimItems[] = {
    {207, 425, 426, "Simple Trim"},  {208, 427, 428, "Relimit Trim"},
    {209, 429, 430, "Segment"},      {210, 431, 432, "Divide"},
    {211, 433, 434, "Corner Trim"},  {1601, 435, 436, "Break Location"},
    {142, 437, 438, "Join Curve"},
};

constexpr uint32_t kCurveUtilsTitle = 245;

constexpr CrvToolItem kCurveUtilItems[] = {
    {1800, 246, 247, "Offset Curve"},  {212, 248, 249, "Extrude Curve"},
    {213, 250, 251, "Revolve Curve"}, {1608, 252, 253, "Project Curve"},
    {215, 2126, 2125, "Explode curve"},
};

// The tool tables hold functions without arguments, so these two fix the mode of the shared
// three-point tool.
void CircleThreePoint() { CrvTool_Circle3Point(1); }
void ArcThreePoint() { CrvTool_Circle3Point(0); }

void Idle() { EVT_IdleUntilCommand(); }

}  // namespace

PopUpClass* CrvTool_LinesPopup() { return gLinesPopup; }
PopUpClass* CrvTool_PointsPopup() { return gPointsPopup; }

// Builds a pop-up from a table of count items, looking up their texts by id. The result is null
// when creation fails, and callers must test it before using it.
PopUpClass* CrvTool_BuildFamilyPopup(int16_t parent, const CrvToolItem* items, int count,
                                     uint32_t titleText, int32_t itemKind) {
    auto* popup = new PopUpClass(2, itemKind, 3, 1, 100, 100);
    popup->SetCellSize(1, 30, 24);
    for (int i = 0; i < count; ++i)
        popup->AddItem({items[i].icon, CrvTool_Text(items[i].nameText),
                        CrvTool_Text(items[i].tipText), items[i].keyName});
    // A negative parent leaves the pop-up unattached, as for the points family; otherwise it hangs
    // on that item of the Tools palette.
    if (parent >= 0)
        popup->AttachToParent(kToolsPaletteId, parent, parent);
    popup->SetTitle(CrvTool_Text(titleText));
    // Nothing else takes over a pop-up that could not be created, so it is deleted here.
    if (!popup->Create(0)) {
        delete popup;
        return nullptr;
    }
    return popup;
}

void CrvTool_BuildLinesPopup() {
    gLinesPopup = CrvTool_BuildFamilyPopup(1, kLineItems, 5, kLinesTitle, POPUP_SKINNED);
    // Runs whether or not the pop-up could be made, as do the setup calls at the end of the other
    // builders.
    CrvTool_ResetLineRecord();
}

void CrvTool_BuildPointsPopup() {
    gPointsPopup = CrvTool_BuildFamilyPopup(-1, kPointItems, 4, kPointsTitle, POPUP_ICONS);
}

void CrvTool_BuildCirclesPopup() {
    gCirclesPopup = CrvTool_BuildFamilyPopup(3, kCircleItems, 4, kCirclesTitle, POPUP_SKINNED);
    if (gCirclesPopup)
        gCirclesPopup->SetName("Circle:");
}

void CrvTool_BuildArcsPopup() {
    gArcsPopup = CrvTool_BuildFamilyPopup(2, kArcItems, 3, kArcsTitle, POPUP_SKINNED);
    if (gArcsPopup)
        gArcsPopup->SetName(CrvTool_Text(kArcsTitle));
    // The arcs and circles share one remembered radius, so this default serves both families.
    CircleTool_SetMetricRadius();
}

void CrvTool_BuildEllipsesPopup() {
    gEllipsesPopup = CrvTool_BuildFamilyPopup(4, kEllipseItems, 7, kEllipsesTitle, POPUP_SKINNED);
    if (gEllipsesPopup)
        gEllipsesPopup->SetName("Ellipse:");
    // The ellipse tools keep their typed radii in their own state; this sets them for the
    // document's unit when the pop-up is built.
    EllipseTool_SetMetricRadii();
}

void CrvTool_BuildSplinesPopup() {
    gSplinesPopup = CrvTool_BuildFamilyPopup(6, kSplineItems, 10, kSplinesTitle, POPUP_SKINNED);
    if (gSplinesPopup)
        gSplinesPopup->SetName("Spline:");
    HelixTool_SetUnitDefaults();
}

void CrvTool_BuildCurveUtilsPopup() {
    gCurveUtilsPopup =
        CrvTool_BuildFamilyPopup(11, kCurveUtilItems, 5, kCurveUtilsTitle, POPUP_SKINNED);
    if (gCurveUtilsPopup)
        gCurveUtilsPopup->SetName("CrvUtls:");
    CrvUtils_SetUnitDefaults();
}

void CrvTool_BuildTrimsPopup() {
    gTrimsPopup = CrvTool_BuildFamilyPopup(10, kTrimItems, 7, kTrimsTitle, POPUP_SKINNED);
    Trims_SetDefaultTolerance();
}

// Repeats the pop-up's current tool until the break flag is raised. A tool is expected to return
// once the flag is set; PopUp_ResolveCancel then runs before the loop tests the flag again.
void CrvTool_RunFamily(PopUpClass* popup, const CrvToolFn* tools, int count,
                       bool emptySelection) {
    // The selection is dropped once, before the first tool, and not again between rounds.
    if (emptySelection && gSelect)
        gSelect->DeselectAll(1);
    while (!gBreakFlag) {
        // Read afresh every round, because the user may have picked another item while the last
        // tool ran.
        const int16_t item = popup ? popup->GetCurrentItem() : -1;
        // With no pop-up, an item out of range or an empty table entry, the program idles until a
        // command instead of calling through a bad pointer.
        if (tools && item >= 0 && item < count && tools[item])
            tools[item]();
        else
            Idle();
        // Without a pop-up there is no item to follow, so one idle round is all.
        if (!popup)
            break;
        PopUp_ResolveCancel(popup);
    }
}

// ---- the families' runners ------------------------------------------------------------------

void CrvTool_RunLines() {
    // The last entry is a whole family of its own, so picking Point in the lines pop-up runs the
    // points family nested inside this one.
    static const CrvToolFn tools[] = {CrvTool_SingleLine, CrvTool_MidPointLines,
                                      CrvTool_ConnectedLine, CrvTool_ParallelLine,
                                      CrvTool_RunPoints};
    PaletteTools_Enter("CrvTool_RunLines");
    // Comes before the loop, so its work is done by the time the first line tool starts.
    CrvTool_LinesFirstRun();
    CrvTool_RunFamily(gLinesPopup, tools, 5, true);
    PaletteTools_Leave();
}

void CrvTool_RunArcs() {
    static const CrvToolFn tools[] = {CrvTool_ArcCenterPoint, ArcThreePoint, CrvTool_ArcTangent};
    PaletteTools_Enter("CrvTool_RunArcs");
    CrvTool_RunFamily(gArcsPopup, tools, 3, true);
    PaletteTools_Leave();
}

void CrvTool_RunCircles() {
    // CircleThreePoint stands in for CrvTool_Circle3Point because the table cannot pass the mode
    // argument.
    static const CrvToolFn tools[] = {CrvTool_CircleCenterPoint, CrvTool_CircleOppositePoint,
                                      CircleThreePoint, CrvTool_CircleTangent};
    PaletteTools_Enter("CrvTool_RunCircles");
    CrvTool_RunFamily(gCirclesPopup, tools, 4, true);
    PaletteTools_Leave();
}
void CrvTool_RunEllipses() {
    // Same order as kEllipseItems; a swap here would start a tool other than the one its icon
    // shows.
    static const CrvToolFn tools[] = {CrvTool_EllipseCenter, CrvTool_EllipseDiag,
                                      CrvTool_Ellipse3Pts,   CrvTool_EllipseMajor,
                                      CrvTool_Conic2Pts,     CrvTool_Conic3Pts,
                                      CrvTool_Conic4Pts};
    PaletteTools_Enter("CrvTool_RunEllipses");
    CrvTool_RunFamily(gEllipsesPopup, tools, 7, true);
    PaletteTools_Leave();
}

void CrvTool_RunSplines() {
    static const CrvToolFn tools[] = {CrvTool_BSpline,     CrvTool_VectorSpline, CrvTool_Bezier,
                                      CrvTool_SketchSpline, CrvTool_Helix,       CrvTool_AddPoint,
                                      CrvTool_RemovePoint, CrvTool_SetSlope,     CrvTool_ElevateCurve,
                                      CrvTool_FairSpline};
    PaletteTools_Enter("CrvTool_RunSplines");
    CrvTool_RunFamily(gSplinesPopup, tools, 10, true);
    PaletteTools_Leave();
}
// A single-run family: the current tool once; the Tools palette's loop calls it again. Corner
// Trim (item 4) is the corner tools' (curve_tools/corner_tools.h).
void CrvTool_RunTrims() {
    // A missing pop-up gives -1, which falls to the default case and idles.
    const int16_t item = gTrimsPopup ? gTrimsPopup->GetCurrentItem() : -1;
    PaletteTools_Enter("CrvTool_RunTrims");
    switch (item) {
    // The first three items share one function and are told apart by the item number.
    case 0: case 1: case 2: CrvTool_TrimSegment(item); break;
    case 3: CrvTool_Divide(); break;
    case 5: CrvTool_BreakLocation(); break;
    case 6: CrvTool_JoinCurve(); break;
    case 4: CornerTool_CornerTrim(gTrimsPopup); break;
    default: EVT_IdleUntilCommand(); break;
    }
    PaletteTools_Leave();
}
// A single-run family: the current tool once; the Tools palette's loop calls it again.
void CrvTool_RunCurveUtils() {
    static const CrvToolFn tools[] = {CrvTool_OffsetCurve, CrvTool_ExtrudeCurve,
                                      CrvTool_RevolveCurve, CrvTool_ProjectCurve,
                                      CrvTool_ExplodeCurve};
    const int16_t item = gCurveUtilsPopup ? gCurveUtilsPopup->GetCurrentItem() : -1;
    PaletteTools_Enter("CrvTool_RunCurveUtils");
    // Offset and explode start with nothing selected; the other three keep the selection the user
    // made beforehand.
    if ((item == 0 || item == 4) && gSelect)
        gSelect->DeselectAll(1);
    // 5 is the size of the array above; anything outside it, including -1 for a missing pop-up,
    // idles.
    if (item >= 0 && item < 5)
        tools[item]();
    else
        EVT_IdleUntilCommand();
    PaletteTools_Leave();
}

// ---- shared steps ---------------------------------------------------------------------------

std::string CrvTool_Text(uint32_t id) {
    // Without a string table every text is empty, so callers need no check of their own.
    if (!gIString)
        return std::string();
    const char* t = gIString->GetString(id);
    // The text is copied before ReleaseString, so the result does not depend on the table's
    // buffer.
    std::string s = t ? t : "";
    gIString->ReleaseString(id);
    return s;
}

// Text id 0 clears the line of that kind. The temporary string lives until the call returns, so
// its pointer stays good for the whole call.
void CrvTool_Show(int16_t kind, uint32_t textId) {
    MsgLine_Show(kind, 0, textId ? CrvTool_Text(textId).c_str() : "");
}

// In inches: 10 mm and 1 cm both give about 0.394, any other unit gives 1.
double CrvTool_DefaultUnitLength() {
    const int16_t unit = GetCurrentUnit();
    if (unit == kUnitMillimeters)
        return UnitsToInches(10.0, kUnitMillimeters);
    if (unit == kUnitCentimeters)
        return UnitsToInches(1.0, kUnitCentimeters);
    return 1.0;
}

// Returns 0.0 both for a typed zero and for a failure, so callers that care must look at parsed.
double CrvTool_ParseField(const char* text, bool* parsed) {
    if (parsed)
        *parsed = false;
    if (!text)
        return 0.0;
    const char* p = text;
    // At most 255 characters are looked at, so a field without a terminator is not read beyond
    // that.
    const char* end = text + strnlen(text, 255);
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped first: "
    // +2.5" gives 2.5.
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    double value = 0.0;
    // from_chars always uses a decimal point, whatever the locale, and stops at the first
    // character that does not fit: "12.5 mm" gives 12.5 and "3,5" gives 3. A number too large for
    // a double is an error and leaves parsed false.
    const auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc())
        return 0.0;
    if (parsed)
        *parsed = true;
    return value;
}

// Fills at most 10 labels and ignores further ids. The pointers lead into this object's own text
// array, so they are good only as long as it lives.
void CrvToolLabels::Set(int count, const uint32_t* ids) {
    for (int i = 0; i < count && i < 10; ++i) {
        const std::string s = CrvTool_Text(ids[i]);
        std::strncpy(text[i], s.c_str(), 255);
        // strncpy writes no terminator when the text has 255 characters or more, so it is set by
        // hand.
        text[i][255] = '\0';
        ptr[i] = text[i];
    }
}

// The pointer is first looked for in the document's list, and the entity is then read through the
// node found. Deleted entities can still be in the list, hence the second test. Without a document
// nothing is live.
bool CrvTool_IsLive(const void* entity) {
    if (!entity || !DocEntities())
        return false;
    EntListElement* node = DocEntities()->Find(static_cast<const EntData*>(entity));
    return node && node->GetEnt() && !node->GetEnt()->IsDeleted(255);
}

// The bar may still hold an entity that has since been deleted; this gives null for it, so
// handlers can use the result after a null test.
EntData* CrvTool_EntryEntity() {
    void* e = EntryBar_GetEntity();
    return CrvTool_IsLive(e) ? static_cast<EntData*>(e) : nullptr;
}

// Used as open, UndoAction, close. The list itself may refuse, and its answer is kept for
// CrvTool_CloseUndo.
void CrvTool_OpenUndo(uint32_t textId) {
    if (UndoList* u = DocUndo())
        gUndoOpen = u->InitList(CrvTool_Text(textId).c_str(), 1);
}

void CrvTool_CloseUndo() {
    if (gUndoOpen && DocUndo())
        DocUndo()->CloseList();
    // Cleared in any case, so a second close does nothing.
    gUndoOpen = false;
}

// Without an application context it answers 0, which the Control hooks do not take for a press.
int32_t CrvTool_ControlTime() {
    return gAppContext ? gAppContext->inputCells[kCellCtrl] : 0;
}

// The two Reset calls enclose the drawing and belong together; an early return between them would
// leave out the second.
void CrvTool_DrawUnderFeedback(EntData* entity) {
    if (!entity)
        return;
    DraftAsst::Reset(11);
    entity->Draw(1);
    DraftAsst::Reset(10);
}

// Returns the families to their state at start-up by clearing the pointers here and calling the
// reset of each tool group. An undo step still marked open is forgotten, not closed.
void CrvTool_ResetFamilies() {
    // The pop-ups belong to the pop-up table, which its own reset empties.
    gLinesPopup = gPointsPopup = gArcsPopup = gCirclesPopup = nullptr;
    gEllipsesPopup = gSplinesPopup = gTrimsPopup = gCurveUtilsPopup = nullptr;
    gUndoOpen = false;
    CrvTool_ResetLineTools();
    CrvTool_ResetPointTools();
    CrvTool_ResetCircleTools();
    CrvTool_ResetEllipseTools();
    CrvTool_ResetParallelTool();
    CrvTool_ResetSplineTools();
    CrvTool_ResetSplineEditTools();
    CrvTool_ResetOffsetTool();
    CrvTool_ResetUtilTools();
    CrvTool_ResetTrimTools();
    CrvTool_ResetBreakJoinTools();
}

namespace {

// Passes the three value edits on to the point, line and circle tools, so code that knows just the
// CurveValueEditor interface can reach them. It holds no state.
class CurveToolsEditor : public CurveValueEditor {
public:
    void EditPoint(EntData* point) override { CrvTool_EditPoint(point); }
    void EditLine(EntData* line) override { CrvTool_EditLine(line); }
    void EditCircle(EntData* circle) override { CrvTool_EditCircleEntity(circle); }
};

} // namespace

// The editor is made on the first call and lives until the program ends, so the reference may be
// kept and must not be deleted.
CurveValueEditor& CrvTool_ValueEditor() {
    static CurveToolsEditor editor;
    return editor;
}
