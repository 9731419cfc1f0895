// What polygons need of the curve classes, which sit above this folder: the polyline of a curve
// for the outline of a polygon from curves, and new lines, arcs, circles and conics when a
// polygon is converted or exploded. The curves folder installs it (the program at start-up,
// the suites in their main); the default gives no points and makes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class EntData;

class PolyCurves {
public:
    virtual ~PolyCurves() = default;
    // The polyline of a curve entity: a line's points (a list of segments put into one path,
    // none when they form none), any other curve sampled at `samples` even parameters, thinned
    // within 0.00001. Empty for what is no curve.
    virtual std::vector<Pt3D> Polyline(EntData* /*curve*/, int16_t /*samples*/) { return {}; }
    // New entities, not in the document, the caller's; null when none can be made.
    virtual EntData* Line(const Pt3D& /*a*/, const Pt3D& /*b*/) { return nullptr; }
    // The arc about centre from start, sweeping the angle in degrees about the axis, with the
    // direction as its X, in a display quality.
    virtual EntData* Arc(const Pt3D& /*centre*/, const Pt3D& /*start*/, const Pt3D& /*axis*/,
                         const Pt3D& /*direction*/, double /*sweep*/, uint8_t /*quality*/) {
        return nullptr;
    }
    // The full circle about centre through a point, with its X axis and normal, rebuilt.
    virtual EntData* Circle(const Pt3D& /*centre*/, const Pt3D& /*through*/,
                            const Pt3D& /*xAxis*/, const Pt3D& /*normal*/) {
        return nullptr;
    }
    // The conic from start to end whose tangents meet at the apex, through the shoulder.
    virtual EntData* Conic(const Pt3D& /*start*/, const Pt3D& /*end*/, const Pt3D& /*apex*/,
                           const Pt3D& /*shoulder*/) {
        return nullptr;
    }
};

// The installed services (the default while none are).
PolyCurves& Poly_Curves();
// Installs them (null restores the default); the caller keeps them alive while installed.
// Answers the ones installed before.
PolyCurves* Poly_InstallCurves(PolyCurves* curves);
