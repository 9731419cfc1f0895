// The message line: prompt and message texts, and the cursor coordinates.
#include "input/message_line.h"

#include <string>

#include "app/frame_window.h"
#include "app/win_table.h"
#include "base/progress_sink.h"
#include "display/window_table.h"
#include "platform/w32/user.h"
#include "base/run_state.h"
#include "platform/plat/clock.h"

namespace {
std::string gPrompt;
std::string gShown;

// The busy spinner's frames, and the ticks that must pass before it moves again.
constexpr int16_t kSpinnerFirstFrame = 15;
constexpr int16_t kSpinnerLastFrame = 18;
constexpr uint32_t kSpinnerTicks = 3;
int16_t gSpinnerFrame = kSpinnerFirstFrame;
uint32_t gSpinnerTick = 0;

class MessageLineProgress : public ProgressSink {
public:
    void Advance(int16_t kind) override { MsgLine_Progress(kind, nullptr, 0, 0, 0); }
    void Show(int16_t kind, const char* text, int32_t total, int32_t step,
              int32_t current) override {
        MsgLine_Progress(kind, text, total, step, current);
    }
};
bool gExists = false;
} // namespace

void MessageLine_CreateWindow() {
    // Across the top of the frame's client area, 41 pixels high.
    w32::RECT client{0, 0, 0, 0};
    if (w32::HWND frame = Win_GetAppWindow(APP_FRAME_SLOT))
        w32::GetClientRect(frame, &client);
    int16_t id = -1;
    CreateDrawWindow(0, 0, static_cast<int16_t>(client.right), kMessageLineHeight,
                     WINDOW_KIND_MESSAGE_LINE, nullptr, &id);
}
void MessageLine_Create() { gExists = true; }
void MessageLine_Delete() { gExists = false; }
bool MessageLine_Exists() { return gExists; }

void MsgLine_Show(int16_t kind, int32_t /*unused*/, const char* text) {
    const std::string built = text ? text : "";
    if (kind == 1)
        gPrompt = built;
    if (kind == 1 || kind == 2 || kind == 4)
        gShown = built;
    else if (kind == 5)
        gShown = gPrompt;
}

const char* MsgLine_GetPrompt() { return gPrompt.c_str(); }
const char* MsgLine_GetShown() { return gShown.c_str(); }

void MsgLine_Reset() {
    gPrompt.clear();
    gShown.clear();
}

void MsgLine_ShowCoordinates(int16_t, int32_t, int32_t) {}

void MsgLine_Progress(int16_t kind, const char* /*text*/, int32_t /*total*/, int32_t /*step*/,
                      int32_t /*current*/) {
    if (!gRunState.progressAllowed || kind != kProgressSpinner)
        return;
    const uint32_t now = plat::Ticks();
    if (now - gSpinnerTick < kSpinnerTicks)
        return;
    gSpinnerFrame = gSpinnerFrame >= kSpinnerLastFrame ? kSpinnerFirstFrame
                                                       : static_cast<int16_t>(gSpinnerFrame + 1);
    gSpinnerTick = now;
}

int16_t MsgLine_SpinnerFrame() { return gSpinnerFrame; }

ProgressSink& MsgLine_ProgressSink() {
    static MessageLineProgress sink;
    return sink;
}
