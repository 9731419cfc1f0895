// The event journal: its file lines, the commands of hand-written journals, recording and
// playback state, and the Render menu's journal commands.
#include "shell/journal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "base/file_spec.h"
#include "base/log.h"
#include "base/win_ticks.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "entities/font_table.h"
#include "files/open_dispatcher.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/file_dialogs.h"
#include "shell/menu_marks.h"
#include "shell/message_box.h"
#include "shell/tooltip_window.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace {

constexpr int kJournalKind = 55;
constexpr int kRenderMenu = 202;
constexpr int kItemRecord = 11, kItemStop = 12, kItemPlay = 13;
// The longest piece between two ':' of a command line; Journal_ParseLine refuses a longer one.
constexpr size_t kTokenChars = 79;
constexpr int kNoteWindowKind = 11;
constexpr int kDefaultNoteDelay = 60;
constexpr const char* kTitle = "Journal";
constexpr const char* kComplete = "Journal Playback Complete!";

// The command words in the order they are looked for.
enum Command {
    // A word is looked for anywhere in the line, so a word that contains another must come first:
    // WINDOWNOTE before NOTE, NODELAY and RESTOREDELAY before DELAY. kWords needs one entry per
    // value in this same order, since the value is its index.
    kClearFile, kWindowNote, kFontType, kFontSize, kNote, kNoDelay, kRestoreDelay, kToolTip,
    kLoadJourn, kLoadVs, kDelay, kDefaultStart, kRepaint, kCommandCount
};
constexpr const char* kWords[kCommandCount] = {
    "CLEARFILE", "WINDOWNOTE", "FONTTYPE", "FONTSIZE",  "NOTE",         "NODELAY", "RESTOREDELAY",
    "TOOLTIP",   "LOADJOURN",  "LOADVS",   "DELAY",     "DEFAULTSTART", "REPAINT"};

// One open journal file. The line count serves the error messages; CloseTop closes the file and
// puts all three fields back.
struct Level {
    FILE* file = nullptr;
    int line = 0;
    std::string name;
};

// depth is the index of the level in use, 0 for the outermost journal and also when nothing runs.
// A recording writes to the file of that same level, so playing and recording must not be on
// together.
struct State {
    bool playing = false;
    bool recording = false;
    int32_t events = 0;
    JournalRecord last;
    Level levels[kJournalDepth];
    int depth = 0;
    std::string folder;  // against which nested journals and drawings are resolved
    int32_t delay = 1;
    int32_t savedDelay = 1;
    int32_t lastX = 10, lastY = 10;
    int16_t noteFont = 0;
    int16_t noteSize = 10;
    int16_t noteWindow = 0;  // 0: none
    uint32_t noteStart = 0;
    int32_t noteDuration = 0;
};
State gState;

JournalHost gDefaultHost;
JournalHost* gHost = nullptr;

// Idle enables Record and Play, a running journal enables Stop alone; call it whenever playing or
// recording changes.
void SetMenuItems(bool idle) {
    Marks().EnableItem(kRenderMenu, kItemRecord, idle ? 1 : 0);
    Marks().EnableItem(kRenderMenu, kItemPlay, idle ? 1 : 0);
    Marks().EnableItem(kRenderMenu, kItemStop, idle ? 0 : 1);
}

// The record of the note's window belongs to the journal: it is taken out of the window table
// first and then deleted. When the window is no longer in the table, only the id is forgotten.
void RemoveNote() {
    if (gState.noteWindow > 0) {
        DrawWindow* record = nullptr;
        if (FindWindowById(gState.noteWindow, &record)) {
            DrawWindow_Remove(gState.noteWindow);
            delete record;
        }
    }
    gState.noteWindow = 0;
}

// Closes the file of the current level but leaves depth alone; callers change depth themselves. A
// level without a file is simply reset.
void CloseTop() {
    Level& level = gState.levels[gState.depth];
    if (level.file)
        std::fclose(level.file);
    level = Level();
}

// Dispatches what is pending with playback held, until the queue is empty.
void WaitUntilIdle() {
    // With playing off, Journal_NextEvent answers false, so the pump handles only input that is
    // already waiting and takes no further journal lines.
    const bool playing = gState.playing;
    gState.playing = false;
    Win_PumpUntilIdle();
    gState.playing = playing;
}

// Ends the current journal file: an outer journal goes on, the outermost ends playback.
void EndCurrentFile(bool tell) {
    // The outer file stays open at the line after its LOADJOURN, so going back one level is enough
    // to continue it.
    RemoveNote();
    CloseTop();
    if (gState.depth > 0) {
        --gState.depth;
        return;
    }
    // Playing is cleared before the message box opens, so no journal event is handed out while the
    // box waits for its answer.
    gState.playing = false;
    SetMenuItems(true);
    if (tell)
        ShowMessageBox(1, kComplete, kTitle);
}

// Every open level closed; playback stops with a message.
void StopWithError(const std::string& text) {
    // Closes from the innermost level outwards; the loop stops at depth 0, and the call after it
    // closes the outermost file.
    RemoveNote();
    while (gState.depth > 0) {
        CloseTop();
        --gState.depth;
    }
    CloseTop();
    gState.playing = false;
    SetMenuItems(true);
    LOGGER_Message(text.c_str(), nullptr, -1);
    ShowMessageBox(1, text.c_str(), kTitle);
}

// Follows what stat reports; folders, devices and missing names all answer false.
bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name that a journal command may open: a file inside the journal folder (no absolute path,
// no step out of it), which must exist.
bool SafeJournalPath(const std::string& name, std::string* path, std::string* why) {
    // Checks the name before joining it to the folder and fills *path only after those checks; on
    // false, *why holds the reason without a closing full stop, which the caller adds.
    if (name.empty()) {
        *why = "no file name";
        return false;
    }
    if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) {
        *why = "only files beside the journal may be named";
        return false;
    }
    size_t start = 0;
    // Looks at each piece between separators, with '/' and '\\' both counting. "sub/../a" is
    // refused for its middle piece, while "a..b" passes because only a whole piece ".." matches.
    while (start <= name.size()) {
        size_t stop = name.find_first_of("/\\", start);
        if (stop == std::string::npos)
            stop = name.size();
        if (name.compare(start, stop - start, "..") == 0) {
            *why = "only files beside the journal may be named";
            return false;
        }
        start = stop + 1;
    }
    *path = gState.folder + name;
    // Backslashes become '/' so that journals written with either separator open: "sub\\part" is
    // looked for as "sub/part" under the folder.
    for (char& c : *path)
        if (c == '\\')
            c = '/';
    if (!IsRegularFile(*path)) {
        *why = "no such file";
        return false;
    }
    return true;
}

FILE* OpenJournal(const std::string& path) {
    // The path as given comes first, then the same path under the journal folder.
    if (FILE* f = std::fopen(path.c_str(), "r"))
        return f;
    if (!gState.folder.empty())
        return std::fopen((gState.folder + path).c_str(), "r");
    return nullptr;
}

bool ParseInt(const char*& p, long long* out) {
    // Skips blanks and moves p past the number, so that calls can be chained along a line. On
    // failure *out is untouched and p stands at the first character that is not blank; a lone sign
    // is a failure.
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '9') {
        p = start;
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // spoil the test below.
    errno = 0;
    char* end = nullptr;
    *out = std::strtoll(start, &end, 10);
    p = end;
    // An overflowing number still counts as read, with the nearest 64-bit limit as its value;
    // FitsInt32 or Clamp then deals with it.
    if (errno == ERANGE)
        *out = *out < 0 ? INT64_MIN : INT64_MAX;
    return true;
}

bool FitsInt32(long long v) { return v >= INT32_MIN && v <= INT32_MAX; }

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Two blank-separated numbers.
bool TwoNumbers(const std::string& s, long long* a, long long* b) {
    const char* p = s.c_str();
    // The second call continues where the first left p. When only the second fails, *a has already
    // been changed.
    return ParseInt(p, a) && ParseInt(p, b);
}

int32_t Clamp(long long v, long long lo, long long hi) {
    // Brings a parsed 64-bit number into range before it is narrowed; a plain cast of 70000 to
    // int16_t would give 4464.
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

void Wait(int32_t count) {
    if (count > 0)
        Win_Delay(count);
}

w32::HWND CurrentWindow(int16_t* id) {
    *id = gAppContext ? gAppContext->activeWindow : -1;
    // Null when there is no active window; *id is then -1 or an index that is not valid, so test
    // the handle.
    return Win_IsValidWindowIndex(*id) ? Win_GetAppWindow(*id) : nullptr;
}

void DrawNote(const std::string& text, long long x, long long y) {
    int16_t id = -1;
    w32::HWND window = CurrentWindow(&id);
    if (!window)
        return;
    W2D_SelectWindow(id);
    W2D_SelectFont(0, gState.noteSize, 0);
    // An x of -1 asks for centring: a client width of 800 and a text width of 200 give 400 - 100 =
    // 300. The font is selected before the text is measured.
    if (x == -1) {
        w32::RECT client{};
        w32::GetClientRect(window, &client);
        x = (client.right - client.left) / 2 - W2D_GetTextExtent(text.c_str(), nullptr) / 2;
    }
    W2D_TextOut(static_cast<int16_t>(Clamp(x, -32767, 32767)),
                static_cast<int16_t>(Clamp(y, -32767, 32767)), text.c_str());
}

// The position and delay of NOTE and TOOLTIP: "text", or "x y : delay : text".
bool NoteArguments(const JournalLine& line, long long* x, long long* y, long long* delay,
                   std::string* text) {
    *x = gState.lastX;
    *y = gState.lastY;
    *delay = kDefaultNoteDelay;
    // With the text alone, the note goes to the point of the last event played, or (10, 10) before
    // the first. "NOTE:20 40:30:Hello" gives point (20, 40), delay 30 and text "Hello"; other
    // counts of arguments are not taken.
    if (line.tokenCount == 1) {
        *text = line.tokens[0];
        return true;
    }
    if (line.tokenCount != 3)
        return false;
    // Both are set again, because a failed second number may leave x already overwritten.
    if (!TwoNumbers(line.tokens[0], x, y)) {
        *x = 10;
        *y = 10;
    }
    const char* p = line.tokens[1].c_str();
    if (!ParseInt(p, delay))
        *delay = kDefaultNoteDelay;
    *text = line.tokens[2];
    return true;
}

void ShowWindowNote(const JournalLine& line) {
    // Expects "left top right bottom : duration : text"; when the count or a number is wrong,
    // nothing is shown and playback goes on.
    if (line.tokenCount != 3)
        return;
    const char* p = line.tokens[0].c_str();
    long long r[4];
    for (long long& v : r)
        if (!ParseInt(p, &v))
            return;
    const char* d = line.tokens[1].c_str();
    long long duration = 0;
    if (!ParseInt(d, &duration))
        return;
    gState.noteWindow = 0;  // an earlier note is no longer tracked
    int16_t id = 0;
    if (!CreateDrawWindow(static_cast<int16_t>(Clamp(r[0], -32767, 32767)),
                          static_cast<int16_t>(Clamp(r[1], -32767, 32767)),
                          static_cast<int16_t>(Clamp(r[2], -32767, 32767)),
                          static_cast<int16_t>(Clamp(r[3], -32767, 32767)), kNoteWindowKind,
                          nullptr, &id) ||
        id <= 0)
        return;
    gState.noteWindow = id;
    gState.noteStart = Win_Ticks();
    // The limits keep the negation below within range and the later comparison in ticks
    // meaningful.
    gState.noteDuration = Clamp(duration, -1000000, 1000000);
    SelectDrawWindow(id, 2);
    W2D_SelectWindow(id);
    const RGB8 yellow{255, 255, 0};
    W2D_SetColor(&yellow);
    W2D_FillRect(0, 0, 0, static_cast<int16_t>(Clamp(r[2] - r[0], 0, 32767)),
                 static_cast<int16_t>(Clamp(r[3] - r[1], 0, 32767)), 0);
    W2D_SelectFont(gState.noteFont, gState.noteSize, 0);
    W2D_SetStdColor(0);
    const std::string& text = line.tokens[2];
    // Each '/' in the text starts a new line, size + 6 further down: at size 10 the lines stand at
    // 16, 32 and 48.
    int16_t y = static_cast<int16_t>(gState.noteSize + 6);
    size_t start = 0;
    while (start <= text.size()) {
        size_t stop = text.find('/', start);
        if (stop == std::string::npos)
            stop = text.size();
        W2D_TextOut(5, y, text.substr(start, stop - start).c_str());
        y = static_cast<int16_t>(y + gState.noteSize + 6);
        start = stop + 1;
    }
    // A negative duration holds playback for that long and removes the note at once; otherwise
    // playback continues and Journal_PlayLine removes the note when its time has passed.
    if (gState.noteDuration < 0) {
        Wait(-gState.noteDuration);
        RemoveNote();
    }
}

void ClearDrawing() {
    if (!gDocument)
        return;
    // The undo list is emptied after the entities, so whatever clearing them may add to it goes
    // too.
    if (gDocument->entities)
        gDocument->entities->Clear(true);
    if (gDocument->undo)
        gDocument->undo->ClearAll();
}

bool DocumentHasEntities() { return EntListClass::GetFirst(DocEntities()) != nullptr; }

// Runs a command line; false (with the reason) when the line is refused.
bool RunCommand(const JournalLine& line, std::string* why) {
    // Badly formed notes and settings are passed over with true; false comes only from LOADJOURN
    // and LOADVS, and Journal_PlayLine then stops the whole playback.
    JournalHost& host = Journal_Host();
    switch (line.command) {
    case kClearFile:
        if (gDocument) {
            ClearDrawing();
            host.RedrawCurrentView();
            gState.last.Clear();
        }
        return true;
    case kWindowNote: ShowWindowNote(line); return true;
    case kFontType: {
        // Back to font 0 first, so an unknown or missing name does not leave the previous font in
        // use.
        gState.noteFont = 0;
        if (line.tokenCount >= 1)
            if (const int16_t font = FindFontByName(Trim(line.tokens[0]).c_str()))
                gState.noteFont = font;
        return true;
    }
    case kFontSize: {
        const char* p = line.tokenCount >= 1 ? line.tokens[0].c_str() : "";
        long long size = 0;
        // Without a number the old size stays; with one it is kept within 1 to 500.
        if (ParseInt(p, &size))
            gState.noteSize = static_cast<int16_t>(Clamp(size, 1, 500));
        return true;
    }
    case kNote:
    case kToolTip: {
        long long x, y, delay;
        std::string text;
        if (!NoteArguments(line, &x, &y, &delay, &text))
            return true;
        // Negative delays become 0, for which Wait returns at once.
        const int32_t wait = Clamp(delay, 0, 100000);
        if (line.command == kNote) {
            DrawNote(text, x, y);
            Wait(wait);
        } else {
            Win_ToolTipCommand(4, static_cast<int16_t>(Clamp(x, -32767, 32767)),
                               static_cast<int16_t>(Clamp(y, -32767, 32767)), text.c_str());
            Wait(wait);
            Win_ToolTipCommand(kToolTipHide);
        }
        return true;
    }
    case kNoDelay:
        // One delay is remembered, not a stack of them.
        gState.savedDelay = gState.delay;
        gState.delay = 0;
        return true;
    case kRestoreDelay: gState.delay = gState.savedDelay; return true;
    case kDelay: {
        const char* p = line.tokenCount >= 1 ? line.tokens[0].c_str() : "";
        long long delay = 0;
        if (ParseInt(p, &delay))
            gState.delay = Clamp(delay, 0, 100000);
        return true;
    }
    case kLoadJourn: {
        std::string path;
        if (line.tokenCount < 1 || !SafeJournalPath(Trim(line.tokens[0]), &path, why))
            return false;
        // depth is an index, so the next level must stay below kJournalDepth; this is tested
        // before a file is opened.
        if (gState.depth + 1 >= kJournalDepth) {
            *why = "journals nest too deep";
            return false;
        }
        // Events already handed out are dealt with before the nested journal starts, so its first
        // lines act on their result.
        WaitUntilIdle();
        FILE* f = std::fopen(path.c_str(), "r");
        if (!f)
            return true;  // skipped: playback goes on here
        // The level changes only once the file is open. Its line count is already 0, because
        // CloseTop reset the level when it was last used; the next line read comes from the new
        // file.
        ++gState.depth;
        gState.levels[gState.depth].file = f;
        gState.levels[gState.depth].name = path;
        return true;
    }
    case kLoadVs: {
        std::string path;
        if (line.tokenCount < 1 || !SafeJournalPath(Trim(line.tokens[0]), &path, why))
            return false;
        // Only what File > Open reads as a document.
        const size_t dot = path.find_last_of('.');
        // Looks at the text after the last '.' and accepts only kind 1; a name without an
        // extension is refused as well.
        if (dot == std::string::npos || FILE_GetKindByExtension(path.c_str() + dot + 1) != 1) {
            *why = "only documents can be loaded";
            return false;
        }
        FileSpec spec;
        if (!spec.SetFullPath(path.c_str())) {
            *why = "the file name is too long";
            return false;
        }
        FILE_OpenOrImport(&spec, 1, 102);
        host.RedrawCurrentView();
        return true;
    }
    case kDefaultStart: host.DefaultStartView(); return true;
    case kRepaint:
        if (gAppContext && gAppContext->activeWindow >= 0)
            SelectDrawWindow(gAppContext->activeWindow, 0);
        host.RedrawCurrentView();
        return true;
    default: return true;
    }
}

void StartPlaying(FILE* f, const std::string& name) {
    // Playback owns f from here on, and CloseTop closes it. The event count starts again at 0.
    gState.depth = 0;
    gState.levels[0].file = f;
    gState.levels[0].line = 0;
    gState.levels[0].name = name;
    gState.playing = true;
    gState.recording = false;
    gState.events = 0;
    SetMenuItems(false);
}

// Clearing the drawing before a playback: false when the user keeps it.
bool ReadyForPlayback(const std::string& title) {
    // The question is asked only when there is something to lose; an empty drawing goes straight
    // on.
    if (DocumentHasEntities()) {
        if (!ShowMessageBox(2, "Ok to delete current drawing data?", kTitle))
            return false;
        ClearDrawing();
    }
    if (gAppContext && Win_IsValidWindowIndex(gAppContext->activeWindow))
        Win_SetAppWindowTitle(gAppContext->activeWindow, title.c_str());
    Journal_Host().RedrawCurrentView();
    gState.last.Clear();
    // Input left over from before the start is dispatched now, so that it does not mix with the
    // journal's events.
    WaitUntilIdle();
    return true;
}

}  // namespace

void JournalHost::RedrawCurrentView() {
    if (gCurrentView)
        View_Env().ViewCommand(gCurrentView, 0);
}

void JournalHost::DefaultStartView() {
    View_Env().ViewsMenuItem(5);
    if (gCurrentView)
        View_Env().ViewCommand(gCurrentView, 27);
}

// The installed host is used while there is one, the default host otherwise. The host is held by
// plain pointer and not deleted here, so it must outlive its use.
JournalHost& Journal_Host() { return gHost ? *gHost : gDefaultHost; }

JournalHost* Journal_InstallHost(JournalHost* host) {
    // The earlier host is answered so that the caller can put it back; null brings the default
    // back.
    JournalHost* before = gHost;
    gHost = host;
    return before;
}

const char* Journal_CommandWord(int command) {
    return command >= 0 && command < kCommandCount ? kWords[command] : nullptr;
}

bool Journal_ReplayableMessage(int32_t message, int32_t parameter) {
    // These two marks in the parameter field decide alone, whatever the message is; the command
    // number of a menu record is checked in Journal_ParseLine.
    if (parameter == kJournalMenuRecord || parameter == kJournalRepaintRecord)
        return true;
    // Keys and characters; the system keys (Alt and F10) belong to the menu bar, whose own
    // commands are recorded as menu records.
    if (message >= w32::WM_KEYDOWN && message <= w32::WM_DEADCHAR)
        return true;
    if (message >= w32::WM_MOUSEFIRST && message <= w32::WM_MOUSELAST)
        return true;
    if (message == w32::WM_MOUSELEAVE)
        return true;
    // A command without a control (the edit fields' Tab and Enter).
    return message == w32::WM_COMMAND && parameter == 0;
}

std::string Journal_FormatEvent(const JournalRecord& r) {
    // Writes the order that Journal_ParseLine reads: window, parameter, message, time, wparam, x,
    // y, then the comment. The character travels in that comment, so its wording must match the
    // text searched for there.
    char comment[40] = " ";
    if (r.character)
        std::snprintf(comment, sizeof comment, "Keyboard hit, char=%c", r.character);
    char line[256];
    std::snprintf(line, sizeof line, "%ld %ld %ld %ld %ld  %ld %ld %s\n", static_cast<long>(r.window),
                  static_cast<long>(r.parameter), static_cast<long>(r.message),
                  static_cast<long>(r.time), static_cast<long>(r.wparam), static_cast<long>(r.x),
                  static_cast<long>(r.y), comment);
    return line;
}

JournalLine Journal_ParseLine(const std::string& text) {
    JournalLine out;
    if (text.size() > static_cast<size_t>(kJournalLineChars)) {
        out.kind = JournalLineKind::Refused;
        out.error = "the line is too long";
        return out;
    }
    // Seven numbers make an event line (an eighth means something else).
    long long v[8];
    int count = 0;
    const char* p = text.c_str();
    // Tries for an eighth number to tell the cases apart: "1 0 512 5 0 30 40" is an event, while
    // the same line with another number after it is searched for a command word instead.
    while (count < 8 && ParseInt(p, &v[count]))
        ++count;
    if (count == 7) {
        for (int i = 0; i < 7; ++i) {
            // Checked before the casts, which would otherwise turn a too large number into a
            // different valid one.
            if (!FitsInt32(v[i])) {
                out.kind = JournalLineKind::Refused;
                out.error = "a number is out of range";
                return out;
            }
        }
        JournalRecord& r = out.record;
        r.window = static_cast<int32_t>(v[0]);
        r.parameter = static_cast<int32_t>(v[1]);
        r.message = static_cast<int32_t>(v[2]);
        r.time = static_cast<int32_t>(v[3]);
        r.wparam = static_cast<int32_t>(v[4]);
        r.x = static_cast<int32_t>(v[5]);
        r.y = static_cast<int32_t>(v[6]);
        const char* hit = std::strstr(p, "Keyboard hit, char=");
        // "Keyboard hit, char=" is 19 characters long, so index 19 is the character itself, or the
        // closing zero when the line ends there.
        if (hit)
            r.character = hit[19];
        out.kind = JournalLineKind::Event;
        if (r.time == 0)
            return out;  // nothing to replay: read past
        // Coordinates must fit 16 bits. The menu record is tested before the general test, because
        // Journal_ReplayableMessage accepts every menu record without looking at its command
        // number.
        if (r.x < -32768 || r.x > 32767 || r.y < -32768 || r.y > 32767) {
            out.kind = JournalLineKind::Refused;
            out.error = "a point is out of range";
        } else if (r.parameter == kJournalMenuRecord && (r.message <= 0 || r.message > 0xFFFF)) {
            out.kind = JournalLineKind::Refused;
            out.error = "no such menu command";
        } else if (!Journal_ReplayableMessage(r.message, r.parameter)) {
            out.kind = JournalLineKind::Refused;
            out.error = "the message " + std::to_string(r.message) + " is not input";
        }
        return out;
    }
    // Up to six characters are never searched for a command: "DELAY:" is passed over, "DELAY:5"
    // with seven is read.
    if (text.size() <= 6)
        return out;
    for (int c = 0; c < kCommandCount; ++c) {
        // The first word of the table found in the line wins, wherever it stands, also within an
        // argument. Case matters.
        const size_t at = text.find(kWords[c]);
        if (at == std::string::npos)
            continue;
        out.kind = JournalLineKind::Command;
        out.command = c;
        // Tokens separated by ':'; the first holds the command word.
        std::string rest = text;
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r'))
            rest.pop_back();
        size_t start = 0;
        int index = -1;
        // Using <= gives one more round after a closing ':', so "NOTE:" has one empty argument,
        // while "REPAINT" has none.
        while (start <= rest.size()) {
            size_t stop = rest.find(':', start);
            if (stop == std::string::npos)
                stop = rest.size();
            if (stop - start > kTokenChars) {
                out.kind = JournalLineKind::Refused;
                out.error = "an argument is too long";
                return out;
            }
            if (index >= 0) {
                // At most four arguments are stored; index starts at -1 so that the piece with the
                // command word is checked for length but not kept.
                if (index >= 4) {
                    out.kind = JournalLineKind::Refused;
                    out.error = "too many arguments";
                    return out;
                }
                out.tokens[index] = rest.substr(start, stop - start);
            }
            ++index;
            start = stop + 1;
        }
        out.tokenCount = index;
        return out;
    }
    return out;
}

int Journal_PlayLine(JournalRecord* record) {
    // Answers 1 for an event, 0 at the end of the file, -1 for a line that was handled without an
    // event and -2 when playback was stopped by an error. The unsigned subtraction stays right
    // when the tick counter wraps; with a start of 1000 and a duration of 60, the note goes at the
    // first line read from tick 1061 on.
    if (gState.noteWindow > 0 && gState.noteDuration >= 0 &&
        Win_Ticks() - gState.noteStart > static_cast<uint32_t>(gState.noteDuration))
        RemoveNote();
    Level& level = gState.levels[gState.depth];
    if (!level.file)
        return 0;
    // Room for the longest line plus carriage return, line feed and closing zero.
    char buffer[kJournalLineChars + 3];
    if (!std::fgets(buffer, sizeof buffer, level.file))
        return 0;
    ++level.line;
    std::string text = buffer;
    // No line feed means either the end of the file or a line that overflowed the buffer; feof
    // tells them apart. The text is also empty when the line begins with a zero byte.
    if (text.empty() || text.back() != '\n') {
        if (std::feof(level.file))
            return 0;  // a last line without its line end is not run
        // Longer than a line may be: refused.
        StopWithError("Journal line " + std::to_string(level.line) + ": the line is too long.");
        return -2;
    }
    text.pop_back();
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    const JournalLine line = Journal_ParseLine(text);
    std::string why = line.error;
    bool ok = line.kind != JournalLineKind::Refused;
    if (ok && line.kind == JournalLineKind::Event) {
        // The caller may pass null to step over events. The point is remembered for a later NOTE
        // or TOOLTIP that gives none.
        if (record)
            *record = line.record;
        Wait(gState.delay);
        gState.lastX = line.record.x;
        gState.lastY = line.record.y;
        ++gState.events;
        return 1;
    }
    // Copied before the command runs, because a command may change the levels.
    const int lineNumber = level.line;
    if (ok && line.kind == JournalLineKind::Command)
        ok = RunCommand(line, &why);
    if (!ok) {
        StopWithError("Journal line " + std::to_string(lineNumber) + ": " + why + ".");
        return -2;
    }
    return -1;
}

bool Journal_NextEvent(JournalRecord* record) {
    // Runs through command lines until an event turns up. False does not always mean the end:
    // after a nested journal closes, playing stays on and the next call reads on in the outer one.
    if (!gState.playing)
        return false;
    if (Win_PeekEscape()) {
        gState.playing = false;
        EndCurrentFile(false);
        // Escape ends every level.
        while (gState.depth > 0)
            EndCurrentFile(false);
        gState.playing = false;
        SetMenuItems(true);
        Win_Beep();
        ShowMessageBox(1, kComplete, kTitle);
        return false;
    }
    for (;;) {
        const int got = Journal_PlayLine(record);
        if (got == 1)
            return true;
        // Playing is tested again because a command, or code it calls, may have ended playback.
        if (got == -2 || !gState.playing)
            return false;
        if (got == 0) {
            // The closing message appears only when the outermost file ends; the beep sounds for
            // nested ones as well.
            EndCurrentFile(true);
            Win_Beep();
            return false;
        }
    }
}

void Journal_RecordEvent(const JournalRecord& record) {
    if (!gState.recording)
        return;
    Level& level = gState.levels[gState.depth];
    // Compared with the previous event before that is replaced. A run of equal events makes one
    // line, and the same event after a different one is written again: A A B A gives A B A.
    const bool repeat = record.SameEvent(gState.last);
    gState.last = record;
    if (repeat || !level.file)
        return;
    const std::string line = Journal_FormatEvent(record);
    std::fputs(line.c_str(), level.file);
    // Written out after each event, so the journal is complete up to the last one even when the
    // program ends abruptly.
    std::fflush(level.file);
    ++gState.events;
}

bool Journal_RecordTo(const std::string& path) {
    if (gState.playing) {
        ShowMessageBox(1, "A journal is playing: it cannot be recorded now.", kTitle);
        return false;
    }
    // The redraw and the waiting input are dealt with before recording is turned on below, so they
    // stay out of a new journal.
    Journal_Host().RedrawCurrentView();
    gState.last.Clear();
    WaitUntilIdle();
    gState.recording = true;
    gState.playing = false;
    gState.events = 0;
    SetMenuItems(false);
    // Closes the file of a recording that is already running; the new one then takes its level. An
    // existing file at the path is emptied by "w+".
    CloseTop();
    gState.levels[gState.depth].file = std::fopen(path.c_str(), "w+");
    gState.levels[gState.depth].name = path;
    if (!gState.levels[gState.depth].file) {
        gState.recording = false;
        return false;
    }
    return true;
}

void Journal_StartRecording() {
    // Tested here as well as in Journal_RecordTo, so that no file name is asked for in vain.
    if (gState.playing) {
        // Recording while playing would record the journal's own events.
        ShowMessageBox(1, "A journal is playing: it cannot be recorded now.", kTitle);
        return;
    }
    FileSpec spec;
    if (!FDLG_GetSaveFileName(kJournalKind, &spec))
        return;
    char path[2 * kFileSpecTextSize];
    if (!spec.GetFullPath(path, sizeof path))
        return;
    Journal_RecordTo(path);
}

void Journal_Stop() {
    if (gState.playing) {
        // Cleared before the box opens, so that no further events are played behind it.
        gState.playing = false;
        ShowMessageBox(1, kComplete, kTitle);
    }
    gState.playing = false;
    gState.recording = false;
    // After a stop Journal_EventCount answers 0; a playback that runs to its end leaves its count.
    gState.events = 0;
    RemoveNote();
    CloseTop();
    if (gState.depth > 0)
        --gState.depth;
    SetMenuItems(true);
}

void Journal_StartPlayback() {
    if (gState.recording) {
        ShowMessageBox(1, "A journal is being recorded: stop it before playing one.", kTitle);
        return;
    }
    // CloseTop works on the level in depth, so depth walks through all of them and is set back to
    // 0 afterwards.
    for (int i = 0; i < kJournalDepth; ++i) {
        gState.depth = i;
        CloseTop();
    }
    gState.depth = 0;
    // A DELAY or NODELAY of an earlier journal does not carry over; Journal_PlayFile and
    // Journal_PlayText called directly keep the delay in force.
    gState.delay = 1;
    FileSpec spec;
    if (!FDLG_GetOpenFileName(&spec, kJournalKind))
        return;
    Journal_PlayFile(spec.name, spec.folder);
}

bool Journal_PlayFile(const std::string& name, const std::string& folder) {
    if (gState.recording)
        return false;
    if (!ReadyForPlayback(name))
        return false;
    // Set before the file is opened, since OpenJournal and the nested names of LOADJOURN and
    // LOADVS rely on it, with its closing '/'.
    gState.folder = folder;
    if (!gState.folder.empty() && gState.folder.back() != '/')
        gState.folder += '/';
    FILE* f = std::fopen((gState.folder + name).c_str(), "r");
    if (!f)
        f = OpenJournal(name);
    if (!f)
        return false;
    StartPlaying(f, name);
    return true;
}

bool Journal_PlayText(const std::string& text, const std::string& folder) {
    if (gState.recording)
        return false;
    if (!ReadyForPlayback("journal"))
        return false;
    gState.folder = folder;
    if (!gState.folder.empty() && gState.folder.back() != '/')
        gState.folder += '/';
    // A temporary file lets the text go through the same line reader as a journal on disk; it
    // vanishes when closed. The last line needs its line end, or it is not run.
    FILE* f = std::tmpfile();
    if (!f)
        return false;
    std::fwrite(text.data(), 1, text.size(), f);
    // Going back to the start is also required between writing to a stream and reading from it.
    std::rewind(f);
    StartPlaying(f, "journal");
    return true;
}

void Journal_Refuse(const std::string& why) {
    // For a caller that turns down an event it was given: the line named is the last one read on
    // the current level. Without a playback nothing happens.
    if (gState.playing)
        StopWithError("Journal line " + std::to_string(gState.levels[gState.depth].line) + ": " +
                      why + ".");
}

bool Journal_IsRecording() { return gState.recording; }
bool Journal_IsPlaying() { return gState.playing; }

bool Journal_TakeMenuChoice(int32_t* commandId) {
    JournalRecord record;
    // The event is taken from the journal either way; one that is not a menu choice is used up by
    // this call.
    if (!Journal_NextEvent(&record) || record.parameter != kJournalMenuRecord)
        return false;
    if (commandId)
        *commandId = record.message;
    return true;
}

void Journal_RecordMenuChoice(int32_t commandId, bool fromMenuBar) {
    // The command that starts a recording, chosen from the menu bar, is kept out of the journal.
    if (!gState.recording || (fromMenuBar && commandId == kJournalRecordCommand))
        return;
    JournalRecord r;
    r.parameter = kJournalMenuRecord;
    r.message = commandId;
    // Time 1 marks a choice from the menu bar, 0 any other; Journal_ParseLine reads past a record
    // whose time is 0.
    r.time = fromMenuBar ? 1 : 0;
    Journal_RecordEvent(r);
}

int32_t Journal_EventCount() { return gState.events; }
int32_t Journal_Delay() { return gState.delay; }
// Negative delays become 0, but the upper limit that the DELAY command sets is not applied here.
void Journal_SetDelay(int32_t delay) { gState.delay = delay < 0 ? 0 : delay; }

void Journal_Reset() {
    // The files are closed before the state is replaced, because a Level holds a plain FILE
    // pointer and overwriting it would leave the file open.
    for (int i = 0; i < kJournalDepth; ++i) {
        gState.depth = i;
        CloseTop();
    }
    gState = State();
}
