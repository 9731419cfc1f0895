#!/bin/bash
# The real program under Xvfb: the Polygon cell's first tool (a rectangle by its centre and a
# corner) through real pointer events (xdotool); the probe saves the window picture
# (argument 1) afterwards.
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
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
wait $PROBE; echo "probe rc $?"
