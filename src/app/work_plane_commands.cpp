// The work-plane commands that read points or picks.
#include "app/work_plane_commands.h"

#include <string>

#include "base/document_units.h"
#include "base/istring.h"
#include "curves/curve_plane.h"
#include "document/ent_data.h"
#include "document/select_set.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "math/frames.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "toolkit/input_str_dlg.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_commands.h"

namespace {

// Turns picked points, a picked face or a typed offset into an origin with X and Y directions, and
// hands that frame to WorkPlane_ApplyFrame. The menu function starts from the base frame of the
// current plane and each case overwrites only what it finds, so a new origin keeps the old
// directions. Every read reports failure through its result, and gBreakFlag is tested once more
// before the frame is applied. The snap set and tool cursor are saved before the switch and
// restored after it, so a case must break and not return.
constexpr int16_t kPlaneCursor = 38;

std::string Text(uint32_t id) {
    const char* text = gIString ? gIString->GetString(id) : nullptr;
    return text ? text : "";
}

// Shows a prompt and brings back the one shown before when it goes out of scope.
class PromptScope {
public:
    // The old prompt is copied in the initializer list, before the body replaces it; the other way
    // round the destructor would bring back this scope's own prompt.
    explicit PromptScope(uint32_t prompt) : previous_(MsgLine_GetPrompt()) {
        MsgLine_Show(1, 0, Text(prompt).c_str());
    }
    ~PromptScope() { MsgLine_Show(1, 0, previous_.c_str()); }
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;

private:
    std::string previous_;
};

// Reads n points with the drafting assistant's snapping; false when broken off or short.
bool ReadPoints(int16_t n, Pt3D* out) {
    InputEvent input(n, n);
    input.Collect(0);
    // A short read leaves the caller's points untouched, since nothing is copied until all n are
    // there.
    if (gBreakFlag || input.count < n)
        return false;
    for (int16_t i = 0; i < n; ++i)
        input.GetPts(&out[i], i);
    return true;
}

bool ThreePoints(Pt3D* x, Pt3D* y, Pt3D* origin) {
    PromptScope prompt(855);
    Pt3D p[3];
    if (!ReadPoints(3, p))
        return false;
    Pt3D xAxis = p[1] - p[0];
    Pt3D towards = p[2] - p[0];
    if (!xAxis.Normalize() || !towards.Normalize())
        return false;
    // Both vectors have unit length, so the cross product's length is the sine of the angle
    // between them and the limit catches points almost in a line. With points (0,0,0), (2,0,0) and
    // (1,3,0), X is (1,0,0), the normal (0,0,1) and Y (0,1,0).
    Pt3D n = xAxis.Cross(towards);
    if (n.Length() <= 0.0001 || !n.Normalize())
        return false;
    *x = xAxis;
    *y = n.Cross(xAxis);
    *origin = p[0];
    return true;
}

void BadFrame() { RunMessageBox(Text(859).c_str(), Text(860).c_str(), 1); }

}  // namespace

int16_t PickWorkPlaneFromFaces(Pt3D* xAxis, Pt3D* yAxis, Pt3D* normal, Pt3D* origin,
                               uint32_t prompt) {
    if (!gSelect || !xAxis || !yAxis || !normal || !origin)
        return 0;
    PromptScope shown(prompt);
    // A copy is changed, so the select set's own filter keeps its settings for the next command.
    SelFilter filter = gSelect->filter;
    filter.pickFlags = 4;  // faces
    filter.requiredCount = 1;
    filter.nearestOnly = 1;
    const bool picked = gSelect->Pick(&filter, 0, 0);
    bool found = false;
    if (picked && !gBreakFlag) {
        const int32_t hits = gSelect->GetCount();
        for (int32_t i = 0; i < hits && !found; ++i) {
            SelHit* hit = gSelect->Item(i);
            if (!hit || !hit->entity || hit->entity->IsDeleted(255))
                continue;
            const bool onFace = hit->kind == 5 || hit->kind == 6;
            const int32_t face = onFace ? hit->Index(0) : -1;
            if (GetPickNormal(hit->entity, face, hit->pickData[0], hit->pickData[1],
                              &hit->points[0], hits, normal)) {
                *origin = hit->points[0];
                found = true;
            }
        }
        // One line has no plane of its own, so two lines are tried only after no hit gave a
        // normal. Parallel lines have a cross product of about zero and are refused.
        if (!found && hits >= 2) {
            EntData* a = gSelect->ItemEntity(0);
            EntData* b = gSelect->ItemEntity(1);
            if (a && b && a->IsType(0) == QEN_LINE && b->IsType(0) == QEN_LINE) {
                Pt3D a0, a1, b0, b1;
                a->GetPts(&a0, 0);
                a->GetPts(&a1, a->GetNumPts() - 1);
                b->GetPts(&b0, 0);
                b->GetPts(&b1, b->GetNumPts() - 1);
                Pt3D n = (a1 - a0).Cross(b1 - b0);
                if (n.Length() > 1e-7 && n.Normalize()) {
                    *normal = n;
                    *origin = gSelect->Item(0)->points[0];
                    found = true;
                }
            }
        }
    }
    // Runs on failure too, and only after the hits have been read, because it empties the list
    // they came from.
    gSelect->DeselectAll(1);
    if (!found || gBreakFlag)
        return 0;
    MakeFrameFromNormal(*normal, xAxis, yAxis);
    return 1;
}

int16_t WorkPlaneMenu_RunInteractive(int16_t item) {
    if (!gWorkPlane)
        return 0;
    DraftAsst::PushSnapSet();
    const int16_t cursor = EVT_ToolCursor();
    EVT_SetToolCursor(kPlaneCursor);
    Pt3D origin = gWorkPlane->baseOrigin;
    Pt3D x = gWorkPlane->baseX;
    Pt3D y = gWorkPlane->baseY;
    const Pt3D n = gWorkPlane->baseNormal;
    bool found = false;
    switch (item) {
    case 6: found = ThreePoints(&x, &y, &origin); break;
    case 7:
    case 13: {
        Pt3D normal;
        found = PickWorkPlaneFromFaces(&x, &y, &normal, &origin, item == 7 ? 854 : 5313) != 0;
        break;
    }
    case 8: {
        PromptScope prompt(856);
        found = ReadPoints(1, &origin);
        break;
    }
    case 9: {
        double offset = 0.0;
        const bool given = InputStrDlg_RunExpression(Text(244).c_str(), &offset);
        while (Win_PeekAndDispatch() != 0) {
        }
        if (given) {
            Pt3D unit = n;
            // The normal is scaled to length 1 so the typed number is the true distance; a
            // negative one moves the origin against the normal.
            if (unit.Normalize())
                origin = origin + unit * UnitsToInches(offset, GetCurrentUnit());
            found = true;
        }
        break;
    }
    default: break;
    }
    EVT_SetToolCursor(cursor);
    DraftAsst::PopSnapSet();
    int16_t changed = 0;
    if (found && !gBreakFlag) {
        changed = WorkPlane_ApplyFrame(origin, x, y);
        if (!changed)
            BadFrame();
    }
    while (Win_PeekAndDispatch() != 0) {
    }
    return changed;
}
