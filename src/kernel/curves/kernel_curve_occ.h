// The edge of a curve as the curve services see it: its OCCT curve, parameter range and sense,
// and the mapping between fractions and edge parameters.
// OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <BRepAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>

#include "kernel/kernel_types.h"

struct CurveEdge {
    TopoDS_Edge edge;
    double first = 0.0;
    double last = 1.0;
    bool reversed = false;

    // The edge parameter of a fraction (0 the start, 1 the end, in the edge's own sense).
    double ParamOf(double t) const {
        return reversed ? last - t * (last - first) : first + t * (last - first);
    }
    double FractionOf(double u) const {
        const double span = last - first;
        if (span == 0.0)
            return 0.0;
        return reversed ? (last - u) / span : (u - first) / span;
    }
    double Sense() const { return reversed ? -1.0 : 1.0; }
    // The edge's 3D curve in world space (its location applied); null for an edge without one.
    Handle(Geom_Curve) WorldCurve() const;
};

// The edge of a kernel reference; false for anything else or a degenerate edge.
bool CurveEdgeOf(const KernelRef& ref, CurveEdge* out);
