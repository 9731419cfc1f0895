// What the lower layers tell the user or ask of them: message boxes, the out-of-memory alert,
// a change of the free-memory figures, and prompts and messages on the message line. The
// interface layer installs the real implementation at start-up; until then the default below
// logs every question, answers it with its first button and logs every message.
#pragma once

#include <cstdint>

// Message box kinds.
constexpr int32_t kMessageBoxOk = 1;        // OK only
constexpr int32_t kMessageBoxOkCancel = 2;  // OK and Cancel

// Kinds of message-line texts beside prompts (ShowMessage).
constexpr int16_t kMessageProgress = 4;     // what a long piece of work is doing now
constexpr int16_t kMessagePromptAgain = 5;  // the remembered prompt back, in place of a message

// Answers of a question.
constexpr int32_t kAnswerCancel = 0;  // Cancel (also No of an OK/Cancel box)
constexpr int32_t kAnswerOk = 1;      // OK or Yes

// The text of the out-of-memory alert.
inline constexpr char kOutOfMemoryText[] =
    "Insufficient memory to complete operation.\nTry closing other apps or adding more memory.";

class AlertSink {
public:
    virtual ~AlertSink() = default;
    // Asks a question in a message box of the kind (a box kind, or the style of a modal box
    // that a caller gives its own meaning) and answers the button pressed. The default logs the
    // question, copies it to stderr and answers kAnswerOk.
    virtual int32_t Ask(int32_t kind, const char* text, const char* title);
    // The program's own message box with a button style (bits 0-6: 4 the two answers of a
    // question, 2 OK and Cancel, any other value OK alone; bit 7: the second button is the
    // default): 1 for the first button, 0 for the second or a close. The default asks through
    // Ask, as kMessageBoxOkCancel for two buttons and kMessageBoxOk for one.
    virtual int32_t RunBox(const char* text, const char* title, int32_t style);
    // Memory ran out (the reserve was given back). The default logs the alert text.
    virtual void OutOfMemory();
    // The free-memory figures changed; the status area shows them. The default does nothing.
    virtual void MemoryFiguresChanged() {}
    // A prompt or message on the message line: kind 1 a prompt (remembered), 2 and 4 messages,
    // 5 the remembered prompt again. The default logs prompts and messages as traces.
    virtual void ShowMessage(int16_t kind, const char* text);
};

// Asks through the installed sink; true unless the answer is Cancel (or No).
inline bool AlertBox(int32_t kind, const char* text, const char* title);

// A command whose work comes with a later part of the program: "<what> is not available yet."
// goes to the log and, as a message, to the message line.
void Alerts_NotAvailable(const char* what);

// The installed sink (the default while none is).
AlertSink& Alerts();
// Installs a sink (null restores the default); the caller keeps it alive while installed.
// Answers the sink installed before.
AlertSink* Alerts_Install(AlertSink* sink);

inline bool AlertBox(int32_t kind, const char* text, const char* title) {
    return Alerts().Ask(kind, text, title) != kAnswerCancel;
}
