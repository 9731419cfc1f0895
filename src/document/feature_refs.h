// Face association records of features: which faces and edges of a feature's input its
// parameter records refer to, recorded before a rebuild and re-tied to the new body after it.
#pragma once

#include <cstdint>

class EntData;

// Records, by the feature's kind, the faces and edges its parameter records refer to. 1 on
// success. No kind keeps association records yet, so this records nothing and answers 1.
int16_t FeatureRefs_Record(EntData* feature);
// Drops the feature's association records and re-ties its parameter records to the new body.
// 1 on success; answers 1 while no kind keeps association records.
int16_t FeatureRefs_Remap(EntData* feature);
