// Event journals and movies: nothing records or plays yet.
#include "shell/journal.h"

#include "base/log.h"

#include <deque>

namespace {
bool gPlaying = false;
std::deque<JournalRecord> gRecords;
}  // namespace

void Journal_StartRecording() { LOGGER_Message("Journal recording is not available yet.", nullptr, -1); }
void Journal_Stop() {
    gPlaying = false;
    gRecords.clear();
}
void Journal_StartPlayback() { LOGGER_Message("Journal playback is not available yet.", nullptr, -1); }
bool Journal_IsRecording() { return false; }
bool Journal_IsPlaying() { return gPlaying; }

void Journal_PlayRecords(std::vector<JournalRecord> records) {
    gRecords.assign(records.begin(), records.end());
    gPlaying = true;
}

bool Journal_TakeMenuChoice(int32_t* commandId) {
    if (!gPlaying || gRecords.empty())
        return false;
    const JournalRecord record = gRecords.front();
    gRecords.pop_front();
    if (record.type != kJournalMenuRecord)
        return false;
    if (commandId)
        *commandId = record.value;
    return true;
}
void Journal_RecordMenuChoice(int32_t) {}

void Movie_StartRecording() { LOGGER_Message("Movie recording is not available yet.", nullptr, -1); }
void Movie_StopRecording() {}
void Movie_OpenFile() { LOGGER_Message("Movie files are not available yet.", nullptr, -1); }
