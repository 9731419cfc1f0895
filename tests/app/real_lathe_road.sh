#!/bin/bash
# The real program under Xvfb: the Lathe road through real pointer and key events (xdotool): in
# the top view Connected Line (the Lines cell held, its pop-out's third item) draws a closed
# rectangle, Single Line (the first item) the axis beside it; the view palette's Shaded cell,
# Window > Solids through the keyboard, the Profiles cell held and Lathe chosen on its pop-out,
# a box dragged around the rectangle and a click on the axis; then the Isometric View key (f) and
# Zoom All (e). The probe saves the window picture (argument 1) afterwards. Compare it with the
# headless run of the same road:
#   ZD_LATHE_REAL_PICTURE=picture build/test_app --gtest_filter=LatheRoad.*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="${1:-/tmp/zd_real_lathe_road.png}"
real_probe "$PICTURE" 35
sleep 10  # the program is up and waiting in its main loop
# A Lines pop-out item (x of the item: 47 Single Line, 107 Connected Line).
LINES() {
    X mousemove 15 109 mousedown 1
    sleep 0.5
    X mousemove $(($1 - 1)) 109
    X mousemove "$1" 109 mouseup 1
}
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# The rectangle, its last click on its first corner.
LINES 107
CLICK 1037 549
CLICK 1123 549
CLICK 1123 378
CLICK 1037 378
CLICK 1037 549
X key Return
# The axis.
LINES 47
CLICK 952 635
CLICK 952 292
X key Escape
# The Shaded cell, Window > Solids.
X mousemove 315 403 click 1
real_solids_palette
sleep 0.5
# The Profiles cell held: its pop-out, Lathe.
X mousemove 55 108 mousedown 1
sleep 0.5
X mousemove 84 108
X mousemove 85 108 mouseup 1
# A box around the rectangle, then the axis.
X mousemove 1016 570 mousedown 1
X mousemove 1080 460
X mousemove 1144 356 mouseup 1
X mousemove 952 420 click 1
X key Escape
X key f
X key e
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_LATHE_REAL_PICTURE="$PICTURE" "$BUILD/test_app" --gtest_filter='LatheRoad.*'
