// The question that lets the user pick one layer of the document (the Change Layer dialog),
// for the layer commands that ask. The interface installs it at start-up; until then no layer
// can be asked for, and an asking command changes nothing.
#pragma once

#include <cstdint>

class LayerQuestion {
public:
    virtual ~LayerQuestion() = default;
    // Asks for a layer under the title, starting from *layer; true with the chosen one in
    // *layer, false when the user cancelled (or nothing can ask).
    virtual bool AskLayer(const char* /*title*/, int16_t* /*layer*/) { return false; }
};

// The installed question (the default while none is).
LayerQuestion& LayerQuestions();
// Installs the question (null restores the default); the caller keeps it alive while
// installed. Answers the one installed before.
LayerQuestion* LayerQuestions_Install(LayerQuestion* question);
