// The outline geometry of the polygon kinds: frame corners, the closed outline of each kind,
// and the size updates and setters of the rectangles defined by points. Pure geometry.
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

// Polygon kinds (the entity's subtype byte).
enum PolyKind : uint8_t {
    kPolyFrameRect = 1,
    kPolyRoundedRect = 2,
    kPolyFrameCircle = 3,
    kPolyFrameConic = 4,
    kPolyPoints = 5,
    kPolyFromCurves = 6,
    kPolyRegularInscribed = 7,
    kPolyRegularCircumscribed = 8,
    kPolyCentredRect = 9,
    kPolyCornerRect = 10,
    kPolyCentredRect3 = 11,
    kPolyCornerRect3 = 12,
    kPolyStar = 13,
};

// What an outline is built from. The build may write back: a circle stores its radius, a star
// its kept inner point.
struct PolyShape {
    uint8_t kind = 0;
    std::vector<Pt3D> points;
    Pt3D xAxis = Pt3D(1, 0, 0);
    Pt3D yAxis = Pt3D(0, 1, 0);
    double width = 0;
    double height = 0;
    double radius = 0;
    double kindParam = 0;
    uint32_t freeInnerVertex = 0;
};

// Samples per quarter of a conic frame ellipse.
constexpr int kPolyConicSamples = 16;

// The frame rectangle of kinds 1 to 4: P0..P3 and P4 = P0.
void PolyFrameCorners(const PolyShape& shape, Pt3D out[5]);
// The closed outline of the shape's kind (last point repeats the first); empty when the kind
// cannot build one (no points, a count out of range, kind 0 or above 13).
std::vector<Pt3D> PolyBuildOutline(PolyShape& shape);
// Kinds 9 to 12: width, height (and for 11 and 12 the axes) from the definition points.
void PolyUpdateSizes(PolyShape& shape);
// Store width or height and move the dependent points of kinds 9 to 12.
void PolySetWidth(PolyShape& shape, double width);
void PolySetHeight(PolyShape& shape, double height);
// The count of a kind's sides or star points, 0 when the value is no 16-bit number.
int16_t PolyCountParam(double kindParam);
