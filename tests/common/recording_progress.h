// A progress sink for the tests: counts the steps the lower layers report and installs itself
// while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    void Show(int16_t, const char* text, int32_t total, int32_t, int32_t current) override {
        shown.push_back(std::string(text ? text : "") + " " + std::to_string(current) + "/" +
                        std::to_string(total));
    }
    void End(int16_t) override { ++ends; }

    int spinnerSteps = 0;
    std::vector<std::string> shown;  // "text current/total" of each counted step
    int ends = 0;

private:
    ProgressSink* before_ = nullptr;
};

}  // namespace zdtest
