// The history result solid of a solid: the entity that stands for a solid's finished body to
// the curves that follow its edges. This program keeps no separate history result solids: the
// solid itself stands for its result.
#pragma once

#include <cstdint>

class EntData;

// With create: the solid itself (null for anything that is not a solid). Without: null, as
// no history result solid is ever kept apart from its solid.
EntData* GetHistoryResultSolid(EntData* solid, int16_t create);
