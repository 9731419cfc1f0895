#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080) opens the document of a circle with its
# radius, diameter and centre mark and two lines with their angular dimension
# (tests/fixtures/document/radial_dimensions.zd); the window probe grabs the window after View >
# Zoom All (its key e). Then the headless road (RadialDimensionRoadTest in test_app) takes the
# same steps and compares its picture with the grab over the drawing area. Needs Xvfb and
# xdotool. Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_radial_dimension_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
cp tests/fixtures/document/radial_dimensions.zd "$R/radial.zd"
# The headless road draws on a flat background: the real one is asked for the same.
real_flat_background
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 25 "$R/radial.zd"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
X mousemove 1500 900
X key e; sleep 1                                  # View > Zoom All
X mousemove 1501 900
grab                                              # the whole document
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_RADDIM_REAL_GRAB="$OUT/grab-1.png" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='RadialDimensionRoadTest.*'
