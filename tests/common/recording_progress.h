// A progress sink for the tests: counts the steps the lower layers report and installs itself
// while it lives.
#pragma once

#include <cstdint>

#include "base/progress_sink.h"

namespace zdtest {

class RecordingProgress : public ProgressSink {
public:
    RecordingProgress() { before_ = Progress_Install(this); }
    ~RecordingProgress() override { Progress_Install(before_); }
    RecordingProgress(const RecordingProgress&) = delete;
    RecordingProgress& operator=(const RecordingProgress&) = delete;

    void Advance(int16_t kind) override {
        if (kind == kProgressSpinner)
            ++spinnerSteps;
    }

    int spinnerSteps = 0;

private:
    ProgressSink* before_ = nullptr;
};

}  // namespace zdtest
