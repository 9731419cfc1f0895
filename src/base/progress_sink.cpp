// The installed progress sink and the default that shows nothing.
#include "base/progress_sink.h"

namespace {
ProgressSink gDefaultProgress;
ProgressSink* gProgress = nullptr;
} // namespace

ProgressSink& Progress() { return gProgress ? *gProgress : gDefaultProgress; }

ProgressSink* Progress_Install(ProgressSink* sink) {
    ProgressSink* before = gProgress;
    gProgress = sink;
    return before;
}
