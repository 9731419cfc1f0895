// The installed document listener and its default.
#include "document/document_events.h"

namespace {
DocumentEvents gDefaultEvents;
DocumentEvents* gEvents = nullptr;
} // namespace

DocumentEvents& DocEvents() { return gEvents ? *gEvents : gDefaultEvents; }

DocumentEvents* DocEvents_Install(DocumentEvents* events) {
    DocumentEvents* before = gEvents;
    gEvents = events;
    return before;
}
