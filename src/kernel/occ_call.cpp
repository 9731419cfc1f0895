// Texts and log lines of failed guarded kernel calls.
#include "kernel/occ_call.h"

#include <Standard_Type.hxx>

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
