// The movie writer: frames of 24-bit pictures compressed into one video track of a
// self-contained ".mov" file through FFmpeg, with the user's name, rights and the program's
// name in its user data. Rendered images and screen captures are its two producers; what it
// asks of the interface (the file name, the settings dialog, the capture of a screen area) goes
// through MovieHost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The codecs the settings offer.
enum class MovieCodec : int32_t {
    MotionJpeg = 0,  // Motion-JPEG, the default
    Png = 1,         // lossless
    Raw = 2,         // raw RGB, the screen recorder's start
};

// The compression settings, kept for the program run.
struct MovieSettings {
    MovieCodec codec = MovieCodec::MotionJpeg;
    int32_t quality = 512;      // 0 (least) to 1024 (best)
    double frameRate = 10.0;    // frames per second
    int32_t keyFrameRate = 100; // a key frame every this many frames
    int32_t depth = 24;
};
constexpr int32_t kMovieQualityMax = 1024;

// An RGB picture: rows from the top, 3 bytes a pixel, `stride` bytes from one row to the next.
struct MovieImage {
    int width = 0;
    int height = 0;
    size_t stride = 0;
    const uint8_t* rgb = nullptr;
};

// What the writer asks of the interface. The program installs it at start-up; the default
// chooses no file, so no movie is made.
class MovieHost {
public:
    virtual ~MovieHost() = default;
    // The save question for a movie ("Save QT Movie"); false when the user cancelled.
    virtual bool AskFileName(std::string* /*path*/) { return false; }
    // The movie settings dialog over the settings (written back on OK); false on Cancel.
    virtual bool EditSettings(MovieSettings* /*settings*/) { return true; }
    // The capture area (1 the document window, 2 the main frame, 3 the screen) copied without
    // scaling into the RGB buffer of the frame size (what lies beyond is cut off, what is
    // missing stays black); false when nothing could be captured.
    virtual bool CaptureArea(int32_t /*area*/, int /*width*/, int /*height*/, uint8_t* /*rgb*/,
                             size_t /*stride*/) {
        return false;
    }
};
MovieHost& Movie_Host();
// Installs the host (null restores the default); answers the one installed before.
MovieHost* Movie_InstallHost(MovieHost* host);

// 1 when movies can be written (the "mov" muxer and a Motion-JPEG encoder exist), else 0.
int16_t QtMovie_IsAvailable();
// Whether FFmpeg's libraries are installed where the program looks for them, answered without
// loading them (the menus built at start-up ask it; the forced answer when tests force one).
// QtMovie_IsAvailable, asked when a movie is made, loads them and gives the full answer.
int16_t QtMovie_IsInstalled();
// What of FFmpeg is missing for movies (its muxer, its encoder or both, named for the user);
// empty when nothing is. A forced unavailable answer names the muxer.
std::string QtMovie_MissingComponent();
std::string QtMovie_MissingComponent(bool haveMuxer, bool haveEncoder);
// Tests force the answer (0 or 1); -1 restores the program's own.
void QtMovie_ForceAvailable(int16_t answer);

// Begins a recording of frames of the size: a frame rate above 0 replaces the settings' rate,
// mode 2 (the screen recorder) starts the settings from the raw codec; asks for the file and
// the settings. True when the movie takes frames.
bool QtMovie_Begin(int width, int height, double frameRate, int32_t mode);
// The same into a chosen path without asking for the file (the settings dialog is still
// shown); tests and callers that named the file already.
bool QtMovie_BeginFile(const std::string& path, int width, int height, double frameRate,
                       int32_t mode);
// Adds a picture as the next frame (its rows copied into the frame, cut or padded with black
// to the frame size); true when the sample was added.
bool QtMovie_AddFrame(const MovieImage& image);
// The renderer's entry: `height` rows of `width` RGB pixels each.
bool QtMovie_AddFrameRows(const uint8_t* const* rows, int width, int height);
// Captures the area (see MovieHost::CaptureArea) and adds it; true when the sample was added.
bool QtMovie_AddFrameCompressed(int32_t area);
// The whole frames per second of the settings.
int32_t QtMovie_GetFrameRate();
// Ends the recording and writes the final ".mov" file; true when it was written.
bool QtMovie_Finish();
// Whether a recording is under way.
bool QtMovie_IsRecording();
// Shows a failed FFmpeg call ("%s  (%6d) %s": the call, the code, FFmpeg's text) in a message
// box titled text 5016; nothing for status 0.
void QtMovie_ReportError(int32_t status, const char* call);
// The text the report shows.
std::string QtMovie_ErrorText(int32_t status, const char* call);

// The user-data item types.
constexpr uint32_t kMovieDataName = 0xA96E616Du;         // full name
constexpr uint32_t kMovieDataCopyright = 0xA9637079u;    // rights
constexpr uint32_t kMovieDataInformation = 0xA9696E66u;  // information (kept as the comment)
constexpr uint32_t kMovieDataComment = 0xA9636D74u;      // comment
// Adds one text item to the user data of the recording's movie (null: the current one); 0, or
// -50 when there is no movie or the type has no counterpart.
int32_t QTUtils_AddUserDataTextToMovie(void* movie, const char* text, uint32_t type);

// The settings kept for the run (set to the defaults by the first recording).
MovieSettings& QtMovie_Settings();
// The encoder's quantiser for a quality (the fixed table; 1 best, 31 least).
int QtMovie_QualityToQuantiser(int32_t quality);
// The working and final names of a chosen path: the file part's ".mov" (any case) taken off,
// then ".xyz" and ".mov" appended.
void QtMovie_FileNames(const std::string& chosen, std::string* working, std::string* final);
// Byte-identical files (no encoder or muxer version stamps; tests).
void QtMovie_SetBitExact(bool on);
// The encoder of the next frame fails with the status (tests).
void QtMovie_SetFrameFault(int32_t status);
// Forgets the recording and the kept settings (tests).
void QtMovie_Reset();
