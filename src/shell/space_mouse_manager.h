// The 3D-mouse layer: the one manager that opens the device (libspnav through plat::SpaceMouse),
// takes its events off the message path before anything else sees them, and turns its motion
// into zoom, pan and rotation of the current view through the view mover the display installs.
#pragma once

#include <cstdint>

#include "math/pt3d.h"
#include "platform/w32/types.h"
#include "prefs/prefs_store.h"

// One motion of the cap as the view takes it: the zoom factor about the window centre (1: no
// zoom), the pans in parts of the window's width and height, and the rotation vector (view
// axes; its length the angle in radians, zero for none). The raw rotation decides the
// direction of the axis-key steps.
struct SpaceMouseMotion {
    double zoomFactor = 1.0;
    double panX = 0.0, panY = 0.0;
    Pt3D rotation = Pt3D(0, 0, 0);
    Pt3D lastRotation = Pt3D(0, 0, 0);
};

// What the manager moves: the current view of the active drawing window. The display installs
// it; without one, motion changes nothing.
class SpaceMouseView {
public:
    virtual ~SpaceMouseView() = default;
    // The current drawing window (null while there is none).
    virtual w32::HWND DrawingWindow() = 0;
    // Applies one motion in the dynamic drawing mode; false when nothing moved (no view, or
    // the faceting for the dynamic mode was interrupted).
    virtual bool Move(const SpaceMouseMotion& motion) = 0;
    // The cap was let go: the dynamic drawing ends and the view is drawn in its static mode.
    virtual void EndMotion() = 0;
    // Redraws the current view (after the device was opened or failed to open).
    virtual void Redraw() = 0;
};
// Installs it (null: none); answers the one before.
SpaceMouseView* SpaceMouse_InstallView(SpaceMouseView* view);

class SpaceMouseManager final : public PrefsSpaceMouse {
public:
    // The message that carries a device event (a plat::SpaceMouseEventPayload) to the pumps.
    static constexpr w32::UINT kEventMessage = w32::WM_APP + 0x3D;
    // The device events' scale before the sensitivities apply.
    static constexpr double kTranslationScale = 0.5;
    static constexpr double kRotationScale = 0.5 * 0.01;

    static SpaceMouseManager& Instance();

    // Whether the device is to be used (the "SpaceMouse" preference as last loaded).
    static bool IsEnabled();
    // Looks at a message taken by the get-next-event function before anything else sees it
    // (null: none was waiting); non-zero when it was a device event, then already handled.
    // Costs one flag test while the device is closed.
    static int16_t FilterMessage(const w32::MSG* msg);

    // Opens the device and delivers its events to the message queue; nothing when it is open
    // already or no drawing window exists. No library or no daemon: silently nothing.
    void Enable() override;
    void Disable() override;
    bool IsOpen() const { return open_; }
    // The window the device was opened on (null while closed).
    w32::HWND BoundWindow() const { return bound_; }

    void SetInUse(bool on) override { inUse_ = on; }
    void SetInvertRotation(bool on) override { SetInvert(0, on); }
    void SetInvertZoom(bool on) override { SetInvert(1, on); }
    void SetInvertXPan(bool on) override { SetInvert(2, on); }
    void SetInvertYPan(bool on) override { SetInvert(3, on); }
    void SetOrbitalSensitivity(double value) override { orbital_ = value; }
    void SetPanSensitivity(double value) override { pan_ = value; }
    void SetZoomSensitivity(double value) override { zoom_ = value; }
    // +1 when the matching inversion is on, -1 when off: rotation, zoom, x pan, y pan.
    float Sign(int which) const { return which >= 0 && which < 4 ? signs_[which] : -1.0f; }
    double OrbitalSensitivity() const { return orbital_; }
    double PanSensitivity() const { return pan_; }
    double ZoomSensitivity() const { return zoom_; }

    // The view change of one motion event (translation and rotation as the device gives them).
    SpaceMouseMotion MotionOf(int tx, int ty, int tz, int rx, int ry, int rz) const;

    // Closes the device and puts every setting back to its first value (tests).
    void Reset();

private:
    SpaceMouseManager() = default;
    void SetInvert(int which, bool on);
    bool Handle(const w32::MSG& msg);

    bool inUse_ = false;
    bool invert_[4] = {};
    bool open_ = false;
    bool busy_ = false;
    bool moving_ = false;  // a motion moved the view and no zero event has come since
    float signs_[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    double orbital_ = 0.5, pan_ = 0.5, zoom_ = 0.5;
    w32::HWND bound_ = nullptr;
};
