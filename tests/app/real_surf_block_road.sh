#!/bin/bash
# The real program under Xvfb: Surf Block through real pointer and key events (xdotool):
# Window > Surfaces through the keyboard, the iso view zoomed in five times and shaded; the
# Surfaces palette's primitives cell held and Surf Block chosen on its pop-out, the two ends of
# its axis clicked. The probe saves the window picture afterwards. Compare it with the headless
# run of the same road:
#   ZD_REAL_SURF_BLOCK=picture build/test_app --gtest_filter=SurfBlockRealRoad.*
# The screen points are those the headless run prints ("road: ...").
# Argument 1: the picture (default /tmp/zd_real_surf_block.png). BUILD (default build/) is the
# build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_surf_block.png}" 40
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
HOLD() { X mousemove "$1" "$2"; X mousedown 1; sleep 0.5; X mousemove $(($3 - 1)) "$4"; X mousemove "$3" "$4"; X mouseup 1; sleep 0.4; }
X key alt+w
X key Down
X key Down
X key Return
sleep 1
X mousemove 900 500; X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403
# The primitives cell held, Surf Block on its pop-out, the axis clicked.
HOLD 15 415 105 415
C 855 493; C 1048 605
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
