// The IGES translator's start and stop on OCCT's IGES controller.
#include "kernel/exchange/iges_translator.h"

#include <IGESControl_Controller.hxx>

#include "kernel/occ_call.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZD_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZD_LEAK_CHECKED 1
#endif
#endif
#if defined(ZD_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace {
bool gIgesStarted = false;
}

KernelResult IgesTranslator_Initialize() {
#if defined(ZD_LEAK_CHECKED)
    // The controller fills OCCT's static parameter tables once per process and drops the
    // pointers to their enum lists; the leak checker is told not to count them.
    __lsan::ScopedDisabler staticTables;
#endif
    const KernelResult r = KernelGuard("IgesTranslator_Initialize", KERR_NOT_DONE, []() {
        return IGESControl_Controller::Init() ? KernelResult::Success()
                                              : KernelResult::Failure(KERR_NOT_DONE, "IGES");
    });
    if (r.ok())
        gIgesStarted = true;
    return r;
}

void IgesTranslator_Terminate() {
    gIgesStarted = false;
}

bool IgesTranslator_IsStarted() {
    return gIgesStarted;
}
