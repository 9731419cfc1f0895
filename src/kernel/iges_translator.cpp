// The IGES translator's start and stop on OCCT's IGES controller.
#include "kernel/iges_translator.h"

#include <IGESControl_Controller.hxx>

#include "kernel/kernel_errors.h"
#include "kernel/occ_call.h"

namespace {
bool gIgesStarted = false;
}

void IgesTranslator_Initialize() {
    const KernelResult r = KernelGuard("IgesTranslator_Initialize", KERR_NOT_DONE, []() {
        return IGESControl_Controller::Init() ? KernelResult::Success()
                                              : KernelResult::Failure(KERR_NOT_DONE, "IGES");
    });
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return;
    }
    gIgesStarted = true;
}

void IgesTranslator_Terminate() {
    gIgesStarted = false;
}

bool IgesTranslator_IsStarted() {
    return gIgesStarted;
}
