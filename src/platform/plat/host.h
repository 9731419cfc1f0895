// The host under the window system: where top-level windows appear and where input comes from.
// QtHost shows them as real windows; HeadlessHost keeps them as pictures and takes its input
// from a test script.
#pragma once

#include "platform/plat/image.h"
#include "platform/w32/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

enum class MouseButton { None, Left, Right, Middle };

// The modifier keys, as KeyboardBack names the ones still held.
enum ModifierKeys : unsigned { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

// One piece of input from the host, in screen coordinates. Buttons are physical buttons.
struct HostEvent {
    // Resize: the window system gave a window a new size (x, y: its new width and height).
    // KeyboardBack: a system dialog that held the keyboard has closed; the keys pressed and
    // released while it was up never reached the program's windows, and `modifiers` names the
    // modifier keys held now.
    // PointerLeft: the pointer has left the program's window `window`.
    enum Kind { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp, Drop, Close, AppActive,
                AppInactive, Resize, KeyboardBack, PointerLeft };
    Kind kind = MouseMove;
    w32::HWND window = nullptr;  // Close: the top-level window to close
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::None;
    int wheelDelta = 0;  // multiples of 120, positive = away from the user
    int vk = 0;          // virtual key
    unsigned scanCode = 0;
    bool extended = false;
    bool autoRepeat = false;
    std::string text;  // UTF-8 text the key press types
    std::vector<std::string> files;  // Drop: absolute paths
    unsigned modifiers = 0;          // KeyboardBack: ModifierKeys bits
};

// Thrown by the headless host when the code under test waits for input and the test script
// has no step left; the text lists the open loops, innermost last.
class ScriptExhausted : public std::runtime_error {
public:
    explicit ScriptExhausted(const std::string& what) : std::runtime_error(what) {}
};

// Names a message loop while it runs, so a stalled test can say where it stalled.
class LoopScope {
public:
    explicit LoopScope(std::string name);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;
};
std::vector<std::string> OpenLoops();

class Host {
public:
    virtual ~Host() = default;
    virtual bool IsHeadless() const = 0;

    // Top-level windows. `rect` is the window rectangle on the screen.
    virtual void SurfaceCreated(w32::HWND, const w32::RECT&) {}
    virtual void SurfaceDestroyed(w32::HWND) {}
    virtual void SurfaceShown(w32::HWND, bool) {}
    virtual void SurfaceMoved(w32::HWND, const w32::RECT&) {}
    virtual void SurfaceActivated(w32::HWND) {}
    // The composed picture of a top-level window changed within `changed` (rectangles in the
    // window's coordinates); the host fetches it with SnapshotWindow / ComposeWindowInto (or
    // the platform's region composition) when it shows it.
    virtual void Present(w32::HWND, const std::vector<w32::RECT>& changed) { (void)changed; }
    virtual void CursorChanged(w32::HCURSOR) {}
    virtual void SetMouseGrab(w32::HWND, bool) {}
    virtual void Beep() {}

    virtual w32::RECT ScreenRect() const { return w32::RECT{0, 0, 1920, 1080}; }
    virtual w32::RECT WorkArea() const { return ScreenRect(); }
    virtual int Dpi() const { return 96; }
    virtual int MonitorCount() const { return 1; }

    // Delivers input that has already arrived (w32::InjectHostEvent), without waiting.
    virtual void PollEvents() {}
    // Waits for input until the clock reaches `deadlineMs` (UINT64_MAX: no deadline) and
    // delivers it.
    virtual void WaitForEvents(uint64_t deadlineMs) = 0;
    // The program looked at an empty queue without waiting.
    virtual void EmptyPeek() {}
    // The program took a message from the queue.
    virtual void MessageTaken() {}
};

// The host in use; a HeadlessHost is made on first use when none was installed.
Host& CurrentHost();
// Whether a host has been installed or made (asking CurrentHost makes the headless one).
bool HasHost();
// Installs a host (null: back to a fresh headless host on next use). Top-level windows that
// exist keep their pictures; only new surfaces go to the new host.
void InstallHost(std::unique_ptr<Host> host);
// The host fitting the environment: QtHost when a display is reachable, else HeadlessHost.
std::unique_ptr<Host> MakeDefaultHost();
// Whether a display (X11 or Wayland) is named in the environment.
bool DisplayAvailable();

}  // namespace plat

namespace w32 {
// Routes one piece of host input into the queue (hit test, capture, activation,
// WM_SETCURSOR, double clicks, key state, focus).
void InjectHostEvent(const plat::HostEvent& event);
}  // namespace w32
