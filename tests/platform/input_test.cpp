// Contract tests of input routing: WM_SETCURSOR before the button message, capture, double
// clicks, activation and palettes that never activate, focus, keys with their repeat bits and
// characters, the key-state table (taken afresh after a system dialog), wheel, drops and
// cursors.
#include "platform_test_support.h"
#include "platform/w32/window_system.h"

#include "platform/plat/image.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/shell.h"

#include <QImage>
#include <QImageWriter>

namespace zdtest::platform {
namespace {

// Scripted mouse, keyboard, drop and host events are run through the real message loop, and the
// tests then compare the logged messages and the capture, focus, activation, key and cursor state
// with what Windows programs expect. Each test starts from one active-style frame with two
// children, one of a class that takes double clicks and one of a class that does not. The driver
// only queues steps, so hooks may be installed after scripting but must be in place before Pump()
// delivers them. A hook that returns a value answers the message itself, while nullopt lets it go
// on to its usual handling. The log keeps growing until it is cleared, so tests with several
// rounds clear it between them.
class InputTest : public PlatformTest {
protected:
    // The children lie side by side in the frame, at x 10 and 220 and both at y 10, so a point in
    // plainChild_ is 210 further right in view_'s coordinates. The log is cleared last, so that
    // messages from creating and activating the windows are not counted by the tests.
    InputTest() {
        RegisterTestClass("Frame");
        RegisterTestClass("Dbl", CS_DBLCLKS);
        frame_ = MakeTop("Frame", 100, 100, 400, 300);
        view_ = MakeChild("Dbl", frame_, 10, 10, 200, 150, 1);
        plainChild_ = MakeChild("Frame", frame_, 220, 10, 100, 100, 2);
        MessageLog().clear();
    }
    // Dispatches everything the script brings until it runs out and the loop quits.
    void Pump() {
        // Quit is queued behind the steps already scripted, so the loop ends only after they have
        // been taken. A test may script more and call Pump() again.
        driver().Quit();
        ASSERT_TRUE(session().RunMessageLoop());
    }
    // The result includes mouse moves, so a test that compares exact button sequences has to allow
    // for them or strip them.
    std::vector<UINT> Mouse(HWND h) {
        return MessageNumbers(Filtered({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                        WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEMOVE},
                                       h));
    }
    HWND frame_ = nullptr;
    HWND view_ = nullptr;
    HWND plainChild_ = nullptr;
};

TEST_F(InputTest, SetCursorComesBeforeTheButtonMessage) {
    driver().Click(view_, 20, 30);
    Pump();
    const std::vector<Logged> log = Filtered({WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN}, view_);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].msg, WM_NCHITTEST);
    EXPECT_EQ(log[1].msg, WM_SETCURSOR);
    // WM_SETCURSOR packs two values in lParam: the hit-test code in the low word and the mouse
    // message that caused it in the high word.
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(log[1].lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(log[1].lParam)), WM_LBUTTONDOWN);
    EXPECT_EQ(log[2].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(log[2].lParam, MAKELPARAM(20, 30));
    // The mask leaves out the other bits of wParam, which can carry further buttons and modifier
    // keys.
    EXPECT_EQ(log[2].wParam & MK_LBUTTON, MK_LBUTTON);
    // The frame was asked first by the default WM_SETCURSOR handling.
    EXPECT_FALSE(Filtered({WM_SETCURSOR}, frame_).empty());
}

TEST_F(InputTest, CaptureRedirectsTheMouseWithoutHitTestOrSetCursor) {
    SetCapture(view_);
    driver().Click(plainChild_, 5, 5);
    Pump();
    EXPECT_TRUE(Mouse(plainChild_).empty());
    const std::vector<Logged> down = Filtered({WM_LBUTTONDOWN}, view_);
    ASSERT_EQ(down.size(), 1u);
    // plainChild (5, 5) is (215, 5) in view_'s client coordinates.
    EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 215);
    // Both children have the same top edge, so only x is shifted: 220 + 5 - 10 = 215, while y is
    // 10 + 5 - 10 = 5.
    EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 5);
    // No window is given to the filter, so this rules out the two messages for the frame and both
    // children, not just for the capturing one.
    EXPECT_TRUE(Filtered({WM_SETCURSOR, WM_NCHITTEST}).empty());
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(Filtered({WM_CAPTURECHANGED}, view_).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskWithinTimeAndDistance) {
    struct Case {
        const char* what;
        bool dblClass;
        int dx;
        uint64_t pauseMs;
        bool expectDouble;
    };
    // The last four cases pin both limits from either side: 2 pixels and 500 ms still make a
    // double click, 3 pixels and 501 ms do not.
    const Case cases[] = {
        {"class with CS_DBLCLKS", true, 0, 0, true},
        {"class without CS_DBLCLKS", false, 0, 0, false},
        {"2 pixels apart", true, 2, 0, true},
        {"3 pixels apart", true, 3, 0, false},
        {"500 ms apart", true, 0, 500, true},
        {"501 ms apart", true, 0, 501, false},
    };
    for (const Case& c : cases) {
        MessageLog().clear();
        HWND target = c.dblClass ? view_ : plainChild_;
        // The pause after the second click takes the fake clock past the double-click time.
        // Without it the first click of the next case, often on the same window, could pair with
        // the last click of this one.
        driver().Click(target, 20, 20).Advance(c.pauseMs).Click(target, 20 + c.dx, 20).Advance(1000);
        Pump();
        const std::vector<UINT> got = Mouse(target);
        const std::vector<UINT> expected =
            c.expectDouble ? std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}
                           : std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
        // Moves are dropped before comparing, because the pointer may travel between the two
        // clicks and only the order of the button messages matters here.
        std::vector<UINT> buttons;
        for (UINT m : got)
            if (m != WM_MOUSEMOVE)
                buttons.push_back(m);
        EXPECT_EQ(buttons, expected) << c.what;
    }
}

TEST_F(InputTest, AThirdClickStartsAfresh) {
    // The double click uses up the pair of presses, so the third press starts a new pair and
    // arrives as a plain WM_LBUTTONDOWN, although it is just as close in time and place.
    driver().Click(view_, 5, 5).Click(view_, 5, 5).Click(view_, 5, 5);
    Pump();
    EXPECT_EQ(MessageNumbers(Filtered({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}, view_)),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, ClickingAnotherWindowActivatesItButPalettesNeverActivate) {
    RegisterTestClass("Palette");
    HWND palette = MakeTop("Palette", 600, 100, 80, 80, WS_POPUP | WS_VISIBLE, WS_EX_NOACTIVATE, frame_);
    HWND other = MakeTop("Frame", 800, 100, 80, 80, WS_POPUP | WS_VISIBLE);
    // Creating the visible windows may have changed the active one, so the frame is made active
    // again before the log is cleared and the clicks are judged.
    SetActiveWindow(frame_);
    ASSERT_EQ(GetActiveWindow(), frame_);
    MessageLog().clear();
    driver().Click(palette, 10, 10);
    Pump();
    EXPECT_EQ(GetActiveWindow(), frame_);
    // Not activating does not mean swallowing the click: the palette still gets both button
    // messages.
    EXPECT_EQ(Mouse(palette), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(Filtered({WM_ACTIVATE}, frame_).empty());

    // A window that answers MA_NOACTIVATE keeps the active one active too.
    SetHook([&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == other && msg == WM_MOUSEACTIVATE)
            return MA_NOACTIVATE;
        return std::nullopt;
    });
    driver().Click(other, 10, 10);
    Pump();
    EXPECT_EQ(GetActiveWindow(), frame_);
    // MA_NOACTIVATE refuses only the activation. The press itself is still delivered, unlike with
    // MA_NOACTIVATEANDEAT.
    EXPECT_FALSE(Filtered({WM_LBUTTONDOWN}, other).empty());

    // Without it, the click activates: WM_ACTIVATE(WA_CLICKACTIVE) and the focus moves.
    SetHook(nullptr);
    MessageLog().clear();
    driver().Click(other, 10, 10);
    Pump();
    EXPECT_EQ(GetActiveWindow(), other);
    const std::vector<Logged> act = Filtered({WM_ACTIVATE});
    // Exactly two messages in a fixed order: the old window is told it is inactive before the new
    // one is told it was activated by a click.
    ASSERT_EQ(act.size(), 2u);
    EXPECT_EQ(act[0].hwnd, frame_);
    EXPECT_EQ(LOWORD(act[0].wParam), WA_INACTIVE);
    EXPECT_EQ(act[1].hwnd, other);
    EXPECT_EQ(LOWORD(act[1].wParam), WA_CLICKACTIVE);
    EXPECT_EQ(GetFocus(), other);
}

TEST_F(InputTest, FocusMovesWithKillThenSet) {
    SetFocus(view_);
    MessageLog().clear();
    EXPECT_EQ(SetFocus(plainChild_), view_);
    const std::vector<Logged> log = Filtered({WM_KILLFOCUS, WM_SETFOCUS});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hwnd, view_);
    // Each message names the other window of the exchange: WM_KILLFOCUS the one gaining the focus,
    // WM_SETFOCUS the one that lost it.
    EXPECT_EQ(log[0].wParam, reinterpret_cast<WPARAM>(plainChild_));
    EXPECT_EQ(log[1].hwnd, plainChild_);
    EXPECT_EQ(log[1].wParam, reinterpret_cast<WPARAM>(view_));
    EXPECT_EQ(GetFocus(), plainChild_);
    // Destroying the focused child hands the focus to its parent, so that later keys do not go to
    // a dead handle.
    DestroyWindow(plainChild_);
    EXPECT_EQ(GetFocus(), frame_);
}

TEST_F(InputTest, ControlLettersEscapeAndTextBecomeCharacters) {
    SetFocus(view_);
    // The key state has its high bit set while the key is down, which makes the signed 16-bit
    // value negative. It is sampled inside the hook because Ctrl is up again by the time Pump()
    // returns.
    int16_t ctrlDuringS = 0;
    SetHook([&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_KEYDOWN && wParam == 'S')
            ctrlDuringS = GetAsyncKeyState(VK_CONTROL);
        return std::nullopt;
    });
    driver().Key('S', zdtest::ui::kCtrl).Key(VK_ESCAPE).Key(VK_RETURN).Type("aZ\xC3\xA9");
    Pump();
    std::vector<WPARAM> chars;
    for (const Logged& l : Filtered({WM_CHAR}, view_))
        chars.push_back(l.wParam);
    // Ctrl+S gives 19, the letter's code 83 less 64. Escape and Return give 27 and 13, and the two
    // UTF-8 bytes C3 A9 arrive as the single character 0xE9.
    EXPECT_EQ(chars, (std::vector<WPARAM>{19, 27, 13, 'a', 'Z', 0xE9}));
    EXPECT_LT(ctrlDuringS, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetAsyncKeyState('S'), 0);
    // Each WM_CHAR follows its own key press, before the release.
    const std::vector<UINT> order = MessageNumbers(Filtered({WM_KEYDOWN, WM_CHAR, WM_KEYUP}, view_));
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order[0], WM_KEYDOWN);  // Ctrl
    EXPECT_EQ(order[1], WM_KEYDOWN);  // S
    EXPECT_EQ(order[2], WM_CHAR);
    EXPECT_EQ(order[3], WM_KEYUP);
}

TEST_F(InputTest, RepeatBitAndReleaseBitsOfKeyMessages) {
    SetFocus(view_);
    driver().KeyDown(VK_LEFT).KeyDown(VK_LEFT, "", true).KeyUp(VK_LEFT);
    bool heldWhileDown = false;
    SetHook([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Both presses pass here and the later one overwrites the flag, so the value kept is that
        // of the repeated press.
        if (msg == WM_KEYDOWN)
            heldWhileDown = GetAsyncKeyState(VK_LEFT) < 0 && GetKeyState(VK_LEFT) < 0;
        return std::nullopt;
    });
    Pump();
    const std::vector<Logged> keys = Filtered({WM_KEYDOWN, WM_KEYUP}, view_);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].lParam & KF_REPEAT_BIT, 0);
    EXPECT_EQ(keys[1].lParam & KF_REPEAT_BIT, KF_REPEAT_BIT);
    EXPECT_EQ(keys[2].msg, WM_KEYUP);
    // A release carries both bits: the key was down before the message, and it is now going up.
    EXPECT_EQ(keys[2].lParam & (KF_REPEAT_BIT | KF_UP_BIT), KF_REPEAT_BIT | KF_UP_BIT);
    // The low word counts presses merged into one message. It stays 1 because the repeat came as a
    // message of its own.
    EXPECT_EQ(keys[0].lParam & 0xFFFF, 1);  // repeat count
    EXPECT_TRUE(heldWhileDown);
    EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
}

// Ctrl+O opens a file dialog; the user lets go of both keys while it is up, so the windows
// never hear the releases. When the dialog closes the key state holds only what the keyboard
// still holds, in GetKeyState's table as in GetAsyncKeyState's; a toggled key stays toggled.
TEST_F(InputTest, KeysLetGoInASystemDialogAreUpWhenItCloses) {
    struct Case {
        unsigned heldAtClose;
        bool ctrl, shift;
    };
    // The three cases are nothing held at closing, Shift held although it was not down when the
    // dialog opened, and Ctrl held throughout.
    const Case cases[] = {{0, false, false}, {plat::kModShift, false, true},
                          {plat::kModCtrl, true, false}};
    for (const Case& c : cases) {
        SetFocus(view_);
        // Caps Lock is pressed and released, which turns its toggle on. Ctrl and O are only
        // pressed, so they still count as down when the hook opens the dialog.
        driver().Key(VK_CAPITAL).KeyDown(VK_CONTROL).KeyDown('O', "");
        bool ctrlAtDialog = false;
        SetHook([&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            if (msg != WM_KEYDOWN || wParam != 'O')
                return std::nullopt;
            ctrlAtDialog = GetKeyState(VK_CONTROL) < 0;
            // The answer has to be scripted before FileDialog is called, so that the dialog finds
            // it waiting. It cancels and states which modifiers are held at that moment.
            plat::DialogAnswer cancel;
            cancel.kind = plat::DialogKind::OpenFile;
            cancel.ok = false;
            cancel.heldModifiers = c.heldAtClose;
            session().dialogs().Script(cancel);
            plat::Dialogs().FileDialog(frame_, plat::FileDialogRequest{});
            return 0;
        });
        Pump();
        // The hook refers to variables of this pass of the loop, so it is removed before they go
        // out of scope.
        SetHook(nullptr);
        EXPECT_TRUE(ctrlAtDialog);
        EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, c.ctrl) << c.heldAtClose;
        EXPECT_EQ(GetAsyncKeyState(VK_CONTROL) < 0, c.ctrl) << c.heldAtClose;
        EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, c.shift) << c.heldAtClose;
        // The left-hand key is asked for here, so a held Shift has to show under VK_LSHIFT as well
        // as under the general VK_SHIFT.
        EXPECT_EQ(GetAsyncKeyState(VK_LSHIFT) < 0, c.shift) << c.heldAtClose;
        // Only the down bit is tested. The press of O may have left the toggle bit set, which
        // would make the value 1 rather than 0.
        EXPECT_GE(GetKeyState('O'), 0) << c.heldAtClose;
        EXPECT_EQ(GetAsyncKeyState('O'), 0) << c.heldAtClose;
        EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "Caps Lock stays on";
        // A Tab typed next is a plain Tab.
        MessageLog().clear();
        driver().Key(VK_TAB);
        Pump();
        const std::vector<Logged> chars = Filtered({WM_CHAR}, view_);
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(VK_TAB));
        // A second press turns Caps Lock off again and the modifier still held is released, so the
        // next case starts with the same keyboard state as this one.
        driver().Key(VK_CAPITAL);
        if (c.heldAtClose)
            driver().KeyUp(c.heldAtClose == plat::kModShift ? VK_SHIFT : VK_CONTROL);
        Pump();
    }
}

TEST_F(InputTest, AltKeysAreSystemKeysAndWithoutFocusGoToTheActiveWindow) {
    SetFocus(nullptr);
    SetActiveWindow(frame_);
    // Activating the frame may give it the focus, so the focus is taken away once more. The key
    // then has only the active window to go to and arrives as WM_SYSKEYDOWN, although Alt is not
    // held.
    SetFocus(nullptr);
    driver().Key('X');
    Pump();
    EXPECT_EQ(MessageNumbers(Filtered({WM_KEYDOWN, WM_SYSKEYDOWN}, frame_)),
              std::vector<UINT>{WM_SYSKEYDOWN});
    MessageLog().clear();
    SetFocus(view_);
    driver().Key('F', zdtest::ui::kAlt);
    Pump();
    const std::vector<Logged> sys = Filtered({WM_SYSKEYDOWN}, view_);
    ASSERT_EQ(sys.size(), 2u);  // Alt, then F
    EXPECT_EQ(sys[1].wParam, static_cast<WPARAM>('F'));
    EXPECT_EQ(sys[1].lParam & KF_ALTDOWN_BIT, KF_ALTDOWN_BIT);
    const std::vector<Logged> sysChar = Filtered({WM_SYSCHAR, WM_CHAR}, view_);
    ASSERT_EQ(sysChar.size(), 1u);
    EXPECT_EQ(sysChar[0].msg, WM_SYSCHAR);
    // The character is the lower-case letter because Shift is not held, while the key message
    // carries the upper-case virtual key code.
    EXPECT_EQ(sysChar[0].wParam, static_cast<WPARAM>('f'));
}

// The keyboard coming back to the program (after a file dialog of another process, without a
// window manager) through a palette activates the palette's owner, never the palette: keys
// typed then go to the focus the owner's activation gives, not to the palette.
TEST_F(InputTest, TheKeyboardComingBackThroughAPaletteActivatesItsOwner) {
    RegisterTestClass("Palette");
    HWND palette = MakeTop("Palette", 600, 100, 80, 80, WS_POPUP | WS_VISIBLE, WS_EX_NOACTIVATE, frame_);
    HWND loose = MakeTop("Palette", 700, 100, 80, 80, WS_POPUP | WS_VISIBLE, WS_EX_NOACTIVATE);
    SetActiveWindow(frame_);
    SetFocus(view_);
    struct Case {
        const char* what;
        HWND through;
        HWND active;  // afterwards
    };
    for (const Case c : {Case{"an owned palette", palette, frame_},
                         Case{"a palette without an owner", loose, nullptr}}) {
        SCOPED_TRACE(c.what);
        plat::HostEvent e;
        e.kind = plat::HostEvent::AppInactive;
        InjectHostEvent(e);
        // The host event takes effect without a message loop run. Starting from no active window
        // ensures that the activation checked below comes from the second event.
        ASSERT_EQ(GetActiveWindow(), nullptr);
        e.kind = plat::HostEvent::AppActive;
        e.window = c.through;
        InjectHostEvent(e);
        // A palette without an owner has nothing to pass the activation to, so no window becomes
        // active at all.
        EXPECT_EQ(GetActiveWindow(), c.active);
        EXPECT_NE(GetFocus(), c.through);
    }
    // The last case left no window active, so the frame and its focus are set up again before the
    // typing part.
    SetActiveWindow(frame_);
    SetFocus(view_);
    plat::HostEvent e;
    e.kind = plat::HostEvent::AppInactive;
    InjectHostEvent(e);
    e.kind = plat::HostEvent::AppActive;
    e.window = palette;
    InjectHostEvent(e);
    EXPECT_EQ(GetActiveWindow(), frame_);
    const HWND focus = GetFocus();  // the frame's, as its activation left it
    ASSERT_NE(focus, nullptr);
    // The check accepts the frame or any of its children, since the focus within the frame is
    // whatever its activation gave.
    EXPECT_EQ(GetAncestor(focus, GA_ROOT), frame_);
    MessageLog().clear();
    driver().Type("4");
    Pump();
    EXPECT_EQ(MessageNumbers(Filtered({WM_KEYDOWN, WM_CHAR}, focus)),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_TRUE(Filtered({WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR}, palette).empty());
}

// Keys typed while the program is still busy with an earlier message reach the window that
// has the focus when they are taken, as on Windows: a click that starts a tool through a posted
// command, whose field takes the focus, gets the digits typed right after it.
TEST_F(InputTest, KeysTypedAheadGoToTheFocusWhenTheyAreTaken) {
    constexpr UINT kMoveFocus = WM_APP + 7;
    struct Case {
        const char* what;
        bool destroyOld;  // the posted message destroys the window that had the focus
    };
    for (const Case c : {Case{"the focus moved to another child", false},
                         Case{"the focused child destroyed", true}}) {
        SCOPED_TRACE(c.what);
        HWND old = MakeChild("Frame", frame_, 10, 200, 50, 50, 3);
        // When the focused child is destroyed the focus falls to its parent, so the frame is where
        // the keys are expected.
        HWND next = c.destroyOld ? frame_ : plainChild_;
        SetFocus(old);
        SetHook([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == kMoveFocus) {
                if (c.destroyOld)
                    DestroyWindow(old);
                else
                    SetFocus(next);
                return 0;
            }
            return std::nullopt;
        });
        MessageLog().clear();
        // The posted message goes in first and both key events follow before the loop runs, while
        // the focus is still with the old child. Binding the keys to a window at injection would
        // send them to that child.
        PostMessageA(frame_, kMoveFocus, 0, 0);
        for (plat::HostEvent::Kind kind : {plat::HostEvent::KeyDown, plat::HostEvent::KeyUp}) {
            plat::HostEvent e;
            e.kind = kind;
            e.vk = '4';
            // Only the press carries text, which is where the single WM_CHAR comes from. The
            // release brings none.
            e.text = kind == plat::HostEvent::KeyDown ? "4" : "";
            InjectHostEvent(e);
        }
        Pump();
        SetHook(nullptr);
        EXPECT_EQ(MessageNumbers(Filtered({WM_KEYDOWN, WM_CHAR, WM_KEYUP}, next)),
                  (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
        EXPECT_TRUE(Filtered({WM_KEYDOWN, WM_CHAR, WM_KEYUP}, old).empty());
        if (!c.destroyOld)
            DestroyWindow(old);
    }
}

TEST_F(InputTest, ButtonSwapMakesThePhysicalLeftButtonTheRightOne) {
    SwapMouseButton(TRUE);
    bool physicalLeftHeld = false;
    SetHook([&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The press arrives as the right button, but GetAsyncKeyState reports physical buttons and
        // so still shows the left one down.
        if (msg == WM_RBUTTONDOWN)
            physicalLeftHeld = GetAsyncKeyState(VK_LBUTTON) < 0;
        return std::nullopt;
    });
    driver().Click(view_, 5, 5);
    Pump();
    EXPECT_EQ(MessageNumbers(Filtered({WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_RBUTTONUP}, view_)),
              (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_TRUE(physicalLeftHeld);
    SwapMouseButton(FALSE);
}

TEST_F(InputTest, MouseMovesCoalesce) {
    POINT p{5, 5};
    ClientToScreen(view_, &p);
    // The three moves go to x 5, 6 and 7 with no message read between them. They merge into one
    // WM_MOUSEMOVE with the latest position, (7, 5).
    for (int i = 0; i < 3; ++i) {
        plat::HostEvent e;
        e.kind = plat::HostEvent::MouseMove;
        e.x = p.x + i;
        e.y = p.y;
        InjectHostEvent(e);
    }
    MSG m;
    int moves = 0;
    LPARAM last = 0;
    while (PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
        ++moves;
        last = m.lParam;
    }
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(last, MAKELPARAM(7, 5));
}

TEST_F(InputTest, ATrackedWindowHearsOnceThatThePointerLeft) {
    auto move = [](HWND h, int x, int y) {
        POINT p{x, y};
        ClientToScreen(h, &p);
        plat::HostEvent e;
        e.kind = plat::HostEvent::MouseMove;
        e.x = p.x;
        e.y = p.y;
        InjectHostEvent(e);
    };
    // Counting also removes the messages, so each call reports only the leaves since the previous
    // one.
    auto leaves = [&](HWND h) {
        MSG m;
        int n = 0;
        while (PeekMessageA(&m, h, WM_MOUSELEAVE, WM_MOUSELEAVE, PM_REMOVE))
            ++n;
        return n;
    };
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = view_;
    // Moving within the window, then onto another: one leave, and none after it.
    ASSERT_TRUE(TrackMouseEvent(&track));
    move(view_, 5, 5);
    move(view_, 50, 5);
    EXPECT_EQ(leaves(view_), 0);
    move(plainChild_, 5, 5);
    move(plainChild_, 6, 5);
    EXPECT_EQ(leaves(view_), 1);
    // A request is used up by the leave it reports. Entering and leaving again without a new
    // TrackMouseEvent therefore gives nothing.
    move(view_, 5, 5);
    move(plainChild_, 5, 5);
    EXPECT_EQ(leaves(view_), 0);
    // Out of the program's window altogether.
    ASSERT_TRUE(TrackMouseEvent(&track));
    plat::HostEvent out;
    out.kind = plat::HostEvent::PointerLeft;
    out.window = frame_;
    InjectHostEvent(out);
    EXPECT_EQ(leaves(view_), 1);
    // While the mouse is captured nothing is left; a cancelled request hears nothing.
    ASSERT_TRUE(TrackMouseEvent(&track));
    SetCapture(view_);
    move(plainChild_, 5, 5);
    EXPECT_EQ(leaves(view_), 0);
    // The request made before the capture is still open here, so it is cancelled before the next
    // move onto the other child.
    ReleaseCapture();
    track.dwFlags = TME_LEAVE | TME_CANCEL;
    ASSERT_TRUE(TrackMouseEvent(&track));
    move(plainChild_, 7, 5);
    EXPECT_EQ(leaves(view_), 0);
    // A destroyed window is forgotten.
    track.dwFlags = TME_LEAVE;
    ASSERT_TRUE(TrackMouseEvent(&track));
    DestroyWindow(view_);
    move(plainChild_, 8, 5);
    // The handle in the request now names a destroyed window, so asking again fails.
    EXPECT_FALSE(TrackMouseEvent(&track));
}

TEST_F(InputTest, WheelGoesToTheFocusWindow) {
    SetFocus(plainChild_);
    // The pointer is over view_ while the focus is on its sibling, so the two possible targets
    // differ.
    driver().Wheel(view_, 5, 5, -120);
    Pump();
    const std::vector<Logged> wheel = Filtered({WM_MOUSEWHEEL}, plainChild_);
    ASSERT_FALSE(wheel.empty());
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -120);
}

TEST_F(InputTest, DroppedFilesArriveAsAnOwnedDropHandle) {
    DragAcceptFiles(frame_, TRUE);
    std::vector<std::string> names;
    HDROP seen = nullptr;
    SetHook([&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_DROPFILES)
            return std::nullopt;
        seen = reinterpret_cast<HDROP>(wParam);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT n = DragQueryFileA(seen, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            char buf[8];
            const UINT len = DragQueryFileA(seen, i, nullptr, 0);
            // An 8-byte buffer has room for 7 characters and the terminator. Both names are
            // longer, 14 and 9 characters, so each copy is cut to 7.
            EXPECT_EQ(DragQueryFileA(seen, i, buf, sizeof(buf)), std::min<UINT>(len, 7));
            std::string full(len, '\0');
            std::vector<char> whole(len + 1);
            DragQueryFileA(seen, i, whole.data(), len + 1);
            names.emplace_back(whole.data());
        }
        POINT pt;
        EXPECT_TRUE(DragQueryPoint(seen, &pt));
        DragFinish(seen);
        return 0;
    });
    // The drop lands on the child, which has not asked for files itself; the frame around it has.
    driver().Drop(view_, 3, 4, {"/tmp/a part.zd", "/tmp/b.zd"});
    Pump();
    EXPECT_EQ(names, (std::vector<std::string>{"/tmp/a part.zd", "/tmp/b.zd"}));
    EXPECT_EQ(DragQueryFileA(seen, 0xFFFFFFFF, nullptr, 0), 0u);  // finished: stale
}

TEST_F(InputTest, ProgramCursorsComeFromTheirPicturesAndClassCursorsAreSetOnSetCursor) {
    QImage pic(32, 32, QImage::Format_ARGB32);
    pic.fill(Qt::black);
    // The hot spot travels as text entries in the picture file. The file has to be written before
    // the cursor's first use, because that is when it is read.
    pic.setText("HotspotX", "3");
    pic.setText("HotspotY", "4");
    const std::string path = (session().programTree() / "data" / "cursors" / "300.png").string();
    ASSERT_TRUE(QImageWriter(QString::fromStdString(path)).write(pic));
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HCURSOR c = LoadCursorA(inst, MAKEINTRESOURCEA(300));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(LoadCursorA(inst, MAKEINTRESOURCEA(300)), c);
    EXPECT_EQ(CursorResourceId(c), 300);
    HCURSOR missing = LoadCursorA(inst, MAKEINTRESOURCEA(301));
    EXPECT_NE(missing, nullptr);  // an arrow stands in
    HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW));
    // A system cursor with an unknown id gives null, unlike a program cursor whose picture is
    // missing.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(12345)), nullptr);

    SetClassLongPtrA(view_, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(c));
    // Another cursor is shown first, so that finding the class cursor afterwards proves the mouse
    // move set it.
    SetCursor(arrow);
    driver().Move(view_, 10, 10);
    Pump();
    EXPECT_EQ(GetCursor(), c);
    EXPECT_EQ(session().host().ShownCursor(), c);
    EXPECT_EQ(SetCursor(arrow), c);
    // The picture, read when the cursor was first used, with its hot spot; the missing one has
    // none.
    const detail::CursorObject* shown = detail::FindCursorObject(c);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->picture.width(), 32);
    EXPECT_EQ(shown->hotX, 3);
    EXPECT_EQ(shown->hotY, 4);
    ASSERT_NE(detail::FindCursorObject(missing), nullptr);
    EXPECT_TRUE(detail::FindCursorObject(missing)->picture.isNull());
}

TEST_F(InputTest, ClicksOnDisabledWindowsBeepAndGoNowhere) {
    EnableWindow(view_, FALSE);
    const int before = MessageBeepCount();
    driver().Click(view_, 5, 5);
    Pump();
    EXPECT_TRUE(Mouse(view_).empty());
    EXPECT_EQ(MessageBeepCount(), before + 1);
}

}  // namespace
}  // namespace zdtest::platform
