// The event journal: the user's input (window messages, menu commands, pop-up choices) written
// as text lines while recording and played back through the event pumps, with the commands a
// journal written by hand may hold (notes, tooltips, delays, nested journals, drawings, view
// resets).
#pragma once

#include <cstdint>
#include <string>

class DrawWindow;

// One input event of a journal.
struct JournalRecord {
    int32_t window = 0;     // window id of the window table
    int32_t parameter = 0;  // lParam, or a marker (kJournalMenuRecord, kJournalRepaintRecord)
    int32_t message = 0;    // message number; the command id for a menu record
    int32_t time = 0;       // message time; 0: nothing to replay, 1: a menu record
    int32_t x = 0, y = 0;   // the point in the window's client coordinates
    int32_t wparam = 0;
    char character = 0;     // the character of a WM_CHAR
    void Clear() { *this = JournalRecord(); }
    // Equal in every field but the time.
    bool SameEvent(const JournalRecord& o) const {
        return window == o.window && parameter == o.parameter && message == o.message &&
               x == o.x && y == o.y && wparam == o.wparam && character == o.character;
    }
};
constexpr int32_t kJournalMenuRecord = 22226;
constexpr int32_t kJournalRepaintRecord = 22221;
constexpr int32_t kJournalMouseSample = 22227;
// The menu command that starts recording (Render menu item 11); never recorded itself.
constexpr int32_t kJournalRecordCommand = 202 * 256 + 11;
// Lines longer than this are refused.
constexpr int kJournalLineChars = 511;
// Nested journals at most.
constexpr int kJournalDepth = 10;

// What the journal asks of the layers above the shell: running a menu command, repainting and
// redrawing windows, the default start view. The program installs it at start-up; the default
// runs and repaints nothing and draws the views through their environment.
class JournalHost {
public:
    virtual ~JournalHost() = default;
    // Runs a menu command (menu id x 256 + item) through the attached menu bar; false when no
    // bar took it.
    virtual bool RunMenuCommand(int32_t /*commandId*/) { return false; }
    virtual void RepaintWindow(DrawWindow* /*record*/) {}
    // A plain redraw of the current view.
    virtual void RedrawCurrentView();
    // The Views menu's fifth item and the view command 27.
    virtual void DefaultStartView();
};
JournalHost& Journal_Host();
// Installs the host (null restores the default); answers the one installed before.
JournalHost* Journal_InstallHost(JournalHost* host);

// The Render menu's three journal commands.
void Journal_StartRecording();
void Journal_Stop();
void Journal_StartPlayback();
// Plays folder + name (or name alone when it opens as given); false when the user keeps the
// drawing or the file does not open.
bool Journal_PlayFile(const std::string& name, const std::string& folder);
// Plays journal text held in memory as if read from a file in `folder` (tests, the fuzzer).
bool Journal_PlayText(const std::string& text, const std::string& folder = std::string());
// Records into a file without asking for its name (tests); false when it cannot be created.
bool Journal_RecordTo(const std::string& path);

bool Journal_IsRecording();
bool Journal_IsPlaying();
// Writes one event line unless it repeats the last one in all but its time.
void Journal_RecordEvent(const JournalRecord& record);
// The next event of the journal; false when there is none now (the journal ended, Escape
// ended it, or a bad line stopped it).
bool Journal_NextEvent(JournalRecord* record);
// Reads and handles one line: 1 an event line (record filled), -1 a command or skipped line,
// 0 the end of the current journal file, -2 a line refused (playback stops).
int Journal_PlayLine(JournalRecord* record);

// Stops playback with the message "Journal line N: why." (a record the pumps cannot replay).
void Journal_Refuse(const std::string& why);

// Reading one line without acting on it (the parser the player and the fuzzer share).
enum class JournalLineKind { Skipped, Event, Command, Refused };
struct JournalLine {
    JournalLineKind kind = JournalLineKind::Skipped;
    JournalRecord record;           // an event
    int command = -1;               // index into the command words
    std::string tokens[4];          // the tokens after the command word
    int tokenCount = 0;
    std::string error;              // why it was refused
};
JournalLine Journal_ParseLine(const std::string& line);
// The command words, in the order they are looked for.
const char* Journal_CommandWord(int command);
// The text of an event line.
std::string Journal_FormatEvent(const JournalRecord& record);
// Whether a record's message may be replayed to a window: input messages only (mouse, keys,
// characters and commands without a control), never one whose parameters carry pointers.
bool Journal_ReplayableMessage(int32_t message, int32_t parameter);

// Playback during a pop-up menu: the next record's command id when it is a menu record.
bool Journal_TakeMenuChoice(int32_t* commandId);
// Recording: a command chosen in a pop-up menu (read past by the pumps, taken by the pop-up
// when played), or one a menu bar ran (replayed through the menu bar; the command that starts
// recording is left out).
void Journal_RecordMenuChoice(int32_t commandId, bool fromMenuBar = false);

// The delay between played events (0 plays at full speed; the demos' fast replay).
void Journal_SetDelay(int32_t delay);

// State for tests.
int32_t Journal_EventCount();
int32_t Journal_Delay();
void Journal_Reset();
