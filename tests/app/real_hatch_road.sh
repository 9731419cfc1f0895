#!/bin/bash
# The real program under Xvfb (1280 x 1024) opens a document holding a square of four lines with
# a circle inside; Zoom All (Ctrl+F); a box dragged around the square selects the five curves;
# Pen > Hatch Now by the keys (Alt+N, Up to the menu's last item, Return) hatches them with the
# shipped iron pattern; a click beside the model clears the selection; the screen is grabbed.
# The headless run of the same road (HatchRoad in test_app) opens the same document and
# compares its frame with the grab over the drawing area. The screen points are those the
# headless run prints ("road: ...").
#   tests/app/real_hatch_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_HATCH_DOC_OUT="$OUT/square_circle.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='HatchRoad.*' >/dev/null
# The screen points of the box, from the headless run.
points="$(XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" "$BUILD/test_app" --gtest_filter='HatchRoad.*' 2>&1 | grep '^road: ')"
first=($(echo "$points" | grep "first corner" | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-))
second=($(echo "$points" | grep "second corner" | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-))
empty=($(echo "$points" | grep "empty place" | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-))
real_xvfb 1280x1024x24
real_program "$OUT/square_circle.zd"
sleep 8
X key ctrl+f; sleep 2                                          # Zoom All
X mousemove $((first[0] - 2)) "${first[1]}"; sleep 0.3
X mousemove "${first[0]}" "${first[1]}" mousedown 1; sleep 0.3
X mousemove $(((first[0] + second[0]) / 2)) $(((first[1] + second[1]) / 2)); sleep 0.3
X mousemove "${second[0]}" "${second[1]}"; sleep 0.3
X mouseup 1; sleep 1                                           # the box around the square
X key alt+n; sleep 0.5; X key Up; sleep 0.3; X key Return; sleep 1   # Pen > Hatch Now
X mousemove $((empty[0] - 2)) "${empty[1]}"; sleep 0.3
X mousemove "${empty[0]}" "${empty[1]}" click 1; sleep 1      # the selection cleared
X mousemove 1000 900
sleep 1
real_grab "$OUT/hatch_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_HATCH_REAL_DOC="$OUT/square_circle.zd" ZD_HATCH_REAL_GRAB="$OUT/hatch_real.png" \
    "$BUILD/test_app" --gtest_filter='HatchRoad.*'
