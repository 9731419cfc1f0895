// The work-plane menu's commands and their one common end on the scratch or global plane.
#include "workplane/cp_plane_commands.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/menu_host.h"
#include "math/matrix3d.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"
#include "views/view_env.h"
#include "workplane/cp_class.h"
#include "workplane/cp_menu.h"
#include "workplane/cp_plane_entities.h"

namespace {

// Runs the commands that move, turn, name, edit and delete work planes. Most menu items copy the
// current plane's base frame into locals, change axes or origin there, and end in
// WorkPlane_ApplyFrame, which derives the normal, writes the scratch plane and makes it current.
// The global plane, naming and the display switches take their own way out. User input goes
// through the installed WorkPlaneInput, bracketed by BeginCommand and EndCommand in
// WorkPlaneMenu_Command. Nothing in the menu commands runs without a current plane.
constexpr int32_t kNameSize = 128;
constexpr double kShortestNormal = 0.0001;
constexpr uint32_t kBadFrameText = 859, kBadFrameTitle = 860;
constexpr uint32_t kDuplicateTitle = 5117;
constexpr uint32_t kDeleteTitle = 5114, kDeleteText1 = 5115, kDeleteText2 = 5116;
constexpr int16_t kEditMenu = 13, kDeleteMenu = 14, kMakeCurrentMenu = 12;
constexpr int16_t kRedrawViewCommand = 1;

WorkPlaneInput gDefaultInput;
// Null selects the default input. The pointer is borrowed, so an installed object must outlive its
// use; PlaneInput_Install returns the previous one so that the caller can put it back.
WorkPlaneInput* gInput = nullptr;

std::string Text(uint32_t id) {
    const char* text = gIString ? gIString->GetString(id) : nullptr;
    return text ? text : "";
}

void Mark(int16_t item, bool on) { Menus().CheckItem(kWorkPlaneMenuId, item, on ? 1 : 0); }

void BadFrame() { Alerts().Ask(kMessageBoxOk, Text(kBadFrameText).c_str(), Text(kBadFrameTitle).c_str()); }

// Turns the vectors by 90 degrees about the axis through the origin.
void QuarterTurn(const Pt3D& origin, const Pt3D& axis, Pt3D* first, Pt3D* second) {
    Matrix3D turn;
    // When no rotation can be built the vectors stay as they were, and the caller goes on with the
    // unturned frame.
    if (!MakeAxisRotation(&origin, axis, 90.0, &turn))
        return;
    TransformVectors(1, first, &turn);
    if (second)
        TransformVectors(1, second, &turn);
}

// The names of planes come back from the dialog into a buffer of kNameSize characters.
void CopyName(char* to, const char* from) {
    std::strncpy(to, from ? from : "", kNameSize - 1);
    // strncpy writes no terminator when the source fills the space, so a name keeps at most 127
    // characters and the last byte ends it.
    to[kNameSize - 1] = '\0';
}

void DuplicateName(const char* name) {
    // The user's name goes in as text, never as a format.
    const std::string text = std::string("The name \"") + name + "\" already exists!\nTry Again!";
    Alerts().Ask(kMessageBoxOk, text.c_str(), Text(kDuplicateTitle).c_str());
}

// Item 11: the current plane saved under a name the user gives in the Define Work Plane dialog.
void NameCurrentPlane(WorkPlaneInput& input) {
    char name[kNameSize] = {};
    CopyName(name, NextWorkPlaneName());
    // The dialog edits these copies, so cancelling leaves the current plane as it was. The caller
    // must have checked that there is a current plane.
    Pt3D x = gWorkPlane->baseX, y = gWorkPlane->baseY, n = gWorkPlane->baseNormal;
    Pt3D origin = gWorkPlane->baseOrigin;
    for (;;) {
        if (!input.EditPlane(name, kNameSize, &x, &y, &n, &origin, 0, 0))
            return;
        if (!name[0])
            CopyName(name, NextWorkPlaneName());
        if (!FindNamedWorkPlane(name, 0))
            break;
        DuplicateName(name);
    }
    // The loop ends only when no plane has this name, so a plane returned here is a new one.
    CPClass* plane = FindNamedWorkPlane(name, 1);
    if (!plane)
        return;
    // The current plane takes the edited frame first because CopyFrom then carries it over to the
    // new plane.
    gWorkPlane->SetBaseFrame(origin, x, y, n);
    gWorkPlane->SetName(name);
    plane->CopyFrom(gWorkPlane);
    SetCurrentWorkPlane(plane, 1);
}

}  // namespace

WorkPlaneInput& PlaneInput() { return gInput ? *gInput : gDefaultInput; }

WorkPlaneInput* PlaneInput_Install(WorkPlaneInput* input) {
    WorkPlaneInput* before = gInput;
    gInput = input;
    return before;
}

int16_t WorkPlane_ApplyFrame(const Pt3D& origin, const Pt3D& xAxis, const Pt3D& yAxis) {
    if (!gWorkPlane)
        return 0;
    Pt3D n = xAxis.Cross(yAxis);
    // The finite test comes first because a NaN length would pass the comparison. Parallel axes
    // have a cross product of 0 and are refused, and so are very short ones: perpendicular axes of
    // length 0.005 give 0.000025. A refusal changes no plane.
    if (!std::isfinite(n.Length()) || n.Length() < kShortestNormal || !n.Normalize()) {
        BadFrame();
        return 0;
    }
    CPClass* scratch = GetScratchWorkPlane(1);
    if (!scratch)
        return 0;
    scratch->SetBaseFrame(origin, xAxis, yAxis, n);
    // The current plane may already be the scratch plane under its id: make it current anew.
    SetCurrentWorkPlane(scratch, 1);
    return 1;
}

int16_t WorkPlaneMenu_Command(int16_t item) {
    if (!gWorkPlane)
        return 0;
    WorkPlaneInput& input = PlaneInput();
    // Items that finish on their own.
    switch (item) {
    case 11:
        input.BeginCommand();
        NameCurrentPlane(input);
        input.EndCommand();
        CPClass::UpdateMenu(nullptr, 1);
        return 0;
    case 17:
        // Showing the grid changes no plane and no document: the view is redrawn with it, and
        // the group moves the item's check mark with the flag.
        if (qenGridPrefsGroup* grid = PREFS_GetGridGroup()) {
            grid->ToggleGridShown();
            if (gCurrentView)
                View_Env().ViewCommand(gCurrentView, kRedrawViewCommand);
        }
        return 0;
    case 18:
        gWorkPlane->SetShown(gWorkPlane->IsShown() ? 0 : 1);
        Mark(18, gWorkPlane->IsShown() != 0);
        CPClass::UpdateMenu(nullptr, 1);
        return 0;
    case 19:
        CPClass::SetDimOffPlane(!CPClass::GetDimOffPlane());
        Mark(19, CPClass::GetDimOffPlane());
        CPClass::UpdateMenu(nullptr, 1);
        return 0;
    default: break;
    }
    // The items handled above have already returned; what is left shares the common end below.
    if (item < 1 || item > 32)
        return 0;

    input.BeginCommand();
    Pt3D origin = gWorkPlane->baseOrigin;
    Pt3D x = gWorkPlane->baseX, y = gWorkPlane->baseY, n = gWorkPlane->baseNormal;
    CPClass* apply = nullptr;
    bool refused = false;
    const bool aero = WorkPlane_AerospaceAxes();
    switch (item) {
    // Makes the global plane itself current instead of copying its frame to the scratch plane. If
    // none is returned, the current frame goes to the common end.
    case 1: apply = GetGlobalWorkPlane(1); break;
    // Items 2 to 4 set only the orientation and keep the origin. X cross Y gives (0, -1, 0) here,
    // or (-1, 0, 0) with aerospace axes, the normals by which GetDisplayName recognises the front
    // plane.
    case 2:
        x = aero ? Pt3D(0, -1, 0) : Pt3D(1, 0, 0);
        y = Pt3D(0, 0, 1);
        break;
    case 3:
        x = aero ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
        y = Pt3D(0, 0, 1);
        break;
    case 4:
        x = Pt3D(1, 0, 0);
        y = Pt3D(0, 1, 0);
        break;
    case 5:
        if (gCurrentView) {
            Pt3D o, wx, wy;
            // Subtracting the mapped view origin removes the view's offset and leaves pure
            // directions.
            gCurrentView->ViewToWorld(0, 0, 0, &o);
            gCurrentView->ViewToWorld(1, 0, 0, &wx);
            gCurrentView->ViewToWorld(0, 1, 0, &wy);
            x = wx - o;
            y = wy - o;
        }
        break;
    case 6: refused = !input.ThreePoints(&x, &y, &origin); break;
    case 7:
    case 13: refused = !input.PickPlane(&x, &y, &n, &origin, item == 7 ? 854 : 5313); break;
    case 8: {
        Pt3D p;
        // A point that was read but then broken off is not used.
        if (input.ReadOrigin(&p) && !input.BrokenOff())
            origin = p;
        break;
    }
    case 9: {
        double d = 0.0;
        const bool given = input.ReadOffset(&d);
        input.DispatchPending();
        // The normal is scaled to length 1 so that the offset is a distance in model units: origin
        // z 2, normal (0, 0, 1) and d = 3 give z 5, and a negative d goes the other way.
        Pt3D unit = n;
        if (given && std::isfinite(d) && unit.Normalize())
            origin = origin + unit * d;
        break;
    }
    case 16:
        if (gPrefsStore) {
            gPrefsStore->GeneralGroup()->SetTriadShown(!gPrefsStore->GeneralGroup()->TriadShown());
            Mark(16, gPrefsStore->GeneralGroup()->TriadShown());
        }
        break;
    // The axis of a turn stays fixed, so items 30 and 31 turn one vector and item 32 turns both.
    // The normal needs no turning because the common end derives it again.
    case 30: QuarterTurn(origin, x, &y, nullptr); break;
    case 31: QuarterTurn(origin, y, &x, nullptr); break;
    case 32: QuarterTurn(origin, n, &x, &y); break;
    default: break;  // nothing of its own: the current frame is applied again
    }
    // Comes before every exit below, so that each BeginCommand of this path gets its EndCommand.
    input.EndCommand();
    if (refused)
        return 0;
    // A broken-off command leaves the plane alone but still answers 1, unlike a refused one.
    if (input.BrokenOff())
        return 1;
    if (apply) {
        if (apply != gWorkPlane)
            SetCurrentWorkPlane(apply, 1);
    } else if (!WorkPlane_ApplyFrame(origin, x, y)) {
        return 0;
    }
    input.DispatchPending();
    return 1;
}

void WorkPlaneMenu_NamedPlaneCommand(int16_t menuId, const char* planeName) {
    // Not limited to the named kind, because the base plane in the submenus may be of the scratch
    // kind.
    CPClass* plane = planeName ? FindWorkPlaneEntity(planeName, 255, 0, 0) : nullptr;
    if (!plane || !gWorkPlane)
        return;
    if (menuId == kMakeCurrentMenu) {
        SetCurrentWorkPlane(plane, 1);
        return;
    }
    if (menuId == kEditMenu) {
        char name[kNameSize] = {};
        CopyName(name, WorkPlaneName(plane).c_str());
        Pt3D x = plane->baseX, y = plane->baseY, n = plane->baseNormal, origin = plane->baseOrigin;
        WorkPlaneInput& input = PlaneInput();
        const int16_t scratch = plane->GetKind() == CPClass::kScratchPlane ? 1 : 0;
        for (;;) {
            if (!input.EditPlane(name, kNameSize, &x, &y, &n, &origin, scratch, 1))
                return;
            if (!name[0])
                CopyName(name, WorkPlaneName(plane).c_str());
            // Another plane of that name would make the submenus ambiguous.
            CPClass* other = FindWorkPlaneEntity(name, 255, 0, 0);
            // Finding the plane itself means that the name was kept, which is allowed.
            if (!other || other == plane)
                break;
            DuplicateName(name);
        }
        // The normal follows from the edited axes. The check precedes the renaming, so a bad frame
        // changes neither name nor frame.
        Pt3D normal = x.Cross(y);
        if (!std::isfinite(normal.Length()) || normal.Length() < kShortestNormal) {
            BadFrame();
            return;
        }
        if (WorkPlaneName(plane) != name) {
            plane->SetName(name);
            SetDocumentModified(true);
        }
        normal.Normalize();
        plane->SetBaseFrame(origin, x, y, normal);
        SetCurrentWorkPlane(plane, 1);
        return;
    }
    if (menuId != kDeleteMenu)
        return;
    const std::string name = WorkPlaneName(plane);
    const std::string question =
        Text(kDeleteText1) + "\n" + Text(kDeleteText2) + " \"" + name + " \"";
    if (Alerts().Ask(kMessageBoxOkCancel, question.c_str(), Text(kDeleteTitle).c_str()) ==
        kAnswerCancel) {
        SetCurrentWorkPlane(plane, 1);
        return;
    }
    // The list must let go of the plane before it is deleted, or it would keep a dangling pointer.
    if (EntListClass* list = DocEntities())
        list->RemoveEnt(plane);
    delete plane;
    SetDocumentModified(true);
    // Looks for a successor in the order global, scratch, named. With none of them left only the
    // menu is brought up to date.
    CPClass* next = GetGlobalWorkPlane(0);
    if (!next)
        next = GetScratchWorkPlane(0);
    if (!next)
        next = FindWorkPlaneEntity(nullptr, CPClass::kNamedPlane, 0, 0);
    if (next)
        SetCurrentWorkPlane(next, 1);
    else
        CPClass::UpdateMenu(nullptr, 1);
}
