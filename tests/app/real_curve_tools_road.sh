#!/bin/bash
# The real program under Xvfb: Single Line and Connected Line (Control held for the last
# segment) through real pointer and key events (xdotool); the probe saves the window picture
# (argument 1) afterwards. Compare it with the headless run of the same road:
#   ZD_CURVE_REAL_PICTURE=picture build/test_app --gtest_filter=*Road*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
PICTURE="${1:-/tmp/zd_real_road.png}"
real_probe "$PICTURE" 28
sleep 10  # the program is up and waiting in its main loop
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
sleep 0.5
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
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_CURVE_REAL_PICTURE="$PICTURE" "$BUILD/test_app" --gtest_filter='LineToolsSession.TheRoadOfTheRealProgram'
