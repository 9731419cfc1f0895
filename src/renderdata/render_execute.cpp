// A prepared render world becoming pixels: the render interface of the render choice, the
// camera, the primitives (shadow casters first), the lights (a default set when the world has
// none), the controls and callbacks, the render itself and the report of its time or failure.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "base/ini_file.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/win_ticks.h"
#include "math/pt3d.h"
#include "raytrace/li_driver.h"
#include "raytrace/li_light.h"
#include "raytrace/li_primitive.h"
#include "raytrace/li_render.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_system.h"
#include "raytrace/li_view.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"

using namespace rt;

namespace {

constexpr uint32_t kInterfaceClass = 0x8C0001;
constexpr uint32_t kControlMaxReflections = 0xC0013;
constexpr uint32_t kControlSampleCutoff = 0x890002;
constexpr uint32_t kControlTransparentShadows = 0x50007;

// Both are shared by all render worlds, so a running render in one world makes Render and
// ExecuteRenderStyle refuse in any other. Only RenderingScope changes them.
bool g_rendering = false;
RenderWorld* g_renderingWorld = nullptr;

// Marks a render of the world as running for as long as it lives; the interface's rendering
// flag follows it.
class RenderingScope {
public:
    // Construct this only after g_rendering has been tested. The flag is a plain bool, not a
    // count, so the end of a nested scope would clear it while the outer render still runs.
    explicit RenderingScope(RenderWorld* world) {
        g_rendering = true;
        g_renderingWorld = world;
        RENDER_UiHooks().SetRenderBusy(1);
    }
    // Runs on each way out of a render, the early returns included, so a failed setup cannot leave
    // later renders refused.
    ~RenderingScope() {
        RENDER_UiHooks().SetRenderBusy(0);
        g_rendering = false;
        g_renderingWorld = nullptr;
    }
};

// The progress and frame callbacks of a render, the earlier ones back when it ends.
class RenderCallbacks {
public:
    // The initialisers read the earlier callbacks before the body installs the new ones; in the
    // other order the destructor would put back this render's own.
    RenderCallbacks()
        : progressBefore_(LiCallBackGet(kLiCallbackProgress)), frameBefore_(LiCallBackGet(kLiCallbackFrame)) {
        LiCallback progress;
        progress.report = [](uint32_t word, const LiValue& v) { return RENDER_ProgressCallback(word, &v); };
        LiCallBackSet(kLiCallbackProgress, progress);
        LiCallback frame;
        frame.report = [](uint32_t word, const LiValue& v) { return RENDER_MovieFrameProgress(word, &v); };
        LiCallBackSet(kLiCallbackFrame, frame);
    }
    ~RenderCallbacks() {
        LiCallBackSet(kLiCallbackProgress, progressBefore_);
        LiCallBackSet(kLiCallbackFrame, frameBefore_);
    }
    // A copy would restore the earlier callbacks when it died, perhaps in the middle of the
    // render, and then the original would do it again.
    RenderCallbacks(const RenderCallbacks&) = delete;
    RenderCallbacks& operator=(const RenderCallbacks&) = delete;

private:
    LiCallback progressBefore_;
    LiCallback frameBefore_;
};

constexpr const char* kRefused = "A render was asked for while one runs; refused";

LiVec3 V(const DPt3D& p) { return {p.x, p.y, p.z}; }

// Picks the style by render code: 1 to 6 photorealistic, 7 to 10 "IIR", 11 and 12 simple shaded,
// anything else photorealistic with the settings as passed. For 1 to 10 the caller's record is
// handed over to be loaded for that mode before it is applied, so Render must read shadows,
// clipping and reflections from it after this call.
LiHandle CreateInterface(int32_t code, RenderSettingsRecord& settings) {
    LiHandle style = 0;
    if (code >= 1 && code <= 10) {
        style = LiInterfaceCreate(kInterfaceClass, code <= 6 ? "photorealistic" : "IIR");
        RENDER_LoadModeSettings(&settings, code);
        RENDER_ApplySettingsToStyle(settings, style);
    } else if (code == 11 || code == 12) {
        style = LiInterfaceCreate(kInterfaceClass, "simple shaded");
        RENDER_ApplySmoothing(style, code);
    } else {
        style = LiInterfaceCreate(kInterfaceClass, "photorealistic");
        RENDER_ApplySettingsToStyle(settings, style);
    }
    return style;
}

// A stopped render is tested first and gets its own text instead of a number. For other codes the
// error bit wins over the warning bit. The code is printed in decimal and hexadecimal: 255 reads
// "255 (0x000000FF)".
void ReportFailure(LiStatus code) {
    if (code == kLiStopped) {
        IStringRef text(3779);
        LOGGER_Error(text.Text(), __FILE__, __LINE__);
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "Lightworks Error: %lu (0x%08lX)", static_cast<unsigned long>(code),
                  static_cast<unsigned long>(code));
    if (code & kLiSeverityError)
        LOGGER_Assert(text, __FILE__, __LINE__);
    else if (code & kLiSeverityWarning)
        LOGGER_Error(text, __FILE__, __LINE__);
    // information codes go to the trace hook, which keeps nothing
}

}  // namespace

bool RENDER_IsRendering() { return g_rendering; }
// Outside a render this falls back to the application's world, so a caller that needs to know
// whether a render runs must ask RENDER_IsRendering.
RenderWorld* RENDER_RenderingWorld() { return g_renderingWorld ? g_renderingWorld : RENDER_AppWorld(); }

// Reorders the list in place and returns how many casters now lead it. A primitive counts as a
// caster when it casts shadows and is no backdrop. std::partition does not keep the order inside
// either group, so nothing may depend on it.
int32_t RenderWorld::SortPrimitivesForShadows(std::vector<LiHandle>& list) {
    const auto caster = [](LiHandle p) { return LiPrimitiveGetBackDrop(p) == 0 && LiPrimitiveGetShadowCast(p) != 0; };
    const auto firstNon = std::partition(list.begin(), list.end(), caster);
    return static_cast<int32_t>(firstNon - list.begin());
}

LiHandle RenderWorld::BuildLightList(int16_t allowShadows) {
    LiHandle list = 0;
    // The model's sun leads the list, its light made again of its settings for every list and
    // kept with the model; with the scene's lights switched off for it, it lights the scene alone.
    const SunSettings* sun = RENU_GetModelSunSettings(1);
    if (sun && sun->is_on) {
        qenShaderLight* sunLight = RENU_MakeModelSunLight();
        if (sunLight && sunLight->GetHandle()) {
            sunLight->SetArgFlag("shadows", allowShadows ? 1 : 0);
            list = LiShaderReferenceAppend(list, LiShaderReferenceCreate(sunLight->GetHandle()));
        }
        if (!sun->use_scene_lights)
            return list;
    }
    for (const std::unique_ptr<qenShaderLight>& light : lights_) {
        const LiHandle handle = light->GetHandle();
        if (!handle)
            continue;
        char prototype[64] = {};
        light->GetShaderName(prototype, sizeof prototype);
        // Ambient lights skip the shadow setup and go straight into the list.
        if (std::string(prototype) != "ambient") {
            const int16_t wanted = allowShadows && light->GetShadows() ? 1 : 0;
            light->SetArgFlag("shadows", wanted);
            // The old shadow goes first, whatever is wanted now, so a light whose shadows were
            // switched off keeps none from an earlier list. A new one is made only for a light
            // that wants shadows and has shadow type 1.
            LiLightDestroyShadow(handle);
            int32_t shadowType = 0;
            if (wanted && light->GetArgInt("shadow type", &shadowType) && shadowType == 1)
                LiLightCreateShadow(handle);
        }
        list = LiShaderReferenceAppend(list, LiShaderReferenceCreate(handle));
    }
    return list;
}

// Sets up style, camera, casters, lights, remaining primitives and controls in that order, then
// executes the style and draws the edges. Returns 1 when all of it succeeded, and 0 when refused
// or failed.
int16_t RenderWorld::Render(LiHandle* image, int32_t height, int32_t width, int16_t rebuildLights,
                            int16_t intoCurrentDriver) {
    if (g_rendering) {
        // A progress report pumps messages: a timer, a paint or the menu may ask again.
        LOGGER_Message(kRefused, __FILE__, __LINE__);
        return 0;
    }
    RenderingScope running(this);
    // The style of the last render is replaced here and not destroyed at the end, because
    // ExecuteRenderStyle runs it again later.
    if (styleShader)
        LiShaderDestroy(styleShader);
    // A local copy: the mode settings CreateInterface loads into it hold for this render and leave
    // the world's own record alone.
    RenderSettingsRecord settings = Settings();
    styleShader = CreateInterface(renderMode, settings);

    // Camera.
    const bool perspective = viewKind == 1;
    // A field of view or parallel size of zero or less falls back to 65.0 or 12.0.
    const double value = perspective ? (fieldOfView > 0 ? fieldOfView : 65.0) : (parallelSize > 0 ? parallelSize : 12.0);
    if (LiViewSetPinhole(0, V(eye), V(target), V(up), perspective ? kLiProjectionPerspective : kLiProjectionParallel,
                         value) != kLiOk)
        return 0;
    LiControlSet(kLiControlWidth, LiValue::Int(width));
    LiControlSet(kLiControlHeight, LiValue::Int(height));
    LiViewSetResolution(0, width, height, 1.0);

    // Shadow casters first, so that shadows are computed while only they are in the scene.
    std::vector<LiHandle> all = primitives_;
    // Sorts the copy, so primitives_ keeps its order. With 10 primitives and 4 casters, the first
    // 4 are set now and the other 6 follow once the lights are built. With shadows off the count
    // is 0 and all 10 are added after the lights.
    const int32_t casters = settings.allowShadows ? SortPrimitivesForShadows(all) : 0;
    if (primitiveList) {
        LiPrimitiveReferenceDestroy(primitiveList);
        primitiveList = 0;
    }
    if (casters > 0)
        primitiveList = LiPrimitiveListCreate(casters, all.data());
    bool ok = LiPrimitiveListSet(primitiveList) == kLiOk;

    // Default lights.
    if (lights_.empty()) {
        // This must come before BuildLightList, which walks lights_. The four built-in lights are
        // used when the ini section yields no light.
        IniFile fix(SHADER_RenderFixPath(), false);
        if (AddLightsFromIni(fix, "DefaultLights", 1) <= 0) {
            const Pt3D origin(0, 0, 0);
            AddDistantLight(0.4, 1.0, 1.0, 1.0, Pt3D(9.0, 0.5, 9.0), origin);
            AddDistantLight(0.4, 1.0, 1.0, 1.0, Pt3D(0.5, 9.0, 9.0), origin);
            AddDistantLight(0.4, 1.0, 1.0, 1.0, Pt3D(-9.0, -9.0, 9.0), origin);
            AddAmbientLight(0.2, 1.0, 1.0, 1.0);
        }
    }
    // Without rebuildLights an existing list is used as it stands, so a caller that changed lights
    // or the shadow setting must pass it.
    if (rebuildLights && lightList) {
        LiShaderReferenceDestroy(lightList, 0);
        lightList = 0;
        LiLightListSet(0);
    }
    if (ok && !lightList) {
        lightList = BuildLightList(settings.allowShadows);
        ok = LiLightListSet(lightList) == kLiOk;
    }

    // The rest of the primitives.
    if (ok && static_cast<int32_t>(all.size()) > casters) {
        // Starts just behind the casters and is appended to their list, so the scene ends up with
        // each primitive once.
        const LiHandle rest =
            LiPrimitiveListCreate(static_cast<int32_t>(all.size()) - casters, all.data() + casters);
        primitiveList = LiPrimitiveReferenceAppend(primitiveList, rest);
        ok = LiPrimitiveListSet(primitiveList) == kLiOk;
    }
    if (!ok)
        return 0;

    LiValue refl;
    refl.type = kLiUInt32;
    // Clamped before the cast: a depth of -1 would otherwise become 4294967295 reflections.
    refl.u = static_cast<uint32_t>(std::max<int16_t>(settings.reflectionDepth, 0));
    LiControlSet(kControlMaxReflections, refl);
    LiControlSet(kLiControlRayOffset, LiValue::Float(0.0001f));
    LiControlSet(kControlSampleCutoff, LiValue::Float(static_cast<float>(settings.sampleCutoff)));
    LiControlSet(kControlTransparentShadows,
                 LiValue::Flags(settings.transparentShadows && settings.allowShadows ? 1 : 0));

    // The callbacks of this render, the earlier ones back afterwards.
    std::optional<RenderCallbacks> callbacks(std::in_place);

    // Stored clip distances are used only when near lies before far and, in perspective, near is
    // at least 1.0. Near 0.5 with far 100 is kept in a parallel view but gives automatic clipping
    // in perspective.
    if (settings.autoClip || settings.clipNear >= settings.clipFar || (perspective && settings.clipNear < 1.0))
        LiViewAutoClipping(0);
    else
        LiViewSetClipping(0, settings.clipNear, settings.clipFar);

    RENDER_StartJob(1);
    RestartTimer(nullptr, nullptr, nullptr);
    const uint32_t start = timerStart;

    if (cropOn) {
        // The crop values are margins in pixels turned into inclusive edges: with width 800 and
        // crop[1] = 100 the last column is 699, and with 0 it is 799.
        LiViewSetSubImage(0, {crop[0], width - 1 - crop[1], crop[2], height - 1 - crop[3]});
    }
    RENDER_UiHooks().EditPaletteCommand(-5);
    LiStatus status = kLiOk;
    // The image handle is used only on this path; with intoCurrentDriver set, the picture goes to
    // the driver already in place and image is ignored.
    if (!intoCurrentDriver) {
        LiHandle memory = 0;
        if (LiDriverFindFromName("lidrvimg", &memory) == kLiOk && memory)
            LiDriverSet(memory);
        LiControlSet(0x1A000C, LiValue::Bool(false));
        LiControlSet(kLiControlWidth, LiValue::Int(width));
        LiControlSet(kLiControlHeight, LiValue::Int(height));
        if (image && memory)
            LiDriverSetControl(memory, kLiControlTargetImage, LiValue::Handle(*image));
    }
    status = LiRenderStyleExecute(styleShader);
    RENDER_UiHooks().EditPaletteCommand(-4);

    // Restores the earlier callbacks before DrawEdges, so the edge pass does not report through
    // this render's callbacks.
    callbacks.reset();
    // Writes the saved start back, so the time counts from this render even if timerStart was
    // changed while messages were pumped. The end is taken before the edge pass.
    timerStart = start;
    timerEnd = Win_Ticks();

    if (status == kLiOk)
        status = DrawEdges();

    if (status == kLiOk) {
        uint32_t h = 0, m = 0, s = 0;
        GetElapsedTime(&h, &m, &s);
        IStringRef label(3778);
        char text[160];
        std::snprintf(text, sizeof text, "%s: %02lu:%02lu:%02lu", label.Text(), static_cast<unsigned long>(h),
                      static_cast<unsigned long>(m), static_cast<unsigned long>(s));
        LOGGER_Message(text, __FILE__, __LINE__);
        return 1;
    }
    ReportFailure(status);
    return 0;
}

// Executes a second style, "vector", over the finished picture, with a scene of primitives3D_
// alone. Edges that are switched off count as success.
LiStatus RenderWorld::DrawEdges() {
    const WireframeSettings* wire = RENU_GetModelWireframeSettings(1);
    if (!wire || !wire->_is_on || !wire->edges_is_on)
        return kLiOk;
    const LiHandle vector = LiInterfaceCreate(kInterfaceClass, "vector");
    if (!vector)
        return kLiOk;  // a renderer without the vector pass keeps the picture
    LiDriverLineThickness(0, wire->edges_line_weight);
    const LiHandle edges = primitives3D_.empty()
                               ? 0
                               : LiPrimitiveListCreate(static_cast<int32_t>(primitives3D_.size()),
                                                       primitives3D_.data());
    LiPrimitiveListSet(edges);
    const RGB8 c = wire->GetEdgeColour();
    LiShaderSetArg(vector, "line colour", LiValue::Triple(kLiColour, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f));
    LiShaderSetArg(vector, "show all edges", LiValue::Bool(false));
    // The choices add up to one flag word: visible and hidden edges without silhouettes give 8 + 1
    // = 9.
    const uint32_t visible = (wire->visible_edges ? 8u : 0u) + (wire->silhouette_edges ? 4u : 0u) +
                             (wire->hidden_edges ? 1u : 0u);
    LiShaderSetArg(vector, "visible edges", LiValue::Flags(visible));
    LiShaderSetArg(vector, "ignore edges", LiValue::Flags(16));
    const LiStatus status = LiRenderStyleExecute(vector);
    LiShaderDestroy(vector);
    // Puts the render's own primitives back before the edge list is destroyed, so the scene never
    // refers to a destroyed list and ExecuteRenderStyle finds the full scene again.
    LiPrimitiveListSet(primitiveList);
    if (edges)
        LiPrimitiveReferenceDestroy(edges);
    return status;
}

// Returns 0 only when this code is already active. Any other call ends the old session first and
// returns 1, even when no object could be made; interactiveOn then stays 0 and the next call tries
// again.
int16_t RenderWorld::StartInteractive(int32_t code) {
    if (interactiveOn && interactiveCode == code)
        return 0;
    EndInteractive();
    const LiHandle object = LiIIRObjectCreate();
    if (!object || LiIIRObjectSet(object) != kLiOk) {
        // Without the object every interactive render compiles its scene again: a full render.
        if (object)
            LiIIRObjectDestroy(object);
        LOGGER_Error("StartInteractive.LiIIRObjectCreate() failed", __FILE__, __LINE__);
        return 1;
    }
    interactiveObject = object;
    interactiveCode = code;
    interactiveOn = 1;
    return 1;
}

void RenderWorld::EndInteractive() {
    if (!interactiveOn)
        return;
    // Detached before it is destroyed, so the renderer is not left holding a dead object.
    LiIIRObjectSet(0);
    LiIIRObjectDestroy(interactiveObject);
    interactiveObject = 0;
    interactiveOn = 0;
}

// Runs the style of the last Render again without setting up camera, lights or primitives, so
// Render must have come first; with no style it returns 0. It draws no edges and logs no time.
int16_t RenderWorld::ExecuteRenderStyle() {
    if (g_rendering) {
        LOGGER_Message(kRefused, __FILE__, __LINE__);
        return 0;
    }
    if (!styleShader)
        return 0;
    RenderingScope running(this);
    LiStatus status = kLiOk;
    {
        RenderCallbacks callbacks;
        RENDER_StartJob(1);
        RestartTimer(nullptr, nullptr, nullptr);
        RENDER_UiHooks().EditPaletteCommand(-5);
        status = LiRenderStyleExecute(styleShader);
        RENDER_UiHooks().EditPaletteCommand(-4);
    }
    timerEnd = Win_Ticks();
    if (status == kLiOk)
        return 1;
    ReportFailure(status);
    return 0;
}
