// What the interface hears when the document's unit changes: everything that shows lengths
// (pen weights, font menus, dimension defaults, the Edit Object palette, the message line's
// coordinates) is refreshed by the interface's listener, installed at start-up. The default
// listener does nothing.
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
