#!/bin/bash
# The real program under Xvfb (1280 x 1024) with a new document in the wireframe view: Render >
# Sun through the keyboard (the tenth entry) switches the sun on and the view draws the sun
# compass at its lower left. The screen is grabbed; the headless run of the same road
# (SunCompassRoad in test_app) compares its frame with the grab about the compass.
#   tests/app/real_sun_compass_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
real_flat_background
real_xvfb 1280x1024x24
real_program
sleep 8
X mousemove 1000 700
X key alt+r                                # Render, on its first entry
for _ in 1 2 3 4 5 6 7 8 9; do X key Down; done
X key Return                               # Sun
sleep 1.5
real_grab "$OUT/sun_compass_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_SUN_REAL_GRAB="$OUT/sun_compass_real.png" ZD_ROAD_PICTURES="$OUT" \
    "$BUILD/test_app" --gtest_filter='SunCompassRoad.*'
