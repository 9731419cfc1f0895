// The view command table and the views-menu actions.
#include "display/views/view_commands.h"
#include "shell/ui_text.h"

#include <cstdio>
#include <string>

#include "base/log.h"
#include "display/doc_window.h"
#include "display/render_options.h"
#include "display/repaint.h"
#include "display/views/saved_views.h"
#include "display/views/trackball.h"
#include "display/views/view_palette.h"
#include "display/views/view_props_dlg.h"
#include "display/views/view_tools.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "math/matrix3d.h"
#include "menus/menu_bar.h"
#include "shell/app_context.h"
#include "shell/message_box.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Carries out numbered view commands and the actions of the views menus on the saved views.
// ViewClass::HandleViewCommand is the centre: it logs the code, picks the view and selects the
// window, runs one case, and then a common tail refreshes what depends on the view, such as the
// scroll bars, the title and the rotation panel. SetViewFromMenu and OppositeView first change
// which view is shown or how, then send a refresh through that same function, so the tail runs for
// them as well. The code works on the shared gMainView, gCurrentView and gSavedViews, and
// activating a view can replace the first two, so they are read again afterwards.
constexpr int16_t kRefitSavedViews = 110;
constexpr int16_t kRedraw = 1, kRefresh = 1001, kRedrawStatic = 1000;
constexpr uint32_t kWorkPlaneViewName = 576;
constexpr uint32_t kDeleteShownText = 574, kDeleteShownTitle = 575;
constexpr int16_t kRotationPanelSlot = 12;

std::vector<int16_t>& CommandLog() {
    // A local static is built at the first call, so the log can be used even during the start-up
    // of other code. It grows by one entry for each command until View_ResetCommandLog empties it.
    static std::vector<int16_t> log;
    return log;
}
int32_t gDrawViewCalls = 0;

void Redraw(ViewClass* view) {
    if (view)
        ViewClass::DrawView(view);
}

bool UpdatesScrollBars(int16_t code) {
    return code == 12 || code == 13 || code == 22 || code == 23 || (code >= 25 && code <= 29) ||
           (code >= 51 && code <= 54) || code == kRefitSavedViews || code == 150;
}

// The view normal to the work plane: made once under its name, reused afterwards.
void ViewNormalToWorkPlane() {
    if (!gWorkPlane)
        return;
    Pt3D normal, yAxis;
    gWorkPlane->GetNormal(&normal);
    gWorkPlane->GetYAxis(&yAxis);
    // The eye is put 100 units along the normal from the origin: a normal of (0, 0, 1) gives (0,
    // 0, 100).
    const Pt3D eye = Pt3DScaleToLength(normal, 100.0);
    const Pt3D origin(0, 0, 0);
    const std::string name = Menu_Text(kWorkPlaneViewName);
    // The work plane may have moved since the view was made, so a reused view gets its camera set
    // again after it has become the main view.
    if (View_FindSavedViewByName(name.c_str())) {
        ActivateSavedView(2, 0, name.c_str());
        if (gMainView)
            gMainView->SetCamera(eye, origin, yAxis);
    } else {
        View_CreateNamedView(eye, origin, yAxis, VIEW_SUBTYPE_WORK_PLANE, name.c_str());
    }
    DrawWindow* window = nullptr;
    if (GetCurrentWindow(&window) && window)
        DrawWindow_StoreDocumentState(window);
    Redraw(gMainView);
}

void OppositeView(ViewClass* v, int16_t code) {
    if (!v)
        return;
    // The window's corners are copied before anything is activated, because the switch can change
    // the view shown. They are put back on the new main view below, so the zoom and pan survive.
    const Pt3D lo(v->viewMin.x, v->viewMin.y, 0), hi(v->viewMax.x, v->viewMax.y, 0);
    const int16_t s = v->Header.subtype;
    // Subtypes 1 to 6 are paired three apart, so 2 leads to 5 and 5 back to 2. For these views the
    // command code makes no difference.
    if (s >= 1 && s <= 6) {
        ActivateSavedView(1, static_cast<int16_t>(s <= 3 ? s + 3 : s - 3), nullptr);
    } else {
        const Pt3D eye = v->eyePt, ref = v->refPt, up = v->upPt;
        Pt3D newEye;
        // Code 14 mirrors the eye through the reference point, while code 15 turns it half round
        // the up axis. With the reference at the origin, up along Z and the eye at (3, 0, 4), code
        // 14 gives (-3, 0, -4) and code 15 gives (-3, 0, 4).
        if (code == 14) {
            newEye = ref - (eye - ref);
        } else {
            Matrix3D turn;
            MakeAxisRotation(&ref, up, 180.0, &turn);
            newEye = TransformPoint(&eye, &turn);
        }
        if (ViewClass* user = View_SaveAsNamedView())
            user->SetCamera(newEye, ref, up);
    }
    if (gMainView) {
        gMainView->SetViewWindow(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
        // This is a nested call, so one opposite-view command leaves two entries in the log, its
        // own code and then 1001.
        ViewClass::HandleViewCommand(gMainView, kRefresh);
    }
}

}  // namespace

// A null view stands for the current one, which may itself be null; that is why the cases test it
// again. A code without a case still passes through the common tail and answers 1.
int16_t ViewClass::HandleViewCommand(ViewClass* view, int16_t command) {
    CommandLog().push_back(command);
    if (!view)
        view = gCurrentView;
    if (gAppContext && gAppContext->activeWindow != -1)
        W2D_SelectWindow(gAppContext->activeWindow);
    switch (command) {
    case kRedraw:
    case kRefresh: Redraw(view); break;
    case 12: ViewNormalToWorkPlane(); break;
    case 13:
        // The work-plane menu's "plane from view" sets a plane only when its menu exists.
        break;
    case 14:
    case 15: OppositeView(view, command); break;
    case 22:
        if (view)
            view->SetZoom(3, 2.0);
        break;
    case 23:
        if (view)
            view->SetZoom(3, 0.5);
        break;
    case 24:
        if (view)
            view->RestorePreviousView(1);
        break;
    case 25:
        if (view)
            view->ZoomExtents(0, 1);
        break;
    case 26:
        if (view)
            view->ZoomRect(2, 0, 0, 0, 0);
        break;
    case 27:
        if (view)
            view->ZoomRect(1, 0, 0, 0, 0);
        break;
    case 28:
    case 29:
        if (view) {
            view->SetZoom(command == 28 ? 1 : 2, 0.0);
            Redraw(view);
        }
        break;
    case 30:
        if (view)
            view->ZoomExtents(1, 1);
        break;
    case kRefitSavedViews:
        View_RefitSavedViews();
        if (gMainView) {
            char text[128];
            std::snprintf(text, sizeof text, "Views refitted: main view %d x %d pixels",
                          gMainView->sMaxX - gMainView->sMinX, gMainView->sMaxY - gMainView->sMinY);
            LOGGER_TraceIn("Views", text, nullptr, 0);
        }
        break;
    case kRedrawStatic:
        if (view && gRenderOptions) {
            // The quick redraw of wireframe draws straight into the window (mode 12 is not
            // turned into the scene's wireframe).
            const bool wire = gRenderOptions->StaticMode == 1;
            ViewClass::DrawView(view, wire ? 12 : gRenderOptions->StaticMode, 1, wire ? 0 : 1,
                                nullptr);
        } else {
            Redraw(view);
        }
        break;
    case 51: ViewTool_DynPan(kViewToolShiftRepeats); break;
    case 52: ViewTool_DynZoom(kViewToolShiftRepeats); break;
    case 53: ViewTool_ZoomWindow(1); break;
    case 54: ViewTool_ZoomWindow(0); break;
    case 150: ViewPropsDlg_Run(1, nullptr); break;
    default: break;
    }

    if (UpdatesScrollBars(command)) {
        View_UpdateScrollBars();
        StatusBar_Draw();
    }
    // The plain redraws and the refit leave the title and the rotation panel alone. The panel is
    // merely invalidated by Draw(1), so it paints itself later and does not disturb the window
    // selected here.
    if (command != kRedraw && command != kRefitSavedViews && command != kRedrawStatic) {
        if (gAppContext)
            UpdateWindowTitle(gAppContext->activeWindow);
        if (gAppContext && gAppContext->IsWindowSlotChecked(kRotationPanelSlot) && gTrackball)
            gTrackball->Draw(1);
    }
    SetExtentsStale(1);
    return 1;
}

void SetViewFromMenu(int16_t item) {
    if (item < 0) {
        // The sign tells two menus apart: -2 means the second live named view, while 3 to 15 map
        // to the standard views 1 to 13, so 5 activates view 3. The value is widened before it is
        // negated because -(-32768) does not fit in 16 bits.
        const int32_t wanted = -static_cast<int32_t>(item);
        int32_t n = 0;
        std::string name;
        for (const auto& v : gSavedViews) {
            // The counter stands last in the condition, so it counts just the views that pass the
            // other tests. They are the same tests, in the same list order, as in the rotation
            // panel's pop-up.
            if (v && View_IsLiveSavedView(*v) && v->Header.subtype == VIEW_SUBTYPE_NAMED &&
                ++n == wanted) {
                name = v->name;
                break;
            }
        }
        ActivateSavedView(2, 0, name.c_str());
    } else if (item >= 3 && item <= 15) {
        ActivateSavedView(1, static_cast<int16_t>(item - 2), nullptr);
    }
    ViewClass::HandleViewCommand(gMainView, kRefresh);
    SetExtentsStale(1);
    View_UpdateScrollBars();
    ViewPalette_UpdateMarks();
}

bool View_DeleteSavedViewNamed(const char* name) {
    if (!name)
        return false;
    for (auto it = gSavedViews.begin(); it != gSavedViews.end(); ++it) {
        ViewClass* v = it->get();
        if (!v || v->name != name)
            continue;
        if (gMainView && v->name == gMainView->name) {
            ShowMessageBox(1, Menu_Text(kDeleteShownText).c_str(),
                           Menu_Text(kDeleteShownTitle).c_str());
            continue;  // another view of that name further down may go
        }
        // The current view is kept because gCurrentView is a plain pointer to it, and erasing the
        // entry could leave that pointer dangling.
        if (v == gCurrentView)
            continue;
        // Erasing makes the iterator and v unusable, so the function must leave the loop here; at
        // most one view goes per call.
        gSavedViews.erase(it);
        UpdateViewsMenu();
        SetDocumentModified(true);
        return true;
    }
    return false;
}

void View_DeleteSavedView(int16_t item) {
    std::string text = qenMenuBar::ItemText(VIEWS_MENU_DELETE, item);
    if (text.size() > 255)
        text.resize(255);
    View_DeleteSavedViewNamed(text.c_str());
}

void View_EditProperties() {
    if (gCurrentView && ViewPropsDlg_Run(0, gCurrentView)) {
        SetDocumentModified(true);
        ViewPalette_UpdateMarks();
    }
}

void View_NormalToWorkPlaneCommand() { ViewClass::HandleViewCommand(gMainView, 13); }

const std::vector<int16_t>& View_CommandLog() { return CommandLog(); }
int32_t View_DrawViewCount() { return gDrawViewCalls; }
void View_CountDrawView() { ++gDrawViewCalls; }
// The log and the draw count are cleared together so that both cover the same stretch of work. The
// count rises only through View_CountDrawView.
void View_ResetCommandLog() {
    CommandLog().clear();
    gDrawViewCalls = 0;
}
