#!/usr/bin/env bash
# The real program under Xvfb: a torus and a slab through real pointer and key events
# (xdotool): Window > Solids through the keyboard, the iso view zoomed in five times and shaded;
# the Solids palette's primitives cell held and Torus chosen on its pop-out, its centre and a
# point of its ring clicked; the cell held again and Slab chosen, three corners clicked, the last
# with a real double-click. The probe saves the window picture afterwards, and the headless run
# of the same road (PrimitivesRealRoad in test_app) checks both solids and compares its frame
# with the grab. The screen points are those of the headless run
# (tests/app/primitives_real_road_test.cpp).
#   tests/app/real_primitives_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/primitives_real.png"
real_probe "$PICTURE" 600
real_ready
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
# A cell held until its pop-out opens (the band right of the cell changes), released over the
# pop-out's item.
HOLD() {
    X mousemove "$1" "$2"
    X mousedown 1
    real_wait_change $(($1 + 14)) $(($2 - 10)) $(($3 - $1 - 8)) 20
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4"
    X mouseup 1
}
real_solids_palette
X mousemove 900 500
X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403
# The torus: centre and a point of its ring.
HOLD 55 84 235 84
C 952 437; C 1049 493
# The slab: three corners, the last a double-click.
HOLD 55 84 115 84
C 855 661; C 952 717
X mousemove 1046 658
X mousemove 1049 661
X click --repeat 2 --delay 80 1
X mousemove 1500 900
real_probe_end n
real_twin test_app 'PrimitivesRealRoad.*' ZD_REAL_PRIMITIVES="$PICTURE"
real_done "a torus and a slab by real input, the slab ended by a real double-click, look as headless"
