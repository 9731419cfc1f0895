#include "files/file_progress.h"

#include "base/istring.h"
#include "base/progress_sink.h"
#include "base/win_ticks.h"

namespace {

// How long work may take before its progress is shown: half a second, in 60ths.
constexpr uint32_t kMomentTicks = 30;
uint32_t gMomentTicks = kMomentTicks;
// The display's counted kind and the step its reports name.
constexpr int16_t kCountedProgress = 1;
constexpr int32_t kProgressStep = 10;

}  // namespace

std::string FILE_MessageText(uint32_t id) {
    const char* t = gIString ? gIString->GetString(id) : nullptr;
    if (t && *t)
        return t;
    return "Message " + std::to_string(id);
}

FileProgress::FileProgress(uint32_t textId, int32_t total)
    : text_(FILE_MessageText(textId)), total_(total), start_(Win_Ticks()) {}

FileProgress::~FileProgress() {
    if (shown_)
        Progress().End(kCountedProgress);
}

void FileProgress::Step(int32_t current) {
    if (total_ <= 0 || Win_Ticks() - start_ < gMomentTicks)
        return;
    const int64_t clamped = current < 0 ? 0 : (current > total_ ? total_ : current);
    const auto percent = static_cast<int32_t>(clamped * 100 / total_);
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    shown_ = true;
    Progress().Show(kCountedProgress, text_.c_str(), total_, kProgressStep,
                    static_cast<int32_t>(clamped));
}

void FileProgress::SetMoment(uint32_t ticks) { gMomentTicks = ticks; }
