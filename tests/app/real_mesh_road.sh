#!/usr/bin/env bash
# The real program under Xvfb: the Mesh road through real pointer and key events (xdotool):
# Window > Meshes through the keyboard, the view palette's Shaded cell, the Mesh palette's
# 4 Nodes cell and four clicks in the top view. The probe saves the window picture afterwards
# and the headless run of the same road compares its frame with it over the drawing area
# (MeshRoad.FourNodes... in test_app, whose "road: ..." lines give the screen points).
#   tests/app/real_mesh_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/mesh_real.png"
real_probe "$PICTURE" 600
real_ready
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# Window > Meshes.
X key alt+w
X key Down
X key Return
# The Shaded cell, then 4 Nodes and the four corners.
X mousemove 315 403 click 1
X mousemove 115 136 click 1
CLICK 823 635
CLICK 1080 635
CLICK 1080 463
CLICK 823 463
X mousemove 1500 900
real_probe_end n
real_twin test_app 'MeshRoad.FourNodesMakeAShadedQuadAndExtrudeAStripThatUndoTakesAway' \
    ZD_MESH_REAL_PICTURE="$PICTURE"
real_done "a shaded quad of 4 Nodes drawn by real input matches the headless road's window"
