// A headless UI test session: a fresh window system on the headless host, a fake clock, the
// pinned fonts, a clean program tree and the script driver. One per test.
#pragma once

#include "common/test_support.h"
#include "common/ui/driver.h"
#include "common/ui/fake_clock.h"
#include "platform/plat/headless_host.h"
#include "platform/plat/image.h"
#include "platform/plat/system_dialogs.h"

#include <filesystem>
#include <functional>
#include <string>

namespace zdtest::ui {

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Driver& driver() { return driver_; }
    FakeClock& clock() { return clock_; }
    plat::HeadlessHost& host() { return *host_; }
    // The system dialogs of the session: script their answers, read the questions asked. An
    // unscripted dialog, or answers left over at the end, fail the test naming the dialog.
    plat::ScriptedDialogs& dialogs() { return plat::ScriptedDialogs::Instance(); }
    // A private program tree (data/, data/cursors/ ...) for the test.
    const std::filesystem::path& programTree() const { return tree_.path(); }

    // Runs code under test with the script; answers false (and adds a test failure naming
    // the open loops) when the script ran out while the code waited for input.
    bool Run(const std::function<void()>& code);
    // Pumps GetMessage / TranslateMessage / DispatchMessage until WM_QUIT; false as Run.
    bool RunMessageLoop();

private:
    TempDir tree_;
    FakeClock clock_;
    Driver driver_;
    plat::HeadlessHost* host_ = nullptr;
};

// The composed picture of a window (whole window) or of its client area.
plat::Image Snapshot(w32::HWND window);
plat::Image SnapshotClient(w32::HWND window);

// Pixel probes on pictures.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom one past the last pixel
    bool empty = true;
};
// The bounding box of the pixels equal to `argb`.
Box BoundingBox(const plat::Image& image, uint32_t argb);
int CountPixels(const plat::Image& image, uint32_t argb);
// Pixels that differ between two pictures of the same size (all of them when sizes differ).
int CountDifferences(const plat::Image& a, const plat::Image& b);
// Empty when equal; otherwise a readable description of the first difference.
std::string CompareImages(const plat::Image& a, const plat::Image& b);
// Empty when no more than allowedPixels pixels differ in any channel by more than tolerance.
std::string CompareImagesWithin(const plat::Image& a, const plat::Image& b, int tolerance,
                                int allowedPixels);

}  // namespace zdtest::ui
