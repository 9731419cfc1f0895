#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080): the Smart Dimension road through real
# pointer and key events (xdotool), the one SmartDimensionRoad in test_app takes headless: a line
# with Single Line, the Tools palette's Dimension cell held and Smart Dimension chosen, a click on
# the line and one above it (grab 1, the placed dimension); Modify Value's field clicked at its
# end, "  TYP" and Enter; Ctrl+Z twice and Edit > Redo; File > Save As, Close, New and Open
# (grab 2). Then the headless road compares its picture with grab 1 over the drawing area and
# checks the saved document's dimension. Needs Xvfb and xdotool. The screen points are those the
# headless run prints ("road: ..."). Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_smart_dimension_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 80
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
# Single Line from (0, 0, 0) to (4, 0, 0).
CHOOSE 15 109 47 109
sleep 0.5
CLICK 951 549
sleep 0.6
CLICK 1568 549
sleep 0.6
X key Escape
sleep 1
# Smart Dimension: a click on the line, the cursor above it, a click.
CHOOSE 15 276 47 276
sleep 0.5
CLICK 1152 549
sleep 0.3
for k in 8 6 4 2 0; do X mousemove $((1260 + k)) $((395 + k)); done
X mousemove 1260 395 click 1
X mousemove 1460 545
sleep 1
grab                                                   # 1: the placed dimension
# Modify Value: the field's end, a suffix, Enter.
X mousemove 165 1046 click 1
sleep 0.3
X key End
X type --delay 60 "  TYP"
X key Return
X mousemove 1461 545
sleep 0.5
# Undo twice, then Edit > Redo.
X key ctrl+z; sleep 0.5; X key ctrl+z; sleep 0.5
X key alt+e; X key Down; X key Return
sleep 0.5
X key Escape
rm -f "$OUT/smart_dimension.zd"
X key alt+f; X key a; sleep 2
xdotool type --delay 30 "$OUT/smart_dimension.zd"; sleep 0.5; X key Return; sleep 3
X key alt+f; X key c; sleep 2
X key alt+f; X key n; sleep 2
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/smart_dimension.zd"; sleep 0.5; X key Return; sleep 3
X mousemove 1460 546
grab                                                   # 2: opened again
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png "$OUT/smart_dimension.zd"
QT_QPA_PLATFORM=offscreen ZD_SMARTDIM_REAL_DOC="$OUT/smart_dimension.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SmartDimensionRoad.REAL_TheRealRunsDocumentHoldsItsDimension'
QT_QPA_PLATFORM=offscreen ZD_SMARTDIM_REAL_PLACED="$OUT/grab-1.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SmartDimensionRoad.AClickOnALineDimensionsItsLengthAndTheDocumentKeepsIt'
