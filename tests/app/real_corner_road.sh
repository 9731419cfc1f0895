#!/usr/bin/env bash
# The real program under Xvfb: the road of the corner tools through real pointer and key events
# (xdotool): two lines with Single Line (the upright one stopping short of the corner), Fillet 2
# from the Corner cell with 20 typed and Enter, a click on each line; two crossing lines and
# Corner Trim from the Trims cell on their left and lower parts; Chamfer with 20 typed, Shift
# held and a click near that corner. The probe saves the window picture afterwards and the
# headless run of the same road compares its frame with it (CornerRoad in test_app, which
# checks the arc, the trims and the chamfer themselves; its screen points are those it prints,
# "road: ...").
#   tests/app/real_corner_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/corner_real.png"
real_probe "$PICTURE" 600
real_ready
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A cell of the Tools palette held for its pop-out's delay, the item chosen by sliding and
# letting go. Like the headless road, the hand rests before it: a press on the cell within a
# fifth of a second of the Return of a typed value opens no pop-out.
CHOOSE() {
    real_hold 0.5
    X mousemove "$1" "$2"
    X mousedown 1
    real_hold 0.4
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
CHOOSE 15 301 47 301
X key 2
X key 0
X key Return
CLICK 952 678
CLICK 630 420
# Two crossing lines, then Corner Trim from the Trims cell on their left and lower parts.
X key Escape
CHOOSE 15 109 47 109
CLICK 1059 420
CLICK 1487 420
CLICK 1273 592
CLICK 1273 249
X key Escape
CHOOSE 15 325 167 325
CLICK 1123 420
CLICK 1273 549
# Chamfer with 20 typed, then Shift held and a click near the trimmed corner.
X key Escape
CHOOSE 15 301 107 301
X key 2
X key 0
X key Return
X mousemove 1247 438
X keydown shift
X mousemove 1251 442 click 1
X keyup shift
X mousemove 1500 900
real_probe_end n
real_twin test_app 'CornerRoad.Fillet2WithATypedRadiusThenCornerTrim' ZD_CORNER_REAL_PICTURE="$PICTURE"
real_done "a fillet, a corner trim and a chamfer made by real input match the headless road's window"
