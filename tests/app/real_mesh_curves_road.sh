#!/usr/bin/env bash
# The real program under Xvfb: From Curves on the Mesh palette through real pointer and key
# events (xdotool): two lines drawn with Single Line, Window > Meshes through the keyboard, the
# From Curves cell and a box dragged over both lines, which makes one mesh through them. The
# probe saves the window picture afterwards and the headless run of the same road compares its
# frame with it over the drawing area (MeshRoad.FromCurves... in test_app, whose "road: ..."
# lines give the screen points).
#   tests/app/real_mesh_curves_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/mesh_curves_real.png"
real_probe "$PICTURE" 600
real_ready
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
X mousemove 115 160 click 1
X mousemove 737 399 mousedown 1
X mousemove 950 550
X mousemove 1166 700 mouseup 1
X mousemove 1500 900
real_probe_end n
real_twin test_app 'MeshRoad.FromCurvesMakesAMeshThroughTwoBoxedLines' \
    ZD_MESH_CURVES_REAL_PICTURE="$PICTURE"
real_done "one mesh From Curves through two boxed lines drawn by real input matches the headless road's window"
