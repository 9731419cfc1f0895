#!/usr/bin/env bash
# The real program under Xvfb: Surf Block through real pointer and key events (xdotool):
# Window > Surfaces through the keyboard, the iso view zoomed in five times and shaded; the
# Surfaces palette's primitives cell held and Surf Block chosen on its pop-out, the two ends of
# its axis clicked. The probe saves the window picture afterwards and the headless run of the
# same road (SurfBlockRealRoad in test_app) compares its frame with it; the screen points are
# those it prints ("road: ...").
#   tests/app/real_surf_block_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/surf_block_real.png"
real_probe "$PICTURE" 600
real_ready
# A click with the pointer arriving from a few pixels off, as a hand does.
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
X key alt+w
X key Down
X key Down
X key Return
X mousemove 900 500
X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403                                  # the view palette's Shaded cell
# The primitives cell held: its pop-out, Surf Block (item 3).
X mousemove 15 415 mousedown 1
real_wait_change 40 400 120 30
X mousemove 104 415
X mousemove 105 415 mouseup 1
# The two ends of the axis.
C 855 493
C 1048 605
X mousemove 1500 900
real_probe_end n
real_twin test_app 'SurfBlockRealRoad.TheSurfBlockOfTheRealProgram' ZD_REAL_SURF_BLOCK="$PICTURE"
real_done "Surf Block drawn by real input matches the headless road's window"
