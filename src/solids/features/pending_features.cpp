// The sketch solid's rebuild and the report of a feature operation's text.
#include "solids/features/pending_features.h"

#include "model/kernel_report.h"
#include "solids/solid_class.h"

void Pending_Report(uint32_t textId, EntData* feature) {
    GEI_ReportText(textId, feature);
}

int16_t SketchProfile_Regenerate(SolidClass*, int16_t) {
    return 1;
}
