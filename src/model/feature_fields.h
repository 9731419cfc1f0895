// The feature fields the adapter's feature builders read and write on solids and kernel
// surfaces: dimension values 1 to 7, option values 1 to 4, the face id and the X axis field.
// Numbers are 1-based as the features count them; other entities answer 0. Each class names
// its fields (BodyEntity::FeatureFields).
#pragma once

#include <cstdint>

#include "math/pt3d.h"
#include "model/body_entity.h"

inline FeatureFieldSlots FeatureFieldsOf(EntData* e) {
    auto* body = dynamic_cast<BodyEntity*>(e);
    return body ? body->FeatureFields() : FeatureFieldSlots();
}

inline double* FeatureDimensionSlot(EntData* e, int n) {
    if (n < 1 || n > 7)
        return nullptr;
    double* dimensions = FeatureFieldsOf(e).dimensions;
    return dimensions ? &dimensions[n - 1] : nullptr;
}
inline int16_t* FeatureOptionSlot(EntData* e, int n) {
    if (n < 1 || n > 4)
        return nullptr;
    return FeatureFieldsOf(e).options[n - 1];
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
    const int32_t* slot = FeatureFieldsOf(e).faceId;
    return slot ? *slot : 0;
}
inline Pt3D FeatureXAxis(EntData* e) {
    const Pt3D* slot = FeatureFieldsOf(e).xAxis;
    return slot ? *slot : Pt3D(1.0, 0.0, 0.0);
}
