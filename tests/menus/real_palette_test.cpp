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
#include "common/ui/real_program.h"
#include "common/ui/session.h"
#include "platform/plat/image.h"
#include "platform/plat/services.h"

namespace {

namespace fs = std::filesystem;
namespace ui = zdtest::ui;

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
    if (const std::string tool = ui::MissingTool({"/usr/bin/xvfb-run", "/usr/bin/xdotool", "/usr/bin/xwd"}); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    zdtest::TempDir dir;
    const fs::path out = dir.path();
    ASSERT_EQ(ui::RunUnderXvfb(kScript, out, {}, ZD_PROGRAM_PATH), 0);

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
    const plat::Image before = ui::ReadXwd((out / "before.xwd").string());
    ASSERT_FALSE(before.IsNull());
    EXPECT_TRUE(Holds(before, golden)) << "the palette shows the headless picture";
    bool afterHolds = false;
    for (const char* dump : {"after1.xwd", "after2.xwd", "after3.xwd"}) {
        const plat::Image grab = ui::ReadXwd((out / dump).string());
        afterHolds = afterHolds || (!grab.IsNull() && Holds(grab, golden));
    }
    EXPECT_TRUE(afterHolds) << "the moved palette shows the same picture";
}

// Starts the program, waits for the Tools palette, then with the real pointer: clicks cell 1
// and dumps the palette; holds cell 3, slides to the third tool of its pop-out (named in a tip)
// and releases;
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
    if (const std::string tool = ui::MissingTool({"/usr/bin/xvfb-run", "/usr/bin/xdotool", "/usr/bin/xwd", "/usr/bin/xwininfo"}); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    zdtest::TempDir dir;
    const fs::path out = dir.path();
    ASSERT_EQ(ui::RunUnderXvfb(kClickScript, out, {}, ZD_PROGRAM_PATH), 0);

    std::ifstream counts(out / "counts.txt");
    int idle = -1, held = -1, released = -1, resting = -1;
    counts >> idle >> held >> released >> resting;
    ASSERT_GT(idle, 0) << "the Tools palette was not mapped";
    EXPECT_EQ(held, idle + 2) << "the pop-out window and the tip naming its item show while the cell is held";
    EXPECT_EQ(released, idle) << "and goes at the release";
    EXPECT_EQ(resting, idle + 1) << "the tooltip shows after 0.8 s of rest";

    const plat::Image golden =
        plat::Image::Load(zdtest::FixturesDir() + "/palettes/tools_cell1.png");
    ASSERT_FALSE(golden.IsNull());
    bool clickedHolds = false;
    for (const char* dump : {"clicked1.xwd", "clicked2.xwd", "clicked3.xwd"}) {
        const plat::Image grab = ui::ReadXwd((out / dump).string());
        clickedHolds = clickedHolds || (!grab.IsNull() && Holds(grab, golden));
    }
    EXPECT_TRUE(clickedHolds) << "the clicked cell looks as it does headless";
}

}  // namespace

