#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080): the road of the Ordinates, Balloon and
# Length tools through real pointer and key events (xdotool), the one OrdinateBalloonLengthRoad
# in test_app takes headless: a B-spline of four clicks and a line; Ordinates with three clicks
# along the line; a square balloon from the spline, its text 7 typed into the entry bar; Length
# between two points of the line (grab 1); Ctrl+Z three times and Ctrl+Y three times (grab 2,
# which must equal grab 1); File > Save As, Close, New and Open. Then the headless road compares
# its picture after the length with grab 1 over the drawing area and checks the saved document.
# Needs Xvfb and xdotool. The screen points are those the headless run prints ("road: ...").
# Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_ordinate_balloon_length_road.sh [build folder] [OUT]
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
REST() { X mousemove 1806 709; X mousemove 1800 703; sleep 0.5; }
# The spline: the Splines cell, four clicks, Enter.
X mousemove 15 229 click 1
sleep 0.5
for p in "180 549" "489 241" "797 549" "1106 241"; do CLICK $p; sleep 0.7; done
X key Return
sleep 0.5
# The line with Single Line.
CHOOSE 15 109 47 109
sleep 0.5
for p in "180 935" "1568 935"; do CLICK $p; sleep 0.7; done
X key Escape
sleep 0.5
# Ordinates: three clicks along the line.
CHOOSE 15 276 167 276
sleep 0.5
for p in "335 935" "643 935" "951 935"; do CLICK $p; sleep 0.7; done
REST
X key Escape
sleep 0.5
# A square balloon from the spline, then 7 and Enter for its text.
CHOOSE 15 276 377 276
sleep 0.5
CLICK 90 63
sleep 0.3
CLICK 643 395; sleep 0.7
CLICK 1491 318; sleep 0.7
X key 7
X key Return
REST
X key Escape
sleep 0.5
# Length between two points of the line.
CHOOSE 15 276 407 276
sleep 0.5
CLICK 1183 935; sleep 0.7
CLICK 1491 935; sleep 0.7
X key Escape
REST
sleep 1
grab                                                   # 1: after the length
X key ctrl+z; sleep 0.5; X key ctrl+z; sleep 0.5; X key ctrl+z; sleep 0.5
X key ctrl+y; sleep 0.5; X key ctrl+y; sleep 0.5; X key ctrl+y; sleep 0.5
REST
sleep 1
grab                                                   # 2: undone and redone
rm -f "$OUT/ordinate_balloon_length.zd"
X key alt+f; X key a; sleep 2
xdotool type --delay 30 "$OUT/ordinate_balloon_length.zd"; sleep 0.5; X key Return; sleep 3
X key alt+f; X key c; sleep 2
X key alt+f; X key n; sleep 2
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/ordinate_balloon_length.zd"; sleep 0.5; X key Return; sleep 3
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png "$OUT/ordinate_balloon_length.zd"
QT_QPA_PLATFORM=offscreen ZD_ORDROAD_REAL_DOC="$OUT/ordinate_balloon_length.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='OrdinateBalloonLengthRoad.REAL_TheRealRunsDocumentKeepsTheFiveDimensions'
QT_QPA_PLATFORM=offscreen ZD_ORDROAD_REAL_GRAB="$OUT/grab-1.png" \
    ZD_ORDROAD_REAL_REDONE="$OUT/grab-2.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='OrdinateBalloonLengthRoad.OrdinatesABalloonAndALengthAreUndoneRedoneAndKept'
