// Planar surfaces from curve loops: curves split into closed loops, each loop covered by a
// planar sheet, and the sheets combined so that a loop inside another becomes a hole and
// touching or separate loops are united; the result is the body of a kernel surface (kind 36).
// The same engine rebuilds a profile surface that follows a face of a body, and builds
// surfaces from curves mapped onto a face.
#pragma once

#include <cstdint>

class ASurfClass;
class EntData;
class qenList;

// The tolerance with which AppendChainedCurves chains.
inline constexpr double kLoopChainTol = 0.001;

// Fills the target from the curves (null: the curves of the current selection). With face
// selector 10 the chained set is covered in one piece first. Otherwise the set is split into
// closed loops (polygons and kernel surfaces are loops of their own), covered and combined;
// the target takes the result and becomes kind 36. *outValue (when given) becomes 0 once there
// was a loop. 1 when the target received a body; 0 leaves it as it was. Every surface the build
// made is in the document (deleted by the system) or deleted before this returns.
int16_t BuildSurfaceLoops(qenList* curves, ASurfClass* target, int16_t* outValue,
                          bool gapClosing);
// Covers each loop (the first count lists of loops) into a new kind-36 surface appended to out
// (and to made when given; the caller owns those); a loop that is a kernel surface is appended
// as it is; a loop that cannot be covered is dropped.
void CoverLoopsToSurfaces(qenList* loops, int32_t count, qenList* out, qenList* made = nullptr);
// Combines the surfaces (three passes: subtract what lies within, unite what touches, unite
// the rest) and gives the result's body and plane normal to the target. The kind-36 surfaces of
// the list that are not in the document yet are added to it deleted by the system. 1 when the
// target received a body.
int16_t CombineLoopSurfaces(qenList* surfaces, ASurfClass* target);
// Appends every curve among the selected entities.
void CollectSelectedCurves(qenList* out);
// The input chained (tolerance kLoopChainTol, the chain only) into out, then every input
// entity not in out yet in input order; the number of input entities.
int32_t AppendChainedCurves(qenList* curves, qenList* out);
// The rebuild of a profile surface (kind 36): its profile curves (parents by LINK_PROFILE),
// moved with the face they are attached to (face selector 1 with a face id) before the loops
// are built. A surface without profiles that is attached to no face is deleted by the system
// (result 1).
int16_t BuildPlanarLoops(ASurfClass* profile);
// Surfaces from curves on the face of a source surface: the curves mapped onto the face
// (into converted when it is empty); on a planar source the loops of the mapped curves fill
// the target, otherwise copies of the curves go to the document and the target takes a copy
// of the source's body. The build result.
int16_t MakeSurfacesFromCurveLoops(EntData* source, qenList* curves, qenList* converted,
                                   ASurfClass* target, bool gapClosing);
