#!/bin/bash
# The real program under Xvfb: Join of two sheets through real pointer and key events
# (xdotool): in the top view Single Line draws the rules of two squares side by side, the view
# palette's Shaded cell, Window > Surfaces through the menu bar, Ruled (the Surf cell held) twice,
# then Join (the Utils cell held, its sixth item) with a click on a free side of each square.
# The probe saves the window picture (argument 1) afterwards. Compare it with the headless run:
#   ZD_JOIN_REAL_PICTURE=picture build/test_app --gtest_filter=SurfaceUtilsRoad.TwoSheets*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="${1:-/tmp/zd_real_join_road.png}"
real_probe "$PICTURE" 40
sleep 10  # the program is up and waiting in its main loop
LINES() {
    X mousemove 15 109 mousedown 1
    sleep 0.5
    X mousemove 46 109
    X mousemove 47 109 mouseup 1
}
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
LINE() {
    LINES
    CLICK "$1" "$2"
    CLICK "$3" "$4"
    X key Escape
}
# A pop-out item: the cell held, a slide to the item, released there.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    sleep 0.5
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# The rules of the two squares.
LINE 866 635 952 635
LINE 866 463 952 463
LINE 952 635 1037 635
LINE 952 463 1037 463
# The Shaded cell, Window > Surfaces (the Window menu's third item).
X mousemove 315 403 click 1
X key alt+w
X key Down
X key Down
X key Return
sleep 0.5
# Ruled twice: a click on each rule of a square.
CHOOSE 15 439 75 439
CLICK 909 635
CLICK 909 463
X key Escape
CHOOSE 15 439 75 439
CLICK 994 635
CLICK 994 463
X key Escape
# Join: a free side of each square.
CHOOSE 15 487 195 487
CLICK 866 592
CLICK 1037 506
X key Escape
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_JOIN_REAL_PICTURE="$PICTURE" "$BUILD/test_app" --gtest_filter='SurfaceUtilsRoad.TwoSheets*'
