// DPt3D: the single-precision 3D point and vector, used for display, facet and mesh data. Its
// operations are those of Pt3D in float arithmetic (math/point3.h).
#pragma once

#include <cstdint>

#include "math/point3.h"

class DocumentStream;
struct Pt3D;

struct DPt3D : Point3<float, DPt3D> {
    // A new DPt3D holds no defined value until it is set.
    DPt3D() = default;
    constexpr DPt3D(float xv, float yv, float zv) : Point3(xv, yv, zv) {}
    // Copies from a pointer; a null pointer is reported and gives (0, 0, 0).
    explicit DPt3D(const DPt3D* p);

    // Rounds each coordinate to single precision.
    DPt3D& SetFromPt3D(const Pt3D& p);

    // Stream forms: three floats; the group forms wrap them in a labelled group (ASCII only).
    // Defined by the document layer (document/stream/geometry_stream.cpp); only the document layer
    // and those above it call them.
    int16_t Write(DocumentStream* s, uint8_t type) const;
    int16_t WriteGroup(DocumentStream* s, uint8_t type, const char* label) const;
    int16_t Read(DocumentStream* s, uint8_t type);
    int16_t ReadGroup(DocumentStream* s, uint8_t type, const char* label);
};

extern template struct Point3<float, DPt3D>;
