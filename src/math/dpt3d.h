// DPt3D: the single-precision 3D point and vector, used for display, facet and mesh data.
#pragma once

#include <cstdint>

class DocumentStream;
struct Pt3D;

struct DPt3D {
    float x, y, z;

    // A new DPt3D holds no defined value until it is set.
    DPt3D() = default;
    DPt3D(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}
    // Copies from a pointer; a null pointer is reported and gives (0, 0, 0).
    explicit DPt3D(const DPt3D* p);

    DPt3D& Set(float xv, float yv, float zv) {
        x = xv;
        y = yv;
        z = zv;
        return *this;
    }
    DPt3D& Copy(const DPt3D& p) { return Set(p.x, p.y, p.z); }
    // Rounds each coordinate to single precision.
    DPt3D& SetFromPt3D(const Pt3D& p);
    // A null pointer is reported and leaves the receiver as it was.
    DPt3D& CopyFrom(const DPt3D* p);

    float Length() const;
    // 1 when scaled to unit length; 0 when shorter than 1e-7, which sets it to (0, 0, 0).
    int16_t Normalize();
    DPt3D GetNormalized() const;
    // Scales to length L (a negative L reverses it); a too-short vector becomes (0, 0, 1).
    DPt3D SetLength(float length);
    void Negate() {
        x = -x;
        y = -y;
        z = -z;
    }
    DPt3D GetNegated() const { return DPt3D(-x, -y, -z); }

    // Stream forms: three floats; the group forms wrap them in a labelled group (ASCII only).
    // Defined by the document layer (document/geometry_stream.cpp); only the document layer
    // and those above it call them.
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t WriteGroup(DocumentStream* s, uint8_t type, const char* label) const;
    int16_t Read(DocumentStream* s, uint8_t type);
    int16_t ReadGroup(DocumentStream* s, uint8_t type, const char* label);
};
