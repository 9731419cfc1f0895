#!/bin/bash
# The real program under Xvfb (1280 x 1024) opens a document whose line names the Hidden pattern
# at another index than the shipped vorn.lin gives it; Zoom All (Ctrl+F); the screen is grabbed.
# The headless run of the same road (LinePatternRoad in test_app) opens the same document and
# compares its frame with the grab over the drawing area: the line in the same dashes.
#   tests/app/real_line_pattern_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_PATTERN_DOC_OUT="$OUT/hidden_line.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='LinePatternRoad.ADocuments*' >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/hidden_line.zd"
sleep 8
X key ctrl+f; sleep 2                      # Zoom All
X mousemove 1000 900
sleep 1
real_grab "$OUT/pattern_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_PATTERN_REAL_DOC="$OUT/hidden_line.zd" ZD_PATTERN_REAL_GRAB="$OUT/pattern_real.png" \
    "$BUILD/test_app" --gtest_filter='LinePatternRoad.ADocuments*'
