// The parameters at which a curve is drawn, the one sampling every drawing caller shares: the
// chord follows the curve's size (a chord fixed in document units would ask a curve of 1e20 for
// billions of points), the count has a cap, and even steps are found from a bounded polyline
// instead of by exact arc length (which an extreme ellipse makes endless).
#pragma once

#include <vector>

class Adaptor3d_Curve;

namespace kernelsampling {

// The finest chord, relative to the curve's size, that drawing ever asks for.
constexpr double kFinestRelativeChord = 1e-6;

// Parameters from first to last (both included, at least two) where the curve is drawn:
// tangential deflection with the chord and angle while it needs at most maxPoints points,
// otherwise (or with chord 0 or even set) maxPoints parameters at about even steps of length.
// size is the curve's extent (its box's diagonal); 0 when unknown.
std::vector<double> DrawingParameters(const Adaptor3d_Curve& curve, double first, double last,
                                      double size, double chord, double angle, int maxPoints,
                                      bool even);

}  // namespace kernelsampling
