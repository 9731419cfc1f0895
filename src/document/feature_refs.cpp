// Face association records of features (the steps around a feature's rebuild).
#include "document/feature_refs.h"

int16_t FeatureRefs_Record(EntData* /*feature*/) {
    return 1;
}

int16_t FeatureRefs_Remap(EntData* /*feature*/) {
    return 1;
}
