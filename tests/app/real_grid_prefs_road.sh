#!/usr/bin/env bash
# The real program under Xvfb with the Grid page, in millimetres on a flat background: File >
# Preferences through menu clicks, the page list's Grid row clicked (its spacing field takes the
# focus), 5 typed, Tab, 5 for the other axis, the box of the grid at start clicked, Return for OK; Ctrl+G shows the grid
# (grabbed) and hides it again; the program is quit and started again, and the grid is on from
# the start (grabbed). The headless run of the same road compares its frame with the grab:
#   ZD_GRID_PREFS_REAL_GRAB=grab build/test_app --gtest_filter=GridPrefsRoad.AfterARestart*
# The screen points are those the headless road prints ("road: the Grid row at ..."), read from
# its run before the real one; the headless restart is compared with the grab at the end.
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_grid_prefs_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='GridPrefsRoad.TheGridPage*' >"$R/headless.txt" 2>&1
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r ROWX ROWY <<<"$(point "the Grid row")"
read -r BOXX BOXY <<<"$(point "the grid-at-start box")"
echo "the Grid row at $ROWX $ROWY, the grid-at-start box at $BOXX $BOXY"
real_flat_background
printf '[Units]\nUnitType=4\n' >>"$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/zdPrefs.ini"
real_xvfb 1280x1024x24
real_program
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.5
X mousemove 17 32 click 1
X mousemove 60 240 click 1
sleep 1
X mousemove "$ROWX" "$ROWY" click 1
X type 5
X key Tab
X type 5
X mousemove "$BOXX" "$BOXY" click 1
X key Return
sleep 1
X key ctrl+g
sleep 1
X mousemove 1270 1010
sleep 0.5
real_grab "$OUT/grid_prefs_on_real.png"
echo "grab: $OUT/grid_prefs_on_real.png"
X key ctrl+g
sleep 1
X key ctrl+q
sleep 3
real_program
sleep 10
X mousemove 1270 1010
sleep 0.5
real_grab "$OUT/grid_prefs_restart_real.png"
echo "grab: $OUT/grid_prefs_restart_real.png"
grep -A12 '^\[Grid\]' "$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/zdPrefs.ini" || true
X key ctrl+q
sleep 3
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_GRID_PREFS_REAL_GRAB="$OUT/grid_prefs_restart_real.png" \
    "$BUILD/test_app" --gtest_filter='GridPrefsRoad.AfterARestart*'
