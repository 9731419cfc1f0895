// The rebuild of the imprint solid: its source's body with the linked curves imprinted.
#pragma once

#include <cstdint>

#include "document/links/link_mgr.h"

class SolidClass;

constexpr uint8_t SOLID_KIND_IMPRINT = 46;

// Kind 46: the direction is definition point 1 - point 0; the source is parent 1 of
// LINK_BODY_IMPRINT and the curves are parents 2, 3, ...; GEI_ImprintFeature (source, solid,
// direction, 0, curves). 0 without a source (the body as it was), -1 for another kind.
int16_t Regen_Imprint(SolidClass* solid);

// Registers the rebuild (kept when another is registered).
void ImprintRegen_EnsureRegistered();
