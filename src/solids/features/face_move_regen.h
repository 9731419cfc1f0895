// The parting-line taper, moved faces, edges and vertices, and deformed faces of feature
// solids: their values read from the solid, the kernel operation on a copy of the source, and
// the result stored in the solid only on success (a failure is reported and keeps its body).
#pragma once

#include <cstdint>

class EntData;
class SolidClass;
class qenList;

// Text of the report when no curve of a parting line lies along an edge of the body.
constexpr uint32_t PARTING_TEXT_NO_EDGE = 32;

// Kind 232. The faces of the base drafted about the parting line: by dimension 1 (degrees) on
// the side the solid's X axis points to, by dimension 2 on the other (0: left). The line is cut
// by the tool when one is given (a plane surface: its plane; an entity with a body: its section
// with the base), else it is the curves (each made into a wire on the base).
int16_t GEI_EdgeTaperFeature(EntData* base, qenList* curves, EntData* tool, SolidClass* solid);

// Kind 234. The solid's S1 says what moves by the vector point 1 - point 0: 1 the vertex at the
// index reference id 1 gives, 2 the edge whose id reference id 1 holds, 3 the faces its
// parameter records name. Any other value answers 0 without a report.
int16_t GEI_MoveFaceFeature(EntData* base, SolidClass* solid);

// Kind 244. The face of the base whose id reference id 1 holds pulled through the definition
// points of the other entities, its edges kept; without other entities the solid holds a copy
// of the base. The mode is kept for callers.
int16_t GEI_DeformFeature(EntData* base, SolidClass* solid, qenList* others, int16_t mode);
