#!/usr/bin/env bash
# The real program under Xvfb: Splines > Sketch (item 3 of the Splines cell's pop-out) and a
# half-circle stroke dragged with the button held (xdotool), the moves the headless road makes;
# the probe saves the window picture afterwards, and the headless run of the same road
# (EllipseSplineRoad.ASketchByADragAndItsUndo in test_app) compares its frame with it.
#   tests/app/real_sketch_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
PICTURE="$OUT/sketch_real.png"
real_probe "$PICTURE" 600
real_ready
# The Splines cell held: its pop-out, Sketch (item 3).
X mousemove 15 229 mousedown 1
real_wait_change 40 215 240 30
X mousemove 40 229
X mousemove 136 229
X mousemove 137 229 mouseup 1
# The stroke: pressed at 500 400, over the top (forty moves on the circle of radius 100 about
# 600 400) and let go at 700 400.
X mousemove 500 400 mousedown 1
while read -r x y; do
    X mousemove "$x" "$y"
done < <(awk 'BEGIN { for (i = 1; i <= 40; ++i) { a = i * atan2(0, -1) / 40;
                      printf "%d %d\n", 600 - int(100 * cos(a)), 400 - int(100 * sin(a)) } }')
X mousemove 700 400 mouseup 1
X mousemove 900 700
real_probe_end n
real_twin test_app EllipseSplineRoad.ASketchByADragAndItsUndo ZD_CURVE_REAL_SKETCH="$PICTURE"
real_done "a sketch stroke dragged with the button held becomes the curve the headless road draws"
