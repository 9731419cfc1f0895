#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080): the dimension tools road through real
# pointer and key events (xdotool), the one DimensionToolsRoad in test_app takes headless: two
# lines with Single Line and a circle; the Tools palette's Dimension cell held and Horizontal
# chosen, the chain picture clicked on the message line and three clicks (grab 1, the chain);
# Radial In on the circle; Angular on the two lines; Ctrl+Z three times; File > Save As, Close,
# New and Open (grab 2). Then the headless road compares its picture with grab 1 over the
# drawing area and checks the saved document. Needs Xvfb and xdotool. The screen points are
# those the headless run prints ("road: ..."). Pictures stay in OUT (default: a temporary
# folder, removed).
#   tests/app/real_dimension_tools_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 100
sleep 12  # the program is up and waiting in its main loop
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    sleep 0.5
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# Two lines with Single Line, from one corner.
CHOOSE 15 109 47 109
sleep 0.5
for p in "180 857" "797 857" "180 857" "489 472"; do CLICK $p; sleep 0.7; done
X key Escape
sleep 0.5
# A circle: the Circles cell, the centre and a point of the rim.
X mousemove 15 157 click 1
CLICK 1337 780
X mousemove 1481 780
CLICK 1491 780
X key Escape
sleep 1
# Horizontal from the Dimension cell, the chain mode on the message line, three points.
CHOOSE 15 276 77 276
sleep 0.5
CLICK 120 63
sleep 0.3
for p in "951 395" "1260 395" "1646 395"; do CLICK $p; sleep 0.7; done
X mousemove 1260 700
sleep 1
grab                                                   # 1: the chain
# Radial in on the circle.
CHOOSE 15 276 197 276
sleep 0.5
CLICK 1491 780
X mousemove 1260 705
sleep 0.5
# Angular on the two lines.
CHOOSE 15 276 317 276
sleep 0.5
CLICK 643 857
X mousemove 500 750
CLICK 365 626
X mousemove 1260 710
sleep 0.5
X key Escape
sleep 0.5
X key ctrl+z; sleep 0.5; X key ctrl+z; sleep 0.5; X key ctrl+z; sleep 0.5
rm -f "$OUT/dimension_tools.zd"
X key alt+f; X key a; sleep 2
xdotool type --delay 30 "$OUT/dimension_tools.zd"; sleep 0.5; X key Return; sleep 3
X key alt+f; X key c; sleep 2
X key alt+f; X key n; sleep 2
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/dimension_tools.zd"; sleep 0.5; X key Return; sleep 3
X mousemove 1460 546
grab                                                   # 2: opened again
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png "$OUT/dimension_tools.zd"
QT_QPA_PLATFORM=offscreen ZD_DIMTOOLS_REAL_DOC="$OUT/dimension_tools.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DimensionToolsRoad.REAL_TheRealRunsDocumentKeepsTheFirstChainDimension'
QT_QPA_PLATFORM=offscreen ZD_DIMTOOLS_REAL_CHAIN="$OUT/grab-1.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DimensionToolsRoad.ChainedRadialAndAngularDimensionsAreUndoneInOrderAndKept'
