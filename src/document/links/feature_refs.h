// Feature references: the geometric fingerprint of a face or an edge that a feature, a
// dimension or a constraint record refers to, taken after every successful rebuild of the
// feature and used to find the face or edge again after the solid under it was rebuilt.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class DocumentStream;

// A plain record, kept by value. For an edge: start and end point, start and end tangent, the
// ids of its two faces, its length, its curve type, its id and the edge count of the body. For
// a face: its point and normal at the evaluation parameters, its two geometry vectors, the two
// ids of its first edge and the face across it, the geometry number, its kind, its id and the
// face count of the body. A new record is all zeros.
struct FeatureRef {
    Pt3D points[4];
    int32_t neighbour1 = 0;
    int32_t neighbour2 = 0;
    double measure = 0.0;
    int32_t kind = 0;
    int32_t id = 0;
    int32_t extra = 0;

    FeatureRef() = default;
    ~FeatureRef() = default;

    // Reads a short version; at 0 or below nothing else is read (the record stays as it is).
    // Answers 101; the stream's own failure flag tells a short read.
    int16_t Read(DocumentStream* s, uint8_t format);
    // Writes nothing for version 0; otherwise the short 1 and the fields in order. Answers 101.
    int16_t Write(DocumentStream* s, uint8_t format, int16_t version) const;

    bool operator==(const FeatureRef& other) const;
};

// The most references one list may hold in a document; a larger count is damage.
inline constexpr int32_t kFeatureRefMaxCount = 1000000;
