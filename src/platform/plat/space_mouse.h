// The 3D mouse through libspnav, loaded at run time: no library or no daemon means no 3D mouse
// and nothing else happens. Every library call is guarded by an open connection.
#pragma once

#include "platform/w32/types.h"

#include <functional>
#include <memory>
#include <string>

namespace plat {

struct SpaceMouseEvent {
    enum Kind { Motion, Button };
    Kind kind = Motion;
    int x = 0, y = 0, z = 0;     // translation
    int rx = 0, ry = 0, rz = 0;  // rotation
    unsigned period = 0;         // ms since the last motion
    bool press = false;
    int button = 0;
};
// An event as it reaches a window: the payload of the message set with DeliverTo.
struct SpaceMouseEventPayload : w32::MessagePayload {
    SpaceMouseEvent event;
};

class SpaceMouse {
public:
    static SpaceMouse& Instance();
    // Closes the connection and unloads the library (tests).
    void Reset();

    // Loads the library and connects to the daemon; false (quietly) when either is missing.
    bool Open(const std::string& library = "libspnav.so.0");
    bool IsOpen() const;
    void Close();

    // Reads the waiting events without blocking and hands each to `sink`. After motion, the
    // first poll that finds no motion hands over one all-zero motion (the cap was let go).
    // Answers the number of events handed over; 0 when not open.
    int Poll(const std::function<void(const SpaceMouseEvent&)>& sink);
    // Events go to the window (null: the thread's queue) as posted `msg` messages with a
    // SpaceMouseEventPayload; on the live host a socket notifier polls as soon as the daemon
    // sends something.
    void DeliverTo(w32::HWND window, w32::UINT msg);
    // Posts the waiting events as DeliverTo set (what the notifier does; headless runs call it
    // themselves). Answers the number posted.
    int PostWaiting();

    ~SpaceMouse();

private:
    SpaceMouse() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
