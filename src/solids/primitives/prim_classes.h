// The primitive solid classes: thin SolidClass makers that fill a new solid's definition by the
// rules of its family and regenerate it once, and the read-only accessors of spheres, tori and
// ellipsoids, which work on any solid of the family's kinds (a solid read from a document is a
// plain SolidClass).
#pragma once

#include <cstdint>

#include "math/pt3d.h"
#include "solids/solid_class.h"

// Selects the sphere made from two base corners (kind 102) rather than a centre and an offset.
struct SphereCorners {};

class SphereClass : public SolidClass {
public:
    explicit SphereClass(uint8_t kind);
    SphereClass(const Pt3D& centre, double radius);
    SphereClass(const Pt3D& centre, const Pt3D& offset);
    SphereClass(SphereCorners, const Pt3D& a, const Pt3D& b);
    // Kind 100: point 0 and dimension 0; 101: point 0 and its distance to point 1; 102: the
    // centre above the base rectangle. Other kinds: false, outputs untouched.
    static bool GetCenterAndRadius(const SolidClass* solid, Pt3D* centre, double* radius);
};

class SlabClass : public SolidClass {
public:
    // A slab of the closed polygon: fewer than three points or no plane leave it empty (no
    // points, no body, not regenerated).
    SlabClass(int32_t count, const Pt3D* points, double thickness, double draftDegrees);
};

class BlockClass : public SolidClass {
public:
    explicit BlockClass(uint8_t kind);
    BlockClass(const Pt3D& base, double sizeX, double sizeY, double height);
    BlockClass(const Pt3D& p0, const Pt3D& p1, double sizeX, double sizeY);
    BlockClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
               const Pt3D& yAxis);
};

class PyramidClass : public SolidClass {
public:
    explicit PyramidClass(uint8_t kind);
    PyramidClass(const Pt3D& base, double radius, double height, int16_t sides);
    PyramidClass(const Pt3D& p0, const Pt3D& p1, double radius, int16_t sides);
    PyramidClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
                 const Pt3D& yAxis, int16_t sides);
};

class PrismClass : public SolidClass {
public:
    explicit PrismClass(uint8_t kind);
    PrismClass(const Pt3D& base, double radius, double secondRadius, double height,
               int16_t sides);
    PrismClass(const Pt3D& p0, const Pt3D& p1, double radius, double secondRadius,
               int16_t sides);
    PrismClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
               const Pt3D& yAxis, int16_t sides);
};

class CylinderClass : public SolidClass {
public:
    explicit CylinderClass(uint8_t kind);
    CylinderClass(const Pt3D& base, double radius, double topRadius, double height);
    CylinderClass(const Pt3D& p0, const Pt3D& p1, double radius, double topRadius);
    CylinderClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
                  const Pt3D& yAxis);
};

class TorusClass : public SolidClass {
public:
    explicit TorusClass(uint8_t kind);
    TorusClass(const Pt3D& centre, double majorRadius, double minorRadius);
    TorusClass(const Pt3D& centre, const Pt3D& offset);
    TorusClass(const Pt3D& p0, const Pt3D& p1, double minorRadius, const Pt3D& xAxis,
               const Pt3D& yAxis);
    static double GetMajorRadius(const SolidClass* solid);
    static double GetMinorRadius(const SolidClass* solid);
    // Kinds 150, 151: point 0; 152: above the base rectangle; other kinds: the origin.
    static Pt3D GetCenter(const SolidClass* solid);
    // X × Y normalised.
    static Pt3D GetAxis(const SolidClass* solid);
};

class ConeClass : public SolidClass {
public:
    explicit ConeClass(uint8_t kind);
    ConeClass(const Pt3D& base, double radius, double height);
    ConeClass(const Pt3D& p0, const Pt3D& p1, double radius);
    ConeClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
              const Pt3D& yAxis);
};

class EllipsoidClass : public SolidClass {
public:
    explicit EllipsoidClass(uint8_t kind);
    // Semi-axes not greater than 0 become 1.0.
    EllipsoidClass(const Pt3D& centre, double a, double b, double c);
    EllipsoidClass(const Pt3D& centre, const Pt3D& axis, double b, double c);
    // frame: the X and Y axes, or null to keep the work plane's.
    EllipsoidClass(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, const Pt3D* frame);
    // Kinds 163, 164: point 0; 165: midpoint of point 0 and point 1 moved along N by twice
    // dimension 2; the origin for a solid without points.
    static Pt3D GetCenter(const SolidClass* solid);
    // The frame of a kind-164 ellipsoid from its axis and the current work plane; false for a
    // solid without points.
    static bool ComputeFrame(const SolidClass* solid, Pt3D* x, Pt3D* y, Pt3D* z);
    // ComputeFrame stored as the solid's X and Y axes.
    static bool UpdateFrame(SolidClass* solid);
};
