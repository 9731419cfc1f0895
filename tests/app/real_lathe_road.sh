#!/usr/bin/env bash
# The real program under Xvfb: the Lathe road through real pointer and key events (xdotool): in
# the top view Connected Line (the Lines cell held, its pop-out's third item) draws a closed
# rectangle, Single Line (the first item) the axis beside it; the view palette's Shaded cell,
# Window > Solids through the keyboard, the Profiles cell held and Lathe chosen on its pop-out,
# a box dragged around the rectangle and a click on the axis; then the Isometric View key (f) and
# Zoom All (e). The probe saves the window picture afterwards and the headless run of the same
# road compares its frame with it over the drawing area (LatheRoad in test_app, whose
# "road: ..." lines give the screen points).
#   tests/app/real_lathe_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/lathe_real.png"
real_probe "$PICTURE" 600
real_ready
# A pop-out item: the cell held for the pop-out's delay, a slide to the item, released there.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    real_hold 0.5
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# A Lines pop-out item (x of the item: 47 Single Line, 107 Connected Line).
LINES() { CHOOSE 15 109 "$1" 109; }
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
# The Profiles cell held: its pop-out, Lathe.
CHOOSE 55 108 85 108
# A box around the rectangle, then the axis.
X mousemove 1016 570 mousedown 1
X mousemove 1080 460
X mousemove 1144 356 mouseup 1
X mousemove 952 420 click 1
X key Escape
X key f
X key e
X mousemove 900 800
real_probe_end n
real_twin test_app 'LatheRoad.ARectangleTurnedAboutALineDrawnBesideIt' ZD_LATHE_REAL_PICTURE="$PICTURE"
real_done "the shaded ring Lathe turns from a rectangle drawn by real input matches the headless road's window"
