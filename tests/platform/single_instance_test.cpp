// Single instance: a second process forwards its files in order, malformed records are
// refused, a connection hands over a bounded number of records, a file name cannot forge a
// log line, a lock left by a dead process is recovered, switches match whole words.
#include "common/test_support.h"
#include "platform/plat/diag.h"
#include "platform/plat/single_instance.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using plat::InstanceRecord;
using plat::SingleInstance;

// Runs the helper process with the arguments and answers its exit code (-1: did not run).
int RunHelper(const std::vector<std::string>& args) {
    std::vector<std::string> all{ZD_INSTANCE_HELPER};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The helper's Qt wants a private runtime folder: the test's own folder.
    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0)
            env_s.push_back(*e);
    env_s.push_back("XDG_RUNTIME_DIR=" + args.at(1));
    std::vector<char*> env;
    for (std::string& e : env_s)
        env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Serves the first instance until `count` records arrived or about 5 s passed.
void PollFor(SingleInstance& first, const std::vector<InstanceRecord>& got, size_t count) {
    for (int i = 0; i < 50 && got.size() < count; ++i)
        first.Poll(100);
}

TEST(SingleInstance, ASecondProcessForwardsItsFilesInOrder) {
    zdtest::TempDir dir;
    const std::string a = dir.file("a.zd"), b = dir.file("b c.zd");
    zdtest::WriteFileBytes(a, "a");
    zdtest::WriteFileBytes(b, "b");
    SingleInstance first("zandor", dir.path().string());
    ASSERT_EQ(first.Start({}), SingleInstance::Role::First);
    std::vector<InstanceRecord> got;
    first.SetHandler([&](const InstanceRecord& r) { got.push_back(r); });

    // The helper waits for the server while we are not serving: connecting succeeds from the
    // listen backlog and the bytes stay queued until we poll.
    EXPECT_EQ(RunHelper({"forward", dir.path().string(), "zandor", a, b, dir.file("missing.zd")}), 0);
    // A missing file is handed over too: the first instance tells the user it is not there.
    PollFor(first, got, 3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, InstanceRecord::Open);
    EXPECT_EQ(got[0].path, a);
    EXPECT_EQ(got[1].path, b);
    EXPECT_EQ(got[2].path, dir.file("missing.zd"));

    // No files: the first instance is asked to come to the front.
    got.clear();
    EXPECT_EQ(RunHelper({"forward", dir.path().string(), "zandor"}), 0);
    PollFor(first, got, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, InstanceRecord::Activate);
    EXPECT_EQ(first.Refused(), 0);
}

TEST(SingleInstance, MalformedRecordsAreRefused) {
    zdtest::TempDir dir;
    const std::string good = dir.file("good.zd");
    zdtest::WriteFileBytes(good, "g");
    SingleInstance first("zandor", dir.path().string());
    ASSERT_EQ(first.Start({}), SingleInstance::Role::First);
    std::vector<InstanceRecord> got;
    first.SetHandler([&](const InstanceRecord& r) { got.push_back(r); });

    auto hex = [](const std::string& bytes) {
        static const char* digits = "0123456789abcdef";
        std::string out;
        for (unsigned char c : bytes) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    };
    const std::string folder = dir.path().string();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"relative path", plat::EncodeInstanceRecord({InstanceRecord::Open, "good.zd"})},
        {"a folder", plat::EncodeInstanceRecord({InstanceRecord::Open, folder})},
        {"unknown kind", std::string("X\0\0\0\0", 5)},
        {"length over 4 KB", std::string("O\0\0\x10\x01", 5) + std::string(4097, 'a')},
        {"NUL inside", plat::EncodeInstanceRecord({InstanceRecord::Open, good + std::string(1, '\0')})},
    };
    int refused = 0;
    for (const auto& c : cases) {
        // A sound record after the bad one on the same connection is never delivered.
        const std::string bytes = c.bytes + plat::EncodeInstanceRecord({InstanceRecord::Open, good});
        EXPECT_EQ(RunHelper({"raw", folder, "zandor", hex(bytes)}), 0) << c.what;
        for (int i = 0; i < 50 && first.Refused() == refused; ++i)
            first.Poll(100);
        EXPECT_EQ(first.Refused(), ++refused) << c.what;
    }
    EXPECT_TRUE(got.empty());
    // The server still serves sound records afterwards.
    EXPECT_EQ(RunHelper({"raw", folder, "zandor",
                         hex(plat::EncodeInstanceRecord({InstanceRecord::Open, good}))}), 0);
    PollFor(first, got, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, good);
}

// The records of a connection, fed as they arrive: whole at once or a byte at a time, the
// same records come out; the first refused record or a record past the bound ends the
// connection, and nothing after it is taken.
TEST(SingleInstance, ARecordReaderTakesWholeRecordsUpToTheBound) {
    zdtest::TempDir dir;
    const std::string good = dir.file("good.zd");
    zdtest::WriteFileBytes(good, "g");
    const std::string one = plat::EncodeInstanceRecord({InstanceRecord::Open, good});
    const std::string front = plat::EncodeInstanceRecord({InstanceRecord::Activate, ""});
    auto feed = [](const std::string& bytes, size_t chunk, plat::InstanceRecordReader* reader) {
        std::vector<InstanceRecord> out;
        for (size_t at = 0; at < bytes.size(); at += chunk)
            reader->Feed(bytes.data() + at, std::min(chunk, bytes.size() - at), &out);
        return out;
    };
    for (size_t chunk : {size_t(1), size_t(7), size_t(100000)}) {
        SCOPED_TRACE(chunk);
        plat::InstanceRecordReader reader;
        const std::vector<InstanceRecord> got = feed(front + one + one, chunk, &reader);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].kind, InstanceRecord::Activate);
        EXPECT_EQ(got[2].path, good);
        EXPECT_FALSE(reader.Dropped());

        std::string many;
        for (int i = 0; i < plat::kInstanceRecordsPerConnection + 10; ++i)
            many += one;
        plat::InstanceRecordReader flooded;
        EXPECT_EQ(feed(many, chunk, &flooded).size(), size_t(plat::kInstanceRecordsPerConnection));
        EXPECT_TRUE(flooded.Dropped());

        plat::InstanceRecordReader refused;
        const std::string bad = plat::EncodeInstanceRecord({InstanceRecord::Open, "relative.zd"});
        EXPECT_EQ(feed(one + bad + one, chunk, &refused).size(), 1u);
        EXPECT_TRUE(refused.Dropped());
        EXPECT_FALSE(refused.Feed(one.data(), one.size(), nullptr));
    }
}

// A connection that sends more records than a second start ever does hands over the first
// ones and is dropped; the server goes on serving.
TEST(SingleInstance, AFloodOfRecordsIsBounded) {
    zdtest::TempDir dir;
    const std::string good = dir.file("good.zd");
    zdtest::WriteFileBytes(good, "g");
    SingleInstance first("zandor", dir.path().string());
    ASSERT_EQ(first.Start({}), SingleInstance::Role::First);
    std::vector<InstanceRecord> got;
    first.SetHandler([&](const InstanceRecord& r) { got.push_back(r); });
    std::string hex;
    for (int i = 0; i < 5 * plat::kInstanceRecordsPerConnection; ++i)
        for (unsigned char c : plat::EncodeInstanceRecord({InstanceRecord::Open, good})) {
            static const char* digits = "0123456789abcdef";
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
    EXPECT_EQ(RunHelper({"raw", dir.path().string(), "zandor", hex}), 0);
    for (int i = 0; i < 50 && first.Refused() == 0; ++i)
        first.Poll(100);
    EXPECT_EQ(first.Refused(), 1);
    EXPECT_EQ(got.size(), size_t(plat::kInstanceRecordsPerConnection));
    got.clear();
    EXPECT_EQ(RunHelper({"forward", dir.path().string(), "zandor", good}), 0);
    PollFor(first, got, 1);
    EXPECT_EQ(got.size(), 1u);
}

// A file name handed over may hold line breaks; where it goes into a diagnostic record it is
// escaped, so it cannot end the record's line in the log and forge the next one.
TEST(SingleInstance, AFileNameCannotForgeALogLine) {
    struct Capture : plat::DiagSink {
        std::vector<std::string> texts;
        void Post(plat::DiagLevel, const std::string& text) override { texts.push_back(text); }
    } capture;
    plat::DiagSink* before = plat::InstallDiagSink(&capture);
    zdtest::TempDir dir;
    // A folder of that name: a path that is there but is no regular file is refused, with the
    // name in the reason.
    const std::string forged = dir.file("folder.zd\n05.03.2026.07:08:09:Error:forged\r");
    ASSERT_TRUE(std::filesystem::create_directory(forged));
    const std::string why = plat::CheckInstanceRecord({InstanceRecord::Open, forged});
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find_first_of("\r\n"), std::string::npos) << why;
    EXPECT_NE(why.find("folder.zd\\n05.03.2026"), std::string::npos) << why;
    // Sent to a running instance, it is refused with a record of one line.
    SingleInstance first("zandor", dir.path().string());
    ASSERT_EQ(first.Start({}), SingleInstance::Role::First);
    std::string hex;
    for (unsigned char c : plat::EncodeInstanceRecord({InstanceRecord::Open, forged})) {
        static const char* digits = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    EXPECT_EQ(RunHelper({"raw", dir.path().string(), "zandor", hex}), 0);
    for (int i = 0; i < 50 && first.Refused() == 0; ++i)
        first.Poll(100);
    plat::InstallDiagSink(before);
    EXPECT_EQ(first.Refused(), 1);
    ASSERT_FALSE(capture.texts.empty());
    for (const std::string& text : capture.texts)
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    // The escapes themselves: line breaks and control characters, a tab kept.
    EXPECT_EQ(plat::LogSafeText(std::string("a\nb\rc\x07\td\x7F", 9)), "a\\nb\\rc\\x07\td\\x7F");
    EXPECT_EQ(plat::LogSafeText("plain /path/ü.zd"), "plain /path/ü.zd");
}

TEST(SingleInstance, ALockLeftByADeadProcessIsRecovered) {
    zdtest::TempDir dir;
    ASSERT_EQ(RunHelper({"crash", dir.path().string(), "zandor"}), 0);
    ASSERT_TRUE(std::filesystem::exists(dir.file("zandor.lock")));
    SingleInstance first("zandor", dir.path().string());
    EXPECT_EQ(first.Start({}), SingleInstance::Role::First);
    // And a second start now reaches this one.
    std::vector<InstanceRecord> got;
    first.SetHandler([&](const InstanceRecord& r) { got.push_back(r); });
    EXPECT_EQ(RunHelper({"forward", dir.path().string(), "zandor"}), 0);
    PollFor(first, got, 1);
    EXPECT_EQ(got.size(), 1u);
}

TEST(SingleInstance, SwitchesMatchWholeWordsOnly) {
    const struct {
        std::vector<std::string> args;
        bool hide;
    } cases[] = {
        {{"HIDE"}, true},   {{"-hide"}, true},        {{"/Hide"}, true}, {{"--HIDE"}, true},
        {{"hideout.zd"}, false}, {{"/tmp/hide"}, false}, {{"-hidden"}, false},
        {{"x.zd", "-HIDE"}, true}, {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::HasSwitchArgument(c.args, "HIDE"), c.hide)
            << (c.args.empty() ? std::string("(none)") : c.args.back());
}

}  // namespace
