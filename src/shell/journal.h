// Event journals and movie recording as the Render menu reaches them. Recording and playback
// of journals and the movie frames come with their own tools; until then nothing records or
// plays, and the commands leave the program as it is.
#pragma once

#include <cstdint>
#include <vector>

// A journal record: its type (22226 a menu choice) and its value (the command id).
struct JournalRecord {
    int32_t type = 0;
    int32_t value = 0;
};
constexpr int32_t kJournalMenuRecord = 22226;

void Journal_StartRecording();
void Journal_Stop();
void Journal_StartPlayback();
bool Journal_IsRecording();
bool Journal_IsPlaying();
// Plays the given records (journal files come with their tool) until Journal_Stop.
void Journal_PlayRecords(std::vector<JournalRecord> records);
// During playback: takes the next record; its command id when it is a menu choice, else (or
// with no record left) false.
bool Journal_TakeMenuChoice(int32_t* commandId);
// While recording: keeps a menu choice (the command id, 0 for none).
void Journal_RecordMenuChoice(int32_t commandId);

void Movie_StartRecording();
void Movie_StopRecording();
void Movie_OpenFile();
