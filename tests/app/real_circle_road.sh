#!/usr/bin/env bash
# The real program under Xvfb: a centre-point circle, an arc by centre, two crossing lines and
# the tangent circle between them (a typed diameter, a pick on each line, Control released over
# the offer) through real pointer and key events (xdotool); the probe saves the window picture
# afterwards and the headless run of the same road compares its frame with it
# (LineToolsSession.TheCircleRoadOfTheRealProgram in test_app).
#   tests/app/real_circle_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
PICTURE="$OUT/circles_real.png"
real_probe "$PICTURE" 600
real_ready
# Circles cell: a centre-point circle.
real_circle
# Arcs cell: an arc by centre (centre, start, end).
X mousemove 15 133 click 1
X mousemove 800 400 click 1
X mousemove 850 400
X mousemove 880 400 click 1
X mousemove 860 350
X mousemove 800 320 click 1
# Lines cell (Single Line): two crossing lines.
X mousemove 15 109 click 1
X mousemove 900 600 click 1
X mousemove 1000 600
X mousemove 1150 600 click 1
X mousemove 1000 480 click 1
X mousemove 1000 600
X mousemove 1000 700 click 1
# The Circles cell held: its pop-out, Tangent Point (item 3).
X mousemove 15 157 mousedown 1
real_wait_change 40 140 120 40
X mousemove 60 157
X mousemove 136 157
X mousemove 137 157 mouseup 1
# A diameter of 80, then the first and the second line, then Control pressed and released.
X mousemove 700 650
X type 80
X key Return
X mousemove 1120 600 click 1
X mousemove 1000 520 click 1
X keydown ctrl
X keyup ctrl
X mousemove 700 650
real_probe_end n
real_twin test_app 'LineToolsSession.TheCircleRoadOfTheRealProgram' ZD_CURVE_REAL_CIRCLES="$PICTURE"
real_done "the circle, arc, lines and tangent circle drawn by real input match the headless road's window"
