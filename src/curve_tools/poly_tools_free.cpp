// The Polygon pop-up's free-form tools: a point polygon through clicked (or typed) points, and
// a polygon from a closed chain of picked curves.
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "base/win_folders.h"
#include "constraints/sketch_mode.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/poly_tools.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "drafting/poly_class.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kTextNextPoint = 651;
constexpr uint32_t kTextLinesLabel = 652;
constexpr uint32_t kTextFirstPoint = 653;
constexpr uint32_t kTextFailed = 654;
constexpr uint32_t kTextFailedTitle = 655;
constexpr uint32_t kTextPickCurves = 656;
constexpr uint32_t kTextFromCurvesUndo = 657;
constexpr uint8_t kLinesList = 22;
// Slot of the message line that ShowLinesOption fills and ReadLinesOption reads back; both have to
// use the same one.
constexpr int kLinesField = 1;
constexpr int16_t kMostPoints = 100;

// Set just around CollectPlanePoints in PolygonTool_Arbitrary, so that typed values can reach the
// points of the input. It is null between inputs, and a typed point then only shows in the fields.
InputEvent* gRunning = nullptr;  // the arbitrary-points input while it reads points
// True while a band is on the screen. Redraw and the tool loop test it before they take the band
// down, so a polygon that was never drawn gets no Draw(-2).
bool gBandShown = false;


// There is no check of n against the input: callers pass its count or less.
std::vector<Pt3D> TakenPoints(InputEvent& input, int32_t n) {
    std::vector<Pt3D> pts;
    for (int32_t i = 0; i < n; ++i)
        pts.push_back(input.RefPts(i));
    return pts;
}

// The old band is taken down first, while the polygon still holds the points it was drawn with;
// after AssignPts that shape would be lost and the band could not be matched.
void Redraw(PolyClass* p, const std::vector<Pt3D>& pts) {
    if (gBandShown && p->HasPts())
        p->Draw(-2);
    p->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    p->Changed();
    p->Draw(2);
    gBandShown = true;
}

// In sketch mode the option is forced on and no field is shown. Otherwise the list choice counts
// from 1, so linesOption 0 shows as choice 1 and 1 as choice 2.
void ShowLinesOption() {
    PolyToolState& s = PolygonTool_State();
    if (IsSketchMode()) {
        s.linesOption = 1;
        return;
    }
    if (!gMsgLine)
        return;
    gMsgLine->ResetFields();
    gMsgLine->SetField(kMsgFieldChoiceList, kLinesField, 0, s.linesOption + 1, kLinesList,
                       CrvTool_Text(kTextLinesLabel).c_str(), "");
    MsgLine_Draw();
}

// The way back from ShowLinesOption: choice 1 gives 0, choice 2 gives 1. The type check keeps the
// last option when the slot no longer holds the choice list.
void ReadLinesOption() {
    PolyToolState& s = PolygonTool_State();
    if (IsSketchMode()) {
        s.linesOption = 1;
        return;
    }
    if (gMsgLine && gMsgLine->types[kLinesField] == kMsgFieldChoiceList)
        s.linesOption = std::lround(gMsgLine->GetField(kLinesField)) >= 2 ? 1 : 0;
}

}  // namespace

// Mode 0 is a move, mode 1 a click and mode 20 draws the existing band again without changing its
// points. The polygon is made once two points are taken and is kept in userData, where
// PolygonTool_Arbitrary picks it up after the input ends.
void PolygonTool_ArbitraryFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    if (!input || !cursor)
        return;
    if (mode == 20) {
        gBandShown = false;
        if (auto* p = static_cast<PolyClass*>(input->userData); p && p->HasPts()) {
            p->Draw(2);
            gBandShown = true;
        }
        return;
    }
    if (mode == 0 && input->count == 0)
        return;
    if (mode == 1) {
        CrvTool_Show(1, kTextNextPoint);
        PolygonTool_DeselectMadeLines();
    }
    const int32_t n = input->count;
    if (n == 0)
        return;
    if (n == 1) {
        PolygonTool_ArbitraryFields(&input->RefPts(0));
        return;
    }
    auto* p = static_cast<PolyClass*>(input->userData);
    if (!p) {
        Pt3D axes[2];
        PolygonTool_PlaneAxes(axes);
        p = new PolyClass(nullptr, 0, axes[0], axes[1]);
        p->SetSubType(kPolyPoints);
        const RGB8 c = gEntityDefaults.pen.GetColor();
        p->SetPenRecord(&c);
        input->userData = p;
        gBandShown = false;
    }
    // A move shows the band to the cursor; a click shows the points taken.
    std::vector<Pt3D> pts = TakenPoints(*input, n);
    // With two points taken and the cursor elsewhere the band has three points; with the cursor on
    // the last point it stays at two, so no zero-length side is added.
    if (mode == 0 && !PolygonTool_SamePoint(*cursor, pts.back()))
        pts.push_back(*cursor);
    Redraw(p, pts);
    PolygonTool_ArbitraryFields(&input->RefPts(n - 1));
    // Back on the first point: the polygon is closed.
    if (mode == 1 && n > 2 && PolygonTool_SamePoint(input->RefPts(n - 1), input->RefPts(0))) {
        EVT_RequestEnter();
        Win_Beep(7);
    }
    // PolygonTool_CtrlHook works from lastPolygon, so the running polygon is published here.
    PolygonTool_State().lastPolygon = p;
}

void PolygonTool_ArbitraryTypedPoint(char* texts, const uint8_t*, int16_t, int16_t quiet) {
    if (quiet || !texts)
        return;
    Pt3D t;
    for (int i = 0; i < 3; ++i) {
        bool parsed = false;
        const double v = CrvTool_ParseField(texts + i * kEntryBarTextSize, &parsed);
        if (parsed && std::isfinite(v))
            (i == 0 ? t.x : i == 1 ? t.y : t.z) = v;
    }
    // The typed point overwrites the last one taken, so the count stays the same. The drafting
    // trail is set again from the changed points, and the band is redrawn only from two points on,
    // as there is no polygon before that.
    if (InputEvent* input = gRunning; input && input->count > 0) {
        input->RefPts(input->count - 1) = t;
        DraftAsst::Reset(1);
        DraftAsst::SetTrail(input->points, input->count);
        if (auto* p = static_cast<PolyClass*>(input->userData); p && input->count >= 2)
            Redraw(p, TakenPoints(*input, input->count));
    }
    PolygonTool_ArbitraryFields(&t);
}

// Each turn of the loop reads one polygon and either hands it to PolygonTool_Finish or discards
// it, until the break flag ends the tool. The hooks set up before the loop are taken down after
// it.
void PolygonTool_Arbitrary() {
    PolyToolState& s = PolygonTool_State();
    ShowLinesOption();
    s.madeLines.clear();
    s.lastPolygon = nullptr;
    PolygonTool_ArbitraryFields(nullptr);
    EntryBar_SetHandler(PolygonTool_ArbitraryTypedPoint, 1);
    if (gAppContext)
        gAppContext->SetCallback2(PolygonTool_CtrlHook);
    while (!gBreakFlag) {
        CrvTool_Show(1, kTextFirstPoint);
        InputEvent input(1, kMostPoints);
        input.feedback = PolygonTool_ArbitraryFeedback;
        gBandShown = false;
        gRunning = &input;
        input.CollectPlanePoints(2);
        gRunning = nullptr;
        ReadLinesOption();
        auto* p = static_cast<PolyClass*>(input.userData);
        // From here on this function alone decides about the polygon: it goes to
        // PolygonTool_Finish or is deleted below.
        input.userData = nullptr;
        if (!gBreakFlag && input.count >= 3 && p) {
            // The outline is closed by repeating the first point. Clicks A, B, C give A, B, C, A;
            // clicks A, B, C, A already end on the first point and stay at four.
            std::vector<Pt3D> pts = TakenPoints(input, input.count);
            if (!PolygonTool_SamePoint(pts.back(), pts.front()))
                pts.push_back(pts.front());
            if (gBandShown)
                p->Draw(-2);
            gBandShown = false;
            const RGB8 c = gEntityDefaults.pen.GetColor();
            p->SetPenRecord(&c);
            p->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
            p->Changed();
            if (!PolygonTool_Finish(p)) {
                delete p;
                ShowMessageBox(1, CrvTool_Text(kTextFailed).c_str(),
                               CrvTool_Text(kTextFailedTitle).c_str());
            }
            continue;
        }
        // A break or fewer than three points: the band is taken down and the polygon deleted.
        // lastPolygon is cleared before that, so it doesn't point to freed memory.
        if (p) {
            if (gBandShown && p->HasPts())
                p->Draw(4);
            if (s.lastPolygon == p)
                s.lastPolygon = nullptr;
            delete p;
        }
        gBandShown = false;
    }
    // The callback is removed only if it is still this tool's own, so one set by someone else in
    // the meantime stays.
    if (gAppContext && gAppContext->GetCallback2() == PolygonTool_CtrlHook)
        gAppContext->SetCallback2(nullptr);
    EntryBar_SetHandler(nullptr, 1);
    if (gMsgLine)
        gMsgLine->Clear();
    s.lastPolygon = nullptr;
    gRunning = nullptr;
}

PolyClass* PolygonTool_FromSelectedCurves() {
    if (!gSelect || !DocEntities())
        return nullptr;
    qenList picked;
    Select_CollectSelected(1, &picked);
    if (picked.GetCount() == 0)
        return nullptr;
    auto* p = new PolyClass(nullptr, 0, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    Pt3D axes[2];
    PolygonTool_PlaneAxes(axes);
    p->SetAxes(axes);
    // The links are made in selection order, before Changed() has to build the outline from the
    // linked curves. Nothing is in the document or in an undo step yet, so a failure below can be
    // taken back by unlinking and deleting.
    for (int32_t i = 0; i < picked.GetCount(); ++i)
        LinkMgr::AddLink(static_cast<EntData*>(picked.GetItem(i)), p, LINK_POLYGON, 0, 1);
    p->SetSubType(kPolyFromCurves);
    const RGB8 c = gEntityDefaults.pen.GetColor();
    p->SetPenRecord(&c);
    if (!p->Changed() || !p->HasPts()) {
        // The curves give no outline: nothing is made.
        for (int32_t i = 0; i < picked.GetCount(); ++i)
            LinkMgr::Unlink(static_cast<EntData*>(picked.GetItem(i)), p);
        delete p;
        gSelect->DeselectAll(1);
        ShowMessageBox(1, CrvTool_Text(kTextFailed).c_str(), CrvTool_Text(kTextFailedTitle).c_str());
        return nullptr;
    }
    // The undo step is opened only once the outline exists, so a failed try leaves no empty step
    // behind.
    CrvTool_OpenUndo(kTextFromCurvesUndo);
    DocEntities()->Add(p);
    p->UndoAction(3, 0);
    p->Draw(1);
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(p, 0, 1, 1);
    CrvTool_CloseUndo();
    return p;
}

void PolygonTool_FromCurves() {
    if (!gSelect)
        return;
    // A copy of the selection's filter, so restricting it for this tool leaves the user's own
    // filter as it was.
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, 1, SELF_ONLY);
    while (!gBreakFlag) {
        CrvTool_Show(1, kTextPickCurves);
        // A pick that gives nothing without a break asks again; the break flag is tested
        // separately below because it also has to clear the selection.
        if (!gSelect->Pick(&filter, 1, 0) && !gBreakFlag)
            continue;
        if (gBreakFlag) {
            gSelect->DeselectAll(1);
            break;
        }
        PolygonTool_FromSelectedCurves();
    }
}
