// The Polygon pop-up's tools: rectangles, regular polygons and stars drawn with a rubber band
// and finished as one undo step each.
#include "curve_tools/poly_tools.h"

#include <cmath>
#include <vector>

#include "curve_tools/crv_tool_families.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/select_set.h"
#include "document/undo_list.h"
#include "drafting/poly_class.h"
#include "input/draft_asst.h"
#include "input/entry_bar.h"
#include "input/input_event.h"
#include "input/tool_events.h"
#include "select/palette_tools.h"
#include "select/tool_popups.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "menus/popup_class.h"
#include "workplane/cp_class.h"

namespace {

PolyToolState gState;
bool gBandShown = false;

constexpr uint32_t kTextUndo = 644;
constexpr uint32_t kTextFailed = 654;
constexpr uint32_t kTextFailedTitle = 655;
constexpr uint32_t kTextChooseTool = 687;

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6 && std::abs(a.z - b.z) < 1e-6;
}

// The plane of a new polygon: the face under the cursor, else the work plane.
void PlaneAxes(Pt3D axes[2]) {
    Pt3D frame[3];
    if (DraftAsst::GetFaceFrame(frame)) {
        axes[0] = frame[0];
        axes[1] = frame[1];
        return;
    }
    axes[0] = Pt3D(1, 0, 0);
    axes[1] = Pt3D(0, 1, 0);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&axes[0]);
        gWorkPlane->GetYAxis(&axes[1]);
    }
}

void GivePen(EntData* e) {
    const RGB8 c = gEntityDefaults.pen.GetColor();
    e->SetPenRecord(&c);
}

PolyClass* BandPolygon(InputEvent* input, uint8_t kind) {
    if (auto* p = static_cast<PolyClass*>(input->userData))
        return p;
    Pt3D axes[2];
    PlaneAxes(axes);
    auto* p = new PolyClass(nullptr, 0, axes[0], axes[1]);
    p->SetSubType(kind);
    if (kind == kPolyRegularInscribed || kind == kPolyRegularCircumscribed)
        p->KindParam = gState.sides;
    else if (kind == kPolyStar)
        p->KindParam = gState.starPoints;
    GivePen(p);
    input->userData = p;
    gBandShown = false;
    EVT_SetToolCursor(25);
    return p;
}

void ShowBand(PolyClass* p, const std::vector<Pt3D>& points) {
    if (gBandShown && p->HasPts())
        p->Draw(-2);
    p->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    p->Changed();
    p->Draw(2);
    gBandShown = true;
}

// The shared band: `needs` points taken before the polygon follows the cursor; `points` makes
// the definition from the taken points and the cursor (empty: the cursor is refused).
template <class MakePoints>
void Band(InputEvent* input, Pt3D* cursor, int16_t code, uint8_t kind, int32_t needs,
          MakePoints points) {
    if (!input || !cursor || input->count == 0)
        return;
    if (code == 20) {
        gBandShown = false;
        if (auto* p = static_cast<PolyClass*>(input->userData); p && p->HasPts()) {
            p->Draw(2);
            gBandShown = true;
        }
        return;
    }
    if (input->count < needs)
        return;
    const std::vector<Pt3D> pts = points(*input, *cursor);
    if (pts.empty())
        return;
    ShowBand(BandPolygon(input, kind), pts);
}

uint8_t RectangleKind() {
    static const uint8_t kinds[] = {kPolyCentredRect, kPolyCornerRect, kPolyCentredRect3,
                                    kPolyCornerRect3};
    const int16_t m = gState.rectangleMethod;
    return kinds[m >= 0 && m < 4 ? m : 0];
}

int16_t RectanglePoints() { return RectangleKind() >= kPolyCentredRect3 ? 3 : 2; }

bool ReadField(const char* texts, int i, double* value) {
    bool parsed = false;
    const double v = CrvTool_ParseField(texts + i * kEntryBarTextSize, &parsed);
    if (!parsed || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool IsRectangle(const PolyClass* p) {
    return p && CrvTool_IsLive(p) && p->Kind() >= kPolyCentredRect && p->Kind() <= kPolyCornerRect3;
}

void Run(int16_t points, InputFeedback band, bool rectangle) {
    gState.lastPolygon = nullptr;
    if (rectangle) {
        PolygonTool_RectangleFields(nullptr);
        EntryBar_SetHandler(PolygonTool_RectangleTypedValues, 1);
    }
    while (!gBreakFlag) {
        EVT_SetToolCursor(24);
        InputEvent input(points, points);
        input.feedback = band;
        gBandShown = false;
        input.CollectPlanePoints(1);
        auto* p = static_cast<PolyClass*>(input.userData);
        input.userData = nullptr;
        if (gBreakFlag || input.count < points) {
            if (p && gBandShown && p->HasPts())
                p->Draw(-2);
            delete p;
            if (gBreakFlag)
                break;
            continue;
        }
        if (p && gBandShown)
            p->Draw(-2);
        gBandShown = false;
        if (p)
            GivePen(p);
        if (!PolygonTool_Finish(p)) {
            delete p;
            ShowMessageBox(1, CrvTool_Text(kTextFailed).c_str(),
                           CrvTool_Text(kTextFailedTitle).c_str());
        } else if (rectangle) {
            PolygonTool_RectangleFields(p);
        }
    }
    if (rectangle)
        EntryBar_SetHandler(nullptr, 1);
    EVT_SetToolCursor(38);
}

}  // namespace

void PolygonTool_RectangleFields(PolyClass* polygon) {
    static const uint32_t labels[5] = {134, 135, 136, 647, 648};
    static const uint8_t kinds[5] = {5, 6, 7, 11, 11};
    Pt3D p;
    if (gWorkPlane)
        gWorkPlane->GetOrigin(&p);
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
}

void PolygonTool_RectangleTypedValues(char* texts, const uint8_t*, int16_t, int16_t quiet) {
    PolyClass* last = IsRectangle(gState.lastPolygon) ? gState.lastPolygon : nullptr;
    Pt3D p;
    if (last && last->HasPts())
        p = last->Pts[0];
    else if (gWorkPlane)
        gWorkPlane->GetOrigin(&p);
    double w = last ? last->Width : gState.width, h = last ? last->Height : gState.height;
    ReadField(texts, 0, &p.x);
    ReadField(texts, 1, &p.y);
    ReadField(texts, 2, &p.z);
    ReadField(texts, 3, &w);
    ReadField(texts, 4, &h);
    if (quiet)
        return;
    if (last) {
        CrvTool_OpenUndo(649);
        last->UndoAction(UNDO_MISC_DATA, 0);
        last->Draw(4);
        const Pt3D move = p - last->Pts[0];
        for (int32_t i = 0; i < last->GetNumPts(); ++i)
            last->Pts[i] = last->Pts[i] + move;
        last->SetWidth(w);
        last->SetHeight(h);
        last->Changed();
        last->Draw(1);
        CrvTool_CloseUndo();
        PolygonTool_RectangleFields(last);
        return;
    }
    // No rectangle yet: a corner rectangle at the typed point.
    gState.width = w;
    gState.height = h;
    Pt3D axes[2];
    PlaneAxes(axes);
    auto* made = new PolyClass(&p, 1, axes[0], axes[1]);
    made->SetSubType(kPolyCornerRect);
    GivePen(made);
    made->SetWidth(w);
    made->SetHeight(h);
    if (!PolygonTool_Finish(made)) {
        delete made;
        return;
    }
    PolygonTool_RectangleFields(made);
}

PolyToolState& PolygonTool_State() { return gState; }

void PolygonTool_Reset() {
    gState = PolyToolState();
    gBandShown = false;
}

int16_t PolygonTool_Finish(PolyClass* polygon) {
    if (!polygon || !polygon->HasPts() || !DocEntities())
        return 0;
    CrvTool_OpenUndo(kTextUndo);
    polygon->Changed();
    DocEntities()->Add(polygon);
    if (gSelect)
        gSelect->DeselectAll(1);
    polygon->UndoAction(3, 0);
    CrvTool_DrawUnderFeedback(polygon);
    EntryBar_SetEntity(polygon);
    gState.lastPolygon = polygon;
    CrvTool_CloseUndo();
    return 1;
}

void PolygonTool_RectangleFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    const int16_t n = RectanglePoints();
    Band(input, cursor, mode, RectangleKind(), n - 1,
         [n](InputEvent& in, const Pt3D& c) -> std::vector<Pt3D> {
             const Pt3D p0 = in.RefPts(0);
             if (Same(c, p0))
                 return {};
             if (n == 2)
                 return {p0, c};
             const Pt3D p1 = in.RefPts(1);
             if (Same(p1, p0))
                 return {};
             return {p0, p1, c};
         });
}

namespace {
std::vector<Pt3D> CentreAndCursor(InputEvent& in, const Pt3D& c) {
    const Pt3D p0 = in.RefPts(0);
    if (Same(c, p0))
        return {};
    return {p0, c};
}
}  // namespace

void PolygonTool_InscribedFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    Band(input, cursor, mode, kPolyRegularInscribed, 1, CentreAndCursor);
}

void PolygonTool_CircumscribedFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    Band(input, cursor, mode, kPolyRegularCircumscribed, 1, CentreAndCursor);
}

void PolygonTool_StarFeedback(InputEvent* input, Pt3D* cursor, int16_t mode) {
    Band(input, cursor, mode, kPolyStar, 1, [](InputEvent& in, const Pt3D& c) -> std::vector<Pt3D> {
        const Pt3D p0 = in.RefPts(0);
        if (in.count < 2) {
            // Before the inner point: the inner vertices at half the outer distance.
            if (Same(c, p0))
                return {};
            return {p0, c, p0 + (c - p0) * 0.5};
        }
        const Pt3D p1 = in.RefPts(1);
        if (Same(p1, p0) || Same(c, p0))
            return {};
        return {p0, p1, c};
    });
}

void PolygonToolDispatch() {
    PaletteTools_Enter("PolygonToolDispatch");
    if (gSelect)
        gSelect->DeselectAll(1);
    const int16_t item = PolygonTool_Popup() ? PolygonTool_Popup()->GetCurrentItem() : -1;
    switch (item) {
    case 0: Run(RectanglePoints(), PolygonTool_RectangleFeedback, true); break;
    case 1: Run(2, PolygonTool_InscribedFeedback, false); break;
    case 2: Run(2, PolygonTool_CircumscribedFeedback, false); break;
    case 3: Run(3, PolygonTool_StarFeedback, false); break;
    default:
        CrvTool_Show(1, kTextChooseTool);
        EVT_IdleUntilCommand();
        break;
    }
    gState.lastPolygon = nullptr;
    PaletteTools_Leave();
}
