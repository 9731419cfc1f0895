// The work-plane menu's marks and named-plane lists.
#include "workplane/cp_menu.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/istring.h"
#include "base/log.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/menu_host.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"
#include "workplane/cp_plane_commands.h"
#include "workplane/cp_plane_entities.h"

namespace {

// Keeps the work-plane menu in step with the document's planes and turns a choice from its plane
// lists into a command. NamedPlanes is the one source of the list and its order, for the submenus
// and the pop-up choice alike. UpdateMenu rebuilds the submenus and then marks the class that
// GetDisplayName derives from the plane's base frame. A submenu item is resolved by its text, a
// pop-up item by its position in the list. The numbers 12 to 14 serve both as submenu ids and as
// entries of the parent menu.
constexpr int32_t kMakeCurrentMenu = 12;
constexpr int32_t kEditMenu = 13;
constexpr int32_t kDeleteMenu = 14;
constexpr uint32_t kBasePlaneText = 4668;

bool Same(const Pt3D& a, double x, double y, double z) {
    return std::fabs(a.x - x) < 1e-9 && std::fabs(a.y - y) < 1e-9 && std::fabs(a.z - z) < 1e-9;
}

std::string BasePlaneName() {
    // An empty result means that no text is loaded; callers then treat no plane as the base plane.
    const char* text = gIString ? gIString->GetString(kBasePlaneText) : nullptr;
    return text ? text : "";
}


// The document's named planes: the base plane first (when there is one), then the others in
// document order.
std::vector<CPClass*> NamedPlanes() {
    std::vector<CPClass*> planes;
    EntListClass* list = DocEntities();
    if (!list)
        return planes;
    const std::string base = BasePlaneName();
    CPClass* basePlane = nullptr;
    for (EntListElement* el = list->GetFirst(); el; el = el->GetNext()) {
        EntData* e = el->GetEnt();
        // The type test is what makes the cast below valid. The vector borrows its pointers from
        // the document's list, so it must not be kept past a deletion.
        if (!e || e->Header.deleted || e->IsType(QEN_CPLANE) != QEN_CPLANE)
            continue;
        auto* plane = static_cast<CPClass*>(e);
        const uint8_t kind = plane->GetKind();
        // The base plane is the scratch plane the entry bar and the plane commands write into;
        // older documents keep it as a named plane of that name.
        if (!basePlane && !base.empty() && WorkPlaneName(plane) == base &&
            (kind == CPClass::kScratchPlane || kind == CPClass::kNamedPlane))
            basePlane = plane;
        else if (kind == CPClass::kNamedPlane)
            planes.push_back(plane);
    }
    // Put in front at the end because the base plane may turn up anywhere in the list; the
    // submenus rely on it being item 1.
    if (basePlane)
        planes.insert(planes.begin(), basePlane);
    return planes;
}

// The standard orientation of the active view: 1 right, 2 front, 3 top, 0 any other.
int16_t ActiveViewKind() {
    const ViewClass* view = gMainView ? gMainView : gCurrentView;
    if (!view)
        return 0;
    int16_t number = -1;
    int32_t text = 0;
    View_ClassifyOrientation(view->eyePt, view->refPt, view->upPt, &number, &text);
    return number >= 1 && number <= 3 ? number : 0;
}


}  // namespace

int16_t CPClass::GetDisplayName(char* buffer, int32_t size) {
    int16_t kind = 12;
    // The global plane by its frame: a global plane turned by the menu is one no longer.
    const bool global =
        Same(baseOrigin, 0, 0, 0) && Same(baseX, 1, 0, 0) && Same(baseNormal, 0, 0, 1);
    // The order of the tests matters. A named plane stays 12 even in the global frame, and the
    // global test precedes the top test because both accept the normal (0, 0, 1): with origin (0,
    // 0, 5) the same normal gives 4.
    if (GetKind() == kNamedPlane)
        kind = 12;
    else if (global)
        kind = 1;
    else if (WorkPlane_AerospaceAxes() ? Same(baseNormal, -1, 0, 0) : Same(baseNormal, 0, -1, 0))
        kind = 2;
    else if (WorkPlane_AerospaceAxes() ? Same(baseNormal, 0, -1, 0) : Same(baseNormal, 1, 0, 0))
        kind = 3;
    else if (Same(baseNormal, 0, 0, 1))
        kind = 4;
    else if (gCurrentView) {
        Pt3D n = gCurrentView->ViewDirection();
        // The absolute value accepts a plane seen from either side. The base normal must have unit
        // length for the product to reach 1.
        if (n.Normalize() && std::fabs(std::fabs(n.Dot(baseNormal)) - 1.0) < 1e-9)
            kind = 5;
    }
    if (buffer && size > 0) {
        if (kind == 12) {
            std::snprintf(buffer, static_cast<size_t>(size), "%s", WorkPlaneName(this).c_str());
        } else {
            // Indexed by kind, which is 1 to 5 here because 12 took the other branch; entry 0 is
            // only a filler.
            static const uint32_t kTexts[] = {0, 4547, 1772, 1773, 1774, 1775};
            const char* text = gIString ? gIString->GetString(kTexts[kind]) : nullptr;
            std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
        }
    }
    return kind;
}

void CPClass::UpdateMenu(CPClass* plane, int16_t) {
    MenuHost& menus = Menus();
    if (!menus.HasMenu(kWorkPlaneMenuId))
        return;
    // Set Front, Set Side and Set Top are grey in the view that already looks along them.
    const int16_t view = ActiveViewKind();
    menus.EnableItem(kWorkPlaneMenuId, 2, view == 1 || view == 3 ? 0 : 1);
    menus.EnableItem(kWorkPlaneMenuId, 3, view == 2 || view == 3 ? 0 : 1);
    menus.EnableItem(kWorkPlaneMenuId, 4, view == 1 || view == 2 ? 0 : 1);
    WorkPlaneMenu_BuildNamedPlaneMenus();
    if (!plane)
        plane = gWorkPlane;
    // A null buffer asks for the class alone. Without any plane the kind is 0, which matches no
    // item and clears all the marks.
    const int16_t kind = plane ? plane->GetDisplayName(nullptr, 0) : 0;
    for (int32_t item : {1, 2, 3, 4, 5, 12})
        menus.CheckItem(kWorkPlaneMenuId, item, item == kind ? 1 : 0);
}

void WorkPlaneMenu_BuildNamedPlaneMenus() {
    MenuHost& menus = Menus();
    for (int32_t m : {kMakeCurrentMenu, kEditMenu, kDeleteMenu})
        menus.TruncateMenu(m, 1);
    int32_t added = 0;
    if (menus.HasMenu(kMakeCurrentMenu) && menus.HasMenu(kEditMenu) &&
        menus.HasMenu(kDeleteMenu)) {
        for (CPClass* plane : NamedPlanes()) {
            ++added;
            const std::string name = WorkPlaneName(plane);
            for (int32_t m : {kMakeCurrentMenu, kEditMenu, kDeleteMenu})
                menus.AppendItem(m, added, name.c_str(), WorkPlaneMenu_NamedPlaneItem);
            // Compared by id and not by address, so the mark holds when the current plane is a
            // separate object with the document plane's id.
            if (gWorkPlane && plane->Header.id == gWorkPlane->Header.id)
                menus.CheckItem(kMakeCurrentMenu, added, 1);
        }
        // Item 1 is greyed only when it carries the base plane's name; in a document without a
        // base plane it is an ordinary plane that may be deleted.
        if (added > 0 && !BasePlaneName().empty() &&
            menus.ItemText(kDeleteMenu, 1) == BasePlaneName())
            menus.EnableItem(kDeleteMenu, 1, 0);
    }
    for (int32_t entry : {12, 13, 14})
        menus.EnableItem(kWorkPlaneMenuId, entry, added > 0 ? 1 : 0);
}

int16_t WorkPlaneMenu_NamedPlaneItem(int16_t menuId, int16_t item) {
    // Held as a copy because the command may rebuild the very menu that the text comes from.
    const std::string name = Menus().ItemText(menuId, item);
    WorkPlaneMenu_NamedPlaneCommand(menuId, name.c_str());
    return 1;
}

int16_t WorkPlaneMenu_Select(int16_t item) {
    if (item < 18)
        return WorkPlaneMenu_Command(item);
    const std::vector<CPClass*> planes = NamedPlanes();
    // Item 18 is index 0 and item 20 the third plane. The earlier return keeps the difference from
    // going negative, and a position past the end runs nothing.
    const size_t index = static_cast<size_t>(item - 18);
    if (index >= planes.size())
        return 0;
    SetCurrentWorkPlane(planes[index], 1);
    return 1;
}
