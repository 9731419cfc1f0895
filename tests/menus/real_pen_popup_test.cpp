// The real check of the Pen Color pop-up: the program under the Qt host on an X server (Xvfb).
// Pen > Pen Color > Color (More) from the keyboard shows the pop-up; a real double click on a
// user cell opens Qt's colour dialog, where the colour is typed into its HTML field and
// accepted; the cell then shows the new colour. X tools (xdotool, xwd) stand in for the user.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "common/ui/real_program.h"
#include "platform/plat/image.h"
#include "platform/plat/services.h"

namespace {

namespace fs = std::filesystem;
namespace ui = zdtest::ui;

int CountColour(const plat::Image& image, uint32_t argb) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            n += image.Pixel(x, y) == argb ? 1 : 0;
    return n;
}

// Writes the stage reached into stage.txt: "nopalette", "nodialog" or "done".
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
[ -n "$w" ] || { kill $pid; echo "noprogram" > "$out/stage.txt"; exit 0; }
sleep 2
# Pen > Pen Color > Color (More): the second entry, its submenu, past the eight colours.
xdotool key alt+n; sleep 0.6
xdotool key Down; sleep 0.3
xdotool key Right; sleep 0.6
for i in 1 2 3 4 5 6 7 8; do xdotool key Down; sleep 0.15; done
xdotool key Return; sleep 1
p=""
for i in $(seq 1 40); do
  p=$(xdotool search --onlyvisible --name '^Default Pen Color$' 2>/dev/null | head -1)
  [ -n "$p" ] && break
  sleep 0.25
done
[ -n "$p" ] || { kill -TERM $pid; wait $pid; echo "nopalette" > "$out/stage.txt"; exit 0; }
sleep 1
eval $(xdotool getwindowgeometry --shell $p)
xwd -silent -id $p -out "$out/before.xwd"
# Cell 20: column 4, row 1 of 9-pixel cells; the client area lies a pixel right of the
# window's edge and under its small caption.
cx=$((X + 1 + 4 * 9 + 4)); cy=$((Y + 11 + 9 + 4))
xdotool mousemove $cx $cy; sleep 0.3
xdotool click --repeat 2 --delay 60 1
d=""
for i in $(seq 1 40); do
  d=$(xdotool search --onlyvisible --name '^Select Colou?r$' 2>/dev/null | head -1)
  [ -n "$d" ] && break
  sleep 0.25
done
[ -n "$d" ] || { kill -TERM $pid; wait $pid; echo "nodialog" > "$out/stage.txt"; exit 0; }
sleep 1
xdotool key --window $d alt+h; sleep 0.3
xdotool key ctrl+a; sleep 0.2
xdotool type --delay 60 '#123456'; sleep 0.3
xdotool key Return; sleep 1.5
for i in 1 2 3; do sleep 1; xwd -silent -id $p -out "$out/after$i.xwd"; done
echo "done" > "$out/stage.txt"
kill -TERM $pid; wait $pid
)";

TEST(RealPenPopUp, ADoubleClickOnAUserCellRedefinesItThroughTheColourDialog) {
    if (const std::string tool = ui::MissingTool({"/usr/bin/xvfb-run", "/usr/bin/xdotool", "/usr/bin/xwd"}); !tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    zdtest::TempDir dir;
    const fs::path out = dir.path();
    ASSERT_EQ(ui::RunUnderXvfb(kScript, out, {}, ZD_PROGRAM_PATH), 0);

    std::ifstream stageFile(out / "stage.txt");
    std::string stage;
    stageFile >> stage;
    ASSERT_EQ(stage, "done") << "the pop-up or the colour dialog did not show";
    const uint32_t chosen = plat::Argb(0x12, 0x34, 0x56);
    const plat::Image before = ui::ReadXwd((out / "before.xwd").string());
    ASSERT_FALSE(before.IsNull());
    EXPECT_EQ(CountColour(before, chosen), 0);
    int most = 0;
    for (const char* dump : {"after1.xwd", "after2.xwd", "after3.xwd"}) {
        const plat::Image grab = ui::ReadXwd((out / dump).string());
        if (!grab.IsNull())
            most = std::max(most, CountColour(grab, chosen));
    }
    // The 8 x 8 inside of the cell shows the new colour (the strip's swatch too, as it is now
    // the default pen's colour).
    EXPECT_GE(most, 64) << "the cell shows the new colour";
}

}  // namespace
