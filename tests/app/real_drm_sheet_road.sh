#!/bin/bash
# The real program under Xvfb (1280 x 1024) started on tests/fixtures/drm/sheet_view.drm, an
# older Dorrin 3D file whose sheet holds a top view of its model: View > Zoom All (Ctrl+F), a
# click inside the view's frame with the Select tool (the view becomes the one edited, with its
# handles), and its lower right handle dragged 40 pixels right and 30 down; the screen is
# grabbed. The headless run of the same road (DrmSheetRoad in test_app) then opens the same file
# and compares its picture with the grab over the drawing area. Pictures stay in OUT (default: a
# temporary folder, removed).
#   tests/app/real_drm_sheet_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
cp tests/fixtures/drm/sheet_view.drm "$R/sheet_view.drm"
real_xvfb 1280x1024x24
real_program "$R/sheet_view.drm"
sleep 8
REAL_STEP=0.4
X key ctrl+f; sleep 1                              # View > Zoom All
X mousemove 685 226; X mousemove 688 229 click 1   # inside the frame: the view is edited
sleep 1
X mousemove 1217 622 mousedown 1                   # the lower right handle
X mousemove 1227 630; X mousemove 1237 637; X mousemove 1247 645
X mousemove 1257 652 mouseup 1; sleep 1            # dragged 40 right and 30 down
real_grab "$OUT/drm_sheet_real.png"
export QT_QPA_PLATFORM=offscreen
ZD_DRM_SHEET_REAL_GRAB="$OUT/drm_sheet_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DrmSheetRoad.*'
