// Texts and log lines of failed guarded kernel calls.
#include "kernel/occ_call.h"

#include <OSD_SIGSEGV.hxx>
#include <Standard_NumericError.hxx>
#include <Standard_Type.hxx>
#include <pthread.h>

#include <csignal>

#include "kernel/kernel_log.h"

std::string KernelExceptionText(const Standard_Failure& failure) {
    std::string text = failure.DynamicType()->Name();
    const char* message = failure.GetMessageString();
    if (message && *message) {
        text += ": ";
        text += message;
    }
    return text;
}

void KernelLogFailure(const char* where, const KernelResult& result) {
    KernelLog(3, std::string(where ? where : "kernel") + ": " + result.TextId() +
                     (result.detail.empty() ? std::string() : " (" + result.detail + ")"));
}

namespace {

// The failures a fault becomes, made once: nothing is allocated inside the signal handler, and
// the jump, which leaves the frames between the fault and the guard for good (with the handles
// they hold), leaves nothing behind that would have to be freed.
const Handle(Standard_Failure)& FaultFailure(int signal) {
    static const Handle(Standard_Failure) numeric =
        new Standard_NumericError("an arithmetic fault inside the geometry kernel");
    static const Handle(Standard_Failure) memory =
        new OSD_SIGSEGV("a memory fault inside the geometry kernel");
    return signal == SIGFPE ? numeric : memory;
}

}  // namespace

void KernelPrepareSignalRecovery() {
    FaultFailure(SIGFPE);
    FaultFailure(SIGSEGV);
}

void KernelRecoverFromSignal(int signal) {
    // Only a fault on a thread with a guard open comes back as a failure of that guard; any
    // other fault is reported and ends the program as before.
    if (!Standard_ErrorHandler::IsInTryBlock())
        return;
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // the jump leaves the handler for good
    FaultFailure(signal)->Jump();
}
