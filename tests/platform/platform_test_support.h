// Shared pieces of the platform contract tests: a recording window procedure with per-test
// hooks, class registration and a fixture with a headless session.
#pragma once

#include "common/ui/session.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace zdtest::platform {

using namespace w32;

struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the recording procedure sees, in order.
std::vector<Logged>& MessageLog();
// The messages of the log with one of the given numbers (all when empty), for one window
// (any when null).
std::vector<Logged> Filtered(const std::vector<UINT>& msgs, HWND hwnd = nullptr);
std::vector<UINT> MessageNumbers(const std::vector<Logged>& log);

// A test's own handling: answer a value to take the message, nothing to pass it on to
// DefWindowProcA.
using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
void SetHook(Hook hook);

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers a class using RecordingProc.
void RegisterTestClass(const char* name, UINT style = 0, int extraBytes = 0,
                       HBRUSH background = nullptr);

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest();
    ~PlatformTest() override;

    // A visible top-level window with a one-pixel border of the given class.
    HWND MakeTop(const char* cls, int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE,
                 DWORD exStyle = 0, HWND owner = nullptr);
    HWND MakeChild(const char* cls, HWND parent, int x, int y, int w, int h, int id = 0,
                   DWORD style = WS_CHILD | WS_VISIBLE);
    zdtest::ui::Driver& driver() { return session_.driver(); }
    zdtest::ui::Session& session() { return session_; }

private:
    zdtest::ui::Session session_;
};

}  // namespace zdtest::platform
