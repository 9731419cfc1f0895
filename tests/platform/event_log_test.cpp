// The event trace that tells what a process received when a driving script lost an input:
// off unless its variable names a file, then keys with their receivers, focus changes, windows
// shown and hidden, and the lines the process adds of its own.
#include "common/test_support.h"

#include "platform/plat/event_log.h"
#include "platform/plat/qt_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(EventLogTest, TracesKeysFocusAndOwnLinesOnlyWhenItsVariableNamesAFile) {
    plat::EnsureGuiApplication(true);
    zdtest::TempDir dir;
    const std::string file = dir.file("trace.txt");
    unsetenv("ZD_TEST_EVENT_TRACE");
    EXPECT_FALSE(plat::EventLog_Install("ZD_TEST_EVENT_TRACE"));
    plat::EventLog("not traced");
    EXPECT_FALSE(std::filesystem::exists(file));

    setenv("ZD_TEST_EVENT_TRACE", file.c_str(), 1);
    ASSERT_TRUE(plat::EventLog_Install("ZD_TEST_EVENT_TRACE"));
    QLineEdit edit;
    edit.setObjectName("nameEdit");
    edit.setWindowTitle("Save As");
    edit.show();
    edit.setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&edit, &press);
    edit.hide();
    plat::EventLog("reply sent");
    unsetenv("ZD_TEST_EVENT_TRACE");

    const std::string trace = zdtest::ReadFileBytes(file);
    for (const char* line : {"trace begins", "shown QLineEdit#nameEdit[Save As]",
                             "key press 0x1000004 '\r' to QLineEdit#nameEdit[Save As]",
                             "hidden QLineEdit#nameEdit[Save As]", "] reply sent\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << " in:\n" << trace;
    EXPECT_EQ(trace.find("not traced"), std::string::npos);
    // Each line carries the clock and the process, so that two processes' traces interleave.
    const std::string mine = std::string(1, '[').append(std::to_string(getpid())).append("] reply sent");
    EXPECT_NE(trace.find(mine), std::string::npos);
}

}  // namespace
