// The installed listener of unit changes and its default.
#include "base/unit_events.h"

namespace {
UnitEvents gDefaultEvents;
UnitEvents* gEvents = nullptr;
} // namespace

UnitEvents& UnitsEvents() { return gEvents ? *gEvents : gDefaultEvents; }

UnitEvents* UnitEvents_Install(UnitEvents* events) {
    UnitEvents* before = gEvents;
    gEvents = events;
    return before;
}
