// Guarded OCCT calls: every kernel call of the adapter runs inside KernelGuard, which turns
// OCCT exceptions, converted signals and allocation failures into a KernelResult, so nothing
// throws out of the adapter. OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

#include <exception>
#include <new>
#include <string>

#include "kernel/kernel_types.h"

// Whether the kernel has been started (KernelStart) and not stopped since.
bool KernelIsRunning();

// Turns a fault signal on a thread inside KernelGuard into that guard's failure (installed as
// the crash handler's recovery while the kernel runs); returns when no guard is open.
void KernelRecoverFromSignal(int signal);
// Makes the failures the recovery jumps with (before the first fault, outside any handler).
void KernelPrepareSignalRecovery();

// The text of an OCCT exception: its type name and message.
std::string KernelExceptionText(const Standard_Failure& failure);
// Logs a failed kernel call as a warning with the function's name.
void KernelLogFailure(const char* where, const KernelResult& result);

// Runs f (returning KernelResult) with OCCT signals caught. Fails with KERR_NOT_STARTED while
// the kernel is not running; an exception becomes failCode with the exception's text.
template <class F>
KernelResult KernelGuard(const char* where, int32_t failCode, F&& f) noexcept {
    KernelResult result;
    if (!KernelIsRunning()) {
        result = KernelResult::Failure(KERR_NOT_STARTED);
        return result;
    }
    try {
        OCC_CATCH_SIGNALS
        result = f();
    } catch (const Standard_Failure& e) {
        result = KernelResult::Failure(failCode, KernelExceptionText(e));
    } catch (const std::bad_alloc&) {
        result = KernelResult::Failure(KERR_OUT_OF_MEMORY);
    } catch (const std::exception& e) {
        result = KernelResult::Failure(failCode, e.what());
    } catch (...) {
        result = KernelResult::Failure(failCode, "unknown exception");
    }
    if (!result.ok())
        KernelLogFailure(where, result);
    return result;
}

// For queries that only need to know whether the call went through: true when f ran to its end
// without an exception (f returns nothing).
template <class F>
bool KernelTry(const char* where, F&& f) noexcept {
    return KernelGuard(where, KERR_EXCEPTION, [&]() {
               f();
               return KernelResult::Success();
           }).ok();
}
