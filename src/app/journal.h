// Event journals and movie recording as the Render menu reaches them. Recording and playback
// of journals and the movie frames come with their own tools; until then nothing records or
// plays, and the commands leave the program as it is.
#pragma once

#include <cstdint>

void Journal_StartRecording();
void Journal_Stop();
void Journal_StartPlayback();
bool Journal_IsRecording();
bool Journal_IsPlaying();
// During playback: the next record when it is a menu choice (its command id), else false.
bool Journal_TakeMenuChoice(int32_t* commandId);
// While recording: keeps a menu choice (the command id, 0 for none).
void Journal_RecordMenuChoice(int32_t commandId);

void Movie_StartRecording();
void Movie_StopRecording();
void Movie_OpenFile();
