/*
 * Takes a node's normal from the surface's first derivatives and falls back to the triangles'
 * summed normal, or to +Z when that sum has practically no length.
 */
#include "kernel/mesh/surface_node_normal.h"

#include <BRepLProp_SLProps.hxx>

#include <algorithm>

namespace {

// Below this ratio of the shorter first derivative to the longer the point is singular.
constexpr double kSingularRatio = 1e-9;

}  // namespace

gp_Dir KernelNodeNormal(BRepAdaptor_Surface& surface, bool hasUV, const gp_Pnt2d& uv,
                        const gp_Vec& fallback, bool reversed) {
    const bool hasFallback = fallback.Magnitude() > 1e-300;
    gp_Dir n = hasFallback ? gp_Dir(fallback) : gp_Dir(0, 0, 1);
    if (!hasUV)
        return n;
    BRepLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-9);
    if (!props.IsNormalDefined())
        return n;
    gp_Dir s = props.Normal();
    if (reversed)
        s.Reverse();
    const double du = props.D1U().Magnitude(), dv = props.D1V().Magnitude();
    const bool singular = std::min(du, dv) <= kSingularRatio * std::max(du, dv);
    // Compared after the orientation flip, because the triangles are already wound as the face is
    // oriented; without a fallback there is no side to compare with.
    if (singular && hasFallback && s.Dot(n) < 0.0)
        s.Reverse();
    return s;
}
