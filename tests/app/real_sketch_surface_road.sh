#!/bin/bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Zoom All
# (Ctrl+F), the Splines cell held and Sketch chosen on its pop-out, the message line's second
# button (on a surface), a click on the block's top and half an ellipse dragged over it with the
# button held. The screen is grabbed after the stroke; the headless run of the same road
# (SketchSurfaceRoad in test_app) opens the same document and finds the curve along the stroke
# in the grab as in its own picture. The screen points are those the headless run prints
# ("road: ...").
#   tests/app/real_sketch_surface_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$R/block.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*WritesTheModelOfTheRealRun' >/dev/null
cp "$R/block.zd" "$OUT/block.zd"
real_xvfb 1280x1024x24
real_program "$R/block.zd"
sleep 8
REAL_STEP=0.4
X key ctrl+f; sleep 1                      # View > Zoom All
X mousemove 15 229 mousedown 1             # the Splines cell held: its pop-out
sleep 0.5
X mousemove 40 229
X mousemove 136 229
X mousemove 137 229 mouseup 1              # Sketch
X mousemove 90 63 click 1                  # the message line's second button: on a surface
X mousemove 1053 416
X mousemove 1056 419 click 1               # the block's top
sleep 0.5
# Half an ellipse from 528 582 over the top to 1096 582, the button held.
X mousemove 528 582 mousedown 1
REAL_STEP=0.02
for i in $(seq 1 30); do
    read -r x y < <(python3 -c "import math; a=math.pi*$i/30; print(round(812-284*math.cos(a)), round(582-121.7*math.sin(a)))")
    X mousemove "$x" "$y"
done
X mouseup 1
REAL_STEP=0.4
X mousemove 1000 900
sleep 1
real_grab "$OUT/sketch_surface_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_SKETCH_REAL_DOC="$OUT/block.zd" ZD_SKETCH_REAL_GRAB="$OUT/sketch_surface_real.png" \
    "$BUILD/test_app" --gtest_filter='SketchSurfaceRoad.*'
