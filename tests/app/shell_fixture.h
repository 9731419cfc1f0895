// Fixture of the shell's tests: a headless UI session with a program tree (the shipped language
// file compiled into it), the window classes registered and, when asked, the application
// context and the frame with its MDI client.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "app/frame_window.h"
#include "shell/win_table.h"
#include "base/app_tree_fixture.h"
#include "base/log.h"
#include "common/layer_state.h"
#include "common/ui/session.h"
#include "document/document.h"
#include "files/doc_save.h"
#include "platform/w32/user.h"
#include "common/test_support.h"

namespace zdtest {

class ShellTest : public AppTreeTest {
protected:
    void SetUp() override {
        ResetProgramState();
        AppTreeTest::SetUp();
        ASSERT_TRUE(RegisterWindowClasses());
    }
    void TearDown() override {
        delete gAppContext;
        gAppContext = nullptr;
        delete gDocument;
        gDocument = nullptr;
        ResetProgramState();
        LogManager::Reset();
        AppTreeTest::TearDown();
    }

    // The shipped language file, compiled into the program tree.
    void InstallLanguage() {
        const std::string master =
            zdtest::SourceDir() + "/data/Strings/win/Master_Strings_English USA";
        std::filesystem::create_directories(Tree("Strings/win"));
        ASSERT_TRUE(IString_CompileFile(master, Tree("Strings/win/Strings_English USA.lng"),
                                        root + "report")
                        .compiled);
    }
    // The application context, a document and the frame, shown.
    void MakeFrame() {
        delete gAppContext;  // a fixture may have made one already
        gAppContext = new AppContext();
        Document_CreateActive();
        ASSERT_TRUE(CreateFrameWindow());
        w32::ShowWindow(Win_FrameWindow(), w32::SW_SHOW);
    }

    // Handles what is pending without waiting.
    static void PumpAllPending() { Win_PumpUntilIdle(); }
    // A native document of the open (empty) document, written into the test folder.
    std::string SaveDocument(const std::string& name) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(FILE_SaveDocumentAs(path, FILE_TYPE_NATIVE, FILE_SAVE_PLAIN)) << path;
        return path;
    }

    ui::Session session;
    ui::Driver& driver() { return session.driver(); }
};

}  // namespace zdtest
