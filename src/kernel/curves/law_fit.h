// Law curves and law surfaces: the kernel has no laws, so a law (kernel/curves/law_expr.h) is sampled
// and fitted by a B-spline with the law's own parameter, the sampling refined until the fit
// lies within kLawCurveTolerance (curves) or kLawSurfaceTolerance (surfaces) of the law at the
// points halfway between the samples as well as at the samples.
#pragma once

#include <string_view>

#include "kernel/kernel_types.h"

class LawExpr;

inline constexpr double kLawCurveTolerance = 1e-6;
inline constexpr double kLawSurfaceTolerance = 1e-5;

// A wire body of one edge along the curve law from t0 to t1 (t0 < t1, both finite), its curve
// parameter the law's; closed when the law ends where it starts. The wire in *out, owned by
// the caller. KERR_BAD_ARGUMENT for a law that does not parse, a surface law, a bad range or a
// point that is not finite; KERR_NOT_DONE when no fit within the tolerance was found.
KernelResult KernelLawCurveWire(std::string_view law, double t0, double t1, BodyData** out);
KernelResult KernelLawCurveWire(const LawExpr& law, double t0, double t1, BodyData** out);

// A sheet body of one face over the surface law on [u0,u1] x [v0,v1], its surface parameters
// the law's. Errors as for the curve.
KernelResult KernelLawSheet(std::string_view law, double u0, double u1, double v0, double v1,
                            BodyData** out);
KernelResult KernelLawSheet(const LawExpr& law, double u0, double u1, double v0, double v1,
                            BodyData** out);
