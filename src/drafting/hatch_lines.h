// Hatch line generation: the lines of a hatch pattern laid across boundary entities, cut at
// their crossings with the boundaries, kept inside by the even-odd rule and cut into dashes.
#pragma once

#include <cstdint>
#include <vector>

#include "drafting/hatch_pattern.h"
#include "math/pt3d.h"

class EntData;

// What the generation needs of the curve classes, which sit above this folder: the curves
// folder installs it (the program at start-up, the suites in their main).
class HatchCurves {
public:
    virtual ~HatchCurves() = default;
    // The normal of the plane the entities lie in; false when they define none.
    virtual bool PlaneNormal(const std::vector<EntData*>& entities, Pt3D* normal) = 0;
    // A curve's start and end points (parameters 0 and 1); false for an entity that is no curve.
    virtual bool EndPoints(EntData* curve, Pt3D* start, Pt3D* end) = 0;
    // The points where the segment a-b meets the boundary (a curve or a polygon), at most max.
    virtual int32_t Crossings(EntData* boundary, const Pt3D& a, const Pt3D& b, Pt3D* out,
                              int32_t max) = 0;
};
// Installs the curve services (null: none, and nothing is generated); answers the one before.
HatchCurves* HatchLines_InstallCurves(HatchCurves* curves);

namespace HatchLines {

constexpr int32_t kMaxCrossings = 128;
// A layer lays at most this many rows over the boundaries' extent.
constexpr double kMaxRows = 100000.0;

// Appends the segments' end points in pairs; nothing when the boundaries give no plane. The
// pattern's origin, normal and axes are set from the boundaries.
void GenerateLines(HatchPattern* pattern, const std::vector<EntData*>& boundaries,
                   std::vector<Pt3D>* out);
bool PreparePlane(HatchPattern* pattern, const std::vector<EntData*>& boundaries);
bool FindPlane(const std::vector<EntData*>& boundaries, Pt3D* normal, Pt3D* point);
bool GenerateLayer(const HatchPattern& pattern, const HatchLayer& layer, std::vector<Pt3D>* out,
                   const std::vector<EntData*>& boundaries);
bool IsClosedChain(const std::vector<EntData*>& boundaries, size_t index, const Pt3D& start,
                   const Pt3D& end, std::vector<bool>* visited);
// Where a distance t along a line falls in the dash cycle: in a dash or a gap, the entry, and
// the distance at which that entry ends.
void GetDashPhase(const double* dashes, double t, double scale, double period, bool* inDash,
                  int* entry, double* entryEnd);

}  // namespace HatchLines
