// The recording window procedure and the fixture of the platform contract tests.
#include "platform_test_support.h"

namespace zdtest::platform {

namespace {
// One hook for the whole process, empty until a test sets it. Being a local static, it is created
// at first use.
Hook& CurrentHook() {
    static Hook hook;
    return hook;
}
}  // namespace

std::vector<Logged>& MessageLog() {
    static std::vector<Logged> log;
    return log;
}

// Returns copies in log order, so the result stays valid while further messages are logged. A
// message has to pass both filters.
std::vector<Logged> Filtered(const std::vector<UINT>& msgs, HWND hwnd) {
    std::vector<Logged> out;
    for (const Logged& l : MessageLog()) {
        if (hwnd && l.hwnd != hwnd)
            continue;
        if (!msgs.empty() && std::find(msgs.begin(), msgs.end(), l.msg) == msgs.end())
            continue;
        out.push_back(l);
    }
    return out;
}

std::vector<UINT> MessageNumbers(const std::vector<Logged>& log) {
    std::vector<UINT> out;
    for (const Logged& l : log)
        out.push_back(l.msg);
    return out;
}

void SetHook(Hook hook) { CurrentHook() = std::move(hook); }

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Logged before the hook runs, so messages the hook takes are recorded too, and those sent
    // from inside the hook come after the one that caused them.
    MessageLog().push_back(Logged{hwnd, msg, wParam, lParam});
    // Calling an empty std::function would throw, hence the test first.
    if (CurrentHook())
        if (std::optional<LRESULT> r = CurrentHook()(hwnd, msg, wParam, lParam))
            return *r;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterTestClass(const char* name, UINT style, int extraBytes, HBRUSH background) {
    WNDCLASSA wc;
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = extraBytes;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_NE(RegisterClassA(&wc), 0) << name;
}

PlatformTest::PlatformTest() {
    MessageLog().clear();
    SetHook(nullptr);
}

PlatformTest::~PlatformTest() {
    // Runs before the session member is destroyed, so messages sent during its teardown cannot
    // reach a hook whose captured locals are gone.
    SetHook(nullptr);
    MessageLog().clear();
}

HWND PlatformTest::MakeTop(const char* cls, int x, int y, int w, int h, DWORD style,
                           DWORD exStyle, HWND owner) {
    return CreateWindowExA(exStyle, cls, "top", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

HWND PlatformTest::MakeChild(const char* cls, HWND parent, int x, int y, int w, int h, int id,
                             DWORD style) {
    // For a child window the menu parameter carries its id.
    return CreateWindowExA(0, cls, "child", style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

}  // namespace zdtest::platform
