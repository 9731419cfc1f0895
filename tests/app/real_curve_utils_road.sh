#!/usr/bin/env bash
# The real program under Xvfb: the road of the curve utilities through real pointer and key
# events (xdotool): two lines with Single Line, Offset Curve from the Curve Utilities cell with
# a typed distance, both lines picked with Shift and the side clicked with Control held, a
# typed distance that redoes the offset, and Extrude Curve by a pick and two clicks. The probe
# saves the window picture afterwards and the headless run of the same road compares its frame
# with it (CurveUtilsRoad in test_app, which checks the offsets and the extrusion themselves;
# its screen points are those it prints, "road: ...").
#   tests/app/real_curve_utils_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/curve_utils_real.png"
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
# Single Line: two lines joined at the corner (its two clicks apart, not a double click).
CHOOSE 15 109 47 109
CLICK 737 678
CLICK 1080 678
real_hold 0.6
CLICK 1080 678
CLICK 1080 378
X key Escape
# Offset Curve with the distance typed first.
CHOOSE 15 349 47 349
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
CLICK 909 678
CLICK 523 292
CLICK 587 206
X mousemove 1500 900
real_probe_end n
real_twin test_app 'CurveUtilsRoad.OffsetChainTypedRedoExtrudeAndTheirUndo' ZD_CURVEUTIL_REAL_PICTURE="$PICTURE"
real_done "an offset chain, its typed redo and an extruded curve made by real input match the headless road's window"
