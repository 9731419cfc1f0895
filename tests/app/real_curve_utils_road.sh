#!/bin/bash
# The real program under Xvfb: the road of the curve utilities through real pointer and key
# events (xdotool): two lines with Single Line, Offset Curve from the Curve Utilities cell with
# a typed distance, both lines picked with Shift and the side clicked with Control held, a
# typed distance that redoes the offset, and Extrude Curve by a pick and two clicks. The probe
# saves the window picture (argument 1) afterwards. Compare it with the headless run:
#   ZD_CURVEUTIL_REAL_PICTURE=picture build/test_app --gtest_filter=CurveUtilsRoad.*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="${1:-/tmp/zd_real_curve_utils_road.png}"
real_probe "$PICTURE" 40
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
# Single Line: two lines joined at the corner.
CHOOSE 15 109 47 109
CLICK 737 678
CLICK 1080 678
CLICK 1080 678
CLICK 1080 378
X key Escape
# Offset Curve with the distance typed first.
CHOOSE 15 349 47 349
sleep 0.5
X type 20
X key Return
# Both lines picked with Shift held, then the side with Control held.
X mousemove 905 674
X keydown shift
X mousemove 909 678 click 1
X mousemove 1076 524
X mousemove 1080 528 click 1
X keyup shift
X mousemove 1290 888
X keydown ctrl
X mousemove 1294 892 click 1
X keyup ctrl
# The typed distance redoes the offset.
X type 40
X key Return
# Extrude Curve: the first line, then the vector's two clicks.
CHOOSE 15 349 77 349
sleep 0.5
CLICK 909 678
CLICK 523 292
CLICK 587 206
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_CURVEUTIL_REAL_PICTURE="$PICTURE" "$BUILD/test_app" --gtest_filter='CurveUtilsRoad.*'
