#!/bin/bash
# The real program under Xvfb: the road of the trims through real pointer and key events
# (xdotool): two vertical lines and a horizontal cutter with Single Line, the cutter selected
# with the Select tool, Simple Trim from the Trims cell with a click on the first line beyond
# the crossing, a click on the second line with Control held (Relimit: the clicked piece
# stays), and Divide of the cutter into four. The probe saves the window picture (argument 1)
# afterwards. Compare it with the headless run:
#   ZD_TRIMS_REAL_PICTURE=picture build/test_app --gtest_filter=TrimsRoad.*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_trims_road.png}" 40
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
sleep 0.7
X mousemove 15 85 click 1
sleep 0.5
CLICK 630 228
CLICK 780 549
# Simple Trim: the first line beyond the crossing, then the second with Control held.
CHOOSE 15 325 47 325
sleep 0.5
CLICK 952 420
X mousemove 1076 588
X keydown ctrl
X mousemove 1080 592 click 1
X keyup ctrl
# Divide: the cutter into the four pieces of the count shown.
CHOOSE 15 325 137 325
sleep 0.5
CLICK 737 549
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
