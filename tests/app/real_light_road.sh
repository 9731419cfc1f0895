#!/bin/bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Isometric, Zoom
# All (Ctrl+F), the view palette's Shaded cell, Window > Show Light Palette, its Spot cell and
# two clicks beside the block (a spot light aimed at the block's middle). The screen is grabbed
# after the clicks; the headless run of the same road (LightRoad in test_app) opens the same
# document and compares its frame with the grab over the drawing area. The screen points are
# those the headless run prints ("road: ...").
#   tests/app/real_light_road.sh [build folder] [OUT]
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
X mousemove 119 31 click 1; sleep 1        # View
X mousemove 145 188 click 1; sleep 1       # Isometric
X key ctrl+f; sleep 2                      # Zoom All
X mousemove 315 403 click 1                # the Shaded cell
X key alt+w                                # Window > Show Light Palette (the seventh item)
for _ in 1 2 3 4 5 6; do X key Down; done
X key Return
sleep 1
X mousemove 115 136 click 1                # the Spot cell
sleep 0.5
X mousemove 239 439
X mousemove 243 443 click 1                # the spot's position
sleep 0.5
X mousemove 808 517
X mousemove 812 521 click 1                # the point it aims at
X mousemove 1000 900
sleep 1
real_grab "$OUT/light_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_LIGHT_REAL_DOC="$OUT/block.zd" ZD_LIGHT_REAL_GRAB="$OUT/light_real.png" \
    "$BUILD/test_app" --gtest_filter='LightRoad.*'
