// The system layers that symbol editing keeps its construction and display entities on.
#pragma once

#include <cstdint>

// Number of the system layer "SymbolConLayer" of the active layer tree, made when it does not
// exist; 0xFFFF without a layer tree or when it cannot be made.
uint16_t CreateSymbolConLayer();
// Number of the system layer "SymbolDisLayer" (the edited definition's members are shown on
// it), made when it does not exist; -1 without a layer tree.
int32_t GetSymbolDisLayer();
