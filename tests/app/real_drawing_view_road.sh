#!/bin/bash
# The real program under Xvfb (1280 x 1024) started on tests/fixtures/drafting/drawing_view.zd,
# a document that holds a drawing view: View > Zoom All (Ctrl+F), the pointer resting on the
# message line, and the screen grabbed; the drawing view must have been dissolved into its two
# lines and its label on the sheet. The headless run of the same road (DrawingViewRoad in
# test_app) then opens the same document and compares its picture with the grab over the
# drawing area. Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_drawing_view_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
cp tests/fixtures/drafting/drawing_view.zd "$R/drawing_view.zd"
real_xvfb 1280x1024x24
real_program "$R/drawing_view.zd"
sleep 8
REAL_STEP=0.4
X key ctrl+f; sleep 1                              # View > Zoom All
X mousemove 1236 62; sleep 1                       # the resting point
real_grab "$OUT/drawing_view_real.png"
export QT_QPA_PLATFORM=offscreen
ZD_DRAWING_VIEW_REAL_GRAB="$OUT/drawing_view_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DrawingViewRoad.*'
