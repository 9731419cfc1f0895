#!/bin/bash
# The real program under Xvfb: the Mesh road through real pointer and key events (xdotool):
# Window > Meshes through the keyboard, the view palette's Shaded cell, the Mesh palette's
# 4 Nodes cell and four clicks in the top view. The probe saves the window picture (argument 1)
# afterwards. Compare it with the headless run of the same road:
#   ZD_MESH_REAL_PICTURE=picture build/test_app --gtest_filter=MeshRoad.*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_mesh_road.png}" 25
sleep 10  # the program is up and waiting in its main loop
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# Window > Meshes.
X key alt+w
X key Down
X key Return
sleep 0.5
# The Shaded cell, then 4 Nodes and the four corners.
X mousemove 315 403 click 1
X mousemove 115 136 click 1
CLICK 823 635
CLICK 1080 635
CLICK 1080 463
CLICK 823 463
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
