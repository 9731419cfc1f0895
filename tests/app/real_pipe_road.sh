#!/usr/bin/env bash
# The real program under Xvfb: the Pipe road through real pointer and key events (xdotool):
# Connected Line draws a polyline of two segments, Window > Solids through the keyboard, the
# Profiles cell held and Pipe chosen on its pop-out, 12 typed as its outer diameter, a box
# dragged around the polyline; then the Isometric View and Zoom All keys and the view palette's
# Shaded cell show the pipe shaded. The probe saves the window picture afterwards, and the
# headless run of the same road (PipeRealRoad in test_app) checks the pipe and compares its
# frame with the grab over the drawing area. The screen points of the Solids palette's Profiles
# cell and of the pop-out's Pipe item are those the headless run prints ("road: ...").
#   tests/app/real_pipe_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
PICTURE="$OUT/pipe_real.png"
real_probe "$PICTURE" 600
real_ready
# A cell held until its pop-out opens (the band right of the cell changes), released over the
# pop-out's item.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    real_wait_change $(($1 + 14)) $(($2 - 10)) $(($3 - $1 - 8)) 20
    X mousemove $(($3 - 47)) "$4"
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# The Lines cell held: its pop-out, Connected Line (item 2).
CHOOSE 15 109 107 109
# The polyline: two segments, Return ends it.
X mousemove 400 300 click 1
X mousemove 500 300
X mousemove 600 300 click 1
X mousemove 600 400
X mousemove 600 450 click 1
X key Return
# Window > Solids.
real_solids_palette
# The Profiles cell held: its pop-out, Pipe.
CHOOSE 55 108 295 108
# The outer diameter, then a box around the polyline.
X key 1
X key 2
X key Return
X mousemove 370 270 mousedown 1
X mousemove 430 320
X mousemove 500 380
X mousemove 580 440
X mousemove 630 480 mouseup 1
X mousemove 900 800
# The Isometric View and Zoom All keys, the Shaded cell.
X key Escape
X key f
X key e
X mousemove 315 403 click 1
X mousemove 900 800
real_probe_end n
real_twin test_app 'PipeRealRoad.*' ZD_PIPE_REAL_PICTURE="$PICTURE"
real_done "a pipe along a polyline by real input is shaded evenly and looks as headless"
