// The installed alert sink and the default used until the interface installs its own.
#include "base/alert_sink.h"

#include <cstdio>
#include <string>

#include "base/log.h"

namespace {
// Sends message boxes and status texts to the installed sink or, while none is installed, to a
// default that logs the text, prints boxes to stderr and answers OK without waiting. Alerts()
// chooses the sink at each call, so installing one takes effect at once.
AlertSink gDefaultSink;
AlertSink* gSink = nullptr;
} // namespace

int32_t AlertSink::Ask(int32_t kind, const char* text, const char* title) {
    const std::string t = text ? text : "";
    const std::string h = title ? title : "";
    const std::string record = "Message box (kind " + std::to_string(kind) + ") '" + h + "': " + t;
    LOGGER_Message(record.c_str(), nullptr, -1);
    std::fprintf(stderr, "%s: %s\n", h.c_str(), t.c_str());
    return kAnswerOk;
}

int32_t AlertSink::RunBox(const char* text, const char* title, int32_t style) {
    // Only the low seven bits choose the buttons: style 0x84 gives 4, a box with OK and Cancel,
    // while 0x81 gives 1, OK alone.
    const int32_t buttons = style & 0x7F;
    const int32_t kind = buttons == 2 || buttons == 4 ? kMessageBoxOkCancel : kMessageBoxOk;
    return Ask(kind, text, title) != kAnswerCancel ? 1 : 0;
}

void AlertSink::OutOfMemory() { Log::Warning(kOutOfMemoryText); }

void AlertSink::ShowMessage(int16_t kind, const char* text) {
    if (kind == 5 || !text || !*text)
        return;
    Log::Trace(std::string(kind == 1 ? "Prompt: " : "Message: ") + text);
}

void Alerts_NotAvailable(const char* what) {
    const std::string text = std::string(what ? what : "This command") + " is not available yet.";
    LOGGER_Message(text.c_str(), nullptr, -1);
    Alerts().ShowMessage(2, text.c_str());
}

AlertSink& Alerts() { return gSink ? *gSink : gDefaultSink; }

AlertSink* Alerts_Install(AlertSink* sink) {
    // The caller can hand this back later to restore it; null means the default.
    AlertSink* before = gSink;
    gSink = sink;
    return before;
}
