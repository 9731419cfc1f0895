// The Polygon pop-up's tools: rectangles with their method buttons, regular polygons and stars
// drawn with a rubber band, each finished as one undo step; the lines option, Ctrl copies and
// the typed values the tools share.
#include "curve_tools/poly_tools.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/document_units.h"
#include "base/win_folders.h"
#include "constraints/sketch_mode.h"
#include "curve_tools/crv_tool_families.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/poly_class.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "math/matrix3d.h"
#include "menus/popup_class.h"
#include "select/palette_tools.h"
#include "select/tool_popups.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "workplane/cp_class.h"

namespace {

// State shared by the tools, the entry-bar handlers and the Ctrl hook. lastPolygon and madeLines
// point at entities the document holds, so nothing here deletes them, and the lines are tested
// with CrvTool_IsLive before each later use.
PolyToolState gState;
// True while the band's last drawing stands on the screen. Draw(-2) may run only when this is set,
// so every new input starts by clearing it.
bool gBandShown = false;
int32_t gCtrlSeen = -2;      // the Ctrl press the tool hook last acted on
int32_t gCopyCtrlSeen = -2;  // the one the copy mode last saw
bool gCopiesDone = false;

constexpr uint32_t kTextUndo = 644;
constexpr uint32_t kTextRegularUndo = 646;
constexpr uint32_t kTextRectangleUndo = 649;
constexpr uint32_t kTextCopies = 650;
constexpr uint32_t kTextFailed = 654;
constexpr uint32_t kTextFailedTitle = 655;
constexpr uint32_t kTextLinesLabel = 662;
constexpr uint32_t kTextChooseTool = 687;
constexpr uint8_t kLinesList = 22;
// The four rectangle method buttons take fields 0 to 3, so the lines choice comes fifth there; the
// other tools have no buttons and use field 1.
constexpr int kLinesFieldOfRectangles = 4;
constexpr int kLinesFieldOfOthers = 1;


// Without a work plane the result is a default-constructed point.
Pt3D PlaneOrigin() {
    Pt3D p;
    if (gWorkPlane)
        gWorkPlane->GetOrigin(&p);
    return p;
}

void GivePen(EntData* e) {
    const RGB8 c = gEntityDefaults.pen.GetColor();
    e->SetPenRecord(&c);
}

// A new polygon of a kind in the plane of new polygons; lines are not filled.
PolyClass* NewPolygon(uint8_t kind, const std::vector<Pt3D>& points) {
    // The polygon belongs to the caller until PolygonTool_Finish accepts it. An empty list is
    // allowed: the band starts that way and gets its points later from AssignPts.
    Pt3D axes[2];
    PolygonTool_PlaneAxes(axes);
    auto* p = new PolyClass(points.empty() ? nullptr : points.data(),
                            static_cast<int32_t>(points.size()), axes[0], axes[1]);
    p->SetSubType(kind);
    if (gState.linesOption)
        p->FillPattern = 0;
    GivePen(p);
    return p;
}

// One band polygon serves a whole input: it is made at the first accepted cursor position and kept
// in userData, where the running tool picks it up to finish or delete it. Side and point counts
// are fixed at that moment from the remembered options.
PolyClass* BandPolygon(InputEvent* input, uint8_t kind) {
    if (auto* p = static_cast<PolyClass*>(input->userData))
        return p;
    PolyClass* p = NewPolygon(kind, {});
    if (kind == kPolyRegularInscribed || kind == kPolyRegularCircumscribed)
        p->KindParam = gState.sides;
    else if (kind == kPolyStar)
        p->KindParam = gState.starPoints;
    input->userData = p;
    gBandShown = false;
    EVT_SetToolCursor(25);
    return p;
}

// The old band must be erased before AssignPts, since Draw(-2) works from the polygon's present
// points; with the new points already in, the old outline would stay on the screen.
void ShowBand(PolyClass* p, const std::vector<Pt3D>& points) {
    if (gBandShown && p->HasPts())
        p->Draw(-2);
    p->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    p->Changed();
    p->Draw(2);
    gBandShown = true;
}

// Prompts of a band after its first and second clicks (0: none).
struct BandPrompts {
    uint32_t afterFirst = 0, afterSecond = 0;
    int16_t cursorAfterFirst = 0;
};

// The shared band: `needs` points taken before the polygon follows the cursor; `points` makes
// the definition from the taken points and the cursor (empty: the cursor is refused).
template <class MakePoints>
void Band(InputEvent* input, Pt3D* cursor, int16_t code, uint8_t kind, int32_t needs,
          const BandPrompts& prompts, MakePoints points) {
    // Nothing happens before the first click. After that, code 20 redraws, code 1 moves the
    // prompts on, and every code but 20 goes on to update the band.
    if (!input || !cursor || input->count == 0)
        return;
    // A redraw starts from a screen that has lost the band, so the flag is dropped first and the
    // polygon is drawn without an erase before it.
    if (code == 20) {
        gBandShown = false;
        if (auto* p = static_cast<PolyClass*>(input->userData); p && p->HasPts()) {
            p->Draw(2);
            gBandShown = true;
        }
        return;
    }
    // The prompts follow the number of points taken so far: count 1 shows the text after the first
    // click, count 2 the one after the second, and a zero id leaves the message line alone.
    if (code == 1) {
        const uint32_t prompt = input->count == 1 ? prompts.afterFirst
                                : input->count == 2 ? prompts.afterSecond
                                                    : 0;
        if (prompt)
            CrvTool_Show(1, prompt);
        if (input->count == 1 && prompts.cursorAfterFirst)
            EVT_SetToolCursor(prompts.cursorAfterFirst);
        if (input->count <= 2)
            PolygonTool_DeselectMadeLines();
    }
    // A tool of three points with needs 2 shows nothing until its second click; with needs 1 the
    // band appears right after the first.
    if (input->count < needs)
        return;
    const std::vector<Pt3D> pts = points(*input, *cursor);
    // A refused cursor leaves before BandPolygon, so no polygon is made for it and a band already
    // shown stays as it was.
    if (pts.empty())
        return;
    ShowBand(BandPolygon(input, kind), pts);
}

// One way of drawing a rectangle: the polygon kind, the clicks it takes, its button picture and
// the text ids of its label and prompts. An id of 0 means no prompt.
struct RectangleMethod {
    uint8_t kind;
    int16_t points;
    int16_t picture;
    uint32_t label, start, afterFirst, afterSecond;
};
// The row order is the button order: a row's index is the message-line field of its button and the
// value kept in rectangleMethod.
const RectangleMethod kMethods[4] = {
    {kPolyCentredRect, 2, 177, 658, 666, 664, 0},
    {kPolyCornerRect, 2, 179, 659, 665, 663, 0},
    {kPolyCentredRect3, 3, 178, 660, 671, 667, 669},
    {kPolyCornerRect3, 3, 180, 661, 665, 668, 670},
};

// A remembered method outside 0 to 3 falls back to the first row, so the table is never indexed
// out of range.
const RectangleMethod& Method() {
    const int16_t m = gState.rectangleMethod;
    return kMethods[m >= 0 && m < 4 ? m : 0];
}

// On failure *value is left untouched. Callers rely on this: they load the present value first,
// and a field that does not parse then keeps it.
bool ReadField(const char* texts, int i, double* value) {
    bool parsed = false;
    const double v = CrvTool_ParseField(texts + i * kEntryBarTextSize, &parsed);
    if (!parsed || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// A count field as a whole 16-bit number (the fraction dropped); false when the field holds
// none, or a value that is not finite or beyond 16 bits.
bool ReadCount(const char* texts, int i, int16_t* value) {
    double v = 0;
    if (!ReadField(texts, i, &v))
        return false;
    // The limit is tested before the conversion, which would be undefined for a number too large
    // for 16 bits: 32767.9 passes and becomes 32767, while 32768 is refused.
    if (!(std::fabs(v) < 32768.0))
        return false;
    *value = static_cast<int16_t>(std::trunc(v));
    return true;
}

// A polygon typed values may change: a live one, or the last polygon that its lines stand for
// (left in the document, deleted).
bool Changeable(const PolyClass* p) {
    if (!p)
        return false;
    if (CrvTool_IsLive(p))
        return true;
    // The value 2 is the mark PolygonTool_Finish leaves on a polygon replaced by its lines; lines
    // deleted in PolygonTool_ReplaceLines get 1. The search in the document confirms that the
    // polygon is still in the list.
    return p == gState.lastPolygon && gState.linesOption && p->Header.deleted == 2 &&
           DocEntities() && DocEntities()->Find(p) != nullptr;
}

// The range test depends on the rectangle kinds having neighbouring values from kPolyCentredRect
// to kPolyCornerRect3; a kind inserted between them would count as a rectangle here.
bool IsRectangle(const PolyClass* p) {
    return Changeable(p) && p->Kind() >= kPolyCentredRect && p->Kind() <= kPolyCornerRect3;
}

// Erases or draws a polygon that is shown (one its lines stand for is not).
void DrawIfShown(PolyClass* p, int16_t mode) {
    if (p && !p->IsDeleted(255))
        p->Draw(mode);
}

// The polygon typed values change: the entry bar's polygon, else the last one; only a live one
// of the given kinds.
PolyClass* TypedTarget(uint8_t kindA, uint8_t kindB) {
    // At least two points are required because a radius is measured from the centre, point 0, to a
    // vertex, point 1.
    auto fits = [&](EntData* e) -> PolyClass* {
        if (!e || !e->IsType(QEN_POLYGON))
            return nullptr;
        auto* p = dynamic_cast<PolyClass*>(e);
        if (!Changeable(p))
            return nullptr;
        return p && (p->Kind() == kindA || p->Kind() == kindB) && p->GetNumPts() >= 2 ? p
                                                                                     : nullptr;
    };
    // PolygonTool_Finish hands the entry bar just the polygons that stay visible, so one replaced
    // by its lines is reached through lastPolygon instead.
    if (PolyClass* p = fits(CrvTool_EntryEntity()))
        return p;
    return fits(gState.lastPolygon);
}

bool SketchMode() { return IsSketchMode() != 0; }

bool ShiftHeld() {
    // A negative GetKeyState means the key is down; the application's own Shift cell counts as
    // well, so either source is enough.
    return w32::GetKeyState(w32::VK_SHIFT) < 0 ||
           (gAppContext && gAppContext->inputCells[kCellShift] > 0);
}

// The lines option as a choice of list 22 (its entries count from 1).
void ShowLinesOption(int position, uint32_t label) {
    // In sketch mode there is no choice to offer: the option is forced on and no field is set.
    // Otherwise option 0 shows as entry 1 and option 1 as entry 2.
    if (SketchMode()) {
        gState.linesOption = 1;
        return;
    }
    if (!gMsgLine)
        return;
    gMsgLine->SetField(kMsgFieldChoiceList, position, 0, gState.linesOption + 1, kLinesList,
                       CrvTool_Text(label).c_str(), "");
    MsgLine_Draw();
}

void ReadLinesOption(int position) {
    if (SketchMode()) {
        gState.linesOption = 1;
        return;
    }
    // If the field no longer holds the choice list, its value means something else, and the option
    // stays as it was.
    if (!gMsgLine || gMsgLine->types[position] != kMsgFieldChoiceList)
        return;
    const double v = gMsgLine->GetField(position);
    // The reverse of the +1 in ShowLinesOption: entry 1 gives 0, entry 2 gives 1.
    gState.linesOption = std::lround(v) >= 2 ? 1 : 0;
}

void FailedMessage() {
    ShowMessageBox(1, CrvTool_Text(kTextFailed).c_str(), CrvTool_Text(kTextFailedTitle).c_str());
}

// The input's band polygon after a run: finished when the input completed, else erased and
// deleted.
void FinishOrDiscard(PolyClass* p, bool complete) {
    // Takes over ownership of p in every case: it ends up in the document or is deleted. p may be
    // null; for a completed input that ends in the failure message.
    if (!complete) {
        if (p && gBandShown && p->HasPts())
            p->Draw(-2);
        delete p;
        gBandShown = false;
        return;
    }
    if (p && gBandShown)
        p->Draw(-2);
    gBandShown = false;
    // The pen is set again so that the finished polygon has the default colour as it stands now,
    // not as it was when the band was made.
    if (p)
        GivePen(p);
    if (!PolygonTool_Finish(p)) {
        delete p;
        FailedMessage();
    }
}

// A null handler leaves the entry bar's handler alone.
void InstallHooks(EntryBarHandler handler) {
    if (handler)
        EntryBar_SetHandler(handler, 1);
    // Taking the present Ctrl time as already seen keeps a press made before the tool started from
    // opening the copy mode.
    gCtrlSeen = CrvTool_ControlTime();
    if (gAppContext)
        gAppContext->SetCallback2(PolygonTool_CtrlHook);
}

void RemoveHooks() {
    // The callback is cleared only while it is still this tool's own, so a hook that something
    // else has put there meanwhile survives.
    if (gAppContext && gAppContext->GetCallback2() == PolygonTool_CtrlHook)
        gAppContext->SetCallback2(nullptr);
    EntryBar_SetHandler(nullptr, 1);
}

// Draws rectangles one after another with the method chosen at the start, until the break flag is
// raised. A click on a method button raises it too, and RectangleTool then starts a new run with
// the new method.
void RectangleRun() {
    const RectangleMethod& m = Method();
    gState.lastPolygon = nullptr;
    PolygonTool_RectangleFields(nullptr);
    InstallHooks(PolygonTool_RectangleTypedValues);
    while (!gBreakFlag) {
        EVT_SetToolCursor(24);
        CrvTool_Show(1, Method().start);
        InputEvent input(m.points, m.points);
        input.feedback = PolygonTool_RectangleFeedback;
        gBandShown = false;
        input.CollectPlanePoints(1);
        auto* p = static_cast<PolyClass*>(input.userData);
        // The polygon leaves the input here, because FinishOrDiscard decides its fate from now on.
        input.userData = nullptr;
        // Raising the break flag discards the rectangle even if all its points were taken.
        FinishOrDiscard(p, !gBreakFlag && input.count >= m.points);
        if (!gBreakFlag && gState.lastPolygon)
            PolygonTool_RectangleFields(gState.lastPolygon);
    }
    RemoveHooks();
}

void ShowRectangleMethods() {
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    // RectangleTool reads clickedField back after a run, so presetting it with the present method
    // keeps that method when the value comes back unchanged.
    gMsgLine->clickedField = static_cast<uint8_t>(gState.rectangleMethod);
    for (int i = 0; i < 4; ++i)
        gMsgLine->SetField(kMsgFieldPictureButton, i, 1, kMethods[i].picture, 0, "",
                           CrvTool_Text(kMethods[i].label).c_str());
    gMsgLine->focusField = static_cast<uint8_t>(gState.rectangleMethod);
    MsgLine_Draw();
    if (!SketchMode()) {
        gMsgLine->SetField(kMsgFieldChoiceList, kLinesFieldOfRectangles, 1,
                           gState.linesOption + 1, kLinesList,
                           CrvTool_Text(kTextLinesLabel).c_str(), "");
        MsgLine_Draw();
    } else {
        gState.linesOption = 1;
    }
}

// Flag 2 restarts the run with the clicked choice; any other break ends the tool. The lines of
// earlier rectangles are forgotten at the start, so this run neither deselects nor replaces them.
void RectangleTool() {
    gState.madeLines.clear();
    while (!gBreakFlag) {
        ShowRectangleMethods();
        RectangleRun();
        if (gBreakFlag != 2 || !gMsgLine)
            break;
        // A click on one of the method fields broke the run: the loop goes on with its choice.
        MessageLine::ClearPendingCancel();
        const uint8_t clicked = gMsgLine->clickedField;
        // Field 4 is the lines choice and changes no method; a clicked value above 4 is ignored.
        if (clicked == kLinesFieldOfRectangles)
            ReadLinesOption(kLinesFieldOfRectangles);
        else if (clicked < 4)
            gState.rectangleMethod = clicked;
    }
    if (gMsgLine)
        gMsgLine->Clear();
    EVT_SetToolCursor(38);
}

// What sets one centre-based tool apart from another in RunRegular: its clicks, cursor, first
// prompt, band feedback, typed-value handler and the function that fills the entry bar. That
// function takes null to show the remembered values.
struct RegularTool {
    uint8_t kind;
    int16_t points, cursor;
    uint32_t prompt;
    InputFeedback band;
    EntryBarHandler typed;
    void (*fields)(PolyClass*);
};

// The loop shared by both regular polygons and the star. Each pass collects one polygon and
// finishes it as its own undo step; the hooks stay installed between passes, so typed values and
// Ctrl work there too.
void RunRegular(const RegularTool& t) {
    ShowLinesOption(kLinesFieldOfOthers, kTextLinesLabel);
    gState.madeLines.clear();
    gState.lastPolygon = nullptr;
    t.fields(nullptr);
    InstallHooks(t.typed);
    while (!gBreakFlag) {
        EVT_SetToolCursor(t.cursor);
        CrvTool_Show(1, t.prompt);
        InputEvent input(t.points, t.points);
        input.feedback = t.band;
        gBandShown = false;
        input.CollectPlanePoints(1);
        // Read before the polygon is finished, so a lines choice changed while the points were
        // being picked already applies to this polygon.
        ReadLinesOption(kLinesFieldOfOthers);
        auto* p = static_cast<PolyClass*>(input.userData);
        input.userData = nullptr;
        FinishOrDiscard(p, !gBreakFlag && input.count >= t.points);
        if (!gBreakFlag && gState.lastPolygon)
            t.fields(gState.lastPolygon);
    }
    RemoveHooks();
    EVT_SetToolCursor(38);
    if (gMsgLine)
        gMsgLine->Clear();
}

// Lines for each segment of the polygon's outline, added to the document with their undo.
std::vector<EntData*> OutlineLines(PolyClass* polygon) {
    // The caller checks that there is a document and opens the undo group. The returned pointers
    // are for reference, as the document holds the lines.
    std::vector<EntData*> made;
    const std::vector<Pt3D> outline = polygon->GetOutline();
    // An outline of n points gives n - 1 lines, so 5 points give 4. The draw limit caps the count
    // at one less than itself, and writing i + 1 instead of size() - 1 keeps an empty outline from
    // wrapping around.
    for (size_t i = 0; i + 1 < outline.size() && i + 1 < static_cast<size_t>(kPolyOutlineDrawLimit);
         ++i) {
        auto* line = new LineClass(outline[i], outline[i + 1]);
        line->Changed();
        DocEntities()->Add(line);
        line->UndoAction(3, 0);
        made.push_back(line);
    }
    return made;
}

void PlaceOneCopy(const Pt3D& at) {
    PolyClass* source = gState.lastPolygon;
    if (!CrvTool_IsLive(source) || !source->HasPts())
        return;
    Matrix3D m;
    m.Identity();
    // The shift brings the source's first point onto the click: with Pts[0] at (2, 1, 0) and a
    // click at (5, 1, 0) everything moves by (3, 0, 0).
    m.Translate(at.x - source->Pts[0].x, at.y - source->Pts[0].y, at.z - source->Pts[0].z);
    auto* copy = dynamic_cast<PolyClass*>(source->CloneTransformed(&m));
    if (!copy)
        return;
    // Success makes the copy the new lastPolygon, so the next copy is cloned from this one. On
    // failure it still belongs here and is deleted.
    if (!PolygonTool_Finish(copy)) {
        delete copy;
        return;
    }
    if (!gState.linesOption && copy->HasPts())
        PolygonTool_ArbitraryFields(&copy->Pts[0]);
    else
        EntryBar_HighlightEntity(0);
}

int16_t CopyModeHook(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t == -1 || t == 0) {
        MsgLine_Show(5, 0, "");
        // Set before the wait is ended, so that PolygonTool_CopyMode sees the flag when
        // EVT_GetPoints returns and places no copy for a click that did not happen.
        gCopiesDone = true;
        EVT_RequestEnter();  // the wait for the next click ends
    } else {
        gCopyCtrlSeen = t;
    }
    return 1;
}

}  // namespace

// ---- state ------------------------------------------------------------------------------------

PolyToolState& PolygonTool_State() { return gState; }

void PolygonTool_Reset() {
    gState = PolyToolState();
    gBandShown = false;
    gCtrlSeen = gCopyCtrlSeen = -2;
    gCopiesDone = false;
}

// Sizes are kept in inches whatever the document's unit: 10 mm is stored as about 0.394. As the
// radius is what is stored, the diameter field then stands for 20 mm. Units other than millimetres
// and centimetres keep the values already there.
void PolygonTool_SetUnitDefaults() {
    const int16_t unit = GetCurrentUnit();
    double size = 0;
    if (unit == kUnitMillimeters)
        size = UnitsToInches(10.0, kUnitMillimeters);
    else if (unit == kUnitCentimeters)
        size = UnitsToInches(1.0, kUnitCentimeters);
    else
        return;
    gState.radius = gState.starOuter = gState.starInner = size;
    gState.width = gState.height = size;
}

// ---- finishing, lines and copies --------------------------------------------------------------

int16_t PolygonTool_Finish(PolyClass* polygon) {
    // A result of 0 means nothing was touched and the caller still owns the polygon and must
    // delete it. A result of 1 means the document holds it and lastPolygon points to it, visible
    // or not.
    if (!polygon || !polygon->HasPts() || !DocEntities())
        return 0;
    CrvTool_OpenUndo(kTextUndo);
    polygon->Changed();
    DocEntities()->Add(polygon);
    // The old selection goes first: PolygonTool_ExplodeToLines selects the new lines, and a later
    // DeselectAll would drop them again.
    if (gSelect)
        gSelect->DeselectAll(1);
    if (gState.linesOption) {
        polygon->UndoAction(3, 0);
        PolygonTool_ExplodeToLines(polygon);
        // The polygon stays in the list, deleted: its lines stand for it.
        polygon->SetDeleted(2);
    } else {
        polygon->UndoAction(3, 0);
        CrvTool_DrawUnderFeedback(polygon);
        EntryBar_SetEntity(polygon);
    }
    gState.lastPolygon = polygon;
    CrvTool_CloseUndo();
    return 1;
}

void PolygonTool_ExplodeToLines(PolyClass* polygon) {
    if (!polygon || !DocEntities())
        return;
    // This has to come before madeLines is overwritten, since the list is the only record of which
    // earlier lines to deselect.
    PolygonTool_DeselectMadeLines();
    gState.madeLines = OutlineLines(polygon);
    for (size_t i = 0; i < gState.madeLines.size() && gSelect; ++i)
        gSelect->SelectEntity(gState.madeLines[i], 0, 1,
                              i + 1 == gState.madeLines.size() ? 1 : 0);
}

// Brings the lines in step with a polygon changed by typed values. It opens no undo group itself:
// callers hold one open, so the polygon's change and the exchange of its lines are undone
// together.
void PolygonTool_ReplaceLines(PolyClass* polygon) {
    if (!gState.linesOption || !polygon || !DocEntities())
        return;
    for (EntData* line : gState.madeLines) {
        // Lines no longer live, for example deleted by the user in the meantime, are passed over.
        if (!CrvTool_IsLive(line))
            continue;
        // The undo record comes before the line is marked deleted, so that it is made from the
        // line as it still stands.
        line->UndoAction(5, 1);
        line->Draw(4);
        line->SetDeleted(1);
        LinkMgr::InvalidateChildren(line, 1, 0);
    }
    // The new lines take the place of the old ones in the list, ready for the next edit. Unlike
    // after PolygonTool_Finish, they are left unselected.
    gState.madeLines = OutlineLines(polygon);
    if (gSelect)
        gSelect->DeselectAll(1);
}

void PolygonTool_DeselectMadeLines() {
    if (!gState.linesOption || !gSelect)
        return;
    for (EntData* line : gState.madeLines)
        if (CrvTool_IsLive(line))
            gSelect->DeselectEntity(line, 0, 1, 1);
}

// Starts the copy mode once for each Ctrl press: a press is known by its time, and a time already
// in gCtrlSeen is not acted on again.
int16_t PolygonTool_CtrlHook(int16_t) {
    const int32_t t = CrvTool_ControlTime();
    if (t == -1) {
        MsgLine_Show(5, 0, "");
    } else if (t > 0 && t != gCtrlSeen) {
        gCtrlSeen = t;
        // The copy mode handles events inside this very call, so the hook is taken out first to
        // keep it from being entered again, and put back when copying ends.
        if (gAppContext)
            gAppContext->SetCallback2(nullptr);
        if (CrvTool_IsLive(gState.lastPolygon)) {
            CrvTool_Show(4, kTextCopies);
            PolygonTool_CopyMode();
        }
        if (gAppContext)
            gAppContext->SetCallback2(PolygonTool_CtrlHook);
    }
    return 1;
}

// Runs its own click loop, placing a copy of lastPolygon at each click, until Ctrl is released or
// the break flag is raised. It leaves the callback empty; PolygonTool_CtrlHook installs itself
// again afterwards.
void PolygonTool_CopyMode() {
    if (gAppContext)
        gAppContext->SetCallback2(CopyModeHook);
    gCopyCtrlSeen = CrvTool_ControlTime();
    gCopiesDone = false;
    while (!gBreakFlag && !gCopiesDone) {
        int32_t count = 1;
        Pt3D pts[2];
        int16_t button = 0;
        EVT_GetPoints(&count, pts, 1, &button, 0, nullptr);
        // The wait can also end without a click, through EVT_RequestEnter or a break, so both
        // flags are tested again before a copy is placed.
        if (count == 1 && !gCopiesDone && !gBreakFlag) {
            Pt3D at = pts[0];
            DraftAsst::GetCursorPoint(&at);
            PlaceOneCopy(at);
        }
        // Waiting messages are handled before the next click is awaited, unless a break comes
        // first.
        while (!gBreakFlag && Win_PeekAndDispatch() != 0) {
        }
    }
    if (gAppContext)
        gAppContext->SetCallback2(nullptr);
}

// ---- entry-bar fields and typed values --------------------------------------------------------

void PolygonTool_RectangleFields(PolyClass* polygon) {
    static const uint32_t labels[5] = {134, 135, 136, 647, 648};
    static const uint8_t kinds[5] = {5, 6, 7, 11, 11};
    Pt3D p = PlaneOrigin();
    double w = gState.width, h = gState.height;
    if (polygon && polygon->HasPts()) {
        p = polygon->Pts[0];
        w = polygon->Width;
        h = polygon->Height;
    }
    const double values[5] = {p.x, p.y, p.z, w, h};
    CrvToolLabels l;
    l.Set(5, labels);
    EntryBar_SetFields(5, l.ptr, values, kinds);
    EntryBar_SetFocus(3);
}

void PolygonTool_RegularFields(PolyClass* polygon) {
    static const uint32_t labels[5] = {134, 135, 136, 137, 645};
    static const uint8_t kinds[5] = {5, 6, 7, 11, 2};
    Pt3D p = PlaneOrigin();
    // The state holds radii while the entry bar shows diameters, hence the factor 2 here and the
    // division by 2 in PolygonTool_RegularTypedValues.
    double d = 2 * gState.radius, n = gState.sides;
    if (polygon && polygon->GetNumPts() >= 2) {
        p = polygon->Pts[0];
        // The diameter comes from the centre and the defining point: (0, 0, 0) and (3, 4, 0) are 5
        // apart and show as 10.
        d = 2 * (polygon->Pts[1] - polygon->Pts[0]).Length();
        n = polygon->KindParam;
    }
    const double values[5] = {p.x, p.y, p.z, d, n};
    CrvToolLabels l;
    l.Set(5, labels);
    EntryBar_SetFields(5, l.ptr, values, kinds);
    EntryBar_SetFocus(3);
}

void PolygonTool_StarFields(PolyClass* polygon) {
    // Outer and inner diameter, and the number of points.
    static const uint32_t labels[6] = {134, 135, 136, 1014, 1015, 344};
    static const uint8_t kinds[6] = {5, 6, 7, 11, 11, 2};
    Pt3D p = PlaneOrigin();
    double outer = 2 * gState.starOuter, inner = 2 * gState.starInner, n = gState.starPoints;
    // A star is defined by three points, the centre, an outer one and an inner one; with fewer the
    // remembered values are shown.
    if (polygon && polygon->GetNumPts() >= 3) {
        p = polygon->Pts[0];
        outer = 2 * (polygon->Pts[1] - polygon->Pts[0]).Length();
        inner = 2 * (polygon->Pts[2] - polygon->Pts[0]).Length();
        n = polygon->KindParam;
    }
    const double values[6] = {p.x, p.y, p.z, outer, inner, n};
    CrvToolLabels l;
    l.Set(6, labels);
    EntryBar_SetFields(6, l.ptr, values, kinds);
    EntryBar_SetFocus(3);
}

void PolygonTool_ArbitraryFields(const Pt3D* point) {
    static const uint32_t labels[3] = {134, 135, 136};
    static const uint8_t kinds[3] = {5, 6, 7};
    const Pt3D p = point ? *point : PlaneOrigin();
    const double values[3] = {p.x, p.y, p.z};
    CrvToolLabels l;
    l.Set(3, labels);
    EntryBar_SetFields(3, l.ptr, values, kinds);
}

// Changes the entry bar's rectangle, else the last one drawn, else makes a new one. A quiet call
// does nothing at all, while the regular and star handlers still remember the values then.
void PolygonTool_RectangleTypedValues(char* texts, const uint8_t*, int16_t, int16_t quiet) {
    if (quiet)
        return;
    PolyClass* last = nullptr;
    if (auto* bar = dynamic_cast<PolyClass*>(CrvTool_EntryEntity()); IsRectangle(bar))
        last = bar;
    else if (IsRectangle(gState.lastPolygon))
        last = gState.lastPolygon;
    // Present values are loaded first, so a field that cannot be read leaves its part of the
    // rectangle unchanged.
    Pt3D p = last && last->HasPts() ? last->Pts[0] : PlaneOrigin();
    double w = last ? last->Width : gState.width, h = last ? last->Height : gState.height;
    ReadField(texts, 0, &p.x);
    ReadField(texts, 1, &p.y);
    ReadField(texts, 2, &p.z);
    ReadField(texts, 3, &w);
    ReadField(texts, 4, &h);
    if (last) {
        // A zero size would fold the rectangle: it is left as it is.
        if (w == 0 || h == 0) {
            // Filling the fields again replaces the typed zero with the size the rectangle still
            // has.
            PolygonTool_RectangleFields(last);
            return;
        }
        CrvTool_OpenUndo(kTextRectangleUndo);
        // The undo record and the erase both need the rectangle as it was, so they come before any
        // point moves.
        last->UndoAction(UNDO_MISC_DATA, 0);
        DrawIfShown(last, 4);
        // Worked out once before the loop, because its first pass already moves Pts[0]. From (1,
        // 1, 0) to a typed (4, 1, 0) every point shifts by (3, 0, 0).
        const Pt3D move = p - last->Pts[0];
        for (int32_t i = 0; i < last->GetNumPts(); ++i)
            last->Pts[i] = last->Pts[i] + move;
        last->SetWidth(w);
        last->SetHeight(h);
        last->Changed();
        DrawIfShown(last, 1);
        PolygonTool_ReplaceLines(last);
        CrvTool_CloseUndo();
        PolygonTool_RectangleFields(last);
        return;
    }
    // No rectangle yet: a corner rectangle at the typed point.
    PolyClass* made = NewPolygon(kPolyCornerRect, {p});
    made->FillPattern = gEntityDefaults.fillOn ? gEntityDefaults.fillPattern : 0;
    made->SetWidth(w);
    made->SetHeight(h);
    if (!PolygonTool_Finish(made)) {
        delete made;
        return;
    }
    PolygonTool_RectangleFields(made);
}

namespace {

// Typed values of regular polygons and stars: the new centre and the radii along the old
// directions (the new polygon along the work plane's X).
void ChangeOrMake(uint8_t kindA, uint8_t kindB, uint8_t kindMade, const Pt3D& centre,
                  const std::vector<double>& radii, int16_t count,
                  void (*fields)(PolyClass*)) {
    // A polygon needs the centre plus one point for each radius: 2 points for a regular polygon, 3
    // for a star. With fewer, a new one is made instead.
    if (PolyClass* target = TypedTarget(kindA, kindB);
        target && target->GetNumPts() >= static_cast<int32_t>(radii.size()) + 1) {
        CrvTool_OpenUndo(kTextRegularUndo);
        target->UndoAction(UNDO_MISC_DATA, 0);
        DrawIfShown(target, 5);
        std::vector<Pt3D> pts(target->Pts, target->Pts + target->GetNumPts());
        const Pt3D old = pts[0];
        pts[0] = centre;
        for (size_t i = 0; i < radii.size(); ++i) {
            Pt3D d = pts[i + 1] - old;
            const double len = d.Length();
            // With the old centre at (0, 0, 0), a vertex at (0, 2, 0), the new centre at (5, 0, 0)
            // and radius 3, d becomes (0, 3, 0) and the vertex (5, 3, 0). A vertex on the old
            // centre has no direction; it skips the division and lands on the new centre.
            if (len > 1e-12)
                d = d * (radii[i] / len);
            pts[i + 1] = centre + d;
        }
        target->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        target->KindParam = count;
        target->Changed();
        DrawIfShown(target, 5);
        PolygonTool_ReplaceLines(target);
        CrvTool_CloseUndo();
        gState.lastPolygon = nullptr;
        fields(target);
        return;
    }
    Pt3D axes[2];
    PolygonTool_PlaneAxes(axes);
    Pt3D x = axes[0];
    if (gWorkPlane)
        gWorkPlane->GetXAxis(&x);
    const double len = x.Length();
    // The axis is brought to length 1 so that the radii come out at their true size; a zero axis
    // is left alone rather than divided by.
    if (len > 0)
        x = x * (1.0 / len);
    std::vector<Pt3D> pts = {centre};
    // All points lie on the same ray: for a star at (1, 0, 0) with radii 2 and 1 along (1, 0, 0)
    // they are (3, 0, 0) and (2, 0, 0).
    for (double r : radii)
        pts.push_back(centre + x * r);
    PolyClass* made = NewPolygon(kindMade, pts);
    // The count has to be in place before PolygonTool_Finish, which with the lines option cuts the
    // outline into lines at once.
    made->KindParam = count;
    if (!PolygonTool_Finish(made)) {
        delete made;
        FailedMessage();
        return;
    }
    fields(made);
}

// The kind a typed regular polygon gets when there is none to change; PolygonToolDispatch sets it
// before each regular tool runs.
uint8_t gRegularKind = kPolyRegularCircumscribed;

}  // namespace

void PolygonTool_RegularTypedValues(char* texts, const uint8_t*, int16_t, int16_t quiet) {
    Pt3D t = PlaneOrigin();
    double d = 2 * gState.radius;
    int16_t n = 0;
    ReadField(texts, 0, &t.x);
    ReadField(texts, 1, &t.y);
    ReadField(texts, 2, &t.z);
    ReadField(texts, 3, &d);
    // A count that is missing or outside 3 to 100 rejects the whole entry: nothing is remembered,
    // and the fields go back to the stored values. A typed 6.9 counts as 6.
    if (!ReadCount(texts, 4, &n) || n < 3 || n > 100) {
        Win_Beep(7);
        PolygonTool_RegularFields(nullptr);
        return;
    }
    // Stored before the quiet test, so a quiet call still remembers the size and count for the
    // next polygon.
    gState.radius = d / 2;
    gState.sides = n;
    if (quiet)
        return;
    ChangeOrMake(kPolyRegularInscribed, kPolyRegularCircumscribed, gRegularKind, t, {d / 2}, n,
                 PolygonTool_RegularFields);
}

void PolygonTool_StarTypedValues(char* texts, const uint8_t*, int16_t, int16_t quiet) {
    Pt3D t = PlaneOrigin();
    double outer = 2 * gState.starOuter, inner = 2 * gState.starInner;
    int16_t n = 0;
    ReadField(texts, 0, &t.x);
    ReadField(texts, 1, &t.y);
    ReadField(texts, 2, &t.z);
    ReadField(texts, 3, &outer);
    ReadField(texts, 4, &inner);
    // Same rule as for regular polygons, with 50 as the upper limit; a bad count also discards the
    // typed diameters.
    if (!ReadCount(texts, 5, &n) || n < 3 || n > 50) {
        Win_Beep(7);
        PolygonTool_StarFields(nullptr);
        return;
    }
    gState.starOuter = outer / 2;
    gState.starInner = inner / 2;
    gState.starPoints = n;
    if (quiet)
        return;
    ChangeOrMake(kPolyStar, kPolyStar, kPolyStar, t, {outer / 2, inner / 2}, n,
                 PolygonTool_StarFields);
}

// ---- rubber bands -----------------------------------------------------------------------------

void PolygonTool_RectangleFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    const RectangleMethod& m = Method();
    const int16_t n = m.points;
    // The band needs one point fewer than the method, since the cursor stands in for the last
    // click: after one click for two-point methods, after two for the others.
    Band(input, cursor, mode, m.kind, n - 1, BandPrompts{m.afterFirst, m.afterSecond, 0},
         [n](InputEvent& in, const Pt3D& c) -> std::vector<Pt3D> {
             const Pt3D p0 = in.RefPts(0);
             // A cursor on the first point would give a rectangle without size, so it is refused.
             if (PolygonTool_SamePoint(c, p0))
                 return {};
             if (n == 2)
                 return {p0, c};
             const Pt3D p1 = in.RefPts(1);
             if (PolygonTool_SamePoint(p1, p0))
                 return {};
             return {p0, p1, c};
         });
    // The polygon is missing until a cursor position has been accepted. A plain redraw changes no
    // values, so the fields are left alone then.
    if (auto* p = input ? static_cast<PolyClass*>(input->userData) : nullptr; p && mode != 20)
        PolygonTool_RectangleFields(p);
}

namespace {
// The definition shared by both regular polygons: the centre and the cursor. Whether the circle
// runs through the vertices or touches the sides is left to the polygon's kind.
std::vector<Pt3D> CentreAndCursor(InputEvent& in, const Pt3D& c) {
    const Pt3D p0 = in.RefPts(0);
    if (PolygonTool_SamePoint(c, p0))
        return {};
    return {p0, c};
}
}  // namespace

void PolygonTool_InscribedFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    Band(input, cursor, mode, kPolyRegularInscribed, 1, BandPrompts{672, 0, 27},
         CentreAndCursor);
    if (auto* p = input ? static_cast<PolyClass*>(input->userData) : nullptr; p && mode != 20)
        PolygonTool_RegularFields(p);
}

void PolygonTool_CircumscribedFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    Band(input, cursor, mode, kPolyRegularCircumscribed, 1, BandPrompts{673, 0, 27},
         CentreAndCursor);
    if (auto* p = input ? static_cast<PolyClass*>(input->userData) : nullptr; p && mode != 20)
        PolygonTool_RegularFields(p);
}

void PolygonTool_StarFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    // While only the centre is placed the inner vertices lie half a step from the tips at half
    // the cursor's distance; then Shift keeps the inner vertex exactly under the cursor, else
    // only its distance counts.
    const uint32_t free = input && input->count >= 2 && ShiftHeld() ? 1 : 0;
    if (auto* before = input ? static_cast<PolyClass*>(input->userData) : nullptr)
        before->FreeInnerVertex = free;
    // One point is enough although a star takes three clicks, so a whole star already follows the
    // cursor while the outer point is being chosen.
    Band(input, cursor, mode, kPolyStar, 1, BandPrompts{672, 5773, 127},
         [](InputEvent& in, const Pt3D& c) -> std::vector<Pt3D> {
             const Pt3D p0 = in.RefPts(0);
             if (in.count < 2) {
                 // Before the inner point: the inner vertices at half the outer distance.
                 if (PolygonTool_SamePoint(c, p0))
                     return {};
                 // With the centre at (0, 0, 0) and the cursor at (4, 0, 0) the provisional inner
                 // point is (2, 0, 0).
                 return {p0, c, p0 + (c - p0) * 0.5};
             }
             const Pt3D p1 = in.RefPts(1);
             if (PolygonTool_SamePoint(p1, p0) || PolygonTool_SamePoint(c, p0))
                 return {};
             return {p0, p1, c};
         });
    auto* p = input ? static_cast<PolyClass*>(input->userData) : nullptr;
    if (!p || mode == 20)
        return;
    if (input->count >= 2)
        EVT_SetToolCursor(free ? 129 : 128);
    PolygonTool_StarFields(p);
}

// ---- the dispatch -----------------------------------------------------------------------------

void PolygonToolDispatch() {
    PaletteTools_Enter("PolygonToolDispatch");
    if (gSelect)
        gSelect->DeselectAll(1);
    // Without a pop-up the item is -1, which leads to the default branch: a prompt to choose a
    // tool and a wait for the next command.
    const int16_t item = PolygonTool_Popup() ? PolygonTool_Popup()->GetCurrentItem() : -1;
    switch (item) {
    case 0: RectangleTool(); break;
    case 1:
        gRegularKind = kPolyRegularInscribed;
        RunRegular({kPolyRegularInscribed, 2, 26, 674, PolygonTool_InscribedFeedback,
                    PolygonTool_RegularTypedValues, PolygonTool_RegularFields});
        break;
    case 2:
        gRegularKind = kPolyRegularCircumscribed;
        RunRegular({kPolyRegularCircumscribed, 2, 26, 675, PolygonTool_CircumscribedFeedback,
                    PolygonTool_RegularTypedValues, PolygonTool_RegularFields});
        break;
    case 3:
        RunRegular({kPolyStar, 3, 126, 674, PolygonTool_StarFeedback,
                    PolygonTool_StarTypedValues, PolygonTool_StarFields});
        break;
    case 4: PolygonTool_Arbitrary(); break;
    case 5: PolygonTool_FromCurves(); break;
    default:
        CrvTool_Show(1, kTextChooseTool);
        EVT_IdleUntilCommand();
        break;
    }
    // Reached from every branch, as none returns early; PaletteTools_Leave thus pairs with the
    // Enter above, and no polygon of this run carries over to the next tool.
    gState.lastPolygon = nullptr;
    PaletteTools_Leave();
}

bool PolygonTool_SamePoint(const Pt3D& a, const Pt3D& b) {
    // Each coordinate is compared by itself, not the distance: points 0.0000005 apart along both x
    // and y are the same, while a gap of 0.00001 along one axis makes them different.
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::abs(a.z - b.z) < 1e-6;
}

void PolygonTool_PlaneAxes(Pt3D axes[2]) {
    Pt3D frame[3];
    // A face frame from the drafting assistant goes before the work plane; of its three vectors
    // the first two are used.
    if (DraftAsst::GetFaceFrame(frame)) {
        axes[0] = frame[0];
        axes[1] = frame[1];
        return;
    }
    // The world's x and y are set first, so they stand when there is no work plane.
    axes[0] = Pt3D(1, 0, 0);
    axes[1] = Pt3D(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&axes[0]);
        gWorkPlane->GetYAxis(&axes[1]);
    }
}
