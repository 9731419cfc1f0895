// The system layers of symbol editing.
#include "document/symbol_layers.h"

#include "document/layer_class.h"
#include "document/document.h"

// Both functions look their system layer up by name and add it only when the search gives a
// negative number. Failure differs: LAYER_NONE here, a negative number from GetSymbolDisLayer.
uint16_t CreateSymbolConLayer() {
    if (!DocLayers())
        return LAYER_NONE;
    int32_t number = DocLayers()->FindSystemLayer("SymbolConLayer");
    if (number < 0)
        number = DocLayers()->AddSystemLayer("SymbolConLayer", 0);
    // The test comes before the cast, which would lose the sign.
    return number < 0 ? LAYER_NONE : static_cast<uint16_t>(number);
}

int32_t GetSymbolDisLayer() {
    if (!DocLayers())
        return -1;
    int32_t number = DocLayers()->FindSystemLayer("SymbolDisLayer");
    if (number < 0)
        number = DocLayers()->AddSystemLayer("SymbolDisLayer", 0);
    return number;
}
