#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): the road of the trims through real pointer and key
# events (xdotool): two vertical lines and a horizontal cutter with Single Line, the cutter
# selected with the Select tool, Simple Trim from the Trims cell with a click on the first line
# beyond the crossing, a click on the second line with Control held (Relimit: the clicked piece
# stays), and Divide of the cutter into four. The probe saves the window picture afterwards and
# the headless run of the same road compares its frame with it
# (TrimsRoad.SimpleTrimControlRelimitDivideAndTheirUndo in test_app). The screen points are
# those the headless run prints ("road: ...").
#   tests/app/real_trims_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/trims_real.png"
real_probe "$PICTURE" 600
real_ready
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A cell of the Tools palette held for its pop-out, the item chosen by sliding and letting go.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    real_wait_change $(($1 + 25)) $(($2 - 12)) 200 24
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# Single Line: the two vertical lines, then the cutter.
CHOOSE 15 109 47 109
CLICK 952 763
CLICK 952 335
CLICK 1080 635
CLICK 1080 335
CLICK 694 549
CLICK 1209 549
X key Escape
# The Select tool: nothing, then the cutter.
X mousemove 15 85 click 1
CLICK 630 228
CLICK 780 549
# Simple Trim: the first line beyond the crossing, then the second with Control held.
CHOOSE 15 325 47 325
CLICK 952 420
X mousemove 1076 588
X keydown ctrl
X mousemove 1080 592 click 1
X keyup ctrl
# Divide: the cutter into the four pieces of the count shown.
CHOOSE 15 325 137 325
CLICK 737 549
X mousemove 1500 900
real_probe_end n
real_twin test_app 'TrimsRoad.SimpleTrimControlRelimitDivideAndTheirUndo' \
    ZD_TRIMS_REAL_PICTURE="$PICTURE"
real_done "Simple Trim, its Control relimit and Divide by real input give the headless road's window"
