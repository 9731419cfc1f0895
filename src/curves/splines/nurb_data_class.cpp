// The plain NURBS record: freeing, copying and filling its owned arrays.
#include "curves/splines/nurb_data_class.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "kernel/curves/kernel_wires.h"

// Owns the three arrays of a NURBS record and moves them between memory and a document stream.
// Assign and Read both empty the record through Free before they take anything new, and they set
// the counts only once the arrays are filled, so a failure leaves no arrays and zero counts. Copy
// builds on Assign, and Read must follow the field order of Write exactly.
void NurbDataClass::Free() {
    delete[] ctrlPts;
    delete[] weights;
    delete[] knots;
    ctrlPts = nullptr;
    weights = nullptr;
    knots = nullptr;
    numCtrlPts = 0;
    numKnots = 0;
}

NurbDataClass* NurbDataClass::Copy() const {
    auto* copy = new (std::nothrow) NurbDataClass();
    if (copy == nullptr)
        return nullptr;
    // Assign does not touch the reserved fields or the parameter range, so they are carried over
    // here.
    copy->reservedA = reservedA;
    copy->reservedB = reservedB;
    copy->paramStart = paramStart;
    copy->paramEnd = paramEnd;
    // Weights that are null in this record come out as an array of ones in the copy.
    if (!copy->Assign(degree, rational, ctrlPts, weights, numCtrlPts, knots, numKnots) &&
        (numCtrlPts > 0 || numKnots > 0)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool NurbDataClass::Assign(int16_t deg, int16_t rat, const Pt3D* points, const double* w,
                           int32_t n, const double* k, int32_t m) {
    // The old arrays go first, so points, w and k must not point into this record. The degree and
    // rational flag are taken even when the call then returns false.
    Free();
    degree = deg;
    rational = rat;
    // The counts are stored as 16-bit numbers, hence the limit of 32767. A null array is accepted
    // only with a count of 0.
    if (n < 0 || m < 0 || n > 32767 || m > 32767 || (n > 0 && !points) || (m > 0 && !k))
        return false;
    if (n == 0 && m == 0)
        return true;
    // At least one element is allocated, so all three pointers are non-null whenever either count
    // is above 0.
    ctrlPts = new (std::nothrow) Pt3D[static_cast<size_t>(std::max(n, 1))];
    weights = new (std::nothrow) double[static_cast<size_t>(std::max(n, 1))];
    knots = new (std::nothrow) double[static_cast<size_t>(std::max(m, 1))];
    if (!ctrlPts || !weights || !knots) {
        // Free also handles a partial allocation, since deleting a null pointer does nothing.
        Free();
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        ctrlPts[i] = points[i];
        weights[i] = w ? w[i] : 1.0;
    }
    std::copy(k, k + m, knots);
    numCtrlPts = static_cast<int16_t>(n);
    numKnots = static_cast<int16_t>(m);
    return true;
}

// ---- the record in documents --------------------------------------------------------------------

int16_t NurbDataClass::Write(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) const {
    STRM_WriteShort(s, type, kRecordVersion);
    STRM_WriteGroupBegin(s, type, "NurbDataClass");
    STRM_WriteShort(s, type, reservedA);
    STRM_WriteShort(s, type, reservedB);
    STRM_WriteShort(s, type, degree);
    STRM_WriteShort(s, type, rational);
    STRM_WriteShort(s, type, numCtrlPts);
    STRM_WriteShort(s, type, numKnots);
    STRM_WriteDouble(s, type, paramStart);
    STRM_WriteDouble(s, type, paramEnd);
    for (int32_t i = 0; i < numCtrlPts; ++i) {
        ctrlPts[i].Write(s, type);
        // A record without weights is written with ones, so the stream holds four numbers for each
        // control point in either case.
        STRM_WriteDouble(s, type, weights ? weights[i] : 1.0);
    }
    for (int32_t i = 0; i < numKnots; ++i)
        STRM_WriteDouble(s, type, knots[i]);
    STRM_WriteGroupEnd(s, type);
    return ENT_RECORD_DONE;
}

int16_t NurbDataClass::Read(DocumentStream* s, uint8_t type, int64_t available) {
    // Emptying comes before any check, so a record that is refused does not keep its former
    // arrays.
    Free();
    const int16_t version = STRM_ReadShort(s, type);
    if (s == nullptr || s->LastReadFailed() || version != kRecordVersion)
        return ENT_RECORD_DROP;
    STRM_ReadGroupBegin(s, type);
    const int16_t resA = STRM_ReadShort(s, type);
    const int16_t resB = STRM_ReadShort(s, type);
    const int16_t deg = STRM_ReadShort(s, type);
    const int16_t rat = STRM_ReadShort(s, type);
    const int16_t n = STRM_ReadShort(s, type);
    const int16_t m = STRM_ReadShort(s, type);
    const double start = STRM_ReadDouble(s, type);
    const double end = STRM_ReadDouble(s, type);
    // Two knot counts are accepted: a cubic with 4 control points may bring 6 knots or 8. The
    // degree is checked whether or not there are points.
    if (s->LastReadFailed() || n < 0 || m < 0 || deg < 1 || deg > kMaxSplineDegree ||
        (n > 0 && m != n + deg - 1 && m != n + deg + 1))
        return ENT_RECORD_DROP;
    // Every point is 32 bytes and every knot 8 in the binary form (more in the text form): a
    // count the bytes left in the record or the file cannot hold is damage.
    const int64_t inFile = StreamBytesLeft(s);
    // A negative available means that the caller knows no record length, and the file alone sets
    // the bound. For 4 points and 6 knots, 32 * 4 + 8 * 6 = 176 bytes must remain.
    const int64_t room = available >= 0 ? std::min(available, inFile) : inFile;
    if (32 * static_cast<int64_t>(n) + 8 * static_cast<int64_t>(m) > room)
        return ENT_RECORD_DROP;
    // Reading goes into local arrays, and the members are set only after the last value has
    // passed.
    auto* pts = new (std::nothrow) Pt3D[static_cast<size_t>(std::max<int16_t>(n, 1))];
    auto* w = new (std::nothrow) double[static_cast<size_t>(std::max<int16_t>(n, 1))];
    auto* k = new (std::nothrow) double[static_cast<size_t>(std::max<int16_t>(m, 1))];
    if (!pts || !w || !k) {
        delete[] pts;
        delete[] w;
        delete[] k;
        return ENT_RECORD_STOP;
    }
    bool ok = true;
    // The loop stops at the first failed read or non-finite number; ok then skips the knot loop
    // too, and the arrays are released once below.
    for (int32_t i = 0; i < n && ok; ++i) {
        pts[i].Read(s, type);
        w[i] = STRM_ReadDouble(s, type);
        ok = !s->LastReadFailed() && std::isfinite(pts[i].x) && std::isfinite(pts[i].y) &&
             std::isfinite(pts[i].z) && std::isfinite(w[i]);
    }
    for (int32_t i = 0; i < m && ok; ++i) {
        k[i] = STRM_ReadDouble(s, type);
        ok = !s->LastReadFailed() && std::isfinite(k[i]);
    }
    if (!ok) {
        delete[] pts;
        delete[] w;
        delete[] k;
        return ENT_RECORD_DROP;
    }
    STRM_ReadGroupEnd(s, type);
    reservedA = resA;
    reservedB = resB;
    degree = deg;
    rational = rat;
    numCtrlPts = n;
    ctrlPts = pts;
    weights = w;
    numKnots = m;
    knots = k;
    paramStart = start;
    paramEnd = end;
    return ENT_RECORD_DONE;
}
