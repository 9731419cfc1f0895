// The facet hit test of solids, kernel surfaces and meshes: the faces whose facets lie under
// the middle of a pick box, each recorded once (kind 6) with its point nearest to the eye,
// ordered nearest first.
#pragma once

#include <cstdint>

class EntData;
struct SelFilter;
struct SelHit;

// True when a facet lies under the pick box's centre. Solids and kernel surfaces test their
// facet cache; a mesh tests its facets as stored (face 0) and with every index counted from
// the end (face 1). Facet indices outside their lists stop the test (false); any other entity
// is reported to the log and answers false.
int16_t HitTest_Facets(EntData* entity, const SelFilter* filter, const double* pickBox,
                       SelHit* hit);
