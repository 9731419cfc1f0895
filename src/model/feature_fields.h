// The feature fields the adapter's feature builders read and write on solids and kernel
// surfaces: dimension values 1 to 7, option values 1 to 4, the face id and the X axis field.
// Numbers are 1-based as the features count them; other entities answer 0.
#pragma once

#include <cstdint>

#include "math/pt3d.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

inline double* FeatureDimensionSlot(EntData* e, int n) {
    if (n < 1 || n > 7)
        return nullptr;
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return &s->Dim[n - 1];
    if (auto* s = dynamic_cast<ASurfClass*>(e))
        return &s->Dimension[n - 1];
    return nullptr;
}
inline int16_t* FeatureOptionSlot(EntData* e, int n) {
    if (n < 1 || n > 4)
        return nullptr;
    if (auto* s = dynamic_cast<SolidClass*>(e)) {
        int16_t* options[] = {&s->S1, &s->S2, &s->S3, &s->S4};
        return options[n - 1];
    }
    if (auto* s = dynamic_cast<ASurfClass*>(e))
        return &s->OptionValue[n - 1];
    return nullptr;
}

inline double FeatureDimension(EntData* e, int n) {
    const double* slot = FeatureDimensionSlot(e, n);
    return slot ? *slot : 0.0;
}
inline void SetFeatureDimension(EntData* e, int n, double value) {
    if (double* slot = FeatureDimensionSlot(e, n))
        *slot = value;
}
inline int16_t FeatureOption(EntData* e, int n) {
    const int16_t* slot = FeatureOptionSlot(e, n);
    return slot ? *slot : 0;
}
inline void SetFeatureOption(EntData* e, int n, int16_t value) {
    if (int16_t* slot = FeatureOptionSlot(e, n))
        *slot = value;
}
inline int32_t FeatureFaceId(EntData* e) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return s->RefId1;
    if (auto* s = dynamic_cast<ASurfClass*>(e))
        return s->FaceId;
    return 0;
}
inline Pt3D FeatureXAxis(EntData* e) {
    if (auto* s = dynamic_cast<SolidClass*>(e))
        return s->XAxis;
    if (auto* s = dynamic_cast<ASurfClass*>(e))
        return s->XAxis;
    return Pt3D(1.0, 0.0, 0.0);
}
