// The real check: the program under the Qt host on an X server (Xvfb) maps its Tools palette
// above the frame, the palette's picture equals the headless one, and a caption drag with the
// real pointer ends snapped to the screen's edge. X tools (xdotool, xwd) stand in for the user.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "common/ui/session.h"
#include "platform/plat/image.h"
#include "platform/plat/services.h"

namespace {

namespace fs = std::filesystem;

// An X window dump (ZPixmap, 32 bits per pixel) as a picture; null when it cannot be read.
plat::Image ReadXwd(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 100)
        return plat::Image();
    auto card = [&](size_t i) {
        return static_cast<uint32_t>(d[i * 4] << 24 | d[i * 4 + 1] << 16 | d[i * 4 + 2] << 8 | d[i * 4 + 3]);
    };
    const uint32_t headerSize = card(0), width = card(4), height = card(5), byteOrder = card(7);
    const uint32_t bitsPerPixel = card(11), bytesPerLine = card(12), colours = card(19);
    const size_t start = headerSize + static_cast<size_t>(colours) * 12;
    if (bitsPerPixel != 32 || width == 0 || width > 4096 || height > 4096 ||
        d.size() < start + static_cast<size_t>(bytesPerLine) * height)
        return plat::Image();
    plat::Image image(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = d.data() + start + static_cast<size_t>(y) * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + x * 4;
            const int r = byteOrder == 0 ? p[2] : p[1], g = byteOrder == 0 ? p[1] : p[2],
                      b = byteOrder == 0 ? p[0] : p[3];
            image.Row(static_cast<int>(y))[x] = plat::Argb(r, g, b);
        }
    }
    return image;
}

// Whether the picture holds the golden one at some place within the first pixels.
bool Holds(const plat::Image& grab, const plat::Image& golden) {
    for (int oy = 0; oy <= 16; ++oy)
        for (int ox = 0; ox <= 3; ++ox) {
            if (ox + golden.Width() > grab.Width() || oy + golden.Height() > grab.Height())
                continue;
            bool same = true;
            for (int y = 0; y < golden.Height() && same; ++y)
                for (int x = 0; x < golden.Width() && same; ++x)
                    same = grab.Pixel(ox + x, oy + y) == golden.Pixel(x, y);
            if (same)
                return true;
        }
    return false;
}

// Starts the program, waits for the Tools palette ("Tools" with the shipped texts),
// dumps it, drags its caption by (5, 80) from its outer corner, dumps it again and ends the
// program with SIGTERM. Writes "before X Y", "after X Y" and "rc N" into geometry.txt.
constexpr const char* kScript = R"(
out="$1"; shift
"$@" > "$out/program.txt" 2>&1 &
pid=$!
w=""
for i in $(seq 1 480); do
  w=$(xdotool search --onlyvisible --name '^Tools$' 2>/dev/null | head -1)
  [ -n "$w" ] && break
  sleep 0.25
done
[ -n "$w" ] || { kill $pid; echo "nowindow" > "$out/geometry.txt"; exit 0; }
sleep 2
eval $(xdotool getwindowgeometry --shell $w)
echo "before $X $Y" > "$out/geometry.txt"
startY=$Y
xwd -silent -id $w -out "$out/before.xwd"
cx=$((X + 10)); cy=$((Y + 4))
xdotool mousemove $cx $cy; sleep 0.3
xdotool mousedown 1; sleep 0.3
xdotool mousemove $((cx + 40)) $((cy + 40)); sleep 0.3
xdotool mousemove $((cx + 5)) $((cy + 80)); sleep 0.5
xdotool mouseup 1
for i in $(seq 1 120); do
  eval $(xdotool getwindowgeometry --shell $w)
  [ "$Y" != "$startY" ] && break
  sleep 0.25
done
echo "after $X $Y" >> "$out/geometry.txt"
# A loaded machine may take a while to repaint: three dumps a second apart.
for i in 1 2 3; do sleep 1; xwd -silent -id $w -out "$out/after$i.xwd"; done
kill -TERM $pid; wait $pid
echo "rc $?" >> "$out/geometry.txt"
)";

TEST(RealPalette, TheToolsPaletteShowsItsHeadlessPictureAndItsCaptionDragSnaps) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool", "/usr/bin/xwd"})
        if (!fs::exists(tool))
            GTEST_SKIP() << tool << " is not installed";
    zdtest::TempDir dir;
    const fs::path out = dir.path();
    {
        std::ofstream script(out / "drive.sh");
        script << kScript;
    }
    std::vector<std::string> args = {"-a", "-s", "-screen 0 1280x1024x24", "/bin/bash",
                                     (out / "drive.sh").string(), out.string(), "/usr/bin/env",
                                     "-u", "QT_QPA_PLATFORM"};
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "ZD_SHARED_DATA_DIR", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const fs::path folder = out / "env" / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        args.push_back(std::string(name) + "=" + folder.string());
    }
    args.push_back(ZD_PROGRAM_PATH);
    plat::ProcessOptions options;
    options.wait = true;
    ASSERT_EQ(plat::StartProcess("/usr/bin/xvfb-run", args, options), 0);

    std::ifstream geometry(out / "geometry.txt");
    std::string word;
    int beforeX = 0, beforeY = 0, afterX = 0, afterY = 0, rc = -1;
    geometry >> word;
    ASSERT_EQ(word, "before") << "the Tools palette was not mapped";
    geometry >> beforeX >> beforeY >> word >> afterX >> afterY >> word >> rc;
    EXPECT_EQ(beforeX, -1) << "its client area at the screen's left edge";
    EXPECT_EQ(afterX, 0) << "4 px from the screen's edge snaps to it";
    EXPECT_EQ(afterY, beforeY + 80);
    EXPECT_EQ(rc, 0) << "the program ends in order";

    const plat::Image golden =
        plat::Image::Load(zdtest::FixturesDir() + "/palettes/tools_startup.png");
    ASSERT_FALSE(golden.IsNull());
    const plat::Image before = ReadXwd((out / "before.xwd").string());
    ASSERT_FALSE(before.IsNull());
    EXPECT_TRUE(Holds(before, golden)) << "the palette shows the headless picture";
    bool afterHolds = false;
    for (const char* dump : {"after1.xwd", "after2.xwd", "after3.xwd"}) {
        const plat::Image grab = ReadXwd((out / dump).string());
        afterHolds = afterHolds || (!grab.IsNull() && Holds(grab, golden));
    }
    EXPECT_TRUE(afterHolds) << "the moved palette shows the same picture";
}

// Starts the program, waits for the Tools palette, then with the real pointer: clicks cell 1
// and dumps the palette; holds cell 3, slides to the third tool of its pop-out and releases;
// rests on cell 0 after a small move. Writes the number of viewable top-level windows at each
// stage into counts.txt ("idle held released resting").
constexpr const char* kClickScript = R"(
out="$1"; shift
"$@" > "$out/program.txt" 2>&1 &
pid=$!
viewable() {
  for w in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do
    xwininfo -id $w 2>/dev/null | grep -q IsViewable && echo $w
  done | wc -l
}
w=""
for i in $(seq 1 480); do
  w=$(xdotool search --onlyvisible --name '^Tools$' 2>/dev/null | head -1)
  [ -n "$w" ] && break
  sleep 0.25
done
[ -n "$w" ] || { kill $pid; echo "nowindow" > "$out/counts.txt"; exit 0; }
sleep 2
eval $(xdotool getwindowgeometry --shell $w)
# The client area lies a pixel right of the window's edge and under its small caption; the
# cells are 24 high, so a guess within a few pixels still lands in the cell's middle.
cx=$((X + 1)); cy=$((Y + 11))
idle=$(viewable)
xdotool mousemove $((cx + 15)) $((cy + 37)); sleep 0.3
xdotool click 1
# A loaded machine may take a while to repaint: three dumps a second apart.
for i in 1 2 3; do sleep 1; xwd -silent -id $w -out "$out/clicked$i.xwd"; done
xdotool mousemove $((cx + 15)) $((cy + 85)); sleep 0.3
xdotool mousedown 1; sleep 0.8
xdotool mousemove $((cx + 60)) $((cy + 85)); sleep 0.3
xdotool mousemove $((cx + 106)) $((cy + 85)); sleep 0.5
held=$(viewable)
xdotool mouseup 1; sleep 0.8
released=$(viewable)
xdotool mousemove $((cx + 14)) $((cy + 13)); sleep 0.2
xdotool mousemove $((cx + 16)) $((cy + 14)); sleep 1.5
resting=$(viewable)
echo "$idle $held $released $resting" > "$out/counts.txt"
kill -TERM $pid; wait $pid
)";

TEST(RealPalette, ARealClickPressesACellAHoldOpensItsPopOutAndRestingShowsTheTip) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool", "/usr/bin/xwd",
                             "/usr/bin/xwininfo"})
        if (!fs::exists(tool))
            GTEST_SKIP() << tool << " is not installed";
    zdtest::TempDir dir;
    const fs::path out = dir.path();
    {
        std::ofstream script(out / "drive.sh");
        script << kClickScript;
    }
    std::vector<std::string> args = {"-a", "-s", "-screen 0 1280x1024x24", "/bin/bash",
                                     (out / "drive.sh").string(), out.string(), "/usr/bin/env",
                                     "-u", "QT_QPA_PLATFORM"};
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "ZD_SHARED_DATA_DIR", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const fs::path folder = out / "env" / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        args.push_back(std::string(name) + "=" + folder.string());
    }
    args.push_back(ZD_PROGRAM_PATH);
    plat::ProcessOptions options;
    options.wait = true;
    ASSERT_EQ(plat::StartProcess("/usr/bin/xvfb-run", args, options), 0);

    std::ifstream counts(out / "counts.txt");
    int idle = -1, held = -1, released = -1, resting = -1;
    counts >> idle >> held >> released >> resting;
    ASSERT_GT(idle, 0) << "the Tools palette was not mapped";
    EXPECT_EQ(held, idle + 1) << "the pop-out window shows while the cell is held";
    EXPECT_EQ(released, idle) << "and goes at the release";
    EXPECT_EQ(resting, idle + 1) << "the tooltip shows after 0.8 s of rest";

    const plat::Image golden =
        plat::Image::Load(zdtest::FixturesDir() + "/palettes/tools_cell1.png");
    ASSERT_FALSE(golden.IsNull());
    bool clickedHolds = false;
    for (const char* dump : {"clicked1.xwd", "clicked2.xwd", "clicked3.xwd"}) {
        const plat::Image grab = ReadXwd((out / dump).string());
        clickedHolds = clickedHolds || (!grab.IsNull() && Holds(grab, golden));
    }
    EXPECT_TRUE(clickedHolds) << "the clicked cell looks as it does headless";
}

}  // namespace

