// The screen recorder and its frame timer: the capture options asked, the movie begun at the
// size of the captured area, one frame captured per tick at the movie's frame rate, the
// movie finished at Stop; and movies opened through the platform's open-document service.
#include "shell/movie_recorder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/file_spec.h"
#include "base/log.h"
#include "base/qen_timer.h"
#include "files/movie_writer.h"
#include "platform/plat/image.h"
#include "platform/plat/screen_grab.h"
#include "platform/plat/services.h"
#include "platform/plat/snapshot.h"
#include "platform/plat/work_area.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/file_dialogs.h"
#include "shell/frame_picture.h"
#include "shell/menu_marks.h"
#include "shell/window_table.h"

namespace {

constexpr int32_t kAnimationMenu = 202;
constexpr int32_t kItemRecord = 7, kItemStop = 8, kItemPlay = 9;
constexpr int16_t kMovieOpenKind = 41;

MovieCaptureQuestion gDefaultQuestion;
MovieCaptureQuestion* gQuestion = nullptr;

// The frame rate outlives a single recording, while the area and the frame count are set afresh at
// each start. Demo_DeleteFrameTimer puts everything back to these defaults.
struct Recorder {
    bool recording = false;
    int32_t mode = 1;       // the capture area of the recording
    int32_t frameRate = 1;  // frames per second, passed from one recording to the next
    int32_t frames = 0;
};
Recorder gRecorder;

// Adds one captured frame each time it fires; the base re-arms it.
class FrameTimer : public qenTimer {
public:
    FrameTimer() : qenTimer(nullptr, 0) {}
    void Notify(int32_t code) override {
        // Codes other than a firing, and firings outside a recording, go straight to the base. The
        // timer is stopped before the capture so that it is not running while a frame is taken,
        // and the count already includes the frame when the writer is called.
        if (code == kTimerFired && gRecorder.recording) {
            Stop();
            ++gRecorder.frames;
            QtMovie_AddFrameCompressed(gRecorder.mode);
        }
        qenTimer::Notify(code);
    }
};
std::unique_ptr<FrameTimer> gFrameTimer;

// Record and Play are enabled exactly when Stop is greyed, so a movie can't be opened from the
// menu during a recording.
void SetMenuItems(bool recording) {
    Marks().EnableItem(kAnimationMenu, kItemRecord, recording ? 0 : 1);
    Marks().EnableItem(kAnimationMenu, kItemPlay, recording ? 0 : 1);
    Marks().EnableItem(kAnimationMenu, kItemStop, recording ? 1 : 0);
}

// Null when there is no application context or no active window (a negative index).
w32::HWND DocumentWindow() {
    return gAppContext && gAppContext->activeWindow >= 0
               ? Win_GetAppWindow(gAppContext->activeWindow)
               : nullptr;
}

// Converts the inclusive edges to the exclusive ones of a RECT: columns 0 to 1919 become left 0
// and right 1920, so right minus left is the true width of 1920.
w32::RECT ScreenWorkArea() {
    int32_t l = 0, t = 0, r = 0, b = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&l, &t, &r, &b, &flag, 1, 0);
    // Right and bottom are the last column and row inside the area.
    return w32::RECT{l, t, r + 1, b + 1};
}

}  // namespace

// Null brings back the default, which declines, so Movie_StartRecording then ends right after
// asking. The pointer is only stored and never deleted here.
MovieCaptureQuestion* Movie_InstallCaptureQuestion(MovieCaptureQuestion* question) {
    MovieCaptureQuestion* before = gQuestion;
    gQuestion = question;
    return before;
}

// A second call keeps the existing timer. Until the first call Movie_StartRecording does nothing.
void Demo_CreateFrameTimer() {
    if (!gFrameTimer)
        gFrameTimer = std::make_unique<FrameTimer>();
}

void Demo_DeleteFrameTimer() {
    // A running recording is finished while the timer still exists, so the movie is closed before
    // the state is cleared.
    if (gRecorder.recording)
        Movie_StopRecording();
    gFrameTimer.reset();
    gRecorder = Recorder();
}

qenTimer* Demo_FrameTimer() { return gFrameTimer.get(); }

// Area 1 without a document window stays 0 x 0, which makes Movie_StartRecording give up; it does
// not fall back to the main frame. Values other than 1 and 3 measure the whole frame window,
// borders included.
void Movie_AreaSize(int32_t area, int* width, int* height) {
    w32::RECT r{};
    if (area == 1) {
        if (w32::HWND doc = DocumentWindow())
            w32::GetClientRect(doc, &r);
    } else if (area == 3) {
        r = ScreenWorkArea();
    } else if (w32::HWND frame = Win_FrameWindow()) {
        w32::GetWindowRect(frame, &r);
    }
    *width = std::max(0, static_cast<int>(r.right - r.left));
    *height = std::max(0, static_cast<int>(r.bottom - r.top));
}

bool Movie_CaptureArea(int32_t area, int width, int height, uint8_t* rgb, size_t stride) {
    plat::Image picture;
    if (area == 1) {
        if (w32::HWND doc = DocumentWindow())
            picture = plat::SnapshotClient(doc);
    } else if (area == 3) {
        const w32::RECT work = ScreenWorkArea();
        // The grab starts at the work area's corner but takes its size from the caller, so it
        // matches the movie's frame even if the work area has changed since the start.
        picture = plat::GrabScreen(
            w32::RECT{work.left, work.top, work.left + width, work.top + height});
    }
    // Area 2 always arrives here without a picture; areas 1 and 3 do so when their own capture
    // gave none.
    if (picture.IsNull())
        picture = Win_ComposedFramePicture();
    if (picture.IsNull() || !rgb)
        return false;
    // Only the part common to picture and buffer is written. The other bytes keep what the caller
    // put there, so a caller wanting black margins clears the buffer first.
    const int w = std::min(width, picture.Width()), h = std::min(height, picture.Height());
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = picture.Row(y);
        uint8_t* dst = rgb + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            // Red sits in bits 16 to 23 of a pixel: 0x112233 is stored as the bytes 0x11, 0x22,
            // 0x33.
            dst[3 * x] = static_cast<uint8_t>(src[x] >> 16);
            dst[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<uint8_t>(src[x]);
        }
    }
    return true;
}

void Movie_StartRecording() {
    if (!gFrameTimer || gRecorder.recording)
        return;
    int32_t mode = 2;
    if (!(gQuestion ? gQuestion : &gDefaultQuestion)->AskCaptureMode(&mode))
        return;
    // An answer outside the three areas is taken as the main frame.
    if (mode < 1 || mode > 3)
        mode = 2;
    int width = 0, height = 0;
    Movie_AreaSize(mode, &width, &height);
    if (width <= 0 || height <= 0) {
        Log::Warning("Movie recording: the capture area has no size");
        return;
    }
    gRecorder.mode = mode;
    gRecorder.frames = 0;
    if (!QtMovie_Begin(width, height, gRecorder.frameRate, 2))
        return;
    gRecorder.recording = true;
    // The rate is read back after the movie has begun, so the timer below and the next recording
    // use the one the writer holds.
    gRecorder.frameRate = QtMovie_GetFrameRate();
    gFrameTimer->Stop();
    // One frame per 1/rate second, in ticks of 1/60 second.
    gFrameTimer->SetIntervalTicks(static_cast<uint32_t>(
        std::max<long>(1, std::lround(60.0 / gRecorder.frameRate))));
    gFrameTimer->SetActive(1);
    SetMenuItems(true);
}

void Movie_StopRecording() {
    // The timer is stopped even when nothing is being recorded. The flag is then cleared before
    // the movie is finished, so a late tick can't add a frame to a movie being closed.
    if (gFrameTimer)
        gFrameTimer->Stop();
    if (!gRecorder.recording)
        return;
    gRecorder.recording = false;
    QtMovie_Finish();
    SetMenuItems(false);
}

void Movie_OpenFile() {
    FileSpec spec;
    if (!FDLG_GetOpenFileName(&spec, kMovieOpenKind))
        return;
    char path[1024] = "";
    spec.GetFullPath(path, sizeof path);
    Shell_OpenFile(path);
}

bool Movie_IsRecording() { return gRecorder.recording; }
int32_t Movie_FrameCount() { return gRecorder.frames; }

// Failure is only logged; the caller learns nothing of it.
void Shell_OpenFile(const std::string& path) {
    Log::Info("Opening " + path + " through the desktop");
    if (!plat::OpenDocument(path))
        Log::Warning("The desktop could not open " + path);
}

void Demo_OpenMovie(const std::string& name, const std::string& folder) {
    // A slash is added only after a non-empty folder that lacks one: "demo" and "a.mov" give
    // "demo/a.mov", while an empty folder leaves the name as it stands.
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    Shell_OpenFile(path + name);
}
