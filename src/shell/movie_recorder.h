// The screen recorder: the Animation menu's Record, Stop and Play movie commands, the frame
// timer that adds one captured frame of the recorded area per tick, the captures of the three
// areas, and opening a file through the platform's open-document service.
#pragma once

#include <cstdint>
#include <string>

class qenTimer;

// The question the recorder asks before it records: which area to capture (1 the document
// window, 2 the main frame, 3 the screen). The program installs the capture options dialog;
// the default asks nothing and records nothing.
class MovieCaptureQuestion {
public:
    virtual ~MovieCaptureQuestion() = default;
    // True on OK with the chosen mode in *mode.
    virtual bool AskCaptureMode(int32_t* /*mode*/) { return false; }
};
MovieCaptureQuestion* Movie_InstallCaptureQuestion(MovieCaptureQuestion* question);

// The frame timer, made at start-up and deleted at shut-down; it ticks only while recording.
void Demo_CreateFrameTimer();
void Demo_DeleteFrameTimer();
qenTimer* Demo_FrameTimer();

// The Animation menu's items 7 (Record), 8 (Stop) and 9 (Play).
void Movie_StartRecording();
void Movie_StopRecording();
void Movie_OpenFile();
bool Movie_IsRecording();
// The frames the timer added to the current (or last) recording.
int32_t Movie_FrameCount();
// The size of an area's capture (0 x 0 when it has nothing to show).
void Movie_AreaSize(int32_t area, int* width, int* height);
// An area's picture copied without scaling into an RGB buffer of the size given (cut off, or
// black where the picture is smaller); false when nothing could be captured. Area 3 is the
// host's screen where the host can grab it, else the composed main frame as area 2.
bool Movie_CaptureArea(int32_t area, int width, int height, uint8_t* rgb, size_t stride);

// Opens a file with the program the desktop associates with it; returns at once.
void Shell_OpenFile(const std::string& path);
// Hides the program's windows, opens the movie, shows them again.
void Demo_OpenMovie(const std::string& name, const std::string& folder);
