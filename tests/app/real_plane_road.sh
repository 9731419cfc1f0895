#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Isometric, Zoom
# All (Ctrl+F), the view palette's Shaded cell, Window > Surfaces, the primitives cell held and
# Plane chosen on its pop-out, a click in the block's middle (a plane along X through it). The
# screen is grabbed after the click; the headless run of the same road (PlaneRoad in test_app)
# opens the same document, checks the plane, and compares its frame with the grab over the
# drawing area. The screen points are those the headless run prints ("road: ...").
#   tests/app/real_plane_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X mousemove 119 31 click 1                 # View
X mousemove 145 188 click 1                # Isometric
X key ctrl+f                               # Zoom All
X mousemove 315 403 click 1                # the Shaded cell
X key alt+w                                # Window > Surfaces (the Window menu's third item)
X key Down
X key Down
X key Return
X mousemove 15 415 mousedown 1             # the primitives cell held: its pop-out
real_wait_change 29 405 22 20
X mousemove 44 415
X mousemove 45 415 mouseup 1               # Plane
X mousemove 808 517
X mousemove 812 521 click 1                # the block's middle
X mousemove 1000 900
real_grab "$OUT/plane_real.png"
real_quit n
real_twin test_app 'PlaneRoad.*' ZD_PLANE_REAL_DOC="$OUT/block.zd" ZD_PLANE_REAL_GRAB="$OUT/plane_real.png"
real_done "a plane through the block by real input looks as headless, and the headless road cuts and caps with it"
