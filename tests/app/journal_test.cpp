// The event journal's lines, its recorder and its player without the program around them: the
// reading of event and command lines, the written text, repeats, delays on the fake clock,
// nested journals, and the refusal of hostile lines.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/scripted_alerts.h"
#include "platform/w32/user.h"
#include "shell/event_pump.h"
#include "shell/journal.h"
#include "shell_fixture.h"

namespace {

using zdtest::ShellTest;

// Reads through a fresh stream, so it returns only what has already reached the file. A file that
// cannot be opened gives an empty string, and the caller's comparison then fails.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One line and what the parser must make of it. A null command means that neither the command word
// nor the token count is checked, so the 0 in those rows asserts nothing.
struct ParseCase {
    const char* line;
    JournalLineKind kind;
    const char* command;  // the command word, for command lines
    int tokens;
};

TEST(JournalLines, EventAndCommandLinesAreToldApartAsWritten) {
    const ParseCase cases[] = {
        {"1 513 513 100 1  10 20  ", JournalLineKind::Event, nullptr, 0},
        {"1 0 258 100 97  10 20 Keyboard hit, char=a", JournalLineKind::Event, nullptr, 0},
        // An eighth number is no event; without a command word the line is skipped.
        {"1 2 3 4 5 6 7 8 x", JournalLineKind::Skipped, nullptr, 0},
        {"1 2 3 4 5 6 7 8 DELAY:3", JournalLineKind::Command, "DELAY", 1},
        {"abc", JournalLineKind::Skipped, nullptr, 0},
        {"just words here", JournalLineKind::Skipped, nullptr, 0},
        {"WINDOWNOTE:10 10 200 60:-100:Hello/World", JournalLineKind::Command, "WINDOWNOTE", 3},
        {"NOTE:-1 40:100:Centred", JournalLineKind::Command, "NOTE", 3},
        {"NODELAY", JournalLineKind::Command, "NODELAY", 0},
        {"RESTOREDELAY", JournalLineKind::Command, "RESTOREDELAY", 0},
        {"LOADJOURN:inner.mj", JournalLineKind::Command, "LOADJOURN", 1},
        // Read past (time 0), whatever its message.
        {"1 0 275 0 0  0 0  ", JournalLineKind::Event, nullptr, 0},
        // Refused: a timer (its parameter is a procedure), a point or a number out of range,
        // a menu command that cannot be, an over-long argument or line.
        {"1 0 275 5 0  0 0  ", JournalLineKind::Refused, nullptr, 0},
        {"1 0 12 5 0  0 0  ", JournalLineKind::Refused, nullptr, 0},
        {"1 0 260 5 18  0 0  ", JournalLineKind::Refused, nullptr, 0},
        {"1 0 512 5 0  99999 0  ", JournalLineKind::Refused, nullptr, 0},
        {"1 99999999999 512 5 0  0 0  ", JournalLineKind::Refused, nullptr, 0},
        {"0 22226 0 1 0  0 0  ", JournalLineKind::Refused, nullptr, 0},
    };
    // The trace names the failing line, and the parser's own error text is printed when the kind
    // differs. Only the kind is checked for event rows; their fields are checked after the loop.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        const JournalLine line = Journal_ParseLine(c.line);
        EXPECT_EQ(line.kind, c.kind) << line.error;
        if (c.command) {
            EXPECT_STREQ(Journal_CommandWord(line.command), c.command);
            EXPECT_EQ(line.tokenCount, c.tokens);
        }
    }
    // The numbers stand in the order window, parameter, message, time, wparam, x, y: here 1, 0,
    // 258, 100, 97, 10, 20. The character comes from the text after them and agrees with wparam,
    // since 97 is 'a'.
    const JournalLine event = Journal_ParseLine("1 0 258 100 97  10 20 Keyboard hit, char=a");
    EXPECT_EQ(event.record.window, 1);
    EXPECT_EQ(event.record.message, 258);
    EXPECT_EQ(event.record.time, 100);
    EXPECT_EQ(event.record.wparam, 97);
    EXPECT_EQ(event.record.x, 10);
    EXPECT_EQ(event.record.y, 20);
    EXPECT_EQ(event.record.character, 'a');
    EXPECT_EQ(Journal_ParseLine("NOTE:-1 40:100:Centred").tokens[2], "Centred");
    // Two length limits: a whole line of 600 digits, then a known command whose argument alone is
    // 100 characters long. Both must be refused, not cut short.
    EXPECT_EQ(Journal_ParseLine(std::string(600, '1')).kind, JournalLineKind::Refused);
    EXPECT_EQ(Journal_ParseLine("LOADVS:" + std::string(100, 'a')).kind,
              JournalLineKind::Refused);
}

// Ties the writer to the parser: the exact text is fixed first, spaces included, then parsed back.
// A change to the written layout has to be made on both sides.
TEST(JournalLines, WrittenEventsReadBackAsTheyWere) {
    JournalRecord r;
    r.window = 3;
    r.parameter = 1310730;
    r.message = 513;
    r.time = 4000;
    r.wparam = 1;
    r.x = 10;
    r.y = 20;
    EXPECT_EQ(Journal_FormatEvent(r), "3 1310730 513 4000 1  10 20  \n");
    r.message = 258;
    r.wparam = 'q';
    r.character = 'q';
    const std::string text = Journal_FormatEvent(r);
    EXPECT_EQ(text, "3 1310730 258 4000 113  10 20 Keyboard hit, char=q\n");
    // The written text ends with a newline, which is cut off because the parser is given a line
    // without its end.
    const JournalLine back = Journal_ParseLine(text.substr(0, text.size() - 1));
    ASSERT_EQ(back.kind, JournalLineKind::Event);
    EXPECT_TRUE(back.record.SameEvent(r));
    EXPECT_EQ(back.record.time, r.time);
}

// Plays and records against the fixture's fake clock and scripted message boxes. The journal's
// state outlives a single call, so it is reset after each test, before the base fixture is taken
// down.
class JournalPlayer : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MSGBOX_Reset();
    }
    void TearDown() override {
        Journal_Reset();
        ShellTest::TearDown();
    }
    // The next event's wait on the fake clock, in ms; -1 when there was none.
    int64_t NextEventWait() {
        // Journal_NextEvent moves the fake clock by the delay before it hands over an event, so
        // the difference is the wait. A result of 0 is an event without delay, while -1 is no
        // event at all; the latter can also come while a journal is still playing.
        const uint64_t before = session.clock().NowMs();
        JournalRecord r;
        if (!Journal_NextEvent(&r))
            return -1;
        return static_cast<int64_t>(session.clock().NowMs() - before);
    }
};

// The move at time 100 is written, its copy at 116 is dropped, and the one with x changed to 6 is
// written although its time is still 116. That leaves two events from three calls.
TEST_F(JournalPlayer, RepeatedEventsThatDifferOnlyInTimeAreWrittenOnce) {
    const std::string path = root + "rec.mj";
    ASSERT_TRUE(Journal_RecordTo(path));
    JournalRecord move;
    move.window = 2;
    move.message = 512;
    move.time = 100;
    move.x = 5;
    Journal_RecordEvent(move);
    move.time = 116;
    Journal_RecordEvent(move);
    move.x = 6;
    Journal_RecordEvent(move);
    EXPECT_EQ(Journal_EventCount(), 2);
    // Written and flushed at once, before the recording stops.
    EXPECT_EQ(ReadAll(path), "2 0 512 100 0  5 0  \n2 0 512 116 0  6 0  \n");
    Journal_Stop();
    EXPECT_FALSE(Journal_IsRecording());
}

TEST_F(JournalPlayer, DelaysWaitOnTheClockAndALastLineWithoutItsEndIsNotRun) {
    // A delay counts tens of milliseconds, so DELAY:50 gives 500. NODELAY brings the wait to 0
    // without losing the 50, which RESTOREDELAY brings back for the third event.
    ASSERT_TRUE(Journal_PlayText("DELAY:50\n0 0 0 0 0  0 0  \nNODELAY\n0 0 0 0 0  1 1  \n"
                                 "RESTOREDELAY\n0 0 0 0 0  2 2  \nDELAY:7"));
    EXPECT_TRUE(Journal_IsPlaying());
    EXPECT_EQ(NextEventWait(), 500);
    EXPECT_EQ(NextEventWait(), 0);
    EXPECT_EQ(NextEventWait(), 500);
    EXPECT_EQ(NextEventWait(), -1);
    EXPECT_FALSE(Journal_IsPlaying());
    EXPECT_EQ(Journal_Delay(), 50) << "the unterminated DELAY:7 was not run";
    EXPECT_EQ(MessageBox_LastText(), "Journal Playback Complete!");
    EXPECT_EQ(MessageBox_LastTitle(), "Journal");
}

TEST_F(JournalPlayer, NestedJournalsPlayInsideTheOuterOneAndNestOnlySoDeep) {
    // The temporary stream closes at the end of the statement, so the inner journal is complete on
    // disk before playback opens it.
    std::ofstream(root + "inner.mj") << "DELAY:9\n0 0 0 0 0  4 4  \n";
    ASSERT_TRUE(Journal_PlayText("LOADJOURN:inner.mj\n0 0 0 0 0  5 5  \n", root));
    EXPECT_EQ(NextEventWait(), 90) << "the inner journal's event";
    // The end of an inner journal is reported once as no event while playback goes on, so a caller
    // must ask Journal_IsPlaying before taking -1 for the end. The delay is shared: DELAY:9 set
    // inside still makes the outer event wait 90 ms.
    EXPECT_EQ(NextEventWait(), -1) << "the inner journal ends once";
    EXPECT_TRUE(Journal_IsPlaying());
    EXPECT_EQ(NextEventWait(), 90) << "the outer journal goes on";
    EXPECT_EQ(NextEventWait(), -1);
    EXPECT_FALSE(Journal_IsPlaying());

    // A journal that loads itself stops at the deepest level with a message.
    std::ofstream(root + "self.mj") << "LOADJOURN:self.mj\n";
    MSGBOX_Reset();
    // Starting succeeds; the nesting limit is only met when the next event is asked for. That one
    // call descends through the levels and ends the whole playback, not just the innermost
    // journal.
    ASSERT_TRUE(Journal_PlayFile("self.mj", root));
    EXPECT_EQ(NextEventWait(), -1);
    EXPECT_FALSE(Journal_IsPlaying());
    EXPECT_EQ(MessageBox_LastText(), "Journal line 1: journals nest too deep.");
}

TEST_F(JournalPlayer, CommandLinesNamingFilesOutsideTheJournalOrNotDocumentsAreRefused) {
    // The journal's folder is sub, one level below root. notes.txt really exists there, so its
    // refusal is about its type and not about a missing file.
    std::filesystem::create_directories(root + "sub");
    std::ofstream(root + "sub/notes.txt") << "text\n";
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"LOADVS:../elsewhere.zd", "only files beside the journal may be named"},
        {"LOADVS:/etc/passwd", "only files beside the journal may be named"},
        {"LOADVS:sub/../../x.zd", "only files beside the journal may be named"},
        {"LOADVS:notes.txt", "only documents can be loaded"},
        {"LOADVS:missing.zd", "no such file"},
        {"LOADJOURN:/etc/passwd", "only files beside the journal may be named"},
        {"LOADJOURN:sub", "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        MSGBOX_Reset();
        ASSERT_TRUE(Journal_PlayText(std::string("0 0 0 0 0  0 0  \n") + c.line +
                                         "\n0 0 0 0 0  1 1  \n",
                                     root + "sub/"));
        EXPECT_NE(NextEventWait(), -1) << "the line before is played";
        EXPECT_EQ(NextEventWait(), -1);
        EXPECT_FALSE(Journal_IsPlaying());
        EXPECT_EQ(MessageBox_LastText(), std::string("Journal line 2: ") + c.why + ".");
    }
}

TEST_F(JournalPlayer, RecordingIsRefusedWhilePlayingAndEscapeEndsPlayback) {
    MakeFrame();
    ASSERT_TRUE(Journal_PlayText("0 0 0 0 0  0 0  \n0 0 0 0 0  1 1  \n"));
    // Both ways into recording are tried during playback: the first refuses with a message, the
    // second by returning false. Neither may disturb the journal being played.
    Journal_StartRecording();
    EXPECT_FALSE(Journal_IsRecording());
    EXPECT_TRUE(Journal_IsPlaying());
    EXPECT_NE(MessageBox_LastText().find("cannot be recorded"), std::string::npos);
    EXPECT_FALSE(Journal_RecordTo(root + "no.mj"));

    // The key waits in the frame window's queue until the next event is asked for. Playback then
    // ends with both events unplayed, and with the same message as a journal that ran to its end.
    w32::PostMessageA(Win_FrameWindow(), w32::WM_KEYDOWN, w32::VK_ESCAPE, 0);
    EXPECT_EQ(NextEventWait(), -1);
    EXPECT_FALSE(Journal_IsPlaying());
    EXPECT_EQ(MessageBox_LastText(), "Journal Playback Complete!");
}

}  // namespace
