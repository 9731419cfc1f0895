// The saved views of the current document as the windows use them.
#include "display/views/saved_views.h"
#include "shell/ui_text.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "display/doc_window.h"
#include "display/views/view_commands.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "menus/menu_bar.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Creates, finds and activates the saved views in gSavedViews and keeps the views menus, the View
// menu marks and the scroll bars in step with them. New views pass through AdoptNewView, which
// sizes them to the current window, hands them to the list and makes them the main view.
// ActivateSavedView switches to an existing one and, except in mode 3, refreshes the marks, which
// in turn refreshes the scroll bars. Menu items carry a 1-based number among the live named views,
// and View_ViewsMenuCallback passes that number on.
constexpr uint32_t kStandardNames[9] = {0, 4013, 566, 565, 4012, 4014, 2139, 567, 568};
constexpr int16_t kViewsMenus[3] = {VIEWS_MENU_DELETE, VIEWS_MENU_GO, VIEWS_MENU_THIRD};

int16_t CurrentWindowId() { return gAppContext ? gAppContext->activeWindow : -1; }

// Window-state step shared by the standard and the named views: the window keeps the document
// state, the view gets the window's pixel rectangle and the page scale, joins the list and
// becomes the main view.
void AdoptNewView(std::unique_ptr<ViewClass> view) {
    WindowCommand(CurrentWindowId(), 2);
    int16_t left = 0, top = 0, width = 0, height = 0;
    DrawWindow_GetRect(CurrentWindowId(), &left, &top, &width, &height);
    // Only the size is used, as the view's pixels count from the window's own corner: a window of
    // 800 by 600 gives 0, 0, 800, 600 wherever it lies.
    view->SetPixelRect(0, 0, width, height);
    view->SetPageScale(gPrefsStore ? gPrefsStore->pageScale : 0.0);
    // The raw pointer is taken before the move, which empties the unique_ptr; from then on the
    // list owns the view.
    ViewClass* raw = view.get();
    gSavedViews.push_back(std::move(view));
    View_SetMainView(raw);
}

}  // namespace

uint32_t View_StandardViewNameText(int16_t kind) {
    // Slot 0 of the table is a filler so that the kind indexes it directly: kind 3 gives 565, kind
    // 9 gives 0.
    return kind >= 1 && kind <= 8 ? kStandardNames[kind] : 0;
}

void View_CreateStandardView(int16_t kind, int16_t alternateAxes, const char* name) {
    std::unique_ptr<ViewClass> view(new (std::nothrow) ViewClass());
    if (!view)
        return;
    // The kind doubles as the subtype, which is how ActivateSavedView finds a standard view and
    // how the menu marks recognise it.
    view->SetSubType(static_cast<uint8_t>(kind));
    view->name = name ? name : "";
    view->SetStandardOrientation(kind, alternateAxes);
    AdoptNewView(std::move(view));
}

ViewClass* View_StandardView(int16_t kind, int16_t alternateAxes) {
    const std::string name = Menu_Text(View_StandardViewNameText(kind));
    if (ViewClass* found = View_FindSavedViewByName(name.c_str())) {
        // A view that exists is only turned; unlike a new one it does not become the main view.
        found->SetStandardOrientation(kind, alternateAxes);
        return found;
    }
    // Creation changes gCurrentView, so the old one is kept here and the new view is read from
    // gCurrentView before the old is put back. The main view remains the new one.
    ViewClass* remembered = gCurrentView;
    View_CreateStandardView(kind, alternateAxes, name.c_str());
    ViewClass* made = gCurrentView;
    // The view drawn through stays; with none yet, it is the new main view.
    if (remembered)
        gCurrentView = remembered;
    return made;
}

void View_CreateStandardViews(int16_t alternateAxes) {
    for (int16_t kind : {1, 2, 4, 5, 6, 7, 8, 3})
        View_StandardView(kind, alternateAxes);
    if (gWorkPlane)
        gWorkPlane->IsFacingView();
}

int16_t View_CreateNamedView(const Pt3D& eye, const Pt3D& reference, const Pt3D& up,
                             uint8_t subtype, const char* name) {
    std::unique_ptr<ViewClass> view(new (std::nothrow) ViewClass());
    if (!view)
        return 0;
    view->SetSubType(subtype);
    view->name = name ? name : "";
    view->SetCamera(eye, reference, up);
    AdoptNewView(std::move(view));
    // Only views of this subtype appear in the views menus, so other subtypes need no rebuild.
    if (subtype == VIEW_SUBTYPE_NAMED) {
        SetDocumentModified(true);
        UpdateViewsMenu();
    }
    return 1;
}

int16_t ActivateSavedView(int16_t mode, int16_t subtype, const char* name) {
    ViewClass* found = nullptr;
    if (mode == 1 || mode == 3)
        found = View_FindSavedViewBySubtype(static_cast<uint8_t>(subtype));
    else if (mode == 2)
        found = View_FindSavedViewByName(name);
    DrawWindow* window = nullptr;
    // Both the view and the window are checked before anything changes, so a failed call leaves
    // the main view as it was. An unknown mode finds no view and ends here too.
    if (!found || !GetCurrentWindow(&window) || !window)
        return 0;
    View_SetMainView(found);
    // Must precede the menu marks: they end in View_UpdateScrollBars, which computes the extents.
    SetExtentsStale(1);
    if (mode != 3) {
        DrawWindow_StoreDocumentState(window);
        View_UpdateViewMenuMarks();
    }
    return found->Header.subtype;
}

void UpdateViewsMenu() {
    // Each bar's views menus are emptied, then refilled with the named views in order.
    for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar})
        if (bar)
            for (int16_t menu : kViewsMenus)
                if (bar->FindMenu(menu))
                    bar->TruncateBarMenu(menu, 1);
    int16_t n = 0;
    for (const auto& v : gSavedViews) {
        if (!v || !View_IsLiveSavedView(*v) || v->Header.subtype != VIEW_SUBTYPE_NAMED)
            continue;
        // Counts only the views that pass the test, not list positions: with a standard view, A,
        // another standard view and B, A is 1 and B is 2. Item 2 of menu 148 gets command id 148 *
        // 256 + 2 = 37890.
        ++n;
        for (qenMenuBar* bar : {gMainMenuBar, gAltMenuBar}) {
            if (!bar)
                continue;
            for (int16_t menu : kViewsMenus)
                if (qenMenu* list = bar->FindMenu(menu))
                    list->AppendItem(new qenMenuItem(v->name.c_str(), menu * 256 + n, 0, 0,
                                                     View_ViewsMenuCallback, menu, n));
        }
    }
    qenMenuBar::EnableItem(VIEW_MENU, 18, n > 0 ? 1 : 0);
    qenMenuBar::EnableItem(VIEW_MENU, 19, n > 0 ? 1 : 0);
}

int16_t View_ViewsMenuCallback(int16_t menuId, int16_t item) {
    // The other two menus act alike and pass the number negated, so their third item arrives as
    // -3.
    if (menuId == VIEWS_MENU_DELETE)
        View_DeleteSavedView(item);
    else
        SetViewFromMenu(static_cast<int16_t>(-item));
    return 1;
}

void View_UpdateViewMenuMarks() {
    if (!gMainView)
        return;
    const int16_t s = gMainView->Header.subtype;
    // Kind k sits at item k + 2, so kind 3 marks item 5. Each item is set or cleared, which
    // removes the previous mark.
    for (int16_t k = 1; k <= 8; ++k)
        qenMenuBar::CheckItem(VIEW_MENU, static_cast<int16_t>(k + 2), s == k ? 1 : 0);
    qenMenuBar::CheckItem(VIEW_MENU, 18, s > 14 ? 1 : 0);
    View_UpdateScrollBars();
}

double View_ScrollFraction(double w, double e, double v, double e0) {
    double f = 0.5;
    // A window wider than the model: the share of the spare width lying below the model's low
    // edge. With w = 100, e = 40, e0 = 0 and v = -30 this is 30 / 60 = 0.5.
    if (w > e) {
        if (w - e > 1e-6)
            f = (e0 - v) / (w - e);
    } else if (e - w > 1e-6) {
        // A model wider than the window: 1 at its low edge, 0 at its high edge. With w = 40, e =
        // 100 and e0 = 0, v = 15 gives 0.75 and v = 60 gives 0. Widths equal within 1e-6 keep 0.5,
        // which avoids dividing by almost nothing.
        f = 1.0 - (v - e0) / (e - w);
    }
    return std::clamp(f, 0.0, 1.0);
}

void View_UpdateScrollBars(int16_t* horizontal, int16_t* vertical) {
    double fx = 0.5, fy = 0.5;
    if (gMainView) {
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        ComputeDocumentExtents(2, &x0, &y0, &z0, &x1, &y1, &z1, 0);
        // A low edge this large is treated as having no extents. The model then counts as a point
        // at the origin, and a window from -10 to 10 gets 0.5.
        if (x0 >= 1e12) {
            x0 = y0 = x1 = y1 = 0;
        }
        const ViewClass& v = *gMainView;
        fx = View_ScrollFraction(v.viewMax.x - v.viewMin.x, x1 - x0, v.viewMin.x, x0);
        fy = View_ScrollFraction(v.viewMax.y - v.viewMin.y, y1 - y0, v.viewMin.y, y0);
    }
    // The horizontal bar runs against the fraction and the vertical one with it: 0.25 gives 75
    // across and 25 down. Without a main view both are 50.
    const auto px = static_cast<int16_t>(100.0 * fx);
    const auto py = static_cast<int16_t>(100.0 * fy);
    if (horizontal)
        *horizontal = static_cast<int16_t>(100 - px);
    if (vertical)
        *vertical = py;
    if (CurrentWindowId() > 0) {
        Win_SetAppScrollBar(CurrentWindowId(), 1, static_cast<int16_t>(100 - px));
        Win_SetAppScrollBar(CurrentWindowId(), 2, py);
    }
}
