// The plain NURBS record: freeing, copying and filling its owned arrays.
#include "curves/nurb_data_class.h"

#include <algorithm>
#include <new>

// Releases, copies and fills the arrays that a NURBS record owns. Assign starts with Free, so the
// arrays passed in must not be the record's own, and its failures leave no arrays and zero counts.
// Copy fills a new record through Assign and deletes it when that fails.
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
    copy->reservedA = reservedA;
    copy->reservedB = reservedB;
    copy->paramStart = paramStart;
    copy->paramEnd = paramEnd;
    if (!copy->Assign(degree, rational, ctrlPts, weights, numCtrlPts, knots, numKnots) &&
        (numCtrlPts > 0 || numKnots > 0)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool NurbDataClass::Assign(int16_t deg, int16_t rat, const Pt3D* points, const double* w,
                           int32_t n, const double* k, int32_t m) {
    Free();
    degree = deg;
    rational = rat;
    // The counts are stored as int16_t, so 32767 is the largest that fits.
    if (n < 0 || m < 0 || n > 32767 || m > 32767 || (n > 0 && !points) || (m > 0 && !k))
        return false;
    if (n == 0 && m == 0)
        return true;
    // At least one element is allocated for each, so knots without points still leave three
    // non-null arrays.
    ctrlPts = new (std::nothrow) Pt3D[static_cast<size_t>(std::max(n, 1))];
    weights = new (std::nothrow) double[static_cast<size_t>(std::max(n, 1))];
    knots = new (std::nothrow) double[static_cast<size_t>(std::max(m, 1))];
    if (!ctrlPts || !weights || !knots) {
        Free();
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        ctrlPts[i] = points[i];
        // Without weights, every point gets weight 1.0.
        weights[i] = w ? w[i] : 1.0;
    }
    std::copy(k, k + m, knots);
    numCtrlPts = static_cast<int16_t>(n);
    numKnots = static_cast<int16_t>(m);
    return true;
}
