#!/usr/bin/env bash
# The real program under Xvfb with the drafting assistant: grid snapping is switched off in the
# snap filters palette (Window > Snaps), the Lines cell draws two lines, the
# pointer rests near the first line's end while the next line waits for its first point (the
# screen is grabbed: the end mark and its label; then once more with the pointer over the
# message line, the mark gone), a click takes that end, the pointer moves on
# and X is held (grabbed again: the cursor locked to the X line through the end); Escape, then
# Ctrl+G shows the work plane's grid (grabbed a third time). The headless run of the same road
# then compares its frame with the grabs:
#   ZD_DRAFT_REAL_END=... ZD_DRAFT_REAL_LOCK=... ZD_DRAFT_REAL_GRID=... \
#       build/test_app --gtest_filter=DraftAsstRealRoad.*
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_draft_asst_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_flat_background
real_xvfb 1280x1024x24
real_program
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
# Window > Snaps opens the snap filters palette; its "To Grid" box is unchecked, or the grid of
# the window's work plane would win over the end mark and the locked line.
X mousemove 397 32 click 1
X mousemove 410 242 click 1
X mousemove 599 586 click 1
# The Lines cell (Single Line is its first tool): two lines.
real_two_lines
# The next line waits: the pointer near the first line's end.
X mousemove 590 310
X mousemove 603 302
sleep 0.5
real_grab "$OUT/draft_end_real.png"
# The pointer leaves the view for the message line (the mark goes), then comes back.
X mousemove 600 60
sleep 0.5
real_grab "$OUT/draft_left_real.png"
X mousemove 590 310
X mousemove 603 302
sleep 0.5
# The end taken, on along the line, X held.
X click 1
X mousemove 650 330
X mousemove 700 340
X keydown x
X mousemove 705 345
sleep 0.5
real_grab "$OUT/draft_lock_real.png"
X keyup x
X key Escape
# Work Plane > Show Grid (Ctrl+G), and "]" zooms in four times until the grid of the window's
# work plane is wide enough to be drawn.
X key ctrl+g
X mousemove 1000 850
for i in 1 2 3 4; do X key bracketright; done
sleep 0.5
real_grab "$OUT/draft_grid_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_DRAFT_REAL_END="$OUT/draft_end_real.png" ZD_DRAFT_REAL_LEFT="$OUT/draft_left_real.png" \
    ZD_DRAFT_REAL_LOCK="$OUT/draft_lock_real.png" \
    ZD_DRAFT_REAL_GRID="$OUT/draft_grid_real.png" \
    "$BUILD/test_app" --gtest_filter='DraftAsstRealRoad.*'
