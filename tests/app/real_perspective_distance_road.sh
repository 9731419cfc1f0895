#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the grey block document: View > Isometric,
# Ctrl+F, the view palette's perspective cell (the point the headless road prints), View >
# Perspective Distance (the View title, Up, Up, Return), 0.3 typed: the view is redrawn with the
# new perspective at once; the screen is grabbed, Escape cancels (the value stays). The headless
# road takes the same steps and compares its picture after the typing with the grab
# (PickObjectRoad.PerspectiveDistanceTypedChangesThePerspectiveViewAndCancelKeepsIt in test_app).
#   tests/app/real_perspective_distance_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
ROAD_TEST='PickObjectRoad.PerspectiveDistanceTypedChangesThePerspectiveViewAndCancelKeepsIt'
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the block document was not written"
real_twin test_app "$ROAD_TEST" ZD_PERSPECTIVE_REAL_DOC="$OUT/block.zd" >"$R/headless.txt"
read -r PX PY <<<"$(sed -n 's/^road: perspective cell at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p' "$R/headless.txt" | head -1)"
[[ -n "$PX" ]] || real_fail "the headless road gave no point of the perspective cell"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X mousemove 119 31 click 1                     # View
X mousemove 145 188 click 1                    # Isometric
X key ctrl+f                                   # Zoom All
X mousemove "$PX" "$PY" click 1                # perspective on
X mousemove 5 5
X mousemove 119 31 click 1                     # View
X key Up
X key Up
X key Return                                   # Perspective Distance...
real_wait_window '^Perspective Distance$'
X type --delay 20 "0.3"
X mousemove 1200 1000
real_hold 0.6
real_grab "$OUT/perspective_real.png"
X key Escape
real_wait_gone '^Perspective Distance$'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app "$ROAD_TEST" ZD_PERSPECTIVE_REAL_DOC="$OUT/block.zd" \
    ZD_PERSPECTIVE_REAL_GRAB="$OUT/perspective_real.png"
real_done "View > Perspective Distance in the real program redraws the perspective view at once as the headless road does, and Cancel keeps the value"
