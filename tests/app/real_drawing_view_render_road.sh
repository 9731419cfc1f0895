#!/bin/bash
# The real program under Xvfb (1280 x 1024) started on tests/fixtures/drm/sheet_view.drm, an
# older Dorrin 3D file whose sheet holds a live top view of its model (in the rendered mode new
# drawing views take): View > Zoom All (Ctrl+F); Window > Solids, its Block cell and a
# 1 x 1 x 1 block typed in at the origin; a click on the block's back edge selects it, Edit >
# Copy (Ctrl+C); a click inside the view's frame makes it the view edited and Edit > Paste
# (Ctrl+V) puts the block into it; a click on the frame's corner tab opens the view's menu,
# Change View (Down five times, Return) and Top Front Right in its list (Down eight times,
# Return); the pointer resting on the message line, the screen is grabbed: the view shows the
# block from the iso direction ray traced, three greys on the render's off-white. The headless
# run of the same road (DrawingViewRenderRealRoad in test_app) then compares its picture with
# the grab over the drawing area and prints how many pixels differ. Screen points are those the
# headless run prints ("road: ... at x y"). Pictures stay in OUT (default: a temporary folder,
# removed).
#   tests/app/real_drawing_view_render_road.sh [build folder] [OUT]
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
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
X key ctrl+f; sleep 1                              # View > Zoom All
real_solids_palette; sleep 1                       # Window > Solids
C 55 84                                            # the Block cell
for k in 1 Tab 1 Tab 1 Tab 0 Tab 0 Tab 0 Return Escape; do X key "$k"; done
sleep 1
X mousemove 605 619; X mousemove 609 623 click 1   # the block's back edge: selected
sleep 0.5
X key ctrl+c                                       # Edit > Copy
X mousemove 685 226; X mousemove 688 229 click 1   # inside the frame: the view is edited
sleep 1
X key ctrl+v; sleep 3                              # Edit > Paste, into the view: rendered
X mousemove 681 219; X mousemove 684 222 click 1   # the frame's corner tab: the view's menu
sleep 1
for _ in 1 2 3 4 5; do X key Down; done            # Change View
X key Return; sleep 2
for _ in 1 2 3 4 5 6 7 8; do X key Down; done      # Top Front Right
X key Return; sleep 3
X mousemove 1236 62; sleep 1                       # the resting point
real_grab "$OUT/drawing_view_render_real.png"
export QT_QPA_PLATFORM=offscreen
ZD_DRAWING_VIEW_RENDER_REAL_GRAB="$OUT/drawing_view_render_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DrawingViewRenderRealRoad.*'
