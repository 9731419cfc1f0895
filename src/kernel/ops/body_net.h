// Net surfaces: a sheet through two crossing families of curves. The kernel has no surface
// through a curve network; the net is filled (BRepOffsetAPI_MakeFilling) inside the loop of
// the first and last curve of each family, which must close a four-sided loop within
// kNetCornerTolerance, with the inner curves as free constraints. When one family is made of
// closed curves (the profiles of a closed skin), the other family's curves divide it into
// four-sided cells, filled one by one and sewn. The fill is approximate: the net is accepted
// when every curve of both families lies within kNetFitTolerance of it.
#pragma once

#include <vector>

#include "kernel/ops/body_loft_edges.h"
#include "kernel/kernel_types.h"

inline constexpr double kNetCornerTolerance = 1e-4;
inline constexpr double kNetFitTolerance = 1e-3;

// The net through the wires of the two families (each a wire or edges that chain into one; at
// least two each). The sheet in *out, owned by the caller; no ids. KERR_BAD_ARGUMENT for a
// family of fewer than two curves, KERR_MAKE_SHAPE when a wire makes no curve, KERR_NOT_DONE
// when the boundary does not close, the fill fails or misses a curve.
KernelResult KernelNetWires(const std::vector<const BodyData*>& first,
                            const std::vector<const BodyData*>& second, BodyData** out);

// The same through sections: each section's edges chained in coedge sense into one curve.
KernelResult KernelNetSections(const std::vector<LoftSection>& first,
                               const std::vector<LoftSection>& second, BodyData** out);
