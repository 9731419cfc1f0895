#!/bin/bash
# The real program under Xvfb: the two-rail sweep road through real pointer and key events
# (xdotool): two lines with the Lines cell and a circle between their starts with the Circles
# cell, Window > Solids through the keyboard, the Profiles cell held and the two-rail sweep
# chosen on its pop-out, a click on the circle and one on each line; then the Isometric View and
# Zoom All keys and the view palette's Shaded cell show the solid shaded. The probe saves the
# window picture (argument 1) afterwards. Compare it with the headless run of the same road:
#   ZD_TWO_RAIL_REAL_PICTURE=picture build/test_app --gtest_filter=TwoRailRealRoad.*
# The screen points of the Solids palette's Profiles cell, of the pop-out's two-rail item and of
# the Shaded cell are those the headless run prints ("road: ..."); PROFILES, TWO_RAIL and SHADED
# override them ("x y"). BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a
# free one) the Xvfb display.
BUILD=${BUILD:-build}
read -r PX PY <<< "${PROFILES:-55 108}"
read -r IX IY <<< "${TWO_RAIL:-175 108}"
read -r SX SY <<< "${SHADED:-315 403}"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_two_rail_road.png}" 40
sleep 10  # the program is up and waiting in its main loop
# Two lines, then the Circles cell and a circle of centre 400 350 through the first line's start.
real_two_lines
X mousemove 15 157 click 1
X mousemove 400 350 click 1
X mousemove 400 320
X mousemove 400 300 click 1
X key Escape
# Window > Solids.
real_solids_palette
sleep 0.5
# The Profiles cell held: its pop-out, the two-rail sweep.
X mousemove "$PX" "$PY" mousedown 1
sleep 0.5
X mousemove $((IX - 1)) "$IY"
X mousemove "$IX" "$IY" mouseup 1
# The circle, then the first and the second line.
X mousemove 350 350 click 1
X mousemove 500 300 click 1
X mousemove 500 400 click 1
X mousemove 900 800
# The Isometric View and Zoom All keys, the Shaded cell.
X key Escape
X key f
X key e
X mousemove "$SX" "$SY" click 1
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
