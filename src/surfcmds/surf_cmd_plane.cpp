// The Plane command: its six ways, the planes they make and the typed origin of ways 1-3.
#include "surfcmds/surf_cmd_plane.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "shell/win_layer.h"
#include "curves/curve_class.h"
#include "curves/tool_opts.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "entities/surf_class.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "math/frames.h"
#include "shell/program_flags.h"
#include "surfcmds/surf_palette.h"
#include "toolkit/input_str_dlg.h"

namespace {

// Makes bounded planes from points, axes or a curve, and moves or creates one when an origin is
// typed. The command loop reads the way from the message line and hands it to RunWay; the axis
// ways stay in a loop of their own, the others take one input and return. Every plane comes from
// NewPlane, and PlaneCmd_Build or the curve way puts it into the document inside an undo group.
// gAxisNormal passes the direction of the axis ways to the typed handler, and gWayPoints keeps
// points from one input to the next.
constexpr uint8_t kWayList = 14;
constexpr uint32_t kWayLabel = 1522;
constexpr uint32_t kPromptAxisPoint = 1478;
constexpr uint32_t kPromptNormalPoints = 1479;
constexpr uint32_t kPromptThreePoints = 1480;
constexpr uint32_t kPromptCurve = 1477;
constexpr uint32_t kPromptCount = 1521;
constexpr uint32_t kUndoPlane = 5716;
constexpr uint32_t kUndoMovePlane = 1435;
constexpr uint32_t kUndoTypedPlane = 1436;
constexpr uint32_t kLabelX = 134, kLabelY = 135, kLabelZ = 136;

// The normal of the last axis way; zero until one ran.
Pt3D gAxisNormal;
// The points of ways 4 and 5, overwritten from the front by each input: a point that was not
// given keeps the value of the input before.
Pt3D gWayPoints[5];

// A plane at an origin with a normal, its frame from the normal and its outline; not yet in
// the document. Null for a zero normal.
SurfClass* NewPlane(const Pt3D& origin, const Pt3D& wanted) {
    // The caller owns the plane returned. The finite test comes first, so an infinite or NaN
    // component never reaches Normalize, whose false result marks a normal without a direction.
    Pt3D normal = wanted;
    if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z) ||
        !normal.Normalize())
        return nullptr;
    auto* plane = new SurfClass();
    plane->SetSubType(kSurfPlaneSubtype);
    plane->PlaneNormal = normal;
    MakeFrameFromNormal(normal, &plane->xAxis, &plane->yAxis);
    plane->ResetReferenceFrame();
    // The origin is set as the only point before UpdateOutline runs, because the outline is laid
    // around it in the frame made above.
    plane->AssignPts(&origin, 1);
    plane->UpdateOutline(1.0);
    return plane;
}

// Adds the plane, draws it and records its creation (the caller opens the undo group).
void Enter(SurfClass* plane) {
    // Recorded as UNDO_REMOVE: undoing the step takes the plane out of the document again.
    DocEntities()->Add(plane);
    plane->Changed();
    plane->Draw(1);
    plane->UndoAction(UNDO_REMOVE, 0);
}

void ShowOrigin(const Pt3D& origin) {
    const std::string x = SurfCmd_Text(kLabelX), y = SurfCmd_Text(kLabelY),
                      z = SurfCmd_Text(kLabelZ);
    const char* labels[3] = {x.c_str(), y.c_str(), z.c_str()};
    const double values[3] = {origin.x, origin.y, origin.z};
    const uint8_t kinds[3] = {kEntryPointX, kEntryPointX + 1, kEntryPointX + 2};
    EntryBar_SetFields(3, labels, values, kinds);
}

int16_t CurrentWay() {
    const int16_t way = gPlaneOption;
    // Ways 1 to 6 pass unchanged; a value such as 0 or 9 falls back to way 5, three points.
    return way >= 1 && way <= 6 ? way : 5;
}

void RunWay(int16_t way) {
    switch (way) {
    case 1:
    case 2:
    // Comes back only when the break flag is up, whereas the other ways return after one input and
    // leave repeating to the command loop.
    case 3: PlaneCmd_AxisNormal(way); return;
    case 6: {
        SelFilter filter = gSelect ? gSelect->filter : SelFilter();
        SelFilter_Set(&filter, 1, SELF_ONLY);
        SelFilter_Set(&filter, 8, SELF_CLEAR);
        filter.requiredCount = 1;
        if (SurfCmd_Pick(filter, kPromptCurve) && !gBreakFlag) {
            SelHit* hit = gSelect->Item(0);
            EntData* curve = hit ? hit->entity : nullptr;
            // The count starts at 5 and is cut to a whole number, so 7.9 gives 7 planes. A count
            // below 1 is turned away in PlaneCmd_AlongCurve.
            double n = 5.0;
            if (curve && InputStrDlg_RunExpression(SurfCmd_Text(kPromptCount).c_str(), &n) &&
                std::isfinite(n))
                PlaneCmd_AlongCurve(curve, static_cast<int32_t>(std::trunc(n)));
        }
        SurfCmd_Deselect();
        return;
    }
    default: {
        Pt3D normal;
        int32_t count = 0;
        const int16_t given = way == 4 ? PlaneCmd_NormalByPoints(&normal, &count, gWayPoints)
                                       : PlaneCmd_ThreePoints(&normal, &count, gWayPoints);
        // Way 4 puts the plane at its third point, way 5 at its first. Whether the normal is
        // usable is decided in NewPlane, not here.
        if (!gBreakFlag && given)
            PlaneCmd_Build(way == 4 ? gWayPoints[2] : gWayPoints[0], normal, kUndoPlane);
        return;
    }
    }
}

}  // namespace

SurfClass* PlaneCmd_Build(const Pt3D& origin, const Pt3D& normal, uint32_t undoText) {
    // Built before the undo group is opened, so a refused normal leaves no empty step.
    SurfClass* plane = NewPlane(origin, normal);
    if (!plane) {
        Win_Beep();
        return nullptr;
    }
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(undoText).c_str(), 1);
    Enter(plane);
    if (undo)
        undo->CloseList();
    return plane;
}

void PlaneCmd_AxisNormal(int16_t way) {
    static const Pt3D kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    ShowOrigin(Pt3D(0, 0, 0));
    EntryBar_SetHandler(PlaneCmd_EntryBarChanged, 0);
    // The way must be 1 to 3, as it indexes the table: way 2 gives (0, 1, 0). The normal is stored
    // in the global so that the typed handler can use it while the bar has no plane.
    gAxisNormal = kAxes[way - 1];
    while (!gBreakFlag) {
        MsgLine_Show(1, 0, SurfCmd_Text(kPromptAxisPoint).c_str());
        InputEvent input(1, 1);
        input.Collect(1);
        // The continue goes back to the loop test, so a break ends the way and an empty input just
        // prompts again.
        if (gBreakFlag || input.count < 1)
            continue;
        SurfClass* plane = PlaneCmd_Build(input.RefPts(0), gAxisNormal, kUndoPlane);
        if (!plane)
            continue;
        ShowOrigin(plane->RefPts(0));
        // From now on a typed origin moves this plane instead of making a new one.
        EntryBar_SetEntity(plane);
    }
    EntryBar_SetHandler(nullptr, 0);
}

int16_t PlaneCmd_NormalByPoints(Pt3D* normal, int32_t* count, Pt3D* points) {
    MsgLine_Show(1, 0, SurfCmd_Text(kPromptNormalPoints).c_str());
    // Three points are asked for on entry, and the call writes back how many came.
    int32_t got = 3;
    int16_t button = 0;
    EVT_GetPoints(&got, points, 1, &button, 0, nullptr);
    if (gBreakFlag)
        return 0;
    *count = got;
    *normal = points[0] - points[1];
    // The normal runs from the second point to the first: (0, 0, 5) and (0, 0, 2) give (0, 0, 3),
    // shortened to (0, 0, 1).
    normal->Normalize();
    // Must follow the subtraction, which still needs the first point. Afterwards slots 0 and 2
    // both hold the plane's origin.
    points[0] = points[2];
    return 1;
}

int16_t PlaneCmd_ThreePoints(Pt3D* normal, int32_t* count, Pt3D* points) {
    MsgLine_Show(1, 0, SurfCmd_Text(kPromptThreePoints).c_str());
    InputEvent input(3, 3);
    input.Collect(1);
    // Unlike way 4, this one insists on all its points, and an incomplete input leaves the
    // caller's array untouched.
    if (gBreakFlag || input.count < 3)
        return 0;
    for (int i = 0; i < 3; ++i)
        points[i] = input.RefPts(i);
    *count = 3;
    // Both edges start at the middle point: (1, 0, 0), (0, 0, 0), (0, 1, 0) give the normal (0, 0,
    // 1). Swapping the first and last points turns it round; points in one line give no direction.
    const Pt3D a = points[0] - points[1], b = points[2] - points[1];
    *normal = a.Cross(b);
    normal->Normalize();
    return 1;
}

int32_t PlaneCmd_AlongCurve(EntData* entity, int32_t n) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (!curve || n < 1)
        return 0;
    const double length = curve->GetLength(0.0, 1.0);
    // The planes include both ends of the curve: length 100 and n = 5 give a step of 25 and planes
    // at 0, 25, 50, 75 and 100. A single plane sits at the start, which also avoids dividing by
    // zero.
    const double step = n < 2 ? 0.0 : length / (n - 1);
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(SurfCmd_Text(kUndoPlane).c_str(), 1);
    int32_t made = 0;
    for (int32_t i = 0; i < n; ++i) {
        Pt3D at, tangent;
        double t = 0.0;
        curve->PointAtLength(i * step, &at, &tangent, &t);
        SurfClass* plane = NewPlane(at, tangent);
        // A place without a usable tangent is skipped and the row goes on, so the count returned
        // can be below n.
        if (!plane)
            continue;
        Enter(plane);
        ++made;
    }
    if (undo)
        undo->CloseList();
    return made;
}

void PlaneCmd_EntryBarChanged(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t*,
                              int16_t, int16_t reason) {
    if (reason != 0)
        return;
    double v[3] = {0, 0, 0};
    // All three fields must start with a finite number before anything changes; one bad field
    // leaves plane and bar alone.
    for (int i = 0; i < 3; ++i)
        if (std::sscanf(texts + i * kEntryBarTextSize, "%lf", &v[i]) != 1 || !std::isfinite(v[i]))
            return;
    const Pt3D origin(v[0], v[1], v[2]);
    auto* plane = dynamic_cast<SurfClass*>(EntryBar_GetEntity(1));
    UndoList* undo = DocUndo();
    if (plane) {
        plane->Draw(4);
        if (undo)
            undo->InitList(SurfCmd_Text(kUndoMovePlane).c_str(), 1);
        // Recorded before the points are moved, so that the undo data holds the old place.
        plane->UndoAction(UNDO_MISC_DATA, 0);
        // The outline moves with its centre.
        const Pt3D by = origin - plane->RefPts(0);
        for (int32_t i = 0; i < plane->NumDefPts; ++i)
            plane->Pts[i] = plane->Pts[i] + by;
        plane->Changed();
        if (undo)
            undo->CloseList();
        plane->Draw(1);
    } else {
        plane = PlaneCmd_Build(origin, gAxisNormal, kUndoTypedPlane);
        if (!plane)
            return;
        EntryBar_SetEntity(plane);
    }
    ShowOrigin(origin);
}

void SurfCmd_Plane() {
    if (gMsgLine) {
        gMsgLine->ResetFields();
        gMsgLine->SetField(kMsgFieldChoiceList, 0, 1, CurrentWay(), kWayList,
                           SurfCmd_Text(kWayLabel).c_str(), "");
        gMsgLine->ResetFocusField();
    }
    // The way points are cleared at the start of the command only, so they last from one turn to
    // the next.
    for (gWayPoints[0] = gWayPoints[1] = gWayPoints[2] = Pt3D(); !gBreakFlag;) {
        MsgLine_Draw();
        if (gMsgLine) {
            // Read again in each turn, because the user may have changed the way during the last
            // input. A value that is not finite counts as way 1.
            const double way = gMsgLine->GetField(0);
            gPlaneOption = std::isfinite(way) ? static_cast<int16_t>(std::trunc(way)) : 1;
        }
        RunWay(CurrentWay());
        // A change of way breaks off the input, not the command.
        MessageLine::ClearPendingCancel();
    }
    if (gMsgLine)
        gMsgLine->Clear();
}

void PlaneCmd_Reset() {
    gAxisNormal = Pt3D();
    for (Pt3D& p : gWayPoints)
        p = Pt3D();
}
