#!/bin/bash
# The real program under Xvfb: the Polygon cell's first tool (a rectangle by its centre and a
# corner) through real pointer events (xdotool), then a width of 300 typed in the entry bar; the
# probe saves the window picture (argument 1) afterwards. Compare it with the headless run of
# the same road:
#   ZD_REAL_POLYGON=picture build/test_app --gtest_filter=PolygonRealRoad.*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
real_probe "${1:-/tmp/zd_real_polygon.png}" 30
sleep 10  # the program is up and waiting in its main loop
# Polygon cell (Rectangle is its first tool, centre then corner).
X mousemove 15 205 click 1
X mousemove 500 400 click 1
X mousemove 550 420
X mousemove 600 450
X mousemove 620 460 click 1
X mousemove 900 700
X type 300
X key Return
wait $PROBE; echo "probe rc $?"
