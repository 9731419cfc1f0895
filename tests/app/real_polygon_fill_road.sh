#!/bin/bash
# The real program under Xvfb (1280 x 1024) opens a document holding a red square filled with
# the pen menu's solid pattern and, inside a group, a green one; Zoom All (Ctrl+F); the screen is
# grabbed. The headless run of the same road (PolygonFillRoad in test_app) opens the same
# document, checks both fills and compares its frame with the grab over the drawing area.
#   tests/app/real_polygon_fill_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_POLYGON_FILL_DOC_OUT="$OUT/squares.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='PolygonFillRoad.*' >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/squares.zd"
sleep 8
X key ctrl+f; sleep 2                                          # Zoom All
X mousemove 1000 900
sleep 1
real_grab "$OUT/polygon_fill_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_POLYGON_FILL_REAL_DOC="$OUT/squares.zd" ZD_POLYGON_FILL_REAL_GRAB="$OUT/polygon_fill_real.png" \
    ZD_ROAD_PICTURES="$OUT" "$BUILD/test_app" --gtest_filter='PolygonFillRoad.*'
