#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with the document of a calculation, a constraint
# record and an equations table (tests/fixtures/document/calculation_constraint_equations.zd)
# on its command line: Zoom All (e) over the drawing, the screen grabbed, then Ctrl+S saves the
# document and the saved copy must still hold the calculation and the table's pairs. The
# headless road (EquationsRoad in test_app) then compares its picture with the grab. Needs
# Xvfb, xdotool, xwd and python3. Grabs stay in OUT (default: a temporary folder, removed).
#   tests/app/real_equations_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_xvfb 1280x1024x24
real_homes
cp tests/fixtures/document/calculation_constraint_equations.zd "$REAL_ENV/HOME/equations.zd"
real_program "$REAL_ENV/HOME/equations.zd"
sleep 8
X mousemove 1004 683
X key e; sleep 1                                  # Zoom All
X mousemove 1004 690; sleep 1
real_grab "$OUT/equations_real-open.png"
X key ctrl+s; sleep 2                             # Save
saved="$REAL_ENV/HOME/equations.zd"
grep -q "K1" "$saved" || { echo "the saved document lost its calculation" >&2; exit 1; }
grep -q "Height" "$saved" || { echo "the saved document lost its equations table" >&2; exit 1; }
kill "$(cat "$R/pid")" 2>/dev/null || true
sleep 2
ZD_EQUATIONS_REAL_GRAB="$OUT/equations_real-open.png" ZD_ROAD_PICTURES="$OUT" \
XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" QT_QPA_PLATFORM=offscreen \
    "$BUILD/test_app" --gtest_filter='EquationsRoad.*'
echo "grabs in $OUT"
