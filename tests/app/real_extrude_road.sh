#!/usr/bin/env bash
# The real program under Xvfb: the Extrude road through real pointer and key events (xdotool):
# the Circles cell and two clicks draw a circle in the top view, the Isometric View key (f) and
# Zoom All (e), the view palette's Shaded cell, Window > Solids through the keyboard, the
# Profiles cell held and Extrude chosen on its pop-out, the message line's method field and its
# list's first item (along the normal), 20 typed into the length field, a click on the circle's
# rim. The probe saves the window picture afterwards and the headless run of the same road
# compares its frame with it (ExtrudeRoad.TheExtrudeRoadOfTheRealProgram in test_app; the
# screen points below are those it prints, "road: ...").
#   tests/app/real_extrude_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
PICTURE="$OUT/extrude_real.png"
real_probe "$PICTURE" 600
real_ready
# The Circles cell: a centre-point circle.
real_circle
# The Isometric View key and Zoom All, then the Shaded cell.
X key f
X key e
X mousemove 315 403 click 1
# Window > Solids, Extrude along the normal, 20 and the circle.
real_extrude_circle
real_probe_end n
real_twin test_app 'ExtrudeRoad.TheExtrudeRoadOfTheRealProgram' ZD_EXTRUDE_REAL_PICTURE="$PICTURE"
real_done "a circle extruded 20 along its normal by real input matches the headless road's window"
