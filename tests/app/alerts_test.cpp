// Tests of the Win32 layer's alerts, the interface's alert sink and the small services of the
// layer (saved-view names, cursors).
#include "app/alerts.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/product_table.h"
#include "platform/plat/services.h"
#include "platform/plat/system_dialogs.h"
#include "shell/win_cursors.h"
#include "shell/win_layer.h"
#include "shell_fixture.h"

using namespace w32;

namespace {

class Alerts : public zdtest::ShellTest {
protected:
    const plat::DialogQuestion& Last() { return session.dialogs().Questions().back(); }
    plat::ScriptedDialogs& Dialogs() { return session.dialogs(); }
};

TEST_F(Alerts, AnUnknownKindWarnsUnderItsOwnCaptionAndAnswersNo) {
    Dialogs().ScriptMessageBox(plat::kIdOk);
    EXPECT_FALSE(ALERT_Show(7, "Something odd", "Caller's caption"));
    EXPECT_EQ(Last().text, "Something odd");
    EXPECT_EQ(Last().title, "Unknown Alert Option");
    EXPECT_EQ(Last().type & 0xF0, MB_ICONEXCLAMATION);
}

TEST_F(Alerts, OnlyYesOfAQuestionAnswersTrue) {
    struct Case {
        int16_t kind;
        int button;
        bool expected;
    };
    for (const Case& c : {Case{kAlertQuestion, plat::kIdYes, true}, Case{kAlertQuestion, plat::kIdNo, false},
                          Case{kAlertInformation, plat::kIdOk, false}, Case{kAlertWarning, plat::kIdOk, false}}) {
        Dialogs().ScriptMessageBox(c.button);
        EXPECT_EQ(ALERT_Show(c.kind, "text", "caption"), c.expected) << c.kind << " " << c.button;
        EXPECT_EQ(Last().title, "caption");
    }
    EXPECT_EQ(Last().type & plat::kMbTypeMask, plat::kMbOk);
}

TEST_F(Alerts, TheSaveQuestionCutsItsTextTo200CharactersUnderTheProductName) {
    InstallLanguage();
    ASSERT_TRUE(IString_LoadTable());
    ProductTable::Add(gThisProduct);
    const std::string name(300, 'n');
    int16_t answer = 0;
    for (int button : {plat::kIdYes, plat::kIdNo, plat::kIdCancel}) {
        Dialogs().ScriptMessageBox(button);
        ALERT_AskSaveChanges(&answer, name.c_str());
        EXPECT_EQ(answer, button == plat::kIdYes ? kAlertYes : button == plat::kIdNo ? kAlertNo
                                                                                      : kAlertCancel);
    }
    const std::string& text = Last().text;
    ASSERT_EQ(text.size(), 202u);
    EXPECT_EQ(text.substr(200), "\"?");
    const std::string lead = gIString->GetString(3988);
    gIString->ReleaseString(3988);
    EXPECT_EQ(text.substr(0, lead.size() + 2), lead + " \"");
    EXPECT_EQ(Last().title, "Zandor");
    EXPECT_EQ(Last().type & plat::kMbTypeMask, plat::kMbYesNoCancel);
}

TEST_F(Alerts, WithoutALanguageFileTheOutOfMemoryAlertShowsItsTextWithAnEmptyCaption) {
    ASSERT_EQ(gIString, nullptr);
    Dialogs().ScriptMessageBox(plat::kIdOk);
    ALERT_OutOfMemory();
    EXPECT_EQ(Last().text, kOutOfMemoryText);
    EXPECT_EQ(Last().title, "");
}

TEST_F(Alerts, TheInterfaceSinkAsksThroughTheMessageBoxWithTheButtonsOfTheKind) {
    Dialogs().ScriptMessageBox(plat::kIdCancel);
    EXPECT_EQ(UiAlertSink().Ask(kMessageBoxOkCancel, "Go on?", "Title"), kAnswerCancel);
    EXPECT_EQ(Last().type & plat::kMbTypeMask, plat::kMbOkCancel);
    Dialogs().ScriptMessageBox(plat::kIdNo);
    EXPECT_EQ(UiAlertSink().Ask(plat::kMbYesNoCancel, "Save?", ""), plat::kIdNo);
    Dialogs().ScriptMessageBox(plat::kIdOk);
    EXPECT_EQ(UiAlertSink().Ask(kMessageBoxOk, "Done.", "Title"), kAnswerOk);
    EXPECT_EQ(Last().type & plat::kMbTypeMask, plat::kMbOk);
}

TEST_F(Alerts, SavedViewNamesCountUpFromOne) {
    char name[32];
    for (const char* expected : {"UserView1", "UserView2", "UserView3"}) {
        EXPECT_EQ(View_NextUserViewName(name, sizeof name), 1);
        EXPECT_STREQ(name, expected);
    }
}

TEST_F(Alerts, CursorsChangeOnlyWhileTheCursorFlagIsUp) {
    EXPECT_EQ(Win_SetCursor(kCursorLoadTable), 1);
    // Before any cursor was set, restoring shows the arrow.
    EXPECT_EQ(Win_SetCursor(kCursorRestore), 1);
    EXPECT_EQ(CursorResourceId(GetCursor()), IDC_ARROW);
    // The mouse is not over a program window's client area: nothing changes or is kept.
    EXPECT_EQ(Win_SetCursor(5), 1);
    EXPECT_EQ(Win_CurrentCursor(), -1);
    EXPECT_EQ(CursorResourceId(GetCursor()), IDC_ARROW);
    Win_SetCursorFlag(true);
    EXPECT_EQ(Win_SetCursor(5), 1);
    EXPECT_EQ(Win_CurrentCursor(), 5);
    EXPECT_EQ(CursorResourceId(GetCursor()), Win_CursorResourceOf(5));
    EXPECT_EQ(Win_SetCursor(130), 0);
    EXPECT_EQ(Win_SetCursor(-4), 0);
    EXPECT_EQ(Win_CurrentCursor(), 5);
    // The table: program pictures, the duplicate and the system sizing arrows.
    EXPECT_EQ(Win_CursorResourceOf(0), 100);
    EXPECT_EQ(Win_CursorResourceOf(19), 134);
    EXPECT_EQ(Win_CursorResourceOf(22), 300);
    EXPECT_EQ(Win_CursorResourceOf(113), 391);
    EXPECT_EQ(Win_CursorResourceOf(117), IDC_SIZENWSE);
    EXPECT_EQ(Win_CursorResourceOf(129), 148);
    EXPECT_EQ(Win_SetCursor(kCursorDestroyTable), 1);
}

}  // namespace

namespace {

class ShellServices : public zdtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        plat::ResetServices();
    }
    void WebIni(const std::string& text) {
        std::string path;
        FILE_GetIniFilePath(path, -1, 26);
        Put(path, text);
        ResetIniFileDocuments();
    }
};

TEST_F(ShellServices, TheBrowserOfWebIniGetsTheAddressAsItsOneArgument) {
    const std::string marker = dir.file("started");
    const std::string browser = dir.file("browser.sh");
    // The browser writes beside the marker and renames, so the marker appears whole.
    Put(browser, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + marker + ".part' && mv '" + marker + ".part' '" +
                     marker + "'\n");
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    WebIni("[settings]\nShellCmd=print\nbrowser=" + browser + "\n");
    EXPECT_TRUE(WINF_OpenInBrowser("http://example.org/a b;c"));
    for (int i = 0; i < 3000 && !std::filesystem::exists(marker); ++i)
        usleep(10000);
    EXPECT_EQ(zdtest::ReadFileBytes(marker), "1|http://example.org/a b;c");
}

TEST_F(ShellServices, AVerbOtherThanOpenIsRefusedAndWithoutABrowserTheUsersProgramOpens) {
    const std::string file = dir.file("help.html");
    Put(file, "<html></html>");
    WebIni("[settings]\nShellCmd=print\n");
    EXPECT_FALSE(WINF_OpenInBrowser(file.c_str()));
    EXPECT_TRUE(plat::OpenRequests().empty());
    WebIni("[settings]\n");
    EXPECT_TRUE(WINF_OpenInBrowser(file.c_str()));
    EXPECT_TRUE(WINF_OpenInBrowser("https://example.org/"));
    EXPECT_EQ(plat::OpenRequests().size(), 2u);
    EXPECT_FALSE(WINF_OpenInBrowser(nullptr));
    EXPECT_FALSE(WINF_ShowHtmlHelp("", true));
    EXPECT_TRUE(WINF_ShowHtmlHelp(file.c_str(), true));
}

TEST_F(ShellServices, TheFrameIsMadeOnTheWorkAreaWithItsWidthAndHeight) {
    session.host().SetScreenRect(RECT{100, 50, 1100, 850});
    gAppContext = new AppContext();
    ASSERT_TRUE(CreateFrameWindow());
    RECT r{};
    GetWindowRect(Win_FrameWindow(), &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 1100);
    EXPECT_EQ(r.bottom, 850);
    EXPECT_EQ(GetWindowLongPtrA(Win_MdiClient(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES,
              static_cast<LONG_PTR>(WS_EX_ACCEPTFILES));
}

}  // namespace
