#!/bin/bash
# The real program under Xvfb: a B-spline of four clicks ended by Return, a line straight down
# the screen, then Splines > Set Slope (item 7 of the Splines cell's pop-out) with the
# remembered method 2: a click near the spline's end, on the line, and on a point of the line
# turns the end's slope along the line. The screen is grabbed (argument 1) and compared with
# the headless run of the same road:
#   ZD_CURVE_REAL_SLOPE=picture build/test_app --gtest_filter=*SetSlopeMatchesTheEnd*
# The points near the end and on the line are those the headless run prints ("road: ...");
# PICK, LINE and POINT override them ("x y").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -euo pipefail
BUILD=${BUILD:-build}
read -r PX PY <<< "${PICK:-568 271}"
read -r LX LY <<< "${LINE:-800 299}"
read -r QX QY <<< "${POINT:-800 359}"
source "$(dirname "$0")/../common/real_run.sh"
OUT="${1:-/tmp/zd_real_set_slope.png}"
real_xvfb 1280x1024x24
# The method the tool starts with, as a user who chose it last time has it remembered.
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[Last Tools Options]\nSlopeMethod=2\n' >>"$environ/zdDialogs.ini"
real_program
sleep 9  # the program is up and waiting in its main loop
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
sleep 0.5
X mousemove 40 229
X mousemove 256 229
X mousemove 257 229 mouseup 1
X mousemove "$PX" "$PY" click 1
X mousemove "$LX" "$LY" click 1
X mousemove "$QX" "$QY" click 1
X mousemove 1000 800
sleep 0.5
real_grab "$OUT"
kill "$(cat "$R/pid")" 2>/dev/null || true
