// Imprints of curves on bodies along a direction: the body's faces split along where the curve,
// projected or swept along the direction, meets them. The body stays one body; the ids of its
// faces and edges are carried through the split (every piece of a split face keeps its id, made
// unique when the body is stored).
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// How far along the direction a curve is projected or swept.
inline constexpr double kImprintSweepLength = 200.0;

enum KernelImprintMode : int16_t {
    KIMPRINT_PROJECT = 1,  // the curve's wire projected onto the body along the direction
    KIMPRINT_SWEEP = 2,    // the sweep of the curve outside the body, where it meets the body
    KIMPRINT_TO_FACE = 3,  // the sweep of the curve up to the surface of one face
};

// A new body (owned by the caller) holding the body with the wire imprinted: the wire swept
// along the unit direction by kImprintSweepLength gives the sheet S.
// - Mode 1: the edges where S meets the body that are seen from the wire along the direction
//   (nothing of the body between them and the wire; edges running along the direction drop).
// - Mode 2: S less the body; the pieces of it that touch the wire, where they meet the body.
// - Mode 3: S ended at the surface of the body's face with the id faceId (the sheet taken past
//   the surface and the part beyond cut away), where it meets the body.
// The body's faces are split by those edges. KERR_NOT_FOUND when nothing meets the body (or no
// face has the id), KERR_BAD_ARGUMENT for another mode or a direction of no length.
KernelResult KernelImprintAlongDirection(const BodyData* body, const BodyData* wire,
                                         const Pt3D& direction, int32_t faceId, int16_t mode,
                                         BodyData** out);

// The fuzzy value of imprints of plain curves: how far a curve may lie from the body.
inline constexpr double kCurveImprintFuzzy = 0.01;

// The imprint core: a new body (owned by the caller) holding the blank with its faces split
// where the tool meets them: a wire tool by its own edges lying on the blank, a body tool by
// the section edges of the two. Ids of the blank are carried through the split; the edges the
// imprint made carry none. A body tool that does not meet the blank gives the blank as it was;
// a wire tool none of whose edges lies on the blank fails with KERR_NOT_FOUND. The
// fuzzy value (0: exact) applies to this call only.
KernelResult KernelImprint(const BodyData* tool, const BodyData* blank, double fuzzy,
                           BodyData** out);

// The wire projected onto the body along the direction, keeping the projected edges seen from
// the wire and no farther than distance from it along the direction, imprinted on a new body
// (owned by the caller) by the imprint core. KERR_NOT_FOUND when nothing projects.
KernelResult KernelProjectWire(const BodyData* wire, const BodyData* body, const Pt3D& direction,
                               double distance, BodyData** out);

// The edge's curve (over its parameter range) projected onto the face's untrimmed surface, as
// a new edge body (owned by the caller).
KernelResult KernelProjectEdgeToFaceSurface(const KernelRef& edge, const KernelRef& face,
                                            BodyData** out);
