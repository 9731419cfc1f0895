#!/bin/bash
# The real program under Xvfb: the road of the corner tools through real pointer and key events
# (xdotool): two lines with Single Line (the upright one stopping short of the corner), Fillet 2
# from the Corner cell with 20 typed and Enter, a click on each line; two crossing lines and
# Corner Trim from the Trims cell on their left and lower parts; Chamfer with Shift and a click
# near that corner. The probe saves the window
# picture (argument 1) afterwards. Compare it with the headless run:
#   ZD_CORNER_REAL_PICTURE=picture build/test_app --gtest_filter=CornerRoad.*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="${1:-/tmp/zd_real_corner_road.png}"
real_probe "$PICTURE" 48
sleep 10  # the program is up and waiting in its main loop
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A cell of the Tools palette held, its pop-out's item chosen by sliding and letting go.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    sleep 0.4
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# Single Line: the lower line, then the upright one.
CHOOSE 15 109 47 109
CLICK 630 678
CLICK 1273 678
CLICK 630 635
CLICK 630 249
X key Escape
# Fillet 2 from the Corner cell, radius 20, then a click on each line.
sleep 0.7
CHOOSE 15 301 47 301
sleep 0.5
X key 2; X key 0; X key Return
sleep 0.5
CLICK 952 678
sleep 0.5
CLICK 630 420
sleep 0.5
# Two crossing lines, then Corner Trim from the Trims cell on their left and lower parts.
X key Escape
sleep 0.7
CHOOSE 15 109 47 109
CLICK 1059 420
CLICK 1487 420
CLICK 1273 592
CLICK 1273 249
X key Escape
sleep 0.7
CHOOSE 15 325 167 325
sleep 0.5
CLICK 1123 420
sleep 0.5
CLICK 1273 549
sleep 0.5
# Chamfer with 20 typed, then Shift held and a click near the trimmed corner.
X key Escape
sleep 0.7
CHOOSE 15 301 107 301
sleep 0.5
X key 2; X key 0; X key Return
sleep 0.5
X mousemove 1247 438
X keydown shift
sleep 0.3
X mousemove 1251 442 click 1
X keyup shift
sleep 0.5
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_CORNER_REAL_PICTURE="$PICTURE" "$BUILD/test_app" --gtest_filter='CornerRoad.*'
