#!/usr/bin/env bash
# The real program under Xvfb: an ellipse by centre and a B-spline of four clicks ended by a
# double click, through real pointer events (xdotool); the probe saves the window picture
# afterwards and the headless run of the same road compares its frame with it
# (EllipseSplineRoad.TheEllipseAndSplineRoadOfTheRealProgram in test_app).
#   tests/app/real_ellipse_spline_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
PICTURE="$OUT/ellipses_real.png"
real_probe "$PICTURE" 600
real_ready
# Ellipses cell (Center is its first tool): centre, then the corner.
X mousemove 15 181 click 1
X mousemove 500 400 click 1
X mousemove 550 420
X mousemove 600 450
X mousemove 620 460 click 1
# Splines cell (B-spline is its first tool): four clicks, then a double click.
X mousemove 15 229 click 1
X mousemove 700 300 click 1
X mousemove 760 380 click 1
X mousemove 820 300 click 1
X mousemove 880 380 click 1
X mousemove 940 300 click --repeat 2 --delay 80 1
X mousemove 900 700
real_probe_end n
real_twin test_app 'EllipseSplineRoad.TheEllipseAndSplineRoadOfTheRealProgram' ZD_CURVE_REAL_ELLIPSES="$PICTURE"
real_done "the ellipse and the B-spline drawn by real input match the headless road's window"
