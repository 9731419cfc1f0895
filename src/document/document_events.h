// What the interface hears of the document: events the document and model layers raise and
// the interface layer acts on (snap points, menu states, redraws, the window title). The
// interface installs its implementation at start-up; the default does nothing.
#pragma once

#include <cstdint>

class EntData;

class DocumentEvents {
public:
    virtual ~DocumentEvents() = default;
    // An entity's geometry was rebuilt: the drafting assistant rebuilds its snap points.
    virtual void EntityRebuilt(EntData* /*entity*/) {}
};

// The installed listener (the default while none is).
DocumentEvents& DocEvents();
// Installs a listener (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
DocumentEvents* DocEvents_Install(DocumentEvents* events);
