// The modelling range of moved, scaled and offset shapes, judged by their boxes.
#include "kernel/occ_range.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <gp_XYZ.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/kernel_startup.h"
#include "kernel/curves/kernel_wires.h"

namespace {

// The box of the shape from its geometry (a triangulation may be coarse); false when empty.
bool BoxOf(const TopoDS_Shape& shape, gp_XYZ* low, gp_XYZ* high) {
    if (shape.IsNull())
        return false;
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_False);
    if (box.IsVoid())
        return false;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    *low = gp_XYZ(x0, y0, z0);
    *high = gp_XYZ(x1, y1, z1);
    return true;
}

double Largest(const gp_XYZ& v) {
    return std::max(std::fabs(v.X()), std::max(std::fabs(v.Y()), std::fabs(v.Z())));
}

// Whether a box keeps the range: its corners usable points and, when the shape had an extent
// the kernel resolves, an extent still resolved at the box's distance from the origin.
bool BoxKeepsRange(const gp_XYZ& low, const gp_XYZ& high, bool hadExtent) {
    for (const gp_XYZ& c : {low, high})
        if (!KernelUsablePoint(Pt3D(c.X(), c.Y(), c.Z())))
            return false;
    if (!hadExtent)
        return true;
    const double extent = Largest(high - low);
    const double reach = std::max(Largest(low), Largest(high));
    return extent > kKernelRestingResAbs && KernelUsablePlacement(Pt3D(reach, 0, 0), extent);
}

template <class Map>
bool MappedKeepsRange(const TopoDS_Shape& shape, Map&& map) {
    gp_XYZ low, high;
    if (!BoxOf(shape, &low, &high))
        return true;
    const bool hadExtent = Largest(high - low) > kKernelRestingResAbs;
    gp_XYZ lo(1e308, 1e308, 1e308), hi(-1e308, -1e308, -1e308);
    for (int corner = 0; corner < 8; ++corner) {
        gp_XYZ p((corner & 1) ? high.X() : low.X(), (corner & 2) ? high.Y() : low.Y(),
                 (corner & 4) ? high.Z() : low.Z());
        map(p);
        if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z()))
            return false;
        lo.SetCoord(std::min(lo.X(), p.X()), std::min(lo.Y(), p.Y()), std::min(lo.Z(), p.Z()));
        hi.SetCoord(std::max(hi.X(), p.X()), std::max(hi.Y(), p.Y()), std::max(hi.Z(), p.Z()));
    }
    return BoxKeepsRange(lo, hi, hadExtent);
}

}  // namespace

bool KernelKeepsRange(const TopoDS_Shape& shape, const gp_Trsf& trsf) {
    return MappedKeepsRange(shape, [&](gp_XYZ& p) { trsf.Transforms(p); });
}

bool KernelKeepsRange(const TopoDS_Shape& shape, const gp_GTrsf& trsf) {
    return MappedKeepsRange(shape, [&](gp_XYZ& p) { trsf.Transforms(p); });
}

bool KernelGrownKeepsRange(const TopoDS_Shape& shape, double distance) {
    if (!std::isfinite(distance))
        return false;
    gp_XYZ low, high;
    if (!BoxOf(shape, &low, &high))
        return true;
    const double d = std::fabs(distance);
    const gp_XYZ grow(d, d, d);
    return BoxKeepsRange(low - grow, high + grow, false);
}

void KernelShapeExtents(const TopoDS_Shape& shape, double extents[3]) {
    gp_XYZ low, high;
    if (!BoxOf(shape, &low, &high)) {
        extents[0] = extents[1] = extents[2] = 0.0;
        return;
    }
    extents[0] = high.X() - low.X();
    extents[1] = high.Y() - low.Y();
    extents[2] = high.Z() - low.Z();
}
