// The 3D mouse: libspnav bound with dlopen/dlsym; its event union is read into a buffer large
// enough for every version of the library.
#include "platform/plat/space_mouse.h"

#include "platform/plat/diag.h"
#include "platform/plat/host.h"
#include "platform/w32/user.h"

#include <QSocketNotifier>

#include <dlfcn.h>

namespace plat {

namespace {

// libspnav's event: `type` first, then the motion or button fields; the union of newer
// versions is larger, so the buffer leaves room.
struct RawEvent {
    int type;
    int x, y, z;  // button events: press, bnum in x, y
    int rx, ry, rz;
    unsigned int period;
    int* data;
    unsigned char reserve[128];
};
constexpr int kEventMotion = 1;
constexpr int kEventButton = 2;

}  // namespace

struct SpaceMouse::Impl {
    void* library = nullptr;
    int (*open)() = nullptr;
    int (*close)() = nullptr;
    int (*fd)() = nullptr;
    int (*poll)(RawEvent*) = nullptr;
    bool connected = false;
    bool movedSinceZero = false;
    w32::HWND target = nullptr;
    w32::UINT targetMsg = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    int Fd() const { return connected && fd ? fd() : -1; }
};

SpaceMouse& SpaceMouse::Instance() {
    static auto* mouse = new SpaceMouse();
    return *mouse;
}

SpaceMouse::~SpaceMouse() { Reset(); }

void SpaceMouse::Reset() {
    Close();
    if (impl_ && impl_->library)
        dlclose(impl_->library);
    impl_.reset();
}

bool SpaceMouse::Open(const std::string& library) {
    if (IsOpen())
        return true;
    if (!impl_)
        impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    if (!m.library) {
        m.library = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m.library)
            return false;  // no 3D-mouse library: no 3D mouse
        m.open = reinterpret_cast<int (*)()>(dlsym(m.library, "spnav_open"));
        m.close = reinterpret_cast<int (*)()>(dlsym(m.library, "spnav_close"));
        m.fd = reinterpret_cast<int (*)()>(dlsym(m.library, "spnav_fd"));
        m.poll = reinterpret_cast<int (*)(RawEvent*)>(dlsym(m.library, "spnav_poll_event"));
        if (!m.open || !m.close || !m.fd || !m.poll) {
            Diag(DiagLevel::Warning, "The 3D-mouse library lacks functions; the 3D mouse is not used.");
            dlclose(m.library);
            m = Impl{};
            return false;
        }
    }
    if (m.open() == -1)
        return false;  // no daemon running
    m.connected = true;
    if (m.Fd() < 0) {  // connected in name only
        m.close();
        m.connected = false;
        return false;
    }
    return true;
}

bool SpaceMouse::IsOpen() const { return impl_ && impl_->Fd() >= 0; }

void SpaceMouse::Close() {
    if (!impl_)
        return;
    impl_->notifier.reset();
    if (impl_->connected && impl_->close)
        impl_->close();
    impl_->connected = false;
    impl_->movedSinceZero = false;
}

int SpaceMouse::Poll(const std::function<void(const SpaceMouseEvent&)>& sink) {
    if (!IsOpen())
        return 0;
    Impl& m = *impl_;
    int count = 0;
    bool motion = false;
    RawEvent raw{};
    // spnav_poll_event must never run without a connection: checked on every turn, since a
    // sink may close the mouse.
    while (m.Fd() >= 0 && m.poll(&raw) > 0) {
        SpaceMouseEvent e;
        if (raw.type == kEventMotion) {
            e.kind = SpaceMouseEvent::Motion;
            e.x = raw.x; e.y = raw.y; e.z = raw.z;
            e.rx = raw.rx; e.ry = raw.ry; e.rz = raw.rz;
            e.period = raw.period;
            motion = true;
            m.movedSinceZero = e.x || e.y || e.z || e.rx || e.ry || e.rz;
        } else if (raw.type == kEventButton) {
            e.kind = SpaceMouseEvent::Button;
            e.press = raw.x != 0;
            e.button = raw.y;
        } else {
            continue;  // device and configuration news of newer daemons
        }
        ++count;
        if (sink)
            sink(e);
        raw = RawEvent{};
    }
    if (!motion && m.movedSinceZero) {
        m.movedSinceZero = false;
        ++count;
        if (sink)
            sink(SpaceMouseEvent{});
    }
    return count;
}

void SpaceMouse::DeliverTo(w32::HWND window, w32::UINT msg) {
    if (!impl_)
        impl_ = std::make_unique<Impl>();
    impl_->target = window;
    impl_->targetMsg = msg;
    impl_->notifier.reset();
    if (!IsOpen() || !msg || CurrentHost().IsHeadless())
        return;
    impl_->notifier = std::make_unique<QSocketNotifier>(impl_->Fd(), QSocketNotifier::Read);
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, [this] { PostWaiting(); });
}

int SpaceMouse::PostWaiting() {
    if (!impl_ || !impl_->targetMsg)
        return 0;
    return Poll([this](const SpaceMouseEvent& e) {
        auto payload = std::make_shared<SpaceMouseEventPayload>();
        payload->event = e;
        w32::PostMessageOwned(impl_->target, impl_->targetMsg, 0, payload);
    });
}

}  // namespace plat
