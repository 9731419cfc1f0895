#!/bin/bash
# The real program under Xvfb: an ellipse by centre and a B-spline of four clicks ended by a
# double click, through real pointer events (xdotool); the probe saves the window picture
# (argument 1) afterwards. Compare it with the headless run of the same road:
#   ZD_CURVE_REAL_ELLIPSES=picture build/test_app --gtest_filter=*EllipseAndSplineRoad*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
PICTURE="${1:-/tmp/zd_real_ellipses.png}"
real_probe "$PICTURE" 30
sleep 10  # the program is up and waiting in its main loop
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
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_CURVE_REAL_ELLIPSES="$PICTURE" "$BUILD/test_app" --gtest_filter='EllipseSplineRoad.TheEllipseAndSplineRoadOfTheRealProgram'
