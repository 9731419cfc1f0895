// Joining a list of bodies into one and healing it step by step under the heal options, and
// the count of a body's tolerant vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/ops/body_heal.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Joins the bodies into one and heals it as the options say. One body is healed in place and
// is itself the joined body; several are joined into a new body (the caller owns it; their
// ids carried). By the options (T1 stitch, T2 geometry-build tolerance):
// - make tolerant, T1 = T2 = 0, no simplify: only made tolerant; its result;
// - simplify, T1 = T2 = 0, not tolerant: only simplified (plane-like splines become planes and
//   faces on one surface merge, within 0.001); 1 whatever it changed;
// - otherwise the heal steps in order: simplify (when set), sew at T1 (when above 0), fix the
//   geometry at T2 (when above 0; a closed sewn shell becomes a solid), make tolerant (when
//   set; its failure does not stop the healing). A failed step stops with 0, the joined body
//   delivered as the steps before it left it. When every step passed, the bodies of the list
//   other than the joined one are deleted and the list is emptied: 1.
// An empty list, or one whose bodies could not be joined, gives 0 and no body.
int16_t GEI_MakeSingleBody(std::vector<BodyData*>* bodies, const HealOptions& options,
                           BodyData** joined);

// How many vertices of the body are tolerant (tolerance above kTolerantTolerance); their
// positions are appended to positions when it is given.
int32_t KernelTolerantVertices(const BodyData* body, std::vector<Pt3D>* positions = nullptr);
