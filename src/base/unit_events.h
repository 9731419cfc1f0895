// What the interface hears when the document's unit changes, so that everything showing lengths
// is refreshed. The interface installs its listener at start-up; the default does nothing.
#pragma once

class UnitEvents {
public:
    virtual ~UnitEvents() = default;
    // The unit preference changed.
    virtual void UnitsChanged() {}
};

// The installed listener (the default while none is).
UnitEvents& UnitsEvents();
// Installs a listener (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
UnitEvents* UnitEvents_Install(UnitEvents* events);
