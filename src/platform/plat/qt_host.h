// The live host: every top-level window is a QWindow with a QBackingStore that shows the
// window's composed picture; mouse, keyboard, wheel, focus, close and drop events become
// input of the window system.
#pragma once

#include "platform/plat/host.h"

#include <map>
#include <memory>
#include <vector>

class QWindow;

namespace plat {

class QtHostWindow;

class QtHost : public Host {
public:
    QtHost();
    ~QtHost() override;

    bool IsHeadless() const override { return false; }
    void SurfaceCreated(w32::HWND hwnd, const w32::RECT& rect) override;
    void SurfaceDestroyed(w32::HWND hwnd) override;
    void SurfaceShown(w32::HWND hwnd, bool shown) override;
    void SurfaceMoved(w32::HWND hwnd, const w32::RECT& rect) override;
    void SurfaceActivated(w32::HWND hwnd) override;
    void Present(w32::HWND hwnd, const std::vector<w32::RECT>& changed) override;
    void CursorChanged(w32::HCURSOR cursor) override;
    void SetMouseGrab(w32::HWND hwnd, bool grab) override;
    void Beep() override;
    w32::RECT ScreenRect() const override;
    w32::RECT WorkArea() const override;
    int Dpi() const override;
    int MonitorCount() const override;
    void PollEvents() override;
    void WaitForEvents(uint64_t deadlineMs) override;

    // The Qt window of a top-level window (null when it has none).
    QWindow* WindowOf(w32::HWND hwnd) const;
    // Keeps a copy of every picture shown (for tests; it costs a copy per frame).
    void KeepShownPictures(bool keep) { keepShown_ = keep; }
    // The picture last shown in the window while KeepShownPictures was on (else null).
    Image ShownPicture(w32::HWND hwnd) const;
    int PresentCount() const { return presents_; }
    // The rectangles (window coordinates) the window's last present was asked to show.
    std::vector<w32::RECT> LastPresented(w32::HWND hwnd) const;

private:
    void RaiseOwnedWindows(w32::HWND owner);
    std::map<w32::HWND, std::unique_ptr<QtHostWindow>> windows_;
    bool keepShown_ = false;
    int presents_ = 0;
    std::map<w32::HWND, std::vector<w32::RECT>> lastPresented_;
};

}  // namespace plat
