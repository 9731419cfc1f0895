// The solids' fill of a section cap.
#include "solids/solid_section_cap.h"

#include "solids/solid_class.h"

void SolidSectionCapFill::FillCut(EntData* solid, int16_t mode, SurfClass* plane) {
    if (auto* s = dynamic_cast<SolidClass*>(solid))
        s->DrawAsPlane(mode, plane);
}

SolidSectionCapFill& Solids_SectionCapFill() {
    static SolidSectionCapFill fill;
    return fill;
}
