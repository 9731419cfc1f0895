#!/usr/bin/env bash
# The real program under Xvfb: Join of two sheets through real pointer and key events
# (xdotool): in the top view Single Line draws the rules of two squares side by side, the view
# palette's Shaded cell, Window > Surfaces through the menu bar, Ruled (the Surf cell held) twice,
# then Join (the Utils cell held, its sixth item) with a click on a free side of each square.
# The probe saves the window picture afterwards and the headless run of the same road compares
# its frame with it over the drawing area (SurfaceUtilsRoad.TwoSheets... in test_app, whose
# "road: ..." lines give the screen points).
#   tests/app/real_join_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/join_real.png"
real_probe "$PICTURE" 600
real_ready
# A pop-out item: the cell held for the pop-out's delay, a slide to the item, released there.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    real_hold 0.5
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A line with Single Line (the Lines cell's first item).
LINE() {
    CHOOSE 15 109 47 109
    CLICK "$1" "$2"
    CLICK "$3" "$4"
    X key Escape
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
real_probe_end n
real_twin test_app 'SurfaceUtilsRoad.TwoSheetsJoinedAsTheRealProgramDrawsThem' ZD_JOIN_REAL_PICTURE="$PICTURE"
real_done "two ruled sheets joined through real input match the headless road's window"
