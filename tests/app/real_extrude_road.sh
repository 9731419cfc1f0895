#!/bin/bash
# The real program under Xvfb: the Extrude road through real pointer and key events (xdotool):
# the Circles cell and two clicks draw a circle in the top view, the Isometric View key (f) and Zoom All
# (e), the view palette's Shaded cell, Window > Solids through the keyboard, the Profiles cell held and
# Extrude chosen on its pop-out, the message line's method field and its list's first item
# (along the normal), 20 typed into the length field, a click on the circle's rim. The probe
# saves the window picture (argument 1) afterwards. Compare it with the headless run of the
# same road:
#   ZD_EXTRUDE_REAL_PICTURE=picture build/test_app --gtest_filter=ExtrudeRoad.TheExtrudeRoadOfTheRealProgram
# The screen points are those the headless run prints ("road: ..."); SHADED, PROFILES, EXTRUDE,
# METHOD and RIM override them ("x y").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
read -r SX SY <<< "${SHADED:-315 403}"
read -r PX PY <<< "${PROFILES:-55 108}"
read -r IX IY <<< "${EXTRUDE:-115 108}"
read -r MX MY <<< "${METHOD:-185 63}"
read -r RX RY <<< "${RIM:-783 750}"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1920x1080x24
PICTURE="${1:-/tmp/zd_real_extrude_road.png}"
real_probe "$PICTURE" 30
sleep 10  # the program is up and waiting in its main loop
# The Circles cell: a centre-point circle.
real_circle
# The Isometric View key and Zoom All, then the Shaded cell.
X key f
X key e
X mousemove "$SX" "$SY" click 1
# Window > Solids.
real_solids_palette
sleep 0.5
# The Profiles cell held: its pop-out, Extrude.
X mousemove "$PX" "$PY" mousedown 1
sleep 0.5
X mousemove $((IX - 1)) "$IY"
X mousemove "$IX" "$IY" mouseup 1
# The method field: along the normal.
X mousemove "$MX" "$MY" click 1
sleep 0.3
X key Down
X key Return
# The length.
X key 2
X key 0
X key Return
# The circle.
X mousemove "$RX" "$RY" click 1
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_EXTRUDE_REAL_PICTURE="$PICTURE" "$BUILD/test_app" --gtest_filter='ExtrudeRoad.TheExtrudeRoadOfTheRealProgram'
