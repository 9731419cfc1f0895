// Reports of the feature operations that are not available yet.
#include "solids/pending_features.h"

#include "model/kernel_report.h"
#include "solids/solid_class.h"

// Answers the calls for several feature operations without making any geometry: the three GEI_
// operations send a text and their solid to the kernel report and answer 0, while the sketch
// rebuild reports nothing and answers 1.
void Pending_Report(uint32_t textId, EntData* feature) {
    GEI_ReportText(textId, feature);
}

namespace {
// The three operations all end here, so report and zero answer stay together.
int16_t Unavailable(uint32_t textId, SolidClass* solid) {
    Pending_Report(textId, solid);
    return 0;
}
}  // namespace

int16_t GEI_EdgeTaperFeature(EntData*, qenList*, EntData*, SolidClass* solid) {
    return Unavailable(PENDING_TEXT_EDGE_TAPER, solid);
}
int16_t GEI_MoveFaceFeature(EntData*, SolidClass* solid) {
    return Unavailable(PENDING_TEXT_MOVE_FACES, solid);
}
int16_t GEI_DeformFeature(EntData*, SolidClass* solid, qenList*, int16_t) {
    return Unavailable(PENDING_TEXT_DEFORM, solid);
}

int16_t SketchProfile_Regenerate(SolidClass*, int16_t) {
    return 1;
}
