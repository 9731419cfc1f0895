// The layer a new dimension goes to, for every maker of dimensions.
#pragma once

#include <cstdint>

class DimenClass;

// While a drawing view is edited or in sketch mode: the last shown layer whose name holds
// "Dimension" (else the kept dimension layer). Otherwise the kept dimension layer while it
// exists; when it does not, the layer named "Dimension" or the current one becomes the kept one.
int32_t GetDimensionLayer();
// The layer of GetDimensionLayer when it is shown, else the current layer; a dimension whose
// text stands horizontal in a view that does not look along its normal gets its texts aligned.
void AssignDimensionLayer(DimenClass* dimension);
