// The two-guide sweep of sections. Until the sweep is built, its callers are told it is not
// available.
#include "surfaces/guide_sweep.h"

#include "base/qen_list.h"
#include "kernel/kernel_types.h"
#include "model/kernel_report.h"

GuideCurvesCall& SurfRegen_GuideCurvesCalls() {
    static GuideCurvesCall calls;
    return calls;
}

int16_t SurfRegen_FromGuideCurves(EntData* owner, EntData* guide1, EntData* guide2,
                                  qenList* sections, int16_t option) {
    GuideCurvesCall& call = SurfRegen_GuideCurvesCalls();
    ++call.count;
    call.owner = owner;
    call.guide1 = guide1;
    call.guide2 = guide2;
    call.sections = sections ? sections->GetCount() : 0;
    call.option = option;
    if (guide1 == nullptr || guide2 == nullptr || sections == nullptr ||
        sections->GetCount() == 0)
        return 0;
    GEI_ReportError(KernelResult::Failure(KERR_NOT_DONE,
                                          "the sweep along two rails is not available yet"),
                    owner, nullptr);
    return 0;
}
