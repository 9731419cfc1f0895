// The installed fill of a section cap.
#include "entities/section_cap_fill.h"

namespace {
SectionCapFill gDefault;
SectionCapFill* gInstalled = nullptr;
}  // namespace

SectionCapFill& Surf_SectionCapFill() { return gInstalled ? *gInstalled : gDefault; }

SectionCapFill* Surf_InstallSectionCapFill(SectionCapFill* fill) {
    SectionCapFill* before = gInstalled;
    gInstalled = fill;
    return before;
}
