// Kernel start-up and shut-down on Open CASCADE: OCCT's messages go to the program's log
// instead of standard output, the IGES translator and the faceter set-up are switched on and
// off, and the adapter's option set keeps the kernel's option names.
#include "kernel/kernel_startup.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Message_PrinterOStream.hxx>
#include <OSD_Parallel.hxx>
#include <Standard_Version.hxx>
#include <TCollection_AsciiString.hxx>

#include <cstring>
#include <string>

#include "kernel/exchange/exchange_step.h"
#include "platform/plat/crash_handler.h"
#include "kernel/exchange/iges_translator.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/kernel_log.h"
#include "kernel/occ_call.h"
#include "kernel/sat/sat_file_info.h"

namespace {

int16_t gStarted = 0;
// The delta state noted at start-up; shapes never change in place, so it is only a mark.
int32_t gNotedDeltaState = 0;

// The initialisers are the resting values; KernelOptions_Reset restores them by assigning a fresh
// record, so a new option needs its default here.
struct KernelOptionValues {
    int32_t alignCorners = 0;
    int32_t matchCorners = 0;
    int32_t lopRepairSelfInt = 0;
    int32_t lopCheckInvert = 1;
    double resAbs = kKernelRestingResAbs;
};
KernelOptionValues gOptions;

// Passes OCCT's messages into the program's log.
class KernelLogPrinter : public Message_Printer {
public:
    DEFINE_STANDARD_RTTI_INLINE(KernelLogPrinter, Message_Printer)

protected:
    // Each line gets a prefix that marks it as the kernel's. Gravities above warning, alarm and
    // fail, both land in the default case and are logged as errors.
    void send(const TCollection_AsciiString& text, const Message_Gravity gravity) const override {
        const std::string line = std::string("Kernel: ") + text.ToCString();
        switch (gravity) {
        case Message_Trace:
            KernelLog(1, line);
            break;
        case Message_Info:
            KernelLog(2, line);
            break;
        case Message_Warning:
            KernelLog(3, line);
            break;
        default:
            KernelLog(4, line);
            break;
        }
    }
};

Handle(Message_Printer) gLogPrinter;

// The stream printers are removed by type, then the log printer is added. The printer object is
// created once and kept, so a restart after a stop adds the same one again.
void RouteMessagesToLog() {
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    messenger->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    if (gLogPrinter.IsNull())
        gLogPrinter = new KernelLogPrinter();
    messenger->AddPrinter(gLogPrinter);
}

void StopRoutingMessages() {
    if (!gLogPrinter.IsNull())
        Message::DefaultMessenger()->RemovePrinter(gLogPrinter);
}

// Maps a name to its storage, so setter and getter share one list of known names. A null or
// unknown name gives null, which both report as 0. The resolution is a double and has its own
// functions.
int32_t* IntOption(const char* name) {
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, "align_corners") == 0)
        return &gOptions.alignCorners;
    if (std::strcmp(name, "match_corners") == 0)
        return &gOptions.matchCorners;
    if (std::strcmp(name, "lop_repair_self_int") == 0)
        return &gOptions.lopRepairSelfInt;
    if (std::strcmp(name, "lop_check_invert") == 0)
        return &gOptions.lopCheckInvert;
    return nullptr;
}

} // namespace

bool KernelIsRunning() {
    return gStarted != 0;
}

int16_t GEI_IsKernelStarted() {
    return gStarted;
}

bool KernelStart(KernelResult* failure) {
    // Cleared first, so a call on a kernel that already runs reports success, even if a translator
    // failed at the first start.
    if (failure)
        *failure = KernelResult::Success();
    if (gStarted)
        return true;
    // Starting the modeller: OCCT needs no initialisation of its own beyond the message
    // routing; a failure there (an exception) means the kernel is not usable.
    KernelResult started;
    try {
        RouteMessagesToLog();
    } catch (const Standard_Failure& e) {
        started = KernelResult::Failure(KERR_NOT_STARTED, KernelExceptionText(e));
    } catch (...) {
        started = KernelResult::Failure(KERR_NOT_STARTED);
    }
    // The started flag is still 0 here, so a later call tries the start again.
    if (!started.ok()) {
        if (failure)
            *failure = started;
        return false;
    }
    KernelOptions_Reset();
    gStarted = 1;
    KernelPrepareSignalRecovery();
    plat::SetFatalSignalRecovery(&KernelRecoverFromSignal);
    // A translator failure does not stop the start: the function still returns true and only
    // *failure tells of it. The STEP result is used only when IGES succeeded, so the first failure
    // is the one reported.
    KernelResult translator = IgesTranslator_Initialize();
    const KernelResult step = StepTranslator_Initialize();
    if (translator.ok())
        translator = step;
    if (failure)
        *failure = translator;
    GEI_SetupFaceter(1);
    KernelLog(2, "Kernel started (Open CASCADE)");
    ++gNotedDeltaState;
    // These must come after KernelOptions_Reset above, which would put both back to 0.
    KernelOptions_SetInt("align_corners", 1);
    KernelOptions_SetInt("match_corners", 1);
    KernelSetSatUnits(25.4);
    return true;
}

int16_t GEI_StopKernel() {
    // Stopping a kernel that does not run changes nothing and still counts as success, so the call
    // can be repeated.
    if (!gStarted)
        return 1;
    StepTranslator_WaitForTeardown();
    IgesTranslator_Terminate();
    GEI_SetupFaceter(0);
    StopRoutingMessages();
    plat::SetFatalSignalRecovery(nullptr);
    // Once the flag is cleared, KernelStart goes through its full sequence again. The reset also
    // takes the two corner options back from 1 to 0.
    gStarted = 0;
    KernelOptions_Reset();
    // This line still reaches the log after the routing is gone, since KernelLog does not go
    // through OCCT's messenger.
    KernelLog(2, "Kernel stopped");
    return 1;
}

void GEI_DeleteDeltaStates() {
    // Nothing is kept for roll-back: a failed operation never replaced the old shape.
    if (gStarted && gNotedDeltaState > 0)
        gNotedDeltaState = 1;
}

int16_t GEI_IsModelerAvailable() {
    return 1;
}

int16_t KernelOptions_SetInt(const char* name, int32_t value) {
    int32_t* slot = IntOption(name);
    if (slot == nullptr)
        return 0;
    *slot = value;
    return 1;
}

int16_t KernelOptions_GetInt(const char* name, int32_t* value) {
    const int32_t* slot = IntOption(name);
    if (slot == nullptr || value == nullptr)
        return 0;
    *value = *slot;
    return 1;
}

void KernelOptions_SetResAbs(double value) {
    // Values outside the open range 0 to 1 are ignored without notice and the previous resolution
    // stays; NaN fails both comparisons and is ignored too.
    if (value > 0.0 && value < 1.0)
        gOptions.resAbs = value;
}

double KernelOptions_GetResAbs() {
    return gOptions.resAbs;
}

double KernelOptions_FuzzyValue() {
    // A resolution of 1e-4 is passed on as 1e-4, while 1e-6 and anything finer, such as 1e-7, give
    // 0, meaning no extra tolerance.
    return gOptions.resAbs > kKernelRestingResAbs ? gOptions.resAbs : 0.0;
}

void KernelOptions_Reset() {
    gOptions = KernelOptionValues();
}

void Kernel_InForkedChild() { OSD_Parallel::SetUseOcctThreads(Standard_True); }

// The numbers are macros from the OCCT headers, fixed when this code is compiled, so the call
// works before the kernel is started.
void Kernel_GetVersion(int* major, int* minor, int* point) {
    if (major)
        *major = OCC_VERSION_MAJOR;
    if (minor)
        *minor = OCC_VERSION_MINOR;
    if (point)
        *point = OCC_VERSION_MAINTENANCE;
}
