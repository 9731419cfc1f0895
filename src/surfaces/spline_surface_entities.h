// Spline surfaces of entities: the NURBS record read from an entity's first face, sheets built
// from records and point grids stored in entities (GEI_SetEntity: the old body's ids carried
// over, the old body deleted). The kernel side is kernel/spline_surfaces.h.
//
// Every operation answers 1 when the body was stored, 0 otherwise; a failed operation leaves the
// target's body as it was.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/spline_surf_data.h"
#include "math/pt3d.h"

class ASurfClass;
class EntData;

// Fills *record from the first face of the entity's body (converted to a spline when it is an
// analytic face). The body's transform is folded into its geometry first; the entity keeps the
// folded body with its ids. The record is unchanged on failure. With a path, the record is also
// written there as text (SplineSurf_WriteTextDump; a failed write is logged).
int16_t GEI_DumpSplineSurface(EntData* entity, SplineSurfData* record, const char* path = nullptr);

// The record as text, one value a line, locale-free: the u and v counts of control points and
// knots, the degrees, rational flags, forms and poles (u then v), the u knots, the v knots, the
// weights and the control points (x, y, z each). False when the file cannot be written.
bool SplineSurf_WriteTextDump(const SplineSurfData& record, const char* path);

// A one-face sheet of the record stored in the target. A refused surface is reported with the
// kernel's text and the target's name.
int16_t GEI_MakeSplineFaceFromPoints(const SplineSurfData* record, EntData* target);

// The same into a surface entity that must already hold a body; failures are not reported.
int16_t GEI_MakeSplineSurface(EntData* surface, const SplineSurfData* record);

// The sheet of a grid record (collapsed border rows and columns dropped first when its switch
// is set; a grid whose counts, degrees and knot counts disagree is refused) stored in the
// target. Failures are reported.
int16_t GEI_MakeSplineFaceGrid(SplineGridData grid, EntData* target);

// A sheet fitted through nu x nv points (index i * nv + j) within the tolerance, stored in the
// target. Without points the target surface supplies its own: its fit tolerance, its point
// counts along u and v and its point array. Failures are not reported.
int16_t GEI_FitSplineSurface(int32_t nu, int32_t nv, double tolerance, const Pt3D* points,
                             EntData* target);

// A new spline surface (kind 225) keeping the record, its body the record's one-face sheet, and
// regenerated; null when the kernel refuses the record (its text in *refusal when given) or the
// surface cannot be regenerated (nothing is left behind).
ASurfClass* ASurf_NewSplineSurface(SplineSurfData record, std::string* refusal = nullptr);
