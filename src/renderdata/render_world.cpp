// The render world's life and the renderer's start and stop: the journal, the image paths,
// the environment's debug controls, the modules, the diagnostics handlers and the pump.
#include "renderdata/render_world.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "raytrace/li_driver.h"
#include "raytrace/li_shader.h"
#include "raytrace/li_system.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/shader.h"
#include "renderdata/shader_classes.h"
#include "renderdata/texture_files.h"

using namespace rt;

namespace {

// Counts the living render worlds and ties the renderer's life to that count: the constructor that
// finds it at zero runs StartRenderer, and the destructor that brings it back to zero runs
// StopRenderer. Starting reads the ini file, opens the journal, sets controls from it and from
// environment variables, and installs the modules around two system starts. The journal handle,
// image paths and counters are shared by the whole program, not held per world. The pump block,
// the diagnostics handler and the interface hooks stand beside this and work without a world.
int16_t g_worlds = 0;
int32_t g_starts = 0;
int32_t g_stops = 0;
// Zero means no journal is open; the marker functions and StopRenderer test this handle and do
// nothing with the journal then.
LiHandle g_journal = 0;
LiHandle g_messages = 0;
std::string g_imagePaths;
RenderWorld* g_appWorld = nullptr;

constexpr uint32_t kControlMessages = 0x10001;
constexpr uint32_t kControlDebug = 0x10004;
constexpr uint32_t kControlFreeList = 0x10009;
constexpr uint32_t kControlImagePaths = 0x50017;
constexpr uint32_t kControlTexturePaths = 0x50018;
constexpr uint32_t kControlDriversOn = 0x1A0011;
constexpr size_t kImagePathsLimit = 2048;
constexpr int16_t kTexturesFolder = 12;

// The colour preferences' background picture, when it is switched on, named and not held yet;
// a picture missing from the textures folder is asked about here, not while a view paints.
void LoadBackgroundPicture() {
    qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    if (!colours || !colours->IsBackgroundImageEnabled() || colours->GetBackgroundImageFile().empty() ||
        colours->GetBackgroundImage())
        return;
    RENDER_FixTextureFileName(colours->GetBackgroundImageFile(), kTexturesFolder);
    colours->LoadBackgroundImage();
}

// Called after each diagnostic during the start, so the journal gets an empty marker behind
// whatever was reported.
void Flush() {
    if (g_journal)
        LiFileWriteMarker(g_journal, "");
}

void OpenJournal(const IniFile& ini) {
    if (!ini.GetBOOL("LightWorks", "JournalFileIsOn", false))
        return;
    char name[256] = {};
    const std::string fallback = FILE_GetUserRoot() + "journal.txt";
    ini.GetString("LightWorks", "JournalFileName", fallback.c_str(), name, sizeof name);
    g_journal = LiFileOpen(name, 2);
    if (!g_journal)
        return;  // a journal that does not open is not used
    LiControlSet(kLiControlJournalFile, LiValue::Handle(g_journal));
    LiControlSet(kLiControlJournalOn, LiValue::Flags(1));
}

// The "ImagePaths" entries joined by ';' while the text stays below 2048 characters.
std::string JoinImagePaths(const IniFile& ini) {
    std::vector<std::string> keys;
    ini.GetSectionEntries("ImagePaths", keys);
    std::string joined;
    for (const std::string& key : keys) {
        char value[256] = {};
        ini.GetString("ImagePaths", key.c_str(), "", value, sizeof value);
        const size_t length = std::char_traits<char>::length(value);
        // The 1 is the separator. With 2000 characters joined, a 46-character path still fits
        // (2047) and a 47-character one does not (2048). A path that does not fit is left out
        // whole, but the loop goes on, so a shorter later one can still be added.
        if (joined.size() + length + 1 < kImagePathsLimit) {
            joined += value;
            joined += ';';
        }
    }
    return joined;
}

// A number of the environment variable into a control.
void EnvironmentControl(const char* variable, uint32_t control) {
    const char* text = std::getenv(variable);
    if (!text)
        return;
    char* end = nullptr;
    // Base 0 lets the text choose its notation: "16", "0x10" and "020" all give 16. Text without
    // leading digits leaves end at the start and the control untouched; anything after the number
    // is ignored.
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text)
        return;
    LiValue v;
    v.type = kLiUInt32;
    v.u = static_cast<uint32_t>(value);
    LiControlSet(control, v);
}

void StartRenderer() {
    // Counted before the initialisation, so a start that fails is counted too.
    ++g_starts;
    if (LiSystemInitialise() & kLiInitFailed)
        return;
    IniFile ini(RENDER_IniPath(), false);
    // Opened before any module is installed or the system started, so the journal is already on
    // for those steps.
    OpenJournal(ini);
    // The device string of the journal section ("" or missing: the best the processor offers).
    const std::string device = ini.GetString("LightWorks", "DeviceConfig", std::string());
    if (!device.empty())
        LiControlSet(kLiControlDeviceConfig, LiValue::Text(device.c_str()));
    LiInstallModule(LiEntryMemory);
    // A handler for the start alone, which also marks the journal; the plain one replaces it once
    // the modules are in.
    LiCallback start;
    start.diag = [](uint32_t flags, uint32_t code, uint32_t module) {
        RENDER_DiagHandler(flags, code, module);
        Flush();
    };
    LiCallBackSet(kLiCallbackDiagnostics, start);
    // Kept in a global because the controls are given a pointer into its text; StopRenderer clears
    // it after the renderer has terminated.
    g_imagePaths = JoinImagePaths(ini);
    if (!g_imagePaths.empty()) {
        LiControlSet(kControlImagePaths, LiValue::Text(g_imagePaths.c_str()));
        LiControlSet(kControlTexturePaths, LiValue::Text(g_imagePaths.c_str()));
    }
    if (const char* dir = std::getenv("LI_DIR")) {
        const std::string file = std::string(dir) + "/messages/english/diagnos";
        g_messages = LiFileOpen(file.c_str(), 1);
        if (g_messages)
            LiControlSet(kControlMessages, LiValue::Handle(g_messages));
    }
    EnvironmentControl("LI_DEBUG", kControlDebug);
    EnvironmentControl("LI_FREE_LIST", kControlFreeList);
    LiInstallModule(LiEntryDriver);
    // The first start has just the memory and driver modules installed; the rest follow and the
    // system is started again. A failure here is logged and the sequence continues.
    if (LiSystemStart() != kLiOk)
        LOGGER_Error("The renderer did not start", __FILE__, __LINE__);
    LiControlSet(kControlDriversOn, LiValue::Flags(1));
// RT_LI_MODULES applies this to each of its entries; the number is not used here.
#define ZD_INSTALL(name, number) LiInstallModule(LiEntry##name);
    RT_LI_MODULES(ZD_INSTALL)
#undef ZD_INSTALL
    LiSystemStart();
    LiCallback steady;
    steady.diag = RENDER_DiagHandler;
    LiCallBackSet(kLiCallbackDiagnostics, steady);
    LiHandle jpeg = 0;
    if (LiDriverFindFromName("lidrvjpg", &jpeg) == kLiOk && jpeg)
        LiDriverSetControl(jpeg, kLiControlJpegQuality, LiValue::Int(95));
    LoadBackgroundPicture();
}

void StopRenderer(const RenderWorld* last) {
    ++g_stops;
    // Saved while the last world is still whole: this runs inside its destructor's body, before
    // its members go.
    RENDER_SaveSettings(last);
    if (g_journal) {
        // Journalling is switched off before the file closes, so the renderer is not left writing
        // to a closed handle.
        LiControlSet(kLiControlJournalOn, LiValue::Flags(0));
        LiFileClose(g_journal);
        g_journal = 0;
    }
    LiSystemTerminate();
    g_messages = 0;  // the renderer's files end with it
    g_imagePaths.clear();
}

}  // namespace

RenderWorld::RenderWorld() : settings_(std::make_unique<RenderSettingsRecord>()) {
    RENDER_LoadSettings(this);
    // The settings are loaded before this, so they are in place when the renderer starts. Later
    // worlds just raise the count.
    if (g_worlds++ == 0)
        StartRenderer();
}

RenderWorld::~RenderWorld() {
    EndInteractive();
    ResetWorld();
    SetEnvironment(nullptr, nullptr);
    // Members are destroyed after the destructor's body, which would be after StopRenderer for the
    // last world, so the shaders are released by hand here.
    rayCubeShader_.reset();  // before the renderer may stop
    environmentShader_.reset();
    plainBackground_.reset();
    if (styleShader) {
        LiShaderDestroy(styleShader);
        styleShader = 0;
    }
    // Must stay last in the body, since everything above may still need a running renderer.
    if (--g_worlds == 0)
        StopRenderer(this);
}

int16_t RENDER_WorldCount() { return g_worlds; }
RenderWorld* RENDER_AppWorld() { return g_appWorld; }

void RENDER_CreateAppWorld() {
    if (!g_appWorld)
        g_appWorld = new RenderWorld();
}

void RENDER_DestroyAppWorld() {
    delete g_appWorld;
    g_appWorld = nullptr;
}

int32_t RENDER_StartCount() { return g_starts; }
int32_t RENDER_StopCount() { return g_stops; }
const std::string& RENDER_ImagePaths() { return g_imagePaths; }

namespace {
// A count rather than a flag, so blocks can nest: with two alive, the end of the inner one leaves
// 1 and pumping stays blocked.
int32_t g_pumpBlocks = 0;
}  // namespace

RenderPumpBlock::RenderPumpBlock() { ++g_pumpBlocks; }
RenderPumpBlock::~RenderPumpBlock() { --g_pumpBlocks; }
bool RENDER_PumpBlocked() { return g_pumpBlocks > 0; }

void RENDER_PumpUntilDone() {
    if (!RENDER_PumpBlocked())
        RENDER_UiHooks().PumpQueued();
}

void RENDER_DiagHandler(uint32_t flags, uint32_t code, uint32_t module) {
    // Needs at least one of the two severity bits; when both are set, the message is logged as an
    // error.
    if (!(flags & (kLiSeverityError | kLiSeverityWarning)))
        return;  // information is dropped
    char text[128];
    std::snprintf(text, sizeof text, "Mod(%s) Code(%ld)", LiModuleString(module), static_cast<long>(code));
    LogScope scope("LW Diag Handler");
    if (flags & kLiSeverityError)
        scope.Error(text);
    else
        scope.Warning(text);
}

// Leaves the count of living worlds alone, as constructors and destructors keep that balanced.
void RENDER_ResetWorldState() {
    g_starts = 0;
    g_stops = 0;
}

// ---- interface hooks -----------------------------------------------------------------------

namespace {
RenderUiHooks g_defaultHooks;
RenderUiHooks* g_hooks = &g_defaultHooks;
}  // namespace

RenderUiHooks& RENDER_UiHooks() { return *g_hooks; }
RenderUiHooks* RENDER_SetUiHooks(RenderUiHooks* hooks) {
    // Null stands for the default hooks, so handing the answer back to this function later
    // restores whatever was installed before. The hooks are not owned here and must outlive their
    // installation.
    RenderUiHooks* before = g_hooks == &g_defaultHooks ? nullptr : g_hooks;
    g_hooks = hooks ? hooks : &g_defaultHooks;
    return before;
}

// ---- journal markers -----------------------------------------------------------------------

void RENDER_JournalMarker(const char* text) {
    if (g_journal)
        LiFileWriteMarker(g_journal, text);
}

bool RENDER_JournalIsOpen() { return g_journal != 0; }
