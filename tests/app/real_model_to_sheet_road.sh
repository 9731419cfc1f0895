#!/bin/bash
# The real program under Xvfb (1280 x 1024) on the block document: Select All (Ctrl+A), Layer >
# Model to Sheet through real menu clicks, the wizard taken by Return (its first title block, A3
# landscape); the pointer resting on the message line, the screen is grabbed: the sheet's border
# and title box and the block's four hidden-line views must show from the top, fitted. The
# headless run of the same road (ModelToSheetRealRoad in test_app) then opens the same document
# and compares its picture with the grab over the drawing area. Pictures stay in OUT (default: a
# temporary folder, removed).
#   tests/app/real_model_to_sheet_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$R/block.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_display" --gtest_filter='*WritesTheModelOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/block.zd"
sleep 8
REAL_STEP=0.4
X key ctrl+a; sleep 1                              # Edit > Select All
X mousemove 80 31 click 1; sleep 0.5               # Layer
X mousemove 120 222 click 1; sleep 2               # Model to Sheet...
xdotool search --onlyvisible --name 'Model To Sheet' >/dev/null || { echo "no wizard" >&2; exit 1; }
real_grab "$OUT/model_to_sheet_real-wizard.png"
X key Return; sleep 3                              # the wizard's OK
X mousemove 1236 62; sleep 1                       # the resting point
real_grab "$OUT/model_to_sheet_real.png"
export QT_QPA_PLATFORM=offscreen
ZD_MODEL_TO_SHEET_REAL_DOC="$R/block.zd" ZD_MODEL_TO_SHEET_REAL_GRAB="$OUT/model_to_sheet_real.png" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='ModelToSheetRealRoad.*'
