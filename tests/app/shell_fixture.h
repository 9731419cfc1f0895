// Fixture of the shell's tests: a headless UI session with a program tree (the shipped language
// file compiled into it), the window classes of the rungs the suite links registered and, when
// asked, the application context and the frame with its MDI client (a stand-in below the
// display).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shell/app_context.h"
#include "shell/event_pump.h"
#ifdef ZD_TEST_HAS_DISPLAY
#include "display/frame_window.h"
#endif
#ifdef ZD_TEST_HAS_MENUS
#include "menus/palette_wnd.h"
#endif
#include "base/app_tree_fixture.h"
#include "base/log.h"
#include "common/layer_state.h"
#include "common/test_support.h"
#include "common/ui/session.h"
#include "document/document.h"
#include "files/doc_save.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "shell/frame_layout.h"
#include "shell/window_table.h"

namespace zdtest {

class ShellTest : public AppTreeTest {
protected:
    void SetUp() override {
        ResetProgramState();
        AppTreeTest::SetUp();
#if defined(ZD_TEST_HAS_DISPLAY)
        ASSERT_TRUE(RegisterWindowClasses());
#elif defined(ZD_TEST_HAS_MENUS)
        ASSERT_TRUE(PaletteWnd_RegisterClass());
#endif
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
#ifdef ZD_TEST_HAS_DISPLAY
    // The application context, a document and the frame, shown.
    void MakeFrame() {
        delete gAppContext;  // a fixture may have made one already
        gAppContext = new AppContext();
        Document_CreateActive();
        ASSERT_TRUE(CreateFrameWindow());
        w32::ShowWindow(Win_FrameWindow(), w32::SW_SHOW);
    }
#else
    // Below the whole interface the program's frame is not there: a plain window of the frame's
    // class with an MDI client stands in for it, entered in the window table as the program's
    // are.
    void MakeFrame() {
        delete gAppContext;
        gAppContext = new AppContext();
        Document_CreateActive();
        // Each host has its own classes: registering again in the same one changes nothing.
        w32::WNDCLASSA wc{};
        wc.lpfnWndProc = w32::DefWindowProcA;
        wc.hInstance = w32::GetModuleHandleA(nullptr);
        wc.lpszClassName = kFrameClass;
        w32::RegisterClassA(&wc);
        w32::HWND frame = w32::CreateWindowExA(0, kFrameClass, "Zandor",
                                               w32::WS_OVERLAPPEDWINDOW, 0, 0, 1024, 768, nullptr,
                                               nullptr, w32::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(frame, nullptr);
        w32::CLIENTCREATESTRUCT ccs{};
        w32::HWND client = w32::CreateWindowExA(
            0, "mdiclient", nullptr, w32::WS_CHILD | w32::WS_CLIPSIBLINGS | w32::WS_CLIPCHILDREN, 0,
            41, 1024, 640, frame, nullptr, w32::GetModuleHandleA(nullptr), &ccs);
        Win_SetFrameWindows(frame, client);
        w32::ShowWindow(client, w32::SW_SHOW);
        w32::ShowWindow(frame, w32::SW_SHOW);
    }
#endif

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
