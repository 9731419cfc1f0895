#!/usr/bin/env bash
# The real program under Xvfb with the drafting assistant: grid snapping is switched off in the
# snap filters palette (Window > Snaps), the Lines cell draws two lines, the pointer rests near
# the first line's end while the next line waits for its first point (the screen is grabbed: the
# end mark and its label; then once more with the pointer over the message line, the mark gone),
# a click takes that end, the pointer moves on and X is held (grabbed again: the cursor locked
# to the X line through the end); Escape, then Ctrl+G shows the work plane's grid (grabbed a
# fourth time). The headless run of the same road (DraftAsstRealRoad in test_app) checks the
# assistant's state at each step and compares its frame with the grabs around what the
# assistant drew.
#   tests/app/real_draft_asst_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_flat_background
real_xvfb 1280x1024x24
real_program
real_ready
# Window > Snaps opens the snap filters palette; its "To Grid" box is unchecked, or the grid of
# the window's work plane would win over the end mark and the locked line.
X mousemove 397 32 click 1
X mousemove 410 242 click 1
real_wait_window '^Snap Filters$'
X mousemove 599 586 click 1
# The Lines cell (Single Line is its first tool): two lines.
real_two_lines
# The next line waits: the pointer near the first line's end.
X mousemove 590 310
X mousemove 603 302
real_grab "$OUT/draft_end_real.png"
# The pointer leaves the view for the message line (the mark goes), then comes back.
X mousemove 600 60
real_grab "$OUT/draft_left_real.png"
X mousemove 590 310
X mousemove 603 302
# The end taken, on along the line, X held.
X click 1
X mousemove 650 330
X mousemove 700 340
X keydown x
X mousemove 705 345
real_grab "$OUT/draft_lock_real.png"
X keyup x
X key Escape
# Work Plane > Show Grid (Ctrl+G), and "]" zooms in four times until the grid of the window's
# work plane is wide enough to be drawn.
X key ctrl+g
X mousemove 1000 850
for _ in 1 2 3 4; do X key bracketright; done
real_grab "$OUT/draft_grid_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'DraftAsstRealRoad.*' \
    ZD_DRAFT_REAL_END="$OUT/draft_end_real.png" ZD_DRAFT_REAL_LEFT="$OUT/draft_left_real.png" \
    ZD_DRAFT_REAL_LOCK="$OUT/draft_lock_real.png" ZD_DRAFT_REAL_GRID="$OUT/draft_grid_real.png"
real_done "the end mark, its erasure, the X lock and the work plane's grid drawn as headless"
