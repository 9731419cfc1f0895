// The renderer's system calls: start and stop, modules, controls, callbacks, the journal and
// files. Every call comes from one thread (the interface thread); none raises.
#pragma once

#include "raytrace/li_types.h"

#include <string>
#include <vector>

namespace rt {

// ---- start and stop ------------------------------------------------------------------------
// LiSystemInitialise answers a bit set: 0 when ready, bit 2 when the system did not initialise.
// A second call while initialised answers 0 and changes nothing.
constexpr uint32_t kLiInitFailed = 2;
uint32_t LiSystemInitialise();
// Starts the system: the first start creates the ray-casting device with the device string of
// control kLiControlDeviceConfig (empty: the best the processor offers). Later starts (after
// more modules) answer 0. Refused (kLiNotStarted) before LiSystemInitialise; a device string
// the library refuses answers kLiBadArgument and leaves the system unstarted.
LiStatus LiSystemStart();
// Stops everything: every handle is destroyed (holders let go), controls, callbacks, modules
// and the device are forgotten. Answers 0, also when nothing was started.
LiStatus LiSystemTerminate();

// ---- modules -------------------------------------------------------------------------------
// A module entry names one module; installing it adds it to the system's list (once).
struct LiModule {
    uint32_t number;
    const char* name;
};
using LiModuleEntry = const LiModule* (*)();
// Refused (kLiNotStarted) before LiSystemInitialise, kLiBadArgument for a null entry.
LiStatus LiInstallModule(LiModuleEntry entry);
// The names of the installed modules, in installation order.
std::vector<std::string> LiInstalledModules();
// The name of a module number ("" for an unknown number; never null).
const char* LiModuleString(uint32_t module);
// The name of a process of a module ("" when unknown; never null).
const char* LiProgressGetProcessString(uint32_t module, uint32_t process);

#define RT_LI_MODULES(X)                                                                     \
    X(Memory, 1) X(Driver, 2) X(DriverMSWindows, 3) X(MultiThread, 4) X(LWAIO, 5)            \
    X(ShaderDatabase, 6) X(View, 7) X(Geometry, 8) X(Transforms, 9) X(Polygons, 10)          \
    X(Shader, 11) X(Interfaces, 12) X(RayTraceCore, 13) X(RayTraceShadows, 14)               \
    X(RayTraceFull, 15) X(Wireframe, 16) X(SuperLiteShaders, 17) X(LiteShaders, 18)          \
    X(ClassicShaders, 19) X(RayTraceShaders, 20) X(ProShaders, 21) X(StandardRenderer, 22)   \
    X(AdvancedRenderer, 23) X(GeometryOperators, 24) X(HiddenLine, 25) X(DriverLwi, 26)      \
    X(DriverBmp, 27) X(DriverTga, 28) X(DriverTif, 29) X(DriverJPG, 30) X(DriverPS, 31)      \
    X(DriverDummy, 32) X(DriverWinPrint, 33) X(ColourUtilities, 34) X(Crypto, 35)            \
    X(EsSlte, 36) X(Faceter, 37) X(Filter, 38) X(GeometryOutput, 39)                         \
    X(GeometrySelection, 40) X(IIR, 41) X(IOManager, 42) X(ImplicitGeometry, 43)             \
    X(Object, 44) X(PatchGeometry, 45) X(Photometry, 46) X(Pipe, 47) X(PlugIn, 48)           \
    X(PlugInDataBase, 49) X(Postprocess, 50) X(QuickTimeVR, 51) X(ScreenBuffer, 52)          \
    X(SessionManager, 53) X(Surfaces, 54) X(Tree, 55) X(VirtualMachine, 56)
#define RT_LI_DECLARE_ENTRY(name, number) const LiModule* LiEntry##name();
RT_LI_MODULES(RT_LI_DECLARE_ENTRY)
#undef RT_LI_DECLARE_ENTRY

// ---- controls ------------------------------------------------------------------------------
// The controls the program sets, their meaning and value kind. A control of this table set
// with another kind is refused (kLiWrongType; the integer kinds 1, 2 and 5 stand for each
// other). Any other id is stored as given, answered back by LiControlGet and logged once as
// unknown. Texts are copied.
struct LiControlInfo {
    uint32_t id;
    uint32_t type;
    const char* meaning;
};
constexpr uint32_t kLiControlJournalFile = 0x10005;
constexpr uint32_t kLiControlJournalOn = 0x10006;
constexpr uint32_t kLiControlThreads = 0x10010;       // worker threads, 0 = every core
constexpr uint32_t kLiControlDeviceConfig = 0x10012;  // ray-casting device string
constexpr uint32_t kLiControlWidth = 0x1A0009;
constexpr uint32_t kLiControlHeight = 0x1A000A;
constexpr uint32_t kLiControlTargetImage = 0x1A000E;
constexpr uint32_t kLiControlWindow = 0x1A0012;
constexpr uint32_t kLiControlOutputFile = 0x1A000D;
constexpr uint32_t kLiControlJpegQuality = 0x4F0001;
constexpr uint32_t kLiControlRayOffset = 0x88000A;
constexpr uint32_t kLiControlImageText1 = 0x500009;
constexpr uint32_t kLiControlImageText2 = 0x50000A;
inline constexpr LiControlInfo kLiControls[] = {
    {0x10005, kLiPointer, "journal file (a file of LiFileOpen)"},
    {0x10006, kLiBitField, "journal on (1) or off (0)"},
    {0x10010, kLiUInt32, "worker threads of a render, 0 for every core"},
    {0x10012, kLiString, "ray-casting device string, read at the first start"},
    {0x50007, kLiBitField, "transparent shadows"},
    {0x50017, kLiString, "image search paths, joined by ';'"},
    {0x50018, kLiString, "texture search paths, joined by ';'"},
    {0xC0013, kLiUInt32, "maximum reflection depth"},
    {0x1A0009, kLiUInt32, "image width in pixels"},
    {0x1A000A, kLiUInt32, "image height in pixels"},
    {0x1A000C, kLiBoolean, "driver clears its image before a render"},
    {0x1A000D, kLiPointer, "output file of a file driver (a file of LiFileOpen)"},
    {0x1A000E, kLiPointer, "target image of the memory driver"},
    {0x1A000F, kLiUInt32, "image x offset"},
    {0x1A0010, kLiUInt32, "image y offset"},
    {0x1A0011, kLiBitField, "drivers on"},
    {0x1A0012, kLiPointer, "window of the window driver (a w32 window)"},
    {0x1A002D, kLiBoolean, "driver keeps its image"},
    {0x4F0001, kLiUInt32, "JPEG quality, 1 to 100"},
    {0x88000A, kLiFloat, "secondary ray offset, times the scene size"},
    {0x890002, kLiFloat, "sample cut-off"},
    {0x500001, kLiFloat, "panorama pan 1"},
    {0x500002, kLiFloat, "panorama pan 2"},
    {0x500003, kLiFloat, "panorama pan 3"},
    {0x500004, kLiUInt32, "object movie pan frames"},
    {0x500005, kLiFloat, "object movie tilt 1"},
    {0x500006, kLiFloat, "object movie tilt 2"},
    {0x500007, kLiFloat, "object movie tilt 3"},
    {0x500008, kLiUInt32, "object movie tilt frames"},
    {0x500009, kLiString, "image text 1"},
    {0x50000A, kLiString, "image text 2"},
    {0x50000D, kLiUInt32, "movie width"},
    {0x50000E, kLiUInt32, "movie height"},
    {0x50000F, kLiUInt32, "panorama frames"},
    {0x500014, kLiBoolean, "movie option"},
    {0x500017, kLiPointer, "movie render interface"},
};
const LiControlInfo* LiControlFind(uint32_t id);
LiStatus LiControlSet(uint32_t id, const LiValue& value);
// Fills the value of a control that was set; kLiNotFound for one never set, kLiBadArgument
// for a null out. A text's pointer stays valid until the control is set again.
LiStatus LiControlGet(uint32_t id, LiValue* value);

// ---- callbacks -----------------------------------------------------------------------------
// Installs the handler of a callback number (an empty handler removes it) and answers 0.
LiStatus LiCallBackSet(uint32_t id, const LiCallback& handler);
// The handler installed for a callback number (empty when none).
LiCallback LiCallBackGet(uint32_t id);

// ---- files ---------------------------------------------------------------------------------
// Modes: 1 read, 2 write, 34 write of a movie. Answers the file's handle or 0 when it cannot
// be opened (or the mode is unknown).
LiHandle LiFileOpen(const char* name, uint32_t mode);
LiStatus LiFileClose(LiHandle file);
// Writes a journal marker: a line break, the text and a line break, flushed. kLiBadHandle for
// a file that is not open for writing.
LiStatus LiFileWriteMarker(LiHandle file, const char* text);

// Frees what the renderer allocated for the caller (LiImageToMSDIB); null is harmless.
void LiDeallocate(void* memory);

}  // namespace rt
