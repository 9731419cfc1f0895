#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Zoom All
# (Ctrl+F), the block picked on its edge with a real click, then Verify > Volume through real
# clicks on the menu bar. The screen is grabbed before the menu, with the message box up, and
# after the box's OK; the box must be there (a window named by its title), and the window
# afterwards must be as before. The headless run of the same road (MeasureRealRoad in test_app)
# then opens the same document and compares its pictures and its box (the volume's text) with
# the grabs over the drawing area. The screen points are those the headless run prints
# ("road: ...").
#   tests/app/real_measure_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display 'AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun' \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X key ctrl+f                                       # View > Zoom All
X mousemove 406 521 click 1                        # the block's edge
X mousemove 954 460                                # inside the block: no snap there
X mousemove 1236 62                                # the resting point
real_grab "$OUT/measure_real-before.png"
X mousemove 350 31 click 1                         # Verify
X mousemove 390 170 click 1                        # Volume
real_wait_window '^Verify Volume$'
real_grab "$OUT/measure_real-box.png"
X key Return                                       # OK
real_wait_gone '^Verify Volume$'
X mousemove 1236 62
real_grab "$OUT/measure_real-after.png"
# The real window after the box, over everything above the status area (whose coordinates
# follow the pointer), is the one before.
PYTHONPATH=tools python3 - "$OUT/measure_real-before.png" "$OUT/measure_real-after.png" <<'PY' ||
import sys
from png_rows import read_rows
before, after = read_rows(sys.argv[1])[0], read_rows(sys.argv[2])[0]
changed = [y for y in range(min(len(before), 990)) if before[y] != after[y]]
if changed:
    sys.exit('the window differs from the one before the box in rows %d..%d' % (changed[0], changed[-1]))
print('the window after the box is the one before')
PY
    real_fail "the window after the box is not the one before it"
real_quit n
real_closed_cleanly
real_twin test_app 'MeasureRealRoad.VolumeOfTheClickedBlockAndTheWindowAsBeforeOnceTheBoxIsClosed' \
    ZD_MEASURE_REAL_DOC="$OUT/block.zd" ZD_MEASURE_REAL_GRABS="$OUT/measure_real"
real_done "Verify Volume on a block picked by a real click shows the headless road's box and leaves the window as before"
