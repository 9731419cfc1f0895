// The solids' fill of the cut a clipping plane makes through them (SolidClass::DrawAsPlane).
#pragma once

#include "entities/section_cap_fill.h"

class SolidSectionCapFill : public SectionCapFill {
public:
    void FillCut(EntData* solid, int16_t mode, SurfClass* plane) override;
};

// The one instance the program installs (Surf_InstallSectionCapFill).
SolidSectionCapFill& Solids_SectionCapFill();
