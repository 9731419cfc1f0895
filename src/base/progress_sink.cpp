// The installed progress sink and the default that shows nothing.
#include "base/progress_sink.h"

#include "base/detached_work.h"

namespace {
ProgressSink gDefaultProgress;
ProgressSink* gProgress = nullptr;
} // namespace

// Detached work on a worker shows nothing: the installed sink belongs to the main thread.
ProgressSink& Progress() {
    return gProgress && !InDetachedWork() ? *gProgress : gDefaultProgress;
}

ProgressSink* Progress_Install(ProgressSink* sink) {
    ProgressSink* before = gProgress;
    gProgress = sink;
    return before;
}
