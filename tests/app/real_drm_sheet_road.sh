#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) started on tests/fixtures/drm/sheet_view.drm, an
# older Dorrin 3D file whose sheet holds a top view of its model: View > Zoom All (Ctrl+F), a
# click inside the view's frame with the Select tool (the view becomes the one edited, with its
# handles), and its lower right handle dragged 40 pixels right and 30 down; the screen is
# grabbed. The headless run of the same road (DrmSheetRoad in test_app) then opens the same file,
# checks the frame grew in one undo step, and compares its picture with the grab over the
# drawing area. The screen points are those the headless run prints ("road: ... at x y").
#   tests/app/real_drm_sheet_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
cp tests/fixtures/drm/sheet_view.drm "$R/sheet_view.drm"
real_xvfb 1280x1024x24
real_program "$R/sheet_view.drm"
real_ready
X key ctrl+f                                       # View > Zoom All
X mousemove 685 226
X mousemove 688 229 click 1                        # inside the frame: the view is edited
X mousemove 1217 622 mousedown 1                   # the lower right handle
X mousemove 1227 630
X mousemove 1237 637
X mousemove 1247 645
X mousemove 1257 652 mouseup 1                     # dragged 40 right and 30 down
real_grab "$OUT/drm_sheet_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'DrmSheetRoad.*' ZD_DRM_SHEET_REAL_GRAB="$OUT/drm_sheet_real.png"
real_done "the older file's sheet view is edited and its frame dragged larger, as headless"
