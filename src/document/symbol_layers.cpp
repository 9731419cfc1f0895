// The system layers of symbol editing.
#include "document/symbol_layers.h"

#include "document/layer_class.h"

uint16_t CreateSymbolConLayer() {
    if (!gLayers)
        return LAYER_NONE;
    int32_t number = gLayers->FindSystemLayer("SymbolConLayer");
    if (number < 0)
        number = gLayers->AddSystemLayer("SymbolConLayer", 0);
    return number < 0 ? LAYER_NONE : static_cast<uint16_t>(number);
}
