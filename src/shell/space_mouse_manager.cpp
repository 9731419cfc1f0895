// The 3D-mouse manager: opens the device, reads its events off the message path and turns a
// motion into the view change of the installed view mover.
#include "shell/space_mouse_manager.h"

#include <cmath>
#include <cstdio>

#include "base/log.h"
#include "platform/plat/space_mouse.h"

namespace {

SpaceMouseView* gView = nullptr;

}  // namespace

SpaceMouseView* SpaceMouse_InstallView(SpaceMouseView* view) {
    SpaceMouseView* before = gView;
    gView = view;
    return before;
}

SpaceMouseManager& SpaceMouseManager::Instance() {
    static SpaceMouseManager manager;
    return manager;
}

bool SpaceMouseManager::IsEnabled() { return Instance().inUse_; }

int16_t SpaceMouseManager::FilterMessage(const w32::MSG* msg) {
    SpaceMouseManager& m = Instance();
    if (!m.open_ || !msg || msg->message != kEventMessage)
        return 0;
    return m.Handle(*msg) ? 1 : 0;
}

void SpaceMouseManager::Enable() {
    if (open_)
        return;
    const w32::HWND window = gView ? gView->DrawingWindow() : nullptr;
    if (!window)
        return;  // opened when a drawing window exists (start-up or the next save)
    plat::SpaceMouse& device = plat::SpaceMouse::Instance();
    if (!device.Open())
        return;  // no library or no daemon: no 3D mouse, and nothing to say
    // The events travel as thread messages: they reach the pumps whichever drawing window is
    // active, and a closed window loses none.
    device.DeliverTo(nullptr, kEventMessage);
    bound_ = window;
    open_ = true;
    Log::Trace("SpaceMouse opened");
    if (gView)
        gView->Redraw();
}

void SpaceMouseManager::Disable() {
    if (!open_)
        return;
    plat::SpaceMouse::Instance().Close();
    bound_ = nullptr;
    open_ = false;
    // Closed while the cap was moving: no zero event will come to end the dynamic drawing.
    if (moving_) {
        moving_ = false;
        if (gView)
            gView->EndMotion();
    }
}

void SpaceMouseManager::SetInvert(int which, bool on) {
    invert_[which] = on;
    signs_[which] = on ? 1.0f : -1.0f;
}

SpaceMouseMotion SpaceMouseManager::MotionOf(int tx, int ty, int tz, int rx, int ry, int rz) const {
    SpaceMouseMotion motion;
    const double t[3] = {kTranslationScale * tx, kTranslationScale * ty, kTranslationScale * tz};
    const double scale = kRotationScale * orbital_;
    motion.lastRotation = Pt3D(scale * rx, scale * ry, scale * rz);
    motion.rotation = motion.lastRotation;
    // Only the turn about the viewing direction follows the rotation's inversion.
    motion.rotation.z *= signs_[0];
    if (std::sqrt(motion.rotation.x * motion.rotation.x + motion.rotation.y * motion.rotation.y +
                  motion.rotation.z * motion.rotation.z) < 0.0001)
        motion.rotation = Pt3D(0, 0, 0);
    motion.zoomFactor = (signs_[1] * t[2] * zoom_ + 100.0) / 100.0;
    motion.panX = signs_[2] * t[0] / 30.0 * pan_;
    motion.panY = signs_[3] * t[1] / 30.0 * pan_;
    return motion;
}

bool SpaceMouseManager::Handle(const w32::MSG& msg) {
    const auto* payload = dynamic_cast<const plat::SpaceMouseEventPayload*>(msg.payload.get());
    if (!payload)
        return false;
    const plat::SpaceMouseEvent& e = payload->event;
    if (e.kind == plat::SpaceMouseEvent::Button) {
        // Buttons have no command.
        char text[64];
        std::snprintf(text, sizeof text,
                      e.press ? "SpaceMouse button pressed <%x>" : "SpaceMouse button released <%x>",
                      static_cast<unsigned>(e.button));
        Log::Trace(text);
        return true;
    }
    const bool zero = !(e.x || e.y || e.z || e.rx || e.ry || e.rz);
    if (zero) {
        Log::Trace("SpaceMouse zero event received");
        moving_ = false;
        if (gView)
            gView->EndMotion();
        return true;
    }
    if (busy_ || !gView)
        return true;  // a motion while the last one is drawn is dropped
    busy_ = true;
    if (gView->Move(MotionOf(e.x, e.y, e.z, e.rx, e.ry, e.rz)))
        moving_ = true;
    busy_ = false;
    return true;
}

void SpaceMouseManager::Reset() {
    Disable();
    plat::SpaceMouse::Instance().Reset();
    *this = SpaceMouseManager();
}
