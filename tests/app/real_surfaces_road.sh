#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): the Surfaces palette's Ruled road through real
# pointer and key events (xdotool): in the top view Single Line (the Lines cell held, its
# pop-out's first item) draws two parallel lines, the view palette's Shaded cell, Window >
# Surfaces through the menu bar, the Surf cell held and Ruled chosen on its pop-out, a click on
# each line. The probe saves the window picture afterwards and the headless run of the same
# road (SurfacesRoad in test_app) compares its frame with it over the drawing area; the screen
# points are those it prints ("road: ...").
#   tests/app/real_surfaces_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
PICTURE="$OUT/surfaces_real.png"
real_probe "$PICTURE" 600
real_ready
# The Lines cell held: its pop-out, Single Line (the first item).
LINES() {
    X mousemove 15 109 mousedown 1
    real_wait_change 40 95 120 30
    X mousemove 46 109
    X mousemove 47 109 mouseup 1
}
# A click with the pointer arriving from a few pixels off.
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# The two lines.
LINES
CLICK 866 635
CLICK 1037 635
X key Escape
LINES
CLICK 866 463
CLICK 1037 463
X key Escape
# The Shaded cell, Window > Surfaces (the Window menu's third item).
X mousemove 315 403 click 1
X key alt+w
X key Down
X key Down
X key Return
# The Surf cell held: its pop-out, Ruled.
X mousemove 15 439 mousedown 1
real_wait_change 40 425 120 30
X mousemove 74 439
X mousemove 75 439 mouseup 1
# A click on each line.
CLICK 952 635
CLICK 952 463
X key Escape
X mousemove 900 800
real_probe_end n
real_twin test_app 'SurfacesRoad.RuledBetweenTwoLinesAsTheRealProgramDrawsIt' ZD_SURFACES_REAL_PICTURE="$PICTURE"
real_done "a ruled surface between two lines drawn by real input matches the headless road's window"
