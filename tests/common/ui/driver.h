// The script of a headless UI test: input, time and checks, taken one step each time the code
// under test waits for input.
#pragma once

#include "platform/plat/host.h"
#include "platform/w32/types.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace zdtest::ui {

class FakeClock;

// Modifier keys held around a key press.
enum Mods : unsigned { kNoMods = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

class Driver {
public:
    explicit Driver(FakeClock& clock) : clock_(clock) {}

    // Mouse steps; points are client coordinates of `window`, turned into screen points when
    // the step is taken.
    Driver& Move(w32::HWND window, int x, int y);
    Driver& Press(w32::HWND window, int x, int y, plat::MouseButton b = plat::MouseButton::Left);
    Driver& Release(w32::HWND window, int x, int y, plat::MouseButton b = plat::MouseButton::Left);
    // Press and release (two steps).
    Driver& Click(w32::HWND window, int x, int y, plat::MouseButton b = plat::MouseButton::Left);
    Driver& DoubleClick(w32::HWND window, int x, int y,
                        plat::MouseButton b = plat::MouseButton::Left);
    // Press at `from`, `moves` moves on the way, release at `to`.
    Driver& Drag(w32::HWND window, int x0, int y0, int x1, int y1, int moves = 4,
                 plat::MouseButton b = plat::MouseButton::Left);
    Driver& Wheel(w32::HWND window, int x, int y, int delta);
    Driver& Drop(w32::HWND window, int x, int y, std::vector<std::string> files);

    // Key steps: the press (modifiers first) is one step, the release another, so the key
    // state during the press shows the modifiers held. `text` is what the key types (for a
    // letter without Ctrl or Alt, its lower-case letter by default).
    Driver& Key(int vk, unsigned mods = kNoMods, const std::string& text = std::string());
    Driver& KeyDown(int vk, const std::string& text = std::string(), bool autoRepeat = false);
    Driver& KeyUp(int vk);
    // Each character as a key press and release.
    Driver& Type(const std::string& text);

    // Chooses a menu command as the user would: in the open pop-up, or else in the active
    // window's menu bar. A greyed, disabled or missing item is refused; the refusal fails the
    // test unless `accepted` is given, which then receives the answer.
    Driver& Menu(unsigned commandId, bool* accepted = nullptr);

    // Moves the fake clock on.
    Driver& Advance(uint64_t ms);
    // Runs a check or an action (it may add steps or post a quit).
    Driver& OnIdle(std::function<void()> action);
    // Posts WM_QUIT.
    Driver& Quit();

    size_t Pending() const { return steps_.size(); }
    void Clear() { steps_.clear(); }
    // Takes the next step; false when there is none.
    bool Step();

private:
    Driver& Add(std::function<void()> step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    void InjectMouse(plat::HostEvent::Kind kind, w32::HWND window, int x, int y,
                     plat::MouseButton b);

    FakeClock& clock_;
    std::deque<std::function<void()>> steps_;
};

}  // namespace zdtest::ui
