#!/usr/bin/env bash
# The real program under Xvfb: the Polygon cell's first tool (a rectangle by its centre and a
# corner) through real pointer events (xdotool), then a width of 300 typed in the entry bar; the
# probe saves the window picture afterwards, and the headless run of the same road
# (PolygonRealRoad.ARectangleByTwoClicksThenATypedWidth in test_app) checks the rectangle and
# compares its frame with the grab.
#   tests/app/real_polygon_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
PICTURE="$OUT/polygon_real.png"
real_probe "$PICTURE" 600
real_ready
# Polygon cell (Rectangle is its first tool, centre then corner).
X mousemove 15 205 click 1
X mousemove 500 400 click 1
X mousemove 550 420
X mousemove 600 450
X mousemove 620 460 click 1
X mousemove 900 700
X type 300
X key Return
real_probe_end n
real_twin test_app 'PolygonRealRoad.ARectangleByTwoClicksThenATypedWidth' ZD_REAL_POLYGON="$PICTURE"
real_done "a rectangle by two real clicks and a typed width looks as headless"
