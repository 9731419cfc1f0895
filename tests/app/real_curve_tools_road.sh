#!/usr/bin/env bash
# The real program under Xvfb: Single Line and Connected Line (Control held for the last
# segment) through real pointer and key events (xdotool); the probe saves the window picture
# afterwards and the headless run of the same road compares its frame with it
# (LineToolsSession.TheRoadOfTheRealProgram in test_app, which also counts the lines and the
# arc).
#   tests/app/real_curve_tools_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
PICTURE="$OUT/curve_tools_real.png"
real_probe "$PICTURE" 600
real_ready
# Lines cell (Single Line is its first tool).
X mousemove 15 109 click 1
# Single Line: two clicks with a move between.
X mousemove 400 300 click 1
X mousemove 450 330
X mousemove 500 360
X mousemove 600 420 click 1
# Back to Select, then the Lines cell held: its pop-out, Connected Line (item 2).
X mousemove 15 85 click 1
X mousemove 15 109 mousedown 1
real_hold 0.4  # the pop-out's delay
X mousemove 60 109
X mousemove 106 109
X mousemove 107 109 mouseup 1
# Connected Line: first segment, a second segment, then Control held for an arc.
X mousemove 400 600 click 1
X mousemove 500 600
X mousemove 550 600 click 1
X mousemove 620 600
X mousemove 650 600 click 1
X keydown ctrl
X mousemove 700 560
X mousemove 720 500 click 1
X keyup ctrl
X mousemove 760 480
X key Return
X mousemove 900 800
real_probe_end n
real_twin test_app 'LineToolsSession.TheRoadOfTheRealProgram' ZD_CURVE_REAL_PICTURE="$PICTURE"
real_done "a single line and a connected line with an arc drawn by real input match the headless road's window"
