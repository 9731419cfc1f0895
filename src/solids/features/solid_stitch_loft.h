// Solids from surfaces and lofted solids: sheets of entities stitched or healed into a solid,
// the free edges of a body as curves, the loft through sections (capped at both ends) and the
// loft between two faces. The body-level work is in kernel/ops/body_stitch_loft.h and
// kernel/ops/body_skin.h.
//
// Fields read (numbers from 1 as model/feature_fields.h counts them):
//   solid from surfaces: dimension 1 first heal tolerance; dimension 2 non-zero takes the second
//     from dimension 3 (else 3 x dimension 1); dimension 4 non-zero: single-sided result, an
//     open result accepted (option 3 = 2); option 1 heal mode, option 2 non-zero no second
//     attempt, option 3 written (1 closed, 2 open accepted, 0 otherwise), option 4 heal option.
//   loft through sections: dimensions 1-4 the arc-length, no-twist, align and simplify flags
//     (dimension 2 above 0.1 also reports failures); dimensions 5 and 6 start and end drafts,
//     stored with 360 added and in force when both exceed 180 in magnitude; dimension 7
//     non-zero uses the optioned skin; option 1 = 1 self-intersection check of the guided skin,
//     option 2 = 2 closed, 4 closed and solid; X axis x and y the draft magnitudes (below 1e-4
//     taken as 1).
//   loft between faces: the face id and second face id; dimensions 1 and 2 the faces' weights.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"

class EntData;
class SolidClass;
class qenList;

// Link types of the stitched solid's sources and of the loft's sections and guides.
constexpr uint8_t LINK_SOLID_STITCH_SOURCE = 63;
constexpr uint8_t LINK_SOLID_SECTION = 64;
constexpr uint8_t LINK_SOLID_LOFT = 101;
constexpr uint8_t LINK_SOLID_GUIDECURVE = 109;

// The most sections and guide curves a loft uses (further ones are left out, with a log line).
constexpr int32_t kMaxLoftSections = 100;
// The most entities for which the enclose route is tried.
constexpr int32_t kMaxEncloseEntities = 25;

// The sheets stitched and enclosed into a solid stored in the target: 1 stored, 0 not (lists of
// no sheet or more than 490 are refused). The sheets stay the caller's.
int16_t GEI_EncloseVoid(const std::vector<BodyData*>& sheets, EntData* target);
// One sheet per face of every source that holds a body, in list order or from the last to the
// first; made double-sided, or with singleSided single-sided. Meshes give nothing yet (logged).
// Appends to *out (the caller owns the sheets); 1 when every source gave its sheets, 0 when a
// sheet failed (the work stops after that source).
int16_t GEI_SheetsFromEntities(qenList* sources, std::vector<BodyData*>* out, int16_t reverse,
                               int16_t singleSided);
// The sources closed into a solid in the target: the enclose route for fewer than 25 entities
// when allowed, else (or when it fails) the heal route. 1 stored, 0 not; a healed result that
// fails the check shows text 5001 titled 1325 and stores nothing.
int16_t GEI_SurfacesToSolid(qenList* sources, EntData* target, int16_t healOption,
                            int16_t reverse, int16_t enclose, int16_t healMode, double tolerance1,
                            double tolerance2);
// The stitched solid (kind 223) from its sources of link type 63: 1 stored, 0 not.
int16_t GEI_SolidFromSurfaces(SolidClass* solid);
// Appends a new curve (not added to the document) for every edge of the entity's body that
// bounds fewer than two faces.
void GEI_FreeEdgesToCurves(EntData* entity, qenList* curves);
// Whether the section can be capped: a polygon, a group, a sketch solid, or a curve whose ends
// are less than 0.001 apart.
int16_t GEI_IsCappableSection(EntData* entity);
// The loft through the sections (at least two), steered by the guide curves (may be null or
// empty), capped at both ends and stored in the solid: 1 stored, 0 not.
int16_t GEI_LoftSolid(qenList* sections, qenList* guides, SolidClass* solid);
// The loft between the face of the first entity with the solid's face id and the face of the
// second with its second face id, joined with both bodies into one: 1 stored, 0 not.
int16_t GEI_LoftFaces(EntData* first, EntData* second, SolidClass* solid);
