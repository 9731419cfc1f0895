// Event journals and movies: nothing records or plays yet.
#include "app/journal.h"

#include "base/log.h"

void Journal_StartRecording() { LOGGER_Message("Journal recording is not available yet.", nullptr, -1); }
void Journal_Stop() {}
void Journal_StartPlayback() { LOGGER_Message("Journal playback is not available yet.", nullptr, -1); }
bool Journal_IsRecording() { return false; }
bool Journal_IsPlaying() { return false; }
bool Journal_TakeMenuChoice(int32_t*) { return false; }
void Journal_RecordMenuChoice(int32_t) {}

void Movie_StartRecording() { LOGGER_Message("Movie recording is not available yet.", nullptr, -1); }
void Movie_StopRecording() {}
void Movie_OpenFile() { LOGGER_Message("Movie files are not available yet.", nullptr, -1); }
