#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens the document of three dimensions
# (tests/fixtures/document/dimensions_three_kinds.zd); the window probe grabs the window (1)
# after View > Zoom All (its key e), then after a click on the first dimension's text
# and a drag of it 60 pixels to the right, Escape letting the selection go (2). Then the headless road (DimensionRoadTest in
# test_app) takes the same steps and compares its pictures with the grabs over the drawing area.
# Both runs draw on a flat background (no gradient), so that the pictures compare pixel by
# pixel. Needs Xvfb and xdotool. The text's screen point is the one the headless run prints
# ("road: the first text at x y"). Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_dimension_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
cp tests/fixtures/document/dimensions_three_kinds.zd "$R/dimensions.zd"
# The headless road draws on a flat background: the real one is asked for the same.
real_flat_background
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40 "$R/dimensions.zd"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
read -r TX TY <<< "${DIM_TEXT:-567 383}"
X mousemove 1500 900
X key e; sleep 1                                  # View > Zoom All
X mousemove 1501 900
grab                                              # 1: the whole document
X mousemove $((TX - 4)) $((TY - 4))
X mousemove "$TX" "$TY" click 1                   # the first text: its dimension selected
sleep 1.2
X mousemove "$TX" "$TY" mousedown 1
X mousemove $((TX + 20)) "$TY"
X mousemove $((TX + 40)) "$TY"
X mousemove $((TX + 60)) "$TY" mouseup 1          # dragged 60 pixels to the right
X key Escape                                      # the selection let go
X mousemove 1500 900
sleep 1
grab                                              # 2: the text moved
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_DIM_REAL_GRAB="$OUT/grab-1.png" ZD_DIM_REAL_DRAGGED="$OUT/grab-2.png" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DimensionRoadTest.*'
