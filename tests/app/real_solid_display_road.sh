#!/usr/bin/env bash
# The real check of the solid display and of the view keys: the program under Xvfb (Qt host,
# 1920 x 1080) opens a document of a block and a cylinder in an iso view; the window probe grabs
# the window after each step of the road, driven by xdotool: (1) as opened, in wireframe; (2)
# after a click on the view palette's Shaded cell; (3) after a middle-button drag; (4) after an
# Alt + right drag. Then the headless run of the same road (SolidsRoad in test_app) opens
# the same document, takes the same steps and compares each picture with its grab over the
# drawing area. Needs Xvfb and xdotool. The screen points are those the headless run prints
# ("road: ..."): it runs once on the document first, and the drags take the moves its driver
# takes. Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_solid_display_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_SOLIDS_DOC_OUT="$R/two_solids.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SolidsRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
[[ -f "$R/two_solids.zd" ]] || { echo "no document was written" >&2; exit 1; }
# The road's screen points, as the headless run of the same document prints them.
QT_QPA_PLATFORM=offscreen ZD_SOLIDS_REAL_DOC="$R/two_solids.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SolidsRoad.WireframeShadedPanTurnAndAFacePick' 2>"$R/points.txt" >/dev/null ||
    { cat "$R/points.txt" >&2; echo "the headless road failed" >&2; exit 1; }
point() { sed -n "s/^road: $1 //p" "$R/points.txt" | head -n 1; }
read -r REST_X REST_Y <<<"$(point 'pointer rests at')"
read -r SHADED_X SHADED_Y <<<"$(point 'Shaded cell at')"
read -r PAN_X0 PAN_Y0 _ PAN_X1 PAN_Y1 <<<"$(point 'middle drag')"
read -r TURN_X0 TURN_Y0 _ TURN_X1 TURN_Y1 <<<"$(point 'alt right drag')"
[[ -n "$REST_Y" && -n "$SHADED_Y" && -n "$PAN_Y1" && -n "$TURN_Y1" ]] || { echo "the headless road printed no points" >&2; exit 1; }
# The moves of a drag as the headless driver makes them: `moves` evenly on the way (integer
# steps), then one at the end. The button is down before and let go after.
drag_moves() {
    local x0=$1 y0=$2 x1=$3 y1=$4 moves=$5 i
    for ((i = 1; i <= moves; ++i)); do
        X mousemove $((x0 + (x1 - x0) * i / (moves + 1))) $((y0 + (y1 - y0) * i / (moves + 1)))
    done
    X mousemove "$x1" "$y1"
}
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40 "$R/two_solids.zd"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.25
X mousemove "$REST_X" "$REST_Y"
grab                                              # 1: wireframe
X mousemove "$SHADED_X" "$SHADED_Y" click 1       # the view palette's Shaded cell
X mousemove "$REST_X" "$REST_Y"
sleep 1
grab                                              # 2: shaded
X mousemove "$PAN_X0" "$PAN_Y0" mousedown 2       # a middle drag
drag_moves "$PAN_X0" "$PAN_Y0" "$PAN_X1" "$PAN_Y1" 6
X mouseup 2
X mousemove "$REST_X" "$REST_Y"
sleep 1
grab                                              # 3: panned
X mousemove "$TURN_X0" "$TURN_Y0" keydown alt mousedown 3   # Alt + right drag
drag_moves "$TURN_X0" "$TURN_Y0" "$TURN_X1" "$TURN_Y1" 4
X mouseup 3 keyup alt
X mousemove "$REST_X" "$REST_Y"
sleep 1
grab                                              # 4: turned
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_SOLIDS_REAL_DOC="$R/two_solids.zd" ZD_SOLIDS_REAL_GRABS="$OUT/grab" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SolidsRoad.WireframeShadedPanTurnAndAFacePick'
