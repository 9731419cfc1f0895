// Tests of the application log (line format, levels, scopes, sinks) and the report file.
#include "base/log.h"
#include "common/test_support.h"
#include "platform/plat/diag.h"
#include "platform/plat/services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// Collects formatted lines in memory.
class MemoryAppender : public Log::IAppender {
public:
    // The vector is borrowed, so it must outlive the sink that holds this appender. The default
    // threshold of 1 lets Trace records through.
    explicit MemoryAppender(std::vector<std::string>* lines, int32_t threshold = 1)
        : lines_(lines), threshold_(threshold) {}
    void SetLevel(int32_t level) override { threshold_ = level; }
    void Append(Log::IFormatter& formatter, const LogRecord& record) override {
        // A record passes when its level is at least the threshold: 2 drops Trace (1) and keeps
        // Info (2). Level 0 gets through only at threshold 0.
        if (threshold_ > record.level)
            return;
        std::ostringstream out;
        formatter.Format(out, record);
        lines_->push_back(out.str());
    }

private:
    std::vector<std::string>* lines_;
    int32_t threshold_;
};

// 5 March 2026, 07:08:09 UTC.
constexpr std::time_t kFixedTime = 1772694489;

// Gives every test a fresh log, a fixed clock and UTC, so whole lines can be compared with literal
// text. Tests move time by changing now_ and read what was logged from lines_.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lines show broken-down time, so the zone is fixed here; tzset makes the C library
        // take up the new value before the first record is formatted.
        setenv("TZ", "UTC", 1);
        tzset();
        LogManager::Reset();
        // The clock reads now_ at each call, so a test can change the time midway. It holds a
        // pointer to this fixture and must therefore be removed again in TearDown.
        Log::SetClock([this] { return now_; });
    }
    void TearDown() override {
        // Sinks write into lines_, a member of this fixture, so they are taken out of the log
        // before the fixture is destroyed.
        LogManager::Reset();
        Log::SetClock(nullptr);
        // Closes a report file that a test left open after a failed assertion; the next
        // LOGGER_StartLog would otherwise be refused.
        LOGGER_EndLog();
    }
    // Adds a memory sink and drops the "Session started." line it receives.
    void AddMemorySink(int32_t threshold = 1) {
        LogManager::Instance().AddSink(
            new Log::Sink(new MemoryAppender(&lines_, threshold), new Log::LineFormatter));
        // Also drops whatever was collected before, so a test that adds a second sink has to check
        // its earlier lines first.
        lines_.clear();
    }
    std::time_t now_ = kFixedTime;
    std::vector<std::string> lines_;
};

TEST_F(LogTest, AssertWritesTheExactRecord) {
    AddMemorySink();
    LOGGER_Assert("i_id<GetNumItems()", "C:\\src\\modeling\\base\\entlist.cpp", 12);
    ASSERT_EQ(lines_.size(), 1u);
    // The folder part of the path is cut off. File name and line number then form two nested
    // scopes, each closed by a backslash, and a colon and a tab part the scope path from the text.
    EXPECT_EQ(lines_[0],
              "05.03.2026.07:08:09:Error:entlist.cpp\\line 12\\:\ti_id<GetNumItems()\r\n");
}

TEST_F(LogTest, DateAndTimeFieldsAreZeroPadded) {
    // The offset is 3723 seconds after midnight, chosen so that day, month, hour, minute and
    // second are all single digits and each needs its zero.
    now_ = 946684800 + 3600 + 2 * 60 + 3;  // 1 Jan 2000, 01:02:03
    AddMemorySink();
    // A null file and line -1 open no scope, so the text follows the level name with no path,
    // colon or tab between.
    LOGGER_Message("x", nullptr, -1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "01.01.2000.01:02:03:Info:x\r\n");
}

TEST_F(LogTest, LevelsNamesAndThreshold) {
    struct Case {
        int32_t level;
        const char* expected;  // null: no line
    };
    // Levels 0 and 5 lie outside the named range. Their name is empty, which leaves two colons
    // side by side, but the record is still written.
    const Case cases[] = {
        {1, nullptr},
        {2, "05.03.2026.07:08:09:Info:t\r\n"},
        {3, "05.03.2026.07:08:09:Warning:t\r\n"},
        {4, "05.03.2026.07:08:09:Error:t\r\n"},
        {0, "05.03.2026.07:08:09::t\r\n"},
        {5, "05.03.2026.07:08:09::t\r\n"},
    };
    AddMemorySink(2);
    for (const Case& c : cases) {
        lines_.clear();
        // The sink made with threshold 2 would drop level 0, so it is replaced. The new one stays
        // for the level 5 row, which passes either threshold.
        if (c.level == 0)
            LogManager::Reset(), AddMemorySink(0);  // level 0 passes only threshold 0
        // The record carries its own time and goes straight to Dispatch, so neither the clock nor
        // the reporting functions take part.
        LogRecord record{c.level, kFixedTime, "t"};
        LogManager::Instance().Dispatch(record);
        if (c.expected) {
            ASSERT_EQ(lines_.size(), 1u) << c.level;
            EXPECT_EQ(lines_[0], c.expected);
        } else {
            EXPECT_TRUE(lines_.empty()) << c.level;
        }
    }
}

TEST_F(LogTest, ReportingFunctionsBuildScopeNames) {
    struct Case {
        void (*post)(const char*, const char*, int);
        const char* file;
        int line;
        const char* expected;
    };
    // The function names and the levels written differ by a step: LOGGER_Error posts a Warning,
    // and LOGGER_Assert posts an Error. File and line each add a scope only when given.
    const Case cases[] = {
        {LOGGER_Message, nullptr, 25, "Info:line 25\\:\tm"},
        {LOGGER_Message, "dir\\sub\\file.cpp", -1, "Info:file.cpp\\:\tm"},
        {LOGGER_Message, "plain.cpp", 3, "Info:plain.cpp\\line 3\\:\tm"},
        {LOGGER_Error, "a/b/c.cpp", 7, "Warning:c.cpp\\line 7\\:\tm"},
        {LOGGER_Assert, nullptr, -1, "Error:m"},
    };
    AddMemorySink();
    for (const Case& c : cases) {
        lines_.clear();
        c.post("m", c.file, c.line);
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(lines_[0], std::string("05.03.2026.07:08:09:") + c.expected + "\r\n");
    }
    // No scope is left behind.
    EXPECT_EQ(Log::TopScope(), nullptr);
    // Each reporting call opens scopes for its file and line. One left open would put its name in
    // front of every later record.
    EXPECT_EQ(Log::CurrentScope(), nullptr);
}

TEST_F(LogTest, NullTextPostsNothingAndTraceIsSilent) {
    AddMemorySink();
    LOGGER_Assert(nullptr, "f.cpp", 1);
    LOGGER_Message(nullptr, nullptr, -1);
    // The sink's threshold of 1 would let a Trace record through, so the silence comes from
    // LOGGER_Trace itself and not from the sink.
    LOGGER_Trace("never", "f.cpp", 1);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(LogTest, TraceInScopes) {
    AddMemorySink();
    // A category with neither file nor line opens no scope, so "Cat" does not appear. With a file
    // given, as in the next call, it becomes the outermost scope.
    LOGGER_TraceIn("Cat", "t", nullptr, -1);
    LOGGER_TraceIn("Cat", "t", "x/y.cpp", 4);
    LOGGER_TraceIn(nullptr, "t", nullptr, 9);
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[0], "05.03.2026.07:08:09:Trace:t\r\n");
    EXPECT_EQ(lines_[1], "05.03.2026.07:08:09:Trace:Cat\\y.cpp\\line 4\\:\tt\r\n");
    EXPECT_EQ(lines_[2], "05.03.2026.07:08:09:Trace:line 9\\:\tt\r\n");
}

TEST_F(LogTest, NestedScopesGiveThePathOutermostFirst) {
    AddMemorySink();
    {
        LogScope outer("IniReader:zdPrefs.ini");
        // The file scope opens inside the outer one and is gone when the call returns, so the two
        // records after it carry the outer name alone.
        LOGGER_Message("inner", "f.cpp", -1);
        outer.Warning("direct");
        // The free function takes its path from the scope that is open at the moment, just as the
        // call on the scope object does.
        Log::Error("free");
    }
    Log::Info("after");
    ASSERT_EQ(lines_.size(), 4u);
    EXPECT_EQ(lines_[0], "05.03.2026.07:08:09:Info:IniReader:zdPrefs.ini\\f.cpp\\:\tinner\r\n");
    EXPECT_EQ(lines_[1], "05.03.2026.07:08:09:Warning:IniReader:zdPrefs.ini\\:\tdirect\r\n");
    EXPECT_EQ(lines_[2], "05.03.2026.07:08:09:Error:IniReader:zdPrefs.ini\\:\tfree\r\n");
    EXPECT_EQ(lines_[3], "05.03.2026.07:08:09:Info:after\r\n");
}

TEST_F(LogTest, PlatformRecordsReachTheLogAtTheirLevelInsideTheOpenScope) {
    AddMemorySink();
    plat::Diag(plat::DiagLevel::Trace, "trace");
    plat::Diag(plat::DiagLevel::Info, "info");
    {
        LogScope scope("Printing");
        plat::Diag(plat::DiagLevel::Warning, "warning");
    }
    plat::Diag(plat::DiagLevel::Error, "error");
    // A refusal of the platform's own services arrives the same way.
    EXPECT_FALSE(plat::DeleteFileOrTree("/etc/passwd"));
    // Four records posted directly and one from the refused deletion. The first is a Trace record,
    // so the sink needs its default threshold of 1 for this count.
    ASSERT_EQ(lines_.size(), 5u);
    EXPECT_EQ(lines_[0], "05.03.2026.07:08:09:Trace:trace\r\n");
    EXPECT_EQ(lines_[1], "05.03.2026.07:08:09:Info:info\r\n");
    EXPECT_EQ(lines_[2], "05.03.2026.07:08:09:Warning:Printing\\:\twarning\r\n");
    EXPECT_EQ(lines_[3], "05.03.2026.07:08:09:Error:error\r\n");
    EXPECT_EQ(lines_[4], "05.03.2026.07:08:09:Warning:Refused to delete outside the program's "
                         "folders: /etc/passwd\r\n");
}

TEST_F(LogTest, NewSinkStartsWithSessionStartedAtCreationTime) {
    LogManager::Instance();  // created at kFixedTime
    // Moves the clock after the manager exists. A start record stamped when a sink is added would
    // read 07:09:10; both sinks must show 07:08:09.
    now_ = kFixedTime + 61;
    // Locals, so they are gone before TearDown runs. That is why the log is reset at the end of
    // the test itself.
    std::vector<std::string> first, second;
    LogManager::Instance().AddSink(new Log::Sink(new MemoryAppender(&first), new Log::LineFormatter));
    LOGGER_Message("one", nullptr, -1);
    LogManager::Instance().AddSink(new Log::Sink(new MemoryAppender(&second), new Log::LineFormatter));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "05.03.2026.07:08:09:Info:Session started.\r\n");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], "05.03.2026.07:08:09:Info:Session started.\r\n");
    EXPECT_EQ(first.size(), 2u);  // the start record went to the new sink only
    LogManager::Reset();          // the sinks write into the vectors above
}

TEST_F(LogTest, FileAppenderWritesCrlfLinesAndSessionClosed) {
    zdtest::TempDir dir;
    std::string path = dir.file("AppLog.log");
    // The file exists beforehand, so the final comparison also shows that opening it discards the
    // old contents.
    zdtest::WriteFileBytes(path, "old contents that must go\n");
    auto* appender = new Log::FileAppender(path, 2);
    ASSERT_TRUE(appender->IsOpen());
    LogManager::Instance().AddSink(new Log::Sink(appender, new Log::LineFormatter));
    LOGGER_TraceIn(nullptr, "dropped", nullptr, -1);
    Log::Info("kept");
    // Line breaks inside the text are widened to CRLF as well. The text ends in one of its own and
    // the formatter adds another, which gives the empty line in the expected file.
    Log::Warning("two\nlines\n");
    // The reset must come before the file is read, since it makes the appender write its "Session
    // Closed." line.
    LogManager::Reset();
    EXPECT_EQ(zdtest::ReadFileBytes(path), "05.03.2026.07:08:09:Info:Session started.\r\n"
                                           "05.03.2026.07:08:09:Info:kept\r\n"
                                           "05.03.2026.07:08:09:Warning:two\r\nlines\r\n\r\n"
                                           "05.03.2026.07:08:09:Info:Session Closed.\r\n");
}

TEST_F(LogTest, FileAppenderOnAMissingFolderIsNotOpen) {
    zdtest::TempDir dir;
    // The appender does not create the folder. It stays usable as an object, and appending to it
    // has no effect.
    Log::FileAppender appender(dir.file("missing/AppLog.log"), 2);
    EXPECT_FALSE(appender.IsOpen());
    LogRecord record{4, kFixedTime, "x"};
    Log::LineFormatter formatter;
    appender.Append(formatter, record);  // writes nowhere, reports nothing
}

TEST_F(LogTest, ClosedFileAppenderWritesNothingMore) {
    zdtest::TempDir dir;
    std::string path = dir.file("AppLog.log");
    auto* appender = new Log::FileAppender(path, 2);
    LogManager::Instance().AddSink(new Log::Sink(appender, new Log::LineFormatter));
    // The start record was written when the sink was added, so it is in the file already. After
    // this call neither the Error record nor a closing line may follow, although the sink is still
    // part of the log.
    appender->Close();
    Log::Error("after close");
    EXPECT_EQ(zdtest::ReadFileBytes(path), "05.03.2026.07:08:09:Info:Session started.\r\n");
}

TEST_F(LogTest, FileNameOf) {
    EXPECT_EQ(Log::FileNameOf("a\\b\\c.cpp"), "c.cpp");
    // The last separator of either kind counts, even when both are mixed in one path. A path that
    // ends in one has an empty file name.
    EXPECT_EQ(Log::FileNameOf("a/b\\c/d.cpp"), "d.cpp");
    EXPECT_EQ(Log::FileNameOf("plain"), "plain");
    EXPECT_EQ(Log::FileNameOf("dir/"), "");
}

TEST_F(LogTest, ReportFileLifecycle) {
    zdtest::TempDir dir;
    AddMemorySink();
    std::string path = dir.file("Import.txt");
    // Writing with no report open returns false and posts nothing to the log, which the count of
    // one record further down relies on.
    EXPECT_FALSE(MSGLOG_Write("nothing open"));
    EXPECT_FALSE(LOGGER_LogWritten());
    ASSERT_TRUE(LOGGER_StartLog(path));
    // Starting a report is not enough; LOGGER_LogWritten turns true with the first text written to
    // it.
    EXPECT_FALSE(LOGGER_LogWritten());

    // A second start keeps the first file and reports one Error record.
    EXPECT_FALSE(LOGGER_StartLog(dir.file("other.txt")));
    ASSERT_EQ(lines_.size(), 1u);
    // The number after "line" is left out of the comparison, so edits to log.cpp do not break the
    // test.
    EXPECT_NE(lines_[0].find(":Error:log.cpp\\line "), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find("\tCannot start a log file. Use LOGGER_EndLog() to close previous "
                             "log file.\r\n"),
              std::string::npos);

    // No line end is added between writes: "first " and "second" share a line. The newline inside
    // the second text is written as CRLF.
    EXPECT_TRUE(MSGLOG_Write("first "));
    EXPECT_TRUE(MSGLOG_Write("second\nthird"));
    EXPECT_TRUE(LOGGER_LogWritten());
    EXPECT_TRUE(LOGGER_EndLog());
    // A second end has nothing to close and returns false. Ending the report also clears the
    // written state, so the next one starts afresh.
    EXPECT_FALSE(LOGGER_EndLog());
    EXPECT_FALSE(LOGGER_LogWritten());
    EXPECT_EQ(zdtest::ReadFileBytes(path), "first second\r\nthird");
}

TEST_F(LogTest, ReportFileThatCannotBeOpened) {
    zdtest::TempDir dir;
    AddMemorySink();
    std::string path = dir.file("no/such/folder.txt");
    EXPECT_FALSE(LOGGER_StartLog(path));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("\tFile: " + path + "Cannot be opened for writing. Canceling logging..."),
              std::string::npos)
        << lines_[0];
    // The failed start leaves no report open, so a write is refused just as it is before any
    // start.
    EXPECT_FALSE(MSGLOG_Write("x"));
}

} // namespace
