// The render command: the camera of the active model view, the scene from the document's
// entities and lights, background and foreground, and the render into the view's window;
// the region renders and the menu brackets around a render.
#include "render/render_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/file_spec.h"
#include "base/istring.h"
#include "base/log.h"
#include "dialogs/explorer/feature_tree_build.h"
#include "dialogs/render/material_preview.h"
#include "dialogs/render/render_file_dlg.h"
#include "display/analysis/analysis_display.h"
#include "display/light_list.h"
#include "display/views/view_renderer.h"
#include "document/ent_data.h"
#include "document/links/history_flatten.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/menu_bar.h"
#include "render/render_animation.h"
#include "render/render_menu_commands.h"
#include "render/render_scene.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/render_settings.h"
#include "renderdata/render_utils.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"
#include "raytrace/li_driver.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/file_dialogs.h"
#include "shell/message_box.h"
#include "shell/ui_text.h"
#include "shell/qen_menu.h"
#include "shell/win_layer.h"
#include "shell/win_menus.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

int32_t g_refused = 0;
w32::HWND g_shownWindow = nullptr;  // the window that shows the last render, until redrawn
int16_t g_fileResult = 0;           // the last render to a file: 1 written, 0 not

// Our own texts (appended to the string table).
constexpr uint32_t kKindNotWritten = 5808;  // a format this renderer does not write
constexpr uint32_t kFileNotWritten = 5809;  // the picture could not be written
constexpr double kDegrees = 57.29577951308232;

// The picture formats the renderer's file drivers write.
bool KindIsWritten(int16_t kind) { return kind == 12 || (kind >= 19 && kind <= 22); }

// Draws the window driver's picture (the tiles done so far, or the finished render) again.
bool RefreshWindowDriver() {
    rt::LiHandle driver = 0;
    return rt::LiDriverFindFromName("lidrvwin", &driver) == rt::kLiOk && driver &&
           rt::LiDriverRefresh(driver) == rt::kLiOk;
}

DPt3D F(const Pt3D& p) { return DPt3D{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)}; }

// Greys (0) or enables (1) every menu of the main bar; answers whether it has menus.
int16_t EnableBar(int16_t on) {
    qenMenu* root = gMainMenuBar ? gMainMenuBar->GetMenuList() : nullptr;
    if (!root)
        return 0;
    const int16_t count = root->GetCount();
    for (int16_t i = 1; i <= count; ++i)
        Win_EnableMenuItem(root->GetNativeMenu(), i, on);
    gMainMenuBar->Redraw();
    return count > 0 ? 1 : 0;
}

// The rectangle the user drags, as crop insets of a W x H window; false on a cancel.
bool AskRegion(int32_t width, int32_t height, uint32_t insets[4]) {
    IStringRef prompt(3178);
    MsgLine_Show(4, 0, prompt.Text());
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, clicked = 0;
    const int16_t taken = EVT_DragRectangle(&x1, &y1, &x2, &y2, 1, &clicked);
    MsgLine_Show(5, 0, " ");
    if (!taken)
        return false;
    // Corners in any order, kept inside the window: a drag over the whole window crops nothing.
    const int32_t left = std::clamp<int32_t>(std::min(x1, x2), 0, width - 1);
    const int32_t right = std::clamp<int32_t>(std::max(x1, x2), 0, width - 1);
    const int32_t top = std::clamp<int32_t>(std::min(y1, y2), 0, height - 1);
    const int32_t bottom = std::clamp<int32_t>(std::max(y1, y2), 0, height - 1);
    insets[0] = static_cast<uint32_t>(left);
    insets[1] = static_cast<uint32_t>(width - 1 - right);
    insets[2] = static_cast<uint32_t>(top);
    insets[3] = static_cast<uint32_t>(height - 1 - bottom);
    return true;
}

class CommandRenderer : public ViewRenderer {
public:
    void Render(int32_t code, int16_t toFile, int16_t region) override { RENDER_MenuRender(code, toFile, region); }
    int16_t Rerender(int32_t code) override { return RENDER_InteractiveRender(code); }
    bool RepaintsWindow(w32::HWND window) override {
        if (!window || window != g_shownWindow)
            return false;
        RefreshWindowDriver();
        return true;
    }
    void ViewRedrawn() override {
        if (!RENDER_IsRendering())
            g_shownWindow = nullptr;
    }
};

}  // namespace

void RENDER_AddSceneContents(RenderWorld& world, int16_t objectsAndLights) {
    if (objectsAndLights) {
        // Objects.
        IStringRef preparing(3179);
        MsgLine_Show(4, 0, preparing.Text());
        RenderFilter filter;
        const WireframeGeometrySettings* wire = RENU_GetModelWireframeSettings(0);
        filter.curves = wire && wire->_is_on && wire->wireframe_is_on ? 1 : 0;
        std::vector<EntData*> entities;
        RENDER_CollectEntities(filter, entities);
        RENDER_RefreshDefaultMaterial();
        for (EntData* entity : entities)
            if (!RENDER_AddObject(world, entity))
                LOGGER_Error("!REN2_pRenderWorld->AddObject ((EntData *)list.Data(i), &ProgDlg)", __FILE__, __LINE__);

        // Lights: the document's and the display's default ones.
        IStringRef lights(3782);
        MsgLine_Show(4, 0, lights.Text());
        LIGHT_BuildLightList(0);
        for (int32_t i = 0; i < gLightCount; ++i)
            if (gLightList[i])
                world.AddLightEntity(gLightList[i], -1.0);
    }
    // The model's background and foreground; the background is made from the colour preferences
    // when the model has none, and a plain default stands in when even that fails.
    qenShaderBackground fallbackBackground;
    qenShaderBackground* background = RENU_GetModelBackgroundShader(0);
    if (!background)
        background = RENU_GetModelBackgroundShader(1);
    world.SetBackgroundShader(background ? *background : fallbackBackground);
    qenShaderForeground fallbackForeground;
    qenShaderForeground* foreground = RENU_GetModelForegroundShader();
    world.SetForegroundShader(foreground ? *foreground : fallbackForeground);
    // The model's environment map, when it is switched on, is seen around the scene and in
    // its reflections.
    const EnvMapSettings* environment = RENU_GetModelEnvMapSettings(0);
    world.SetEnvironment(environment && environment->enabled ? environment : nullptr,
                         background ? background : &fallbackBackground);
}

void RENDER_MenuRender(int32_t code, int16_t toFile, int16_t region) {
    RenderWorld* world = RENDER_AppWorld();
    ViewClass* view = gMainView;
    if (!world || !view || !gAppContext)
        return;
    if (RENDER_IsRendering()) {
        // A paint of a rendered view or a timer while a render runs: that render goes on.
        ++g_refused;
        LOGGER_Message("A render was asked for while one runs; refused", __FILE__, __LINE__);
        return;
    }
    const double savedFieldOfView = world->fieldOfView;
    RENDER_JournalMarker("# BEGIN: ren2_MenuRender()");

    // The window in pixels and in view units.
    const int16_t windowId = gAppContext->activeWindow;
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    Win_GetWindowRect16(windowId, &left, &top, &right, &bottom);
    // The rectangle's right and bottom lie one past the window's last pixel.
    const int32_t pixelWidth = right - left, pixelHeight = bottom - top;
    double vx1 = 0, vy1 = 0, vz = 0, vx2 = 0, vy2 = 0;
    view->PixelToView(0, 0, &vx1, &vy1, &vz);
    view->PixelToView(static_cast<int16_t>(right - left), static_cast<int16_t>(bottom - top), &vx2, &vy2, &vz);
    const double viewWidth = std::fabs(vx2 - vx1), viewHeight = std::fabs(vy2 - vy1);
    const double centreX = (view->viewMin.x + view->viewMax.x) / 2, centreY = (view->viewMin.y + view->viewMax.y) / 2;

    FlattenDocumentHistory();
    const bool perspective = view->IsPerspective() != 0;
    world->SetViewKind(perspective ? 1 : 2);

    // The camera looks through the centre of the window.
    Pt3D eye = view->eyePt, target = view->refPt, projected;
    if (perspective) {
        double nearD = 0, farD = 0;
        view->GetPerspectiveParams(&eye, &target, &nearD, &farD, 1);
        projected = view->refPt;
    } else {
        projected = eye;
    }
    view->ProjectPoints(1, &projected, 0);
    Pt3D centre, through;
    view->ViewToWorld(centreX, centreY, 0, &centre);
    view->ViewToWorld(projected.x, projected.y, 0, &through);
    eye = eye + (centre - through);
    target = target + (centre - through);

    bool sceneOk = true;
    if (!world->ResetWorld()) {
        LOGGER_Assert("ResetWorld() failed", __FILE__, __LINE__);
        sceneOk = false;
    } else if (!world->SetViewPoints(F(eye), F(target), F(view->upPt))) {
        LOGGER_Assert("SetView() failed", __FILE__, __LINE__);
        sceneOk = false;
    }
    world->SetCropInsets(nullptr);

    if (toFile) {
        // The Render to File dialog chooses the style, format and size (and for the turntable
        // movies their camera and steps); the picture then goes into the file named.
        g_fileResult = 0;
        const int16_t preset = code == 28 || code == 29 ? static_cast<int16_t>(code) : 0;
        const double ratio = pixelHeight != 0 ? std::fabs(static_cast<double>(pixelWidth)) / std::fabs(static_cast<double>(pixelHeight)) : 0.0;
        RenderFileChoice choice;
        const bool asked = sceneOk && RENDER_AskFileSettings(*world, *view, preset, ratio, pixelWidth, pixelHeight, &choice);
        if (asked && (choice.kind == 28 || choice.kind == 29)) {
            world->SetViewKind(1);
            world->SetViewPoints(F(choice.eye), F(choice.target), F(view->upPt));
            world->SetFieldOfView(choice.viewAngle);
            world->renderMode = choice.style;
            g_fileResult = RENDER_RenderTurntableMovie(*world, choice.kind) > 0 ? 1 : 0;
        } else if (asked) {
            if (perspective)
                world->SetFieldOfView(view->GetFieldOfView(1) * kDegrees);
            world->SetParallelSize(viewWidth > 0 ? viewWidth : std::min(viewWidth, viewHeight));
            RENDER_AddSceneContents(*world, 1);
            RENDER_PumpUntilDone();
            world->renderMode = choice.style;
            world->LoadFileCrop();
            g_fileResult = world->RenderToFile() ? 1 : 0;
            world->SetCropInsets(nullptr);
            if (!g_fileResult) {
                const std::string text = Menu_Text(kFileNotWritten) + "\n" + world->outputFileName;
                RunMessageBox(text.c_str(), Menu_Text(3752).c_str(), 0);
            }
        }
        if (g_fileResult && choice.openResult && !(choice.kind == 28 || choice.kind == 29))
            WINF_ShellOpen(world->outputFileName.c_str());
        world->fieldOfView = savedFieldOfView;
        RENDER_JournalMarker("# END: ren2_MenuRender()");
        return;
    }
    if (perspective)
        world->SetFieldOfView(view->GetFieldOfView(1) * 57.29577951308232);
    Win_PeekAndDispatch();
    if (region) {
        uint32_t insets[4] = {};
        if (!AskRegion(pixelWidth, pixelHeight, insets)) {
            Win_Beep();
            return;  // nothing rendered, no end marker, the cursor left as it is
        }
        world->SetCropInsets(insets);
    }

    // The renderer's parallel size is the picture's width.
    world->SetParallelSize(viewWidth > 0 ? viewWidth : std::min(viewWidth, viewHeight));
    RENDER_AddSceneContents(*world, sceneOk ? 1 : 0);

    SelectDrawWindow(windowId, 0);
    RENDER_PumpUntilDone();
    world->renderMode = code;
    // Paints of the window meanwhile show the tiles done so far, and afterwards the picture.
    int32_t w = 0, h = 0;
    g_shownWindow = RENDER_UiHooks().RenderWindow(&w, &h);
    world->RenderToWin();  // a stopped render keeps the tiles it drew

    world->fieldOfView = savedFieldOfView;
    RENDER_JournalMarker("# END: ren2_MenuRender()");
    EVT_ApplyCurrentCursor();
}

bool RENDER_AskFileSettings(RenderWorld& world, ViewClass& view, int16_t preset, double ratio, int32_t pixelWidth,
                            int32_t pixelHeight, RenderFileChoice* choice) {
    qenRenFileDlgC dialog(preset, 1);
    dialog.RenderStyle = RENDER_GetChoiceName(world.renderMode, nullptr, 0) ? world.renderMode : 3;
    dialog.FileKind = world.outputType;
    dialog.ImageWidth = world.outputSizeChosen ? world.outputWidth : std::max<int32_t>(1, pixelWidth);
    dialog.ImageHeight = world.outputSizeChosen ? world.outputHeight : std::max<int32_t>(1, pixelHeight);
    dialog.AspectRatio = ratio;
    dialog.ViewAngle = view.IsPerspective() ? view.GetFieldOfView(1) * kDegrees : world.fieldOfView;
    dialog.PanSteps = static_cast<uint16_t>(std::clamp<int32_t>(world.panFrames, 0, 65535));
    dialog.PanStart = world.panStart, dialog.PanEnd = world.panEnd, dialog.PanInitial = world.panInitial;
    dialog.TiltSteps = static_cast<uint16_t>(std::clamp<int32_t>(world.tiltFrames, 0, 65535));
    dialog.TiltStart = world.tiltStart, dialog.TiltEnd = world.tiltEnd, dialog.TiltInitial = world.tiltInitial;
    const SunSettings* sun = RENU_GetModelSunSettings(0);
    dialog.SunOn = sun && sun->is_on ? 1 : 0;
    char text[80] = "";
    dialog.SetText108(world.GetImageText1(text, sizeof text));
    dialog.SetText110(world.GetImageText2(text, sizeof text));
    dialog.SetPoint1(view.eyePt);
    dialog.SetPoint2(view.refPt);
    const int16_t ok = dialog.DoModal();
    RenderMenu_SetMarks();  // the sun check box switches the model's sun at once
    if (!ok)
        return false;
    choice->kind = dialog.FileKind;
    choice->style = dialog.RenderStyle ? dialog.RenderStyle : 3;
    choice->openResult = dialog.OpenResult != 0;
    world.outputWidth = dialog.ImageWidth;
    world.outputHeight = dialog.ImageHeight;
    world.outputSizeChosen = 1;
    world.SetImageText1(dialog.GetText108(text, sizeof text));
    world.SetImageText2(dialog.GetText110(text, sizeof text));
    world.panFrames = static_cast<int16_t>(std::min<int32_t>(dialog.PanSteps, 32767));
    world.panStart = dialog.PanStart, world.panEnd = dialog.PanEnd, world.panInitial = dialog.PanInitial;
    world.tiltFrames = static_cast<int16_t>(std::min<int32_t>(dialog.TiltSteps, 32767));
    world.tiltStart = dialog.TiltStart, world.tiltEnd = dialog.TiltEnd, world.tiltInitial = dialog.TiltInitial;
    if (choice->kind == 28 || choice->kind == 29) {
        dialog.GetPoint1(&choice->eye);
        dialog.GetPoint2(&choice->target);
        choice->viewAngle = dialog.ViewAngle;
        return true;  // the movie writer asks for the movie's file
    }
    if (!KindIsWritten(choice->kind)) {
        RunMessageBox(Menu_Text(kKindNotWritten).c_str(), Menu_Text(3752).c_str(), 0);
        return false;
    }
    world.SetOutputType(choice->kind);
    // The file name: the one this document last rendered to, else the kind's default folder.
    FileSpec spec;
    if (!world.outputFileName.empty())
        spec.SetFullPath(world.outputFileName.c_str());
    if (!FDLG_GetSaveFileName(choice->kind, &spec))
        return false;
    char path[kFileSpecTextSize * 2] = "";
    spec.GetFullPath(path, sizeof path);
    world.SetOutputFileName(path);
    return true;
}

int16_t RENDER_LastFileResult() { return g_fileResult; }

int16_t RENDER_EnableMenus(int32_t code, int16_t region) {
    View_SetDynamicMode(1, 1);
    const int16_t hasMenus = EnableBar(0);
    RENDER_MenuRender(code, 0, region ? 1 : 0);
    // The render flattened the document's history: the feature tree shows what is left.
    DEFeatTree_Update(0);
    EnableBar(1);
    View_SetDynamicMode(0, 1);
    if (RenderWorld* world = RENDER_AppWorld())
        world->RefreshDriver();
    return hasMenus;
}

int16_t RENDER_DisableMenus(int32_t code) {
    const int16_t hasMenus = EnableBar(0);
    RENDER_MenuRender(code, 1, 0);
    EnableBar(1);
    return hasMenus;
}

int16_t RENDER_InteractiveRender(int32_t code) {
    RenderWorld* world = RENDER_AppWorld();
    if (!world || code < 7 || code > 12)
        return 0;
    if (RENDER_IsRendering()) {
        ++g_refused;
        LOGGER_Message("A render was asked for while one runs; refused", __FILE__, __LINE__);
        return 0;
    }
    // The style runs again only over the window it last drew, with its style still the one of
    // this code; anything else wants the scene built and rendered anew.
    int32_t w = 0, h = 0;
    const w32::HWND window = RENDER_UiHooks().RenderWindow(&w, &h);
    rt::LiHandle driver = 0;
    const bool intoShownWindow = window && window == g_shownWindow && world->renderMode == code &&
                                 rt::LiDriverFindFromName("lidrvwin", &driver) == rt::kLiOk && driver &&
                                 rt::LiDriverGet() == driver;
    if (world->StartInteractive(code) || !intoShownWindow) {
        RENDER_MenuRender(code, 0, 0);
        return 1;
    }
    world->RefreshDriver();
    g_shownWindow = window;
    world->ExecuteRenderStyle();
    return 2;
}

int32_t RENDER_RefusedCount() { return g_refused; }

int16_t RENDER_ShowLastImage() {
    if (!RENDER_AppWorld() || !RefreshWindowDriver())
        return 0;
    int32_t w = 0, h = 0;
    g_shownWindow = RENDER_UiHooks().RenderWindow(&w, &h);
    return 1;
}

ViewRenderer& Render_ViewRenderer() {
    static CommandRenderer renderer;
    return renderer;
}

namespace {

// The entity converted as a render converts it, wearing the dialog's material.
class PreviewObjects : public MaterialPreviewObjects {
public:
    int16_t AddObject(RenderWorld& world, EntData* entity, rt::LiHandle material) override {
        return entity ? RENDER_AddObject(world, entity, material) : 0;
    }
};

}  // namespace

MaterialPreviewObjects& Render_MaterialPreviewObjects() {
    static PreviewObjects objects;
    return objects;
}
