// The installed open listener and its default.
#include "files/open_events.h"

namespace {
OpenEvents gDefaultEvents;
OpenEvents* gEvents = nullptr;
} // namespace

OpenEvents& OpenEvts() { return gEvents ? *gEvents : gDefaultEvents; }

OpenEvents* OpenEvts_Install(OpenEvents* events) {
    OpenEvents* before = gEvents;
    gEvents = events;
    return before;
}
