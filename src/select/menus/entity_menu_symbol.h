// Make Symbol of the entity context menu: copies of the selected entities become the members
// of a new symbol definition, hidden on the symbol layers, and the Symbol Manager opens.
#pragma once

#include <cstdint>

class SymbolClass;

// What makes the new definition (the program's own maker unless another is installed).
class SymbolDefinitionMaker {
public:
    virtual ~SymbolDefinitionMaker() = default;
    // A new definition at the origin with its default name, in the document; null when none
    // can be made.
    virtual SymbolClass* Make();
};
// Installs a maker (null restores the program's own); answers the one installed before.
SymbolDefinitionMaker* EntityMenu_InstallSymbolMaker(SymbolDefinitionMaker* maker);

// Makes the definition from the selection (the selected entities stay as they were, the user's
// clipboard too), one undo step, then opens the Symbol Manager. False, with nothing changed,
// when the definition cannot be made.
bool EntityMenu_MakeSymbol();
// Flag 0: the definition being built and its undeleted members go to the resting layer 30000,
// hidden and marked as the symbol's; otherwise to "SymbolDisLayer", shown.
void EntityMenu_MoveSymbolAside(int16_t flag);
// The definition being built (null between runs).
SymbolClass* EntityMenu_SymbolBeingBuilt();
