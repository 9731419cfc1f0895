// NurbDataClass: the plain NURBS record of a curve (degree, rational flag, control points,
// weights, knots in the stored form, parameter range) that the kernel adapter fills and reads.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class DocumentStream;

class NurbDataClass {
public:
    NurbDataClass() = default;
    ~NurbDataClass() { Free(); }
    NurbDataClass(const NurbDataClass&) = delete;
    NurbDataClass& operator=(const NurbDataClass&) = delete;

    // Releases the three arrays; the counts become 0.
    void Free();
    // A new record with the same numbers and fresh copies of the arrays; null when memory
    // cannot be had. The caller owns it.
    NurbDataClass* Copy() const;
    // Takes n control points, n weights (null: all 1) and m knots as copies; false (record
    // emptied) when a count is out of range or memory cannot be had.
    bool Assign(int16_t degree, int16_t rational, const Pt3D* points, const double* weights,
                int32_t n, const double* knots, int32_t m);

    // The "NurbDataClass" record: a 16-bit version (1), then the group of the five leading
    // fields, the knot count, the range, each control point with its weight and the knots.
    // 101 (ENT_RECORD_DONE).
    int16_t Write(DocumentStream* s, uint8_t type, int16_t formatVersion) const;
    // Reads the record into this one (emptied first). 101 read; 100 when the record cannot be
    // taken: an unknown version, a count below 0 or above what the bytes left (available, when
    // not negative) can hold, a degree outside 1..25, a knot count other than n + degree - 1 or
    // n + degree + 1, or a value that is not a number; 102 when the arrays cannot be had.
    int16_t Read(DocumentStream* s, uint8_t type, int64_t available = -1);

    static constexpr int16_t kRecordVersion = 1;

    int16_t reservedA = 0;
    int16_t reservedB = 0;
    int16_t degree = 0;
    int16_t rational = 0;
    int16_t numCtrlPts = 0;
    Pt3D* ctrlPts = nullptr;   // owned, numCtrlPts
    double* weights = nullptr; // owned, numCtrlPts
    int16_t numKnots = 0;
    double* knots = nullptr;   // owned, numKnots
    double paramStart = 0.0;
    double paramEnd = 0.0;
};
