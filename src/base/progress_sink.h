// Progress of long computations (faceting, healing, regeneration of many entities) as the
// lower layers report it; the interface installs a sink that advances the message line's
// progress display. The default shows nothing.
#pragma once

#include <cstdint>

// Progress kinds.
constexpr int16_t kProgressSpinner = 3;  // the busy spinner: one step of activity

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // One step of progress of the kind. The default does nothing.
    virtual void Advance(int16_t /*kind*/) {}
    // A counted step with its text: step `current` of `total` (each `step` wide). The default
    // does nothing.
    virtual void Show(int16_t /*kind*/, const char* /*text*/, int32_t /*total*/,
                      int32_t /*step*/, int32_t /*current*/) {}
    // The progress of the kind is over. The default does nothing.
    virtual void End(int16_t /*kind*/) {}
};

// The installed sink (the default while none is).
ProgressSink& Progress();
// Installs a sink (null restores the default); the caller keeps it alive while installed.
// Answers the sink installed before.
ProgressSink* Progress_Install(ProgressSink* sink);
