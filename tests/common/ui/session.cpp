// The headless UI test session and the picture probes.
#include "common/ui/session.h"

#include "platform/plat/clock.h"
#include "platform/plat/fonts.h"
#include "platform/plat/snapshot.h"
#include "platform/w32/clipboard.h"
#include "platform/w32/user.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace zdtest::ui {

namespace {

// Qt wants a private runtime folder; tests get their own when none is set.
void EnsureRuntimeDir() {
    // A variable that is set but empty counts as unset.
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir && *dir)
        return;
    // Static, so later sessions in the process reuse one folder, and the exit handler can name it
    // without a capture. It is constructed before the handler is registered, so it is still alive
    // when the handler runs.
    static std::string made;
    if (made.empty()) {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/zd-runtime-XXXXXX";
        if (char* d = mkdtemp(pattern)) {
            chmod(d, 0700);
            made = d;
            // Gone with the test process, whatever the program left in it.
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(made, ignored);
            });
        }
    }
    // When no folder could be made, the variable is left as it was.
    if (!made.empty())
        setenv("XDG_RUNTIME_DIR", made.c_str(), 1);
}

}  // namespace

// Puts the test's clock, host and dialogs in place of the process-wide ones; the destructor takes
// them out again, so sessions must follow one another and not overlap.
Session::Session() : driver_(clock_) {
    EnsureRuntimeDir();
    w32::ResetWindowSystem();
    plat::SetClock(&clock_);
    auto host = std::make_unique<plat::HeadlessHost>();
    // The plain pointer is taken before ownership passes to InstallHost below.
    host_ = host.get();
    // The first callback performs a step of the script, the second tells whether steps remain.
    // Both capture this session, so it must stay at its address while the host is installed.
    host_->SetScript([this] { return driver_.Step(); }, [this] { return driver_.Pending() > 0; });
    plat::InstallHost(std::move(host));
    plat::ScriptedDialogs::Instance().Reset();
    plat::ScriptedDialogs::Instance().SetFailureHandler(
        [](const std::string& problem) { ADD_FAILURE() << problem; });
    plat::RegisterPinnedFonts();
    w32::ResetClipboard();
    std::filesystem::create_directories(tree_.path() / "data" / "cursors");
    w32::SetCursorFolder((tree_.path() / "data" / "cursors").string());
}

// Leftover answers are looked at before Reset, because an answer no dialog asked for means the
// program took another path than the test expected.
Session::~Session() {
    plat::ScriptedDialogs& dialogs = plat::ScriptedDialogs::Instance();
    if (dialogs.PendingAnswers() > 0)
        ADD_FAILURE() << dialogs.PendingAnswers()
                      << " scripted system dialog answer(s) left over, the first for a "
                      << plat::DialogKindName(dialogs.NextAnswerKind());
    dialogs.Reset();
    w32::ResetWindowSystem();
    w32::SetCursorFolder(std::string());
    // The host goes while the driver its callbacks use still exists, and the clock is unhooked
    // before the member it points to is destroyed.
    plat::InstallHost(nullptr);
    plat::SetClock(nullptr);
}

// Turns a script that ran out into a test failure and false, so the test can go on to its
// clean-up. Other exceptions pass through.
bool Session::Run(const std::function<void()>& code) {
    try {
        code();
    } catch (const plat::ScriptExhausted& e) {
        ADD_FAILURE() << e.what();
        return false;
    }
    return true;
}

bool Session::RunMessageLoop() {
    return Run([] {
        w32::MSG m;
        // GetMessageA gives 0 for the quit message and -1 for an error, so the comparison with 0
        // ends the loop on both.
        while (w32::GetMessageA(&m, nullptr, 0, 0) > 0) {
            w32::TranslateMessage(&m);
            w32::DispatchMessageA(&m);
        }
    });
}

plat::Image Snapshot(w32::HWND window) { return plat::SnapshotWindow(window); }
plat::Image SnapshotClient(w32::HWND window) { return plat::SnapshotClient(window); }

// Right and bottom lie one past the last match: pixels at (3, 4) and (5, 4) give left 3, top 4,
// right 6, bottom 5. Alpha is ignored, and without a match the box stays as constructed.
Box BoundingBox(const plat::Image& image, uint32_t argb) {
    Box b;
    for (int y = 0; y < image.Height(); ++y) {
        const uint32_t* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            if ((row[x] | 0xFF000000u) != (argb | 0xFF000000u))
                continue;
            if (b.empty) {
                b = Box{x, y, x + 1, y + 1, false};
            } else {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
        }
    }
    return b;
}

int CountPixels(const plat::Image& image, uint32_t argb) {
    int n = 0;
    for (uint32_t p : image.Pixels())
        if ((p | 0xFF000000u) == (argb | 0xFF000000u))
            ++n;
    return n;
}

int CountDifferences(const plat::Image& a, const plat::Image& b) {
    // Pictures of unequal size count as wholly different: 10x10 against 10x12 gives 120. For equal
    // sizes the whole value is compared, alpha included.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return std::max(a.Width() * a.Height(), b.Width() * b.Height());
    int n = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i)
        if (a.Pixels()[i] != b.Pixels()[i])
            ++n;
    return n;
}

// An empty answer means equal. The first difference in row order ends the scan, and only then is
// the total counted.
std::string CompareImages(const plat::Image& a, const plat::Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes differ: " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) +
               " against " + std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                char buf[160];
                std::snprintf(buf, sizeof(buf), "%d pixels differ; first at (%d, %d): %08X against %08X",
                              CountDifferences(a, b), x, y, a.Pixel(x, y), b.Pixel(x, y));
                return buf;
            }
    return std::string();
}

// Alpha plays no part here, unlike in CompareImages. With a tolerance of 12, a red of 200 matches
// 212 but not 213.
std::string CompareImagesWithin(const plat::Image& a, const plat::Image& b, int tolerance,
                                int allowedPixels) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes differ: " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) +
               " against " + std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t p = a.Pixel(x, y), q = b.Pixel(x, y);
            bool off = false;
            for (int shift : {16, 8, 0}) {
                // The casts to int let the difference go below zero; unsigned values would wrap to
                // huge ones.
                const int d = static_cast<int>((p >> shift) & 0xFF) -
                              static_cast<int>((q >> shift) & 0xFF);
                off = off || d > tolerance || d < -tolerance;
            }
            // The increment comes after the test, so only the first pixel that is off records its
            // place, while each one is counted.
            if (off && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    // A count equal to the allowance still passes.
    if (differing <= allowedPixels)
        return std::string();
    char buf[200];
    std::snprintf(buf, sizeof(buf),
                  "%d pixels differ by more than %d (allowed %d); first at (%d, %d): %08X against "
                  "%08X",
                  differing, tolerance, allowedPixels, firstX, firstY, a.Pixel(firstX, firstY),
                  b.Pixel(firstX, firstY));
    return buf;
}

}  // namespace zdtest::ui

// Qt registers application fonts through fontconfig, which keeps its own records for the
// life of the process without references the leak checker can follow; so does D-Bus (the read
// buffers of Qt's bus thread) in the runs on a real display.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name and reads one pattern per line; a leak
    // is dropped when a pattern matches a frame of its allocation stack.
    return "leak:libfontconfig.so\nleak:libexpat.so\nleak:libdbus-1.so\n";
}
