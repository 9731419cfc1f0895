// A profile swept between two rails: the rail check, the section makers that place a scaled
// copy of the profile between the rails at a parameter, and the loft of the oriented sub-mode.
#pragma once

#include <cstdint>

class ASurfClass;
class EntData;
struct SectionContext;
struct SectionSet;

// The message box of a failed rail check.
inline constexpr uint32_t kRailCheckFailedText = 4395;
inline constexpr uint32_t kRailCheckFailedTitle = 4396;

// The section builder of a two-rail surface (rail 1, rail 2 and the profile by the sweep link,
// roles 1 to 3): 0 when one is missing or the rail check fails (with its message box), else 1
// after sampling in the mode the caller left in the set.
int16_t SurfRegen_TwoRailSections(ASurfClass* surface, SectionSet* set);
// 1 when both rails pass within 0.001 of the profile (a full circle passes at once, flags 0);
// each flag is 1 when that rail meets the profile at its own end.
int16_t TwoRail_CheckRails(EntData* rail1, EntData* rail2, EntData* profile, int16_t* flag1,
                           int16_t* flag2);
// The section makers: a copy of the profile carried from the rails' start to their points at
// t, scaled to their spread and turned to reach rail 2; a point where the rails meet; null when
// the copy does not reach rail 2.
EntData* TwoRailSection_At(double t, SectionContext* context);
// The oriented maker: the rails walked by length (a flagged rail from its end), the copy turned
// across the rail-to-rail direction.
EntData* TwoRailSection_OrientedAt(double t, SectionContext* context);
// A full circle spanning the rails (rail 1 at t and rail 2's nearest point).
EntData* TwoRailCircleSection_At(double t, SectionContext* context);
// The same circle from both rails' points at the fraction t of their lengths.
EntData* TwoRailCircleSection_OrientedAt(double t, SectionContext* context);
// A full ellipse across the rails in the profile ellipse's ratio of radii.
EntData* TwoRailEllipseSection_At(double t, SectionContext* context);
// The rebuild of the oriented sub-mode: the ruled loft for a straight profile, else the net of
// the rails and a middle curve across the sections (open profiles) or the skin through the
// sections along the rails (closed ones). 1 when the surface got a new body.
int16_t SurfRegen_TwoRailLoft(ASurfClass* surface);
// True when the curve's ends lie within 0.001 of each other.
bool SurfRegen_IsShortProfile(EntData* curve);
