#!/bin/bash
# The real program under Xvfb: From Curves on the Mesh palette through real pointer and key
# events (xdotool): two lines drawn with Single Line, Window > Meshes through the keyboard, the
# From Curves cell and a box dragged over both lines, which makes one mesh through them. The
# probe saves the window picture (argument 1) afterwards. Compare it with the headless run:
#   ZD_ROAD_PICTURES=folder build/test_app --gtest_filter=MeshRoad.FromCurves*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_mesh_curves_road.png}" 22
sleep 10  # the program is up and waiting in its main loop
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# Single Line and the two lines.
X mousemove 15 109 click 1
CLICK 780 635
CLICK 1123 635
CLICK 780 463
CLICK 1123 463
X key Escape
# Window > Meshes, From Curves, the box over both lines.
X key alt+w
X key Down
X key Return
sleep 0.5
X mousemove 115 160 click 1
sleep 0.6
X mousemove 737 399 mousedown 1
X mousemove 950 550
X mousemove 1166 700 mouseup 1
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
