#!/bin/bash
# The real program under Xvfb: a torus and a slab through real pointer and key events
# (xdotool): Window > Solids through the keyboard, the iso view zoomed in five times and shaded;
# the Solids palette's primitives cell held and Torus chosen on its pop-out, its centre and a
# point of its ring clicked; the cell held again and Slab chosen, three corners clicked, the last
# with a real double-click. The probe saves the window picture afterwards. Compare it with the
# headless run of the same road:
#   ZD_REAL_PRIMITIVES=picture build/test_app --gtest_filter=PrimitivesRealRoad.*
# The screen points are those of the headless run (tests/app/primitives_real_road_test.cpp).
# Argument 1: the picture (default /tmp/zd_real_primitives.png). BUILD (default build/) is the
# build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_primitives.png}" 45
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
HOLD() { X mousemove "$1" "$2"; X mousedown 1; sleep 0.5; X mousemove $(($3 - 1)) "$4"; X mousemove "$3" "$4"; X mouseup 1; sleep 0.4; }
real_solids_palette; sleep 1
X mousemove 900 500; X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403
# The torus: centre and a point of its ring.
HOLD 55 84 235 84
C 952 437; C 1049 493
# The slab: three corners, the last a double-click.
HOLD 55 84 115 84
C 855 661; C 952 717
X mousemove 1046 658; X mousemove 1049 661
X click --repeat 2 --delay 80 1
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
