// Script steps of headless UI tests, turned into host input when taken.
#include "common/ui/driver.h"

#include "common/ui/fake_clock.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"

#include <gtest/gtest.h>

#include <cctype>

namespace zdtest::ui {

using plat::HostEvent;

void Driver::InjectMouse(HostEvent::Kind kind, w32::HWND window, int x, int y,
                         plat::MouseButton b) {
    w32::POINT p{x, y};
    if (window)
        w32::ClientToScreen(window, &p);
    HostEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    e.button = b;
    w32::InjectHostEvent(e);
}

Driver& Driver::Move(w32::HWND window, int x, int y) {
    return Add([=, this] { InjectMouse(HostEvent::MouseMove, window, x, y, plat::MouseButton::None); });
}

Driver& Driver::Press(w32::HWND window, int x, int y, plat::MouseButton b) {
    return Add([=, this] { InjectMouse(HostEvent::MouseDown, window, x, y, b); });
}

Driver& Driver::Release(w32::HWND window, int x, int y, plat::MouseButton b) {
    return Add([=, this] { InjectMouse(HostEvent::MouseUp, window, x, y, b); });
}

Driver& Driver::Click(w32::HWND window, int x, int y, plat::MouseButton b) {
    Press(window, x, y, b);
    return Release(window, x, y, b);
}

Driver& Driver::DoubleClick(w32::HWND window, int x, int y, plat::MouseButton b) {
    Click(window, x, y, b);
    return Click(window, x, y, b);
}

Driver& Driver::Drag(w32::HWND window, int x0, int y0, int x1, int y1, int moves,
                     plat::MouseButton b) {
    Press(window, x0, y0, b);
    for (int i = 1; i <= moves; ++i)
        Move(window, x0 + (x1 - x0) * i / (moves + 1), y0 + (y1 - y0) * i / (moves + 1));
    Move(window, x1, y1);
    return Release(window, x1, y1, b);
}

Driver& Driver::Wheel(w32::HWND window, int x, int y, int delta) {
    return Add([=] {
        w32::POINT p{x, y};
        if (window)
            w32::ClientToScreen(window, &p);
        HostEvent e;
        e.kind = HostEvent::Wheel;
        e.x = p.x;
        e.y = p.y;
        e.wheelDelta = delta;
        w32::InjectHostEvent(e);
    });
}

Driver& Driver::Drop(w32::HWND window, int x, int y, std::vector<std::string> files) {
    return Add([=] {
        w32::POINT p{x, y};
        if (window)
            w32::ClientToScreen(window, &p);
        HostEvent e;
        e.kind = HostEvent::Drop;
        e.x = p.x;
        e.y = p.y;
        e.files = files;
        w32::InjectHostEvent(e);
    });
}

namespace {
void InjectKey(HostEvent::Kind kind, int vk, const std::string& text, bool repeat) {
    HostEvent e;
    e.kind = kind;
    e.vk = vk;
    e.text = text;
    e.autoRepeat = repeat;
    w32::InjectHostEvent(e);
}
}  // namespace

Driver& Driver::Key(int vk, unsigned mods, const std::string& text) {
    std::string typed = text;
    if (typed.empty() && !(mods & (kCtrl | kAlt))) {
        if (vk >= 'A' && vk <= 'Z')
            typed = std::string(1, static_cast<char>((mods & kShift) ? vk : std::tolower(vk)));
        else if ((vk >= '0' && vk <= '9') || vk == w32::VK_SPACE)
            typed = std::string(1, static_cast<char>(vk));
    }
    Add([=] {
        if (mods & kShift)
            InjectKey(HostEvent::KeyDown, w32::VK_SHIFT, "", false);
        if (mods & kCtrl)
            InjectKey(HostEvent::KeyDown, w32::VK_CONTROL, "", false);
        if (mods & kAlt)
            InjectKey(HostEvent::KeyDown, w32::VK_MENU, "", false);
        InjectKey(HostEvent::KeyDown, vk, typed, false);
    });
    return Add([=] {
        InjectKey(HostEvent::KeyUp, vk, "", false);
        if (mods & kAlt)
            InjectKey(HostEvent::KeyUp, w32::VK_MENU, "", false);
        if (mods & kCtrl)
            InjectKey(HostEvent::KeyUp, w32::VK_CONTROL, "", false);
        if (mods & kShift)
            InjectKey(HostEvent::KeyUp, w32::VK_SHIFT, "", false);
    });
}

Driver& Driver::Menu(unsigned commandId, bool* accepted) {
    return Add([=] {
        const bool ok = w32::PickMenuCommand(commandId) != w32::FALSE;
        if (accepted)
            *accepted = ok;
        else if (!ok)
            ADD_FAILURE() << "menu command " << commandId << " cannot be chosen";
    });
}

Driver& Driver::KeyDown(int vk, const std::string& text, bool autoRepeat) {
    return Add([=] { InjectKey(HostEvent::KeyDown, vk, text, autoRepeat); });
}

Driver& Driver::KeyUp(int vk) {
    return Add([=] { InjectKey(HostEvent::KeyUp, vk, "", false); });
}

Driver& Driver::Type(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        // One UTF-8 character at a time.
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        const std::string ch = text.substr(i, n);
        int vk = 0xE7;  // a key that only carries its character
        if (n == 1) {
            if (std::isalpha(c))
                vk = std::toupper(c);
            else if (std::isdigit(c) || c == ' ')
                vk = c;
        }
        KeyDown(vk, ch);
        KeyUp(vk);
        i += n;
    }
    return *this;
}

Driver& Driver::Advance(uint64_t ms) {
    return Add([this, ms] { clock_.Advance(ms); });
}

Driver& Driver::OnIdle(std::function<void()> action) { return Add(std::move(action)); }

Driver& Driver::Quit() {
    return Add([] { w32::PostQuitMessage(0); });
}

bool Driver::Step() {
    if (steps_.empty())
        return false;
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return true;
}

}  // namespace zdtest::ui
