// Pt3D: the 3D point and vector of three doubles used everywhere, with the zero-length rules
// of normalisation and scaling and its document-stream forms.
#pragma once

#include <cstdint>

#include "math/dpt3d.h"

class DocumentStream;

struct Pt3D {
    double x, y, z;

    Pt3D() : x(0.0), y(0.0), z(0.0) {}
    Pt3D(double xv, double yv, double zv) : x(xv), y(yv), z(zv) {}
    // Copies from a pointer; a null pointer is reported and gives (0, 0, 0).
    explicit Pt3D(const Pt3D* p);
    // Widens a float point; a null pointer is reported and gives (0, 0, 0).
    explicit Pt3D(const DPt3D* p);

    Pt3D& Clear() { return Set(0.0, 0.0, 0.0); }
    Pt3D& Set(double xv, double yv, double zv) {
        x = xv;
        y = yv;
        z = zv;
        return *this;
    }
    Pt3D& Copy(const Pt3D& p) { return Set(p.x, p.y, p.z); }
    Pt3D& SetFromDPt3D(const DPt3D& p) { return Set(p.x, p.y, p.z); }
    // A null pointer is reported and leaves the receiver as it was.
    Pt3D& CopyFrom(const Pt3D* p);

    // The length, exactly 0 when the squared length is below 1e-14.
    double Length() const;
    // 1 when scaled to unit length; 0 when shorter than 1e-7, which sets it to (0, 0, 0).
    int16_t Normalize();
    Pt3D GetNormalized() const;
    // Scales to length L (a negative L reverses it); a too-short vector becomes (0, 0, 1).
    // Returns a copy of the result.
    Pt3D SetLength(double length);
    void Negate() {
        x = -x;
        y = -y;
        z = -z;
    }
    Pt3D GetNegated() const { return Pt3D(-x, -y, -z); }
    Pt3D& Add(const Pt3D& p) { return Set(x + p.x, y + p.y, z + p.z); }
    Pt3D& Subtract(const Pt3D& p) { return Set(x - p.x, y - p.y, z - p.z); }
    // this = this x b; b may be the receiver itself.
    Pt3D& CrossWith(const Pt3D& b) {
        const double cx = y * b.z - z * b.y;
        const double cy = z * b.x - x * b.z;
        const double cz = x * b.y - y * b.x;
        return Set(cx, cy, cz);
    }

    // Stream forms: three doubles; the group forms wrap them in a labelled group (ASCII only).
    // Defined by the document layer (document/geometry_stream.cpp); only the document layer
    // and those above it call them.
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t WriteGroup(DocumentStream* s, uint8_t type, const char* label) const;
    int16_t Read(DocumentStream* s, uint8_t type);
    int16_t ReadGroup(DocumentStream* s, uint8_t type, const char* label);
};

// a - b.
Pt3D Pt3DSubtract(const Pt3D* a, const Pt3D* b);
// A copy of v scaled to length L; an unchanged copy when v is shorter than 1e-7.
Pt3D Pt3DScaleToLength(const Pt3D* v, double length);
Pt3D Pt3DWithLength(double length, const Pt3D* v);
// 1 when every coordinate of p and d differs by less than 0.0001.
int16_t Pt3DNearDPt3D(const Pt3D* p, const DPt3D* d);
int16_t Pt3DDiffersDPt3D(const Pt3D* p, const DPt3D* d);
