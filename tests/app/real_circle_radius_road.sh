#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024), a new user's radius dimension: the Circles cell, a
# click on the origin and one on (1.5, 0, 0) (a circle of radius 1.5 on the grid), the
# Dimension cell held and Radial In chosen from its pop-out, a click on the circle where it
# starts and one beside it, the pointer resting on the message line; the screen is grabbed and
# the headless run of the same road (SmartDimensionRoad.ARadiusOnADrawnCircleAsTheRealProgramShowsIt,
# which prints these screen points) compares its frame with the grab: the radius shows R 1.5,
# made by the one pick, and the click beside it makes no second dimension.
#   tests/app/real_circle_radius_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
# A click at a screen point, the pointer coming from a little above and left, as the road's.
C() { X mousemove $(($1 - 4)) $(($2 - 4)); X mousemove "$1" "$2" click 1; }
X mousemove 15 156 click 1          # Circles
C 632 521                           # the centre
C 849 521                           # the rim
X key Escape
X mousemove 15 276 mousedown 1      # Dimension, held for its pop-out
real_wait_change 40 260 260 30
X mousemove 100 276
X mousemove 196 276
X mousemove 197 276 mouseup 1       # Radial In
C 849 521                           # the circle where it starts
C 1066 231                          # beside it
X mousemove 1236 62                 # the resting point
real_grab "$OUT/circle_radius_real.png"
real_quit n
real_twin test_app 'SmartDimensionRoad.ARadiusOnADrawnCircleAsTheRealProgramShowsIt' \
    ZD_RADIUS_REAL_GRAB="$OUT/circle_radius_real.png"
real_twin test_app 'SmartDimensionRoad.ACircleRimPickedAtItsOwnPointIsDimensionedAlone'
real_done "a radius dimension of R 1.5 by one pick on a circle, as headless"
