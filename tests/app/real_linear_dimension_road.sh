#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens the document of the four linear
# dimension kinds (tests/fixtures/document/linear_dimensions.zd); the window probe grabs the
# window (1) after View > Zoom All (its key e), then after a click on the horizontal dimension's
# text and a drag of it 40 pixels right and 30 down, Escape letting the selection go (2). Then the
# headless road (LinearDimensionRoadTest in test_app) takes the same steps and compares its
# pictures with the grabs over the drawing area. Needs Xvfb and xdotool. The text's screen point
# is the one the headless run prints ("road: the horizontal text at x y"). Pictures stay in OUT
# (default: a temporary folder, removed).
#   tests/app/real_linear_dimension_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
cp tests/fixtures/document/linear_dimensions.zd "$R/linear.zd"
# The headless road draws on a flat background: the real one is asked for the same.
real_flat_background
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40 "$R/linear.zd"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
read -r TX TY <<< "${DIM_TEXT:-816 157}"
X mousemove 1500 900
X key e; sleep 1                                  # View > Zoom All
X mousemove 1501 900
grab                                              # 1: the whole document
X mousemove $((TX - 4)) $((TY - 4))
X mousemove "$TX" "$TY" click 1                   # the text: its dimension selected
sleep 1.2
X mousemove "$TX" "$TY" mousedown 1
X mousemove $((TX + 20)) $((TY + 15))
X mousemove $((TX + 40)) $((TY + 30)) mouseup 1   # dragged 40 right, 30 down
X key Escape                                      # the selection let go
X mousemove 1501 900
sleep 1
grab                                              # 2: the dimension line moved
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_LINDIM_REAL_GRAB="$OUT/grab-1.png" ZD_LINDIM_REAL_DRAGGED="$OUT/grab-2.png" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='LinearDimensionRoadTest.*'
