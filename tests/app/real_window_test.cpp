// The real check: the program under the Qt host on an X server (Xvfb) maps its frame, stays up
// while idle, shows the picture the headless run composes, and ends in order with 0 when the
// window is asked to close as a window manager asks it; its document window shows the triad.
#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "common/ui/session.h"
#include "platform/plat/image.h"
#include "platform/plat/services.h"

namespace {

namespace fs = std::filesystem;

// The environment of a run whose folders all lie in `root`.
std::vector<std::string> PrivateEnvironment(const fs::path& root) {
    std::vector<std::string> env;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "ZD_SHARED_DATA_DIR", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        env.push_back(std::string(name) + "=" + folder.string());
    }
    return env;
}

// The first file of the name below the folder.
std::string Find(const fs::path& folder, const std::string& name) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == name)
            return entry.path().string();
    return std::string();
}

std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    const size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

// Pure red pixels right of the Tools palette (whose icons carry red marks): the triad's X axis
// in the model window, which a new document shows by default.
int RedRightOfThePalette(const plat::Image& img) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 60; x < img.Width(); ++x) {
            const uint32_t c = img.Pixel(x, y);
            if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80)
                ++n;
        }
    return n;
}

int RunProgram(const std::string& program, const std::vector<std::string>& args) {
    plat::ProcessOptions options;
    options.wait = true;
    return plat::StartProcess(program, args, options);
}

TEST(RealWindow, TheFrameUnderXvfbShowsTheHeadlessPictureAndClosesInOrder) {
#ifndef ZD_WINDOW_PROBE
    GTEST_SKIP() << "no X client library to build the window probe";
#else
    if (!fs::exists("/usr/bin/xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    zdtest::TempDir dir;
    // The headless run: the picture the frame composes.
    std::vector<std::string> headless = PrivateEnvironment(dir.path() / "headless");
    headless.insert(headless.begin(), "QT_QPA_PLATFORM=offscreen");
    headless.push_back(ZD_PROGRAM_PATH);
    ASSERT_EQ(RunProgram("/usr/bin/env", headless), 0);
    const std::string composed = Find(dir.path() / "headless", "MainWindow.png");
    ASSERT_FALSE(composed.empty());

    // The real run on an X server of the same size.
    const std::string shown = (dir.path() / "shown.png").string();
    std::vector<std::string> args = {"-a", "-s", "-screen 0 1920x1080x24", "/usr/bin/env",
                                     "-u", "QT_QPA_PLATFORM"};
    const std::vector<std::string> env = PrivateEnvironment(dir.path() / "real");
    args.insert(args.end(), env.begin(), env.end());
    args.insert(args.end(), {ZD_WINDOW_PROBE, "Zandor v8", shown, "2", ZD_PROGRAM_PATH});
    ASSERT_EQ(RunProgram("/usr/bin/xvfb-run", args), 0);

    plat::Image a = plat::Image::Load(shown);
    plat::Image b = plat::Image::Load(composed);
    ASSERT_FALSE(a.IsNull());
    ASSERT_FALSE(b.IsNull());
    // The X=, Y=, Z= boxes right of the status area follow the pointer, which only the real
    // run has, and the status area's free-memory figures change from run to run: those bands
    // of the message bar are left out (the memory box is as wide as its figures).
    for (plat::Image* image : {&a, &b})
        for (int y = std::max(0, image->Height() - 45); y < image->Height(); ++y)
            for (int x = 0; x < std::min(700, image->Width()); ++x)
                if (x >= 300 || x < 120)
                    image->SetPixel(x, y, 0xFF000000u);
    // The headless picture is composed before the main loop starts; the real run shows the
    // idle prompt the main loop gives in the message line: that text band is left out too.
    for (plat::Image* image : {&a, &b})
        for (int y = 45; y < std::min(82, image->Height()); ++y)
            for (int x = 0; x < std::min(600, image->Width()); ++x)
                image->SetPixel(x, y, 0xFF000000u);
    EXPECT_EQ(zdtest::ui::CompareImages(a, b), "");
    // Both show the model window's own drawing, not only its background.
    EXPECT_GE(RedRightOfThePalette(b), 15) << "the headless picture shows no triad";
    EXPECT_GE(RedRightOfThePalette(a), 15) << "the real window shows no triad";
    const std::string log = Find(dir.path() / "real", "AppLog.log");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(LastLine(zdtest::ReadFileBytes(log)).find("Session Closed."), std::string::npos);
#endif
}

}  // namespace
