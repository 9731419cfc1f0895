#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): the two-rail sweep road through real pointer and
# key events (xdotool): two lines with the Lines cell and a circle between their starts with the
# Circles cell, Window > Solids through the keyboard, the Profiles cell held and the two-rail
# sweep chosen on its pop-out, a click on the circle and one on each line; then the Isometric
# View and Zoom All keys and the view palette's Shaded cell show the solid shaded. The probe
# saves the window picture afterwards and the headless run of the same road compares its frame
# with it (TwoRailRealRoad in test_app). The screen points of the Solids palette's Profiles
# cell, of the pop-out's two-rail item and of the Shaded cell are those the headless run prints
# ("road: ...").
#   tests/app/real_two_rail_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
PX=55 PY=108    # the Profiles cell
IX=175 IY=108   # the two-rail sweep on its pop-out
SX=315 SY=403   # the Shaded cell
real_xvfb 1920x1080x24
PICTURE="$OUT/two_rail_real.png"
real_probe "$PICTURE" 600
real_ready
# Two lines, then the Circles cell and a circle of centre 400 350 through the first line's start.
real_two_lines
X mousemove 15 157 click 1
X mousemove 400 350 click 1
X mousemove 400 320
X mousemove 400 300 click 1
X key Escape
# Window > Solids.
real_solids_palette
real_wait_window '^Solids$'
# The Profiles cell held: its pop-out, the two-rail sweep.
X mousemove "$PX" "$PY" mousedown 1
real_wait_change $((PX + 25)) $((PY - 12)) 200 24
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
real_probe_end n
real_twin test_app 'TwoRailRealRoad.TheTwoRailSweepOfTwoLinesAndACircle' \
    ZD_TWO_RAIL_REAL_PICTURE="$PICTURE"
real_done "the two-rail sweep of two lines and a circle by real input, shaded, matches the headless road's window"
