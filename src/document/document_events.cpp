// The installed document listener and its default.
#include "document/document_events.h"

#include "base/detached_work.h"

namespace {
DocumentEvents gDefaultEvents;
DocumentEvents* gEvents = nullptr;
} // namespace

// Detached work on a worker tells nobody: its entities are not yet the document's.
DocumentEvents& DocEvents() { return gEvents && !InDetachedWork() ? *gEvents : gDefaultEvents; }

DocumentEvents* DocEvents_Install(DocumentEvents* events) {
    DocumentEvents* before = gEvents;
    gEvents = events;
    return before;
}
