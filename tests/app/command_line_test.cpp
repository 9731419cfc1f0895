// Tests of the command line: the files it names and the whole-word switches.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "links/iges_batch.h"

namespace {

// Checks how an argument list becomes a list of files and a pair of switches.
// ParseCommandLineFiles takes its arguments directly and fills the global gCmdLineFiles, while the
// two switch queries read what CommandLine_Set stored before. Both states outlive a test, so the
// fixture empties them after each one.
class CommandLine : public ::testing::Test {
protected:
    void TearDown() override {
        CmdLine_FreeFiles();
        CommandLine_Set({});
    }
    // Creates a one-byte file, since the tests look at names and counts and not at the content.
    std::string File(const std::string& name) {
        zdtest::WriteFileBytes(dir.file(name), "x");
        return dir.file(name);
    }
    zdtest::TempDir dir;
};

TEST_F(CommandLine, CollectsUpToTwentyFilesUntilTheFirstArgumentThatIsNone) {
    std::vector<std::string> many;
    for (int i = 0; i < 25; ++i)
        many.push_back(File("f" + std::to_string(i) + ".zd"));
    std::filesystem::create_directories(dir.file("folder"));
    struct Case {
        std::vector<std::string> args;
        size_t expected;
    };
    const std::vector<Case> cases = {
        {many, 20},
        {{many[0], many[1], dir.file("folder"), many[2]}, 2},
        // A path to nothing is taken, for the open to say the file is not there.
        {{many[0], dir.file("missing.zd"), many[1]}, 3},
        {{many[0], "missing-without-extension", many[1]}, 1},
        {{"HIDE", many[0]}, 0},
        {{}, 0},
    };
    // The list is not freed between rows, so the exact sizes also show that a parse replaces the
    // earlier result: 20 entries, then 2.
    for (const Case& c : cases) {
        ParseCommandLineFiles(c.args);
        EXPECT_EQ(gCmdLineFiles.size(), c.expected) << c.args.size();
    }
}

TEST_F(CommandLine, EntriesAreAbsoluteAndSplitIntoFolderAndName) {
    const std::string path = File("part.zd");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ParseCommandLineFiles({"part.zd"});
    // Restored before the ASSERT below, which would leave the test early and keep the whole
    // process in the temporary folder.
    std::filesystem::current_path(cwd);
    ASSERT_EQ(gCmdLineFiles.size(), 1u);
    EXPECT_EQ(gCmdLineFiles[0].folder + gCmdLineFiles[0].name, path);
    EXPECT_EQ(gCmdLineFiles[0].name, "part.zd");
    EXPECT_EQ(gCmdLineFiles[0].folder.back(), '/');
}

TEST_F(CommandLine, SwitchesCountOnlyAsWholeArguments) {
    struct Case {
        std::vector<std::string> args;
        bool hide;
        bool iges;
    };
    // The rows cover either letter case, a switch after a file name, and switch words that are
    // only part of a longer argument. Each row needs at least one argument, because the failure
    // message reads args[0].
    for (const Case& c : std::vector<Case>{{{"hideout.zd"}, false, false},
                                           {{"HIDE"}, true, false},
                                           {{"a.zd", "hide"}, true, false},
                                           {{"SaveToIgesAs", "a.zd", "a.igs"}, false, true},
                                           {{"/tmp/savetoigesas.zd"}, false, false}}) {
        CommandLine_Set(c.args);
        EXPECT_EQ(IGESX_HasHideArg(), c.hide) << c.args[0];
        EXPECT_EQ(IgesExport_SaveToIgesAs(), c.iges) << c.args[0];
    }
    // "hideout.zd" names a file and is collected as one.
    const std::string hideout = File("hideout.zd");
    ParseCommandLineFiles({hideout});
    EXPECT_EQ(gCmdLineFiles.size(), 1u);
}

}  // namespace
