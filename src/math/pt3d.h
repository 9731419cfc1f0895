// Pt3D: the 3D point and vector of three doubles used everywhere; its operations are shared with
// DPt3D (math/point3.h), the free functions below take pointers or references.
#pragma once

#include <cstdint>

#include "math/dpt3d.h"

class DocumentStream;

struct Pt3D : Point3<double, Pt3D> {
    Pt3D() : Point3(0.0, 0.0, 0.0) {}
    constexpr Pt3D(double xv, double yv, double zv) : Point3(xv, yv, zv) {}
    // Copies from a pointer; a null pointer is reported and gives (0, 0, 0).
    explicit Pt3D(const Pt3D* p);
    // Widens a float point; a null pointer is reported and gives (0, 0, 0).
    explicit Pt3D(const DPt3D* p);

    Pt3D& SetFromDPt3D(const DPt3D& p) { return Set(p.x, p.y, p.z); }

    // Stream forms: three doubles; the group forms wrap them in a labelled group (ASCII only).
    // Defined by the document layer (document/stream/geometry_stream.cpp); only the document layer
    // and those above it call them.
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t WriteGroup(DocumentStream* s, uint8_t type, const char* label) const;
    int16_t Read(DocumentStream* s, uint8_t type);
    int16_t ReadGroup(DocumentStream* s, uint8_t type, const char* label);
};

extern template struct Point3<double, Pt3D>;

// a - b.
Pt3D Pt3DSubtract(const Pt3D* a, const Pt3D* b);
Pt3D Pt3DSubtract(const Pt3D& a, const Pt3D& b);
// A copy of v scaled to length L; an unchanged copy when v is shorter than 1e-7.
Pt3D Pt3DScaleToLength(const Pt3D* v, double length);
Pt3D Pt3DScaleToLength(const Pt3D& v, double length);
Pt3D Pt3DWithLength(double length, const Pt3D* v);
Pt3D Pt3DWithLength(double length, const Pt3D& v);
// 1 when every coordinate of p and d differs by less than 0.0001.
int16_t Pt3DNearDPt3D(const Pt3D* p, const DPt3D* d);
int16_t Pt3DNearDPt3D(const Pt3D& p, const DPt3D& d);
int16_t Pt3DDiffersDPt3D(const Pt3D* p, const DPt3D* d);
int16_t Pt3DDiffersDPt3D(const Pt3D& p, const DPt3D& d);
