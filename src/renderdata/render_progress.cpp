// The renderer's progress and frame reports during a render: frame count, percent done and the
// elapsed and remaining times on the status line about once a second, every other report as a
// one-line log message; Escape stops the render.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/istring.h"
#include "base/log.h"
#include "raytrace/li_system.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_world.h"

using namespace rt;

namespace {

// Turns the renderer's progress reports into a frame counter, status line texts and log messages.
// RENDER_StartJob sets the number of frames and clears the counter; RENDER_ProgressCallback then
// follows the percentages, takes a fall in them as the start of another frame, and reads the times
// from the world that is rendering. RENDER_MovieFrameProgress shows the same counter with the
// elapsed time and is the one that can tell the renderer to stop. The counters are shared by the
// whole process, so they follow one job at a time.
int32_t g_frames = 1;
// Stays 0 until the first progress report of a job, which is how the callback knows that a job has
// just begun.
int32_t g_counter = 0;
double g_lastPercent = 100.0;
// Elapsed seconds at the last status display; a value of 0 or less makes the next report show at
// once.
double g_lastShown = -1.0;

// A number as %g writes it, whatever the process locale.
std::string General(double value) {
    char text[64];
    // to_chars writes no terminator, so the string is built from the end pointer it returns.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
    return std::string(text, end);
}

// A percentage with two decimals and a point, whatever the process locale.
std::string Percent(double p) {
    // Works on whole hundredths, so no locale's decimal sign gets in: 45.678 becomes 4568 and
    // prints as 45.68.
    const long hundredths = std::lround(p * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, std::labs(hundredths % 100));
    return text;
}

std::string ValueText(const LiValue* v) {
    char text[320];
    // A report without a value is logged as a plain tick.
    if (!v || v->type == 0)
        return "TICK";
    switch (v->type) {
    case kLiUInt32:
    case kLiInt32: std::snprintf(text, sizeof text, "NAT32[%d]", v->i); break;
    case kLiFloat: return "FLOAT[" + General(v->f) + "]";
    case kLiDouble: return "DFLOAT[" + General(v->d) + "]";
    case kLiString: std::snprintf(text, sizeof text, "STRING[%s]", v->s ? v->s : ""); break;
    default: std::snprintf(text, sizeof text, "UNKNOWN[%ld]", static_cast<long>(v->type)); break;
    }
    return text;
}

std::string Hms(uint32_t h, uint32_t m, uint32_t s) {
    char text[64];
    std::snprintf(text, sizeof text, "%02lu:%02lu:%02lu", static_cast<unsigned long>(h), static_cast<unsigned long>(m),
                  static_cast<unsigned long>(s));
    return text;
}

void LogReport(uint32_t word, const LiValue* value) {
    // The word packs three things: the module in the upper 16 bits, the process in the next 8, and
    // flags in the low byte. For 0x00030205 that is module 3, process 2 and flags 5.
    const uint32_t module = word >> 16, process = (word >> 8) & 0xFF;
    const std::string names = std::string("Mod(") + LiModuleString(module) + ") Proc(" +
                              LiProgressGetProcessString(module, process) + ")";
    // Bit 0 tells main from sub reports and is masked out of the report kind, so 5 reads as a main
    // report of kind 4.
    std::string text = (word & 1) ? "Main " : "Sub ";
    switch (word & 0xFE) {
    case kLiReportMain: text += "MAIN: " + names; break;
    case kLiReportStart:
        text += "START: " + names;
        if (value && value->type == kLiString)
            text += std::string(": [") + (value->s ? value->s : "") + "]";
        break;
    case kLiReportProgress: text += "PROGRESS: " + names + " " + ValueText(value); break;
    case kLiReportEnd: text += "END: " + names; break;
    default: text += "DEFAULT: " + names + " Flag[" + std::to_string(word & 0xFE) + "]"; break;
    }
    LOGGER_Message(text.c_str(), __FILE__, __LINE__);
}

}  // namespace

void RENDER_StartJob(int32_t frames) {
    // Call before the job's first report; the cleared counter makes the callback reset its percent
    // and display time.
    g_frames = frames;
    g_counter = 0;
}
int32_t RENDER_JobFrames() { return g_frames; }
int32_t RENDER_FrameCounter() { return g_counter; }

uint32_t RENDER_ProgressCallback(uint32_t word, const LiValue* value) {
    RenderWorld* world = RENDER_RenderingWorld();
    // What is not a progress report with a double value, or comes while no world is rendering,
    // goes to the log and leaves the counters alone.
    if ((word & 0xFE) != kLiReportProgress || !value || value->type != kLiDouble || !world) {
        LogReport(word, value);
        RENDER_JournalMarker("");
        return 0;
    }
    // Going through float rounds values such as 99.99999999 to exactly 100, which the comparisons
    // with 100.0 below rely on.
    const double p = static_cast<float>(value->d);
    if (g_counter == 0) {
        g_lastPercent = 100.0;
        g_lastShown = -1.0;
    }
    // A fast render may report 100 % first: its first report still begins frame 1.
    if (p < g_lastPercent || g_counter == 0) {
        // A fall from 98 to 3 percent, for example, means that a frame has ended: its time is
        // logged and the timer restarted. The very first report has no finished frame to log and
        // just begins the count.
        if (g_counter > 0) {
            uint32_t h = 0, m = 0, s = 0;
            world->RestartTimer(&h, &m, &s);
            IStringRef frame(3774), time(3784);
            const std::string text = std::string(frame.Text()) + ": " + std::to_string(g_counter) + "/" +
                                     std::to_string(g_frames) + "  " + time.Text() + ": " + Hms(h, m, s);
            LOGGER_Message(text.c_str(), __FILE__, __LINE__);
            RENDER_PumpUntilDone();
        }
        ++g_counter;
    }
    g_lastPercent = p;
    uint32_t eh = 0, em = 0, es = 0, rh = 0, rm = 0, rs = 0;
    // Read after a possible restart above, so a new frame's times don't include the frame before.
    const double elapsed = world->GetElapsedTime(&eh, &em, &es);
    world->GetRemainingTime(p, &rh, &rm, &rs);
    // Limits the status line to the first report, reports more than a second after the last
    // display, and those at 100 percent.
    if (g_lastShown <= 0.0 || elapsed - g_lastShown > 1.0 || p >= 100.0) {
        IStringRef frame(3774), spent(3775), left(3785);
        char text[256];
        std::snprintf(text, sizeof text, "%s: %ld/%ld...%s%%  %s: %s  %s: %s", frame.Text(),
                      static_cast<long>(g_counter), static_cast<long>(g_frames), Percent(p).c_str(), spent.Text(),
                      Hms(eh, em, es).c_str(), left.Text(), Hms(rh, rm, rs).c_str());
        RENDER_UiHooks().ShowRenderStatus(text);
        // The first display at elapsed 0 still counts as shown.
        g_lastShown = elapsed > 0.0 ? elapsed : 1e-9;
        if (p == 100.0 && g_frames > 1) {
            world->RestartTimer(nullptr, nullptr, nullptr);
            ++g_counter;
            RENDER_PumpUntilDone();
        }
    }
    RENDER_JournalMarker("");
    return 0;
}

uint32_t RENDER_MovieFrameProgress(uint32_t /*word*/, const LiValue* /*value*/) {
    // Nothing is shown until the counter has passed 1.
    if (g_counter > 1) {
        if (RenderWorld* world = RENDER_RenderingWorld()) {
            uint32_t h = 0, m = 0, s = 0;
            world->GetElapsedTime(&h, &m, &s);
            IStringRef frame(3774), spent(3775);
            const std::string text = std::string(frame.Text()) + ": " + std::to_string(g_counter) + "/" +
                                     std::to_string(g_frames) + "  " + spent.Text() + ": " + Hms(h, m, s);
            RENDER_UiHooks().ShowRenderStatus(text.c_str());
        }
    }
    // While the message pump is blocked the cancel request isn't asked for, and the render goes
    // on. Otherwise a request makes the renderer stop.
    return !RENDER_PumpBlocked() && RENDER_UiHooks().CancelRequested() ? kLiStopped : 0;
}
