// What fills the cut a clipping plane makes through a solid (the solid classes stand above the
// plane): the program installs the solids' fill at start-up; the default fills nothing.
#pragma once

#include <cstdint>

class EntData;
class SurfClass;

class SectionCapFill {
public:
    virtual ~SectionCapFill() = default;
    // Fills the solid's cut by the plane for the drawing mode, in the solid's colour or the
    // plane's cap colour (SurfClass::DrawFilled), inside the stencil the plane set up.
    virtual void FillCut(EntData* /*solid*/, int16_t /*mode*/, SurfClass* /*plane*/) {}
};

// The installed fill (the default while none is).
SectionCapFill& Surf_SectionCapFill();
// Installs one (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
SectionCapFill* Surf_InstallSectionCapFill(SectionCapFill* fill);
