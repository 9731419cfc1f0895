#!/usr/bin/env bash
# The real program under Xvfb: a B-spline of four clicks ended by Return, a line straight down
# the screen, then Splines > Set Slope (item 7 of the Splines cell's pop-out) with the
# remembered method 2: a click near the spline's end, on the line, and on a point of the line
# turns the end's slope along the line. The screen is grabbed and compared with the headless run
# of the same road (EllipseSplineRoad.SetSlopeMatchesTheEndToAReferenceLine in test_app), which
# also finds the grab's spline end going straight up. The points near the end and on the line
# are those the headless run prints ("road: ..."): it runs once first to give them.
#   tests/app/real_set_slope_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
TWIN=EllipseSplineRoad.SetSlopeMatchesTheEndToAReferenceLine
real_twin test_app "$TWIN" >"$R/points.txt"
read -r PX PY LX LY QX QY <<<"$(sed -n 's/^road: spline pick \([0-9]*\) \([0-9]*\), line \([0-9]*\) \([0-9]*\), point \([0-9]*\) \([0-9]*\)$/\1 \2 \3 \4 \5 \6/p' "$R/points.txt" | head -n 1)"
[[ -n "${QY:-}" ]] || real_fail "the headless road printed no points"
echo "spline pick $PX $PY, line $LX $LY, point $QX $QY"
real_xvfb 1280x1024x24
# The method the tool starts with, as a user who chose it last time has it remembered.
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[Last Tools Options]\nSlopeMethod=2\n' >>"$environ/zdDialogs.ini"
real_program
real_ready
# Splines cell (B-spline is its first tool): four clicks, then Return.
X mousemove 15 229 click 1
X mousemove 300 300 click 1
X mousemove 400 200 click 1
X mousemove 500 300 click 1
X mousemove 600 200 click 1
X key Return
# The Lines cell: a line down the screen.
X mousemove 15 109 click 1
X mousemove 800 150 click 1
X mousemove 800 300
X mousemove 800 450 click 1
X key Escape
# The Splines cell held: its pop-out, Set Slope (item 7).
X mousemove 15 229 mousedown 1
real_wait_change 40 215 240 30
X mousemove 40 229
X mousemove 256 229
X mousemove 257 229 mouseup 1
X mousemove "$PX" "$PY" click 1
X mousemove "$LX" "$LY" click 1
X mousemove "$QX" "$QY" click 1
X mousemove 1000 800
GRAB="$OUT/set_slope_real.png"
real_grab "$GRAB"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app "$TWIN" ZD_CURVE_REAL_SLOPE="$GRAB"
real_done "Set Slope by method 2 turns the B-spline's end along the line as in the headless road"
