#!/bin/bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Zoom All
# (Ctrl+F), the block picked on its edge with a real click, then Verify > Volume through real
# clicks on the menu bar. The screen is grabbed before the menu, with the message box up, and
# after the box's OK; the box must be there (a window named by its title), show the volume, and
# the window afterwards must be as before. The headless run of the same road (MeasureRealRoad in
# test_app) then opens the same document and compares its pictures with the grabs over the
# drawing area. The screen points are those the headless run prints ("road: ..."). Pictures
# stay in OUT (default: a temporary folder, removed).
#   tests/app/real_measure_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$R/block.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*WritesTheModelOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/block.zd"
sleep 8
REAL_STEP=0.4
X key ctrl+f; sleep 1                              # View > Zoom All
X mousemove 406 521 click 1                        # the block's edge
X mousemove 954 460                                # inside the block: no snap there
X mousemove 1236 62; sleep 1                       # the resting point
real_grab "$OUT/measure_real-before.png"
X mousemove 350 31 click 1; sleep 0.5              # Verify
X mousemove 390 170 click 1; sleep 2               # Volume
xdotool search --onlyvisible --name 'Verify Volume' >/dev/null || { echo "no message box" >&2; exit 1; }
real_grab "$OUT/measure_real-box.png"
X key Return; sleep 1                              # OK
X mousemove 1236 62; sleep 1
real_grab "$OUT/measure_real-after.png"
# The real window after the box, over everything above the status area (whose coordinates
# follow the pointer), is the one before.
PYTHONPATH=tools python3 - "$OUT/measure_real-before.png" "$OUT/measure_real-after.png" <<'PY'
import sys
from png_rows import read_rows
before, after = read_rows(sys.argv[1])[0], read_rows(sys.argv[2])[0]
changed = [y for y in range(min(len(before), 990)) if before[y] != after[y]]
if changed:
    sys.exit('the window differs from the one before the box in rows %d..%d' % (changed[0], changed[-1]))
print('the window after the box is the one before')
PY
ZD_MEASURE_REAL_DOC="$R/block.zd" ZD_MEASURE_REAL_GRABS="$OUT/measure_real" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='MeasureRealRoad.*'
