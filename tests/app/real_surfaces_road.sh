#!/bin/bash
# The real program under Xvfb: the Surfaces palette's Ruled road through real pointer and key
# events (xdotool): in the top view Single Line (the Lines cell held, its pop-out's first item)
# draws two parallel lines, the view palette's Shaded cell, Window > Surfaces through the menu
# bar, the Surf cell held and Ruled chosen on its pop-out, a click on each line. The probe saves
# the window picture (argument 1) afterwards. Compare it with the headless run of the same road:
#   ZD_SURFACES_REAL_PICTURE=picture build/test_app --gtest_filter=SurfacesRoad.Ruled*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_surfaces_road.png}" 30
sleep 10  # the program is up and waiting in its main loop
LINES() {
    X mousemove 15 109 mousedown 1
    sleep 0.5
    X mousemove 46 109
    X mousemove 47 109 mouseup 1
}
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
sleep 0.5
# The Surf cell held: its pop-out, Ruled.
X mousemove 15 439 mousedown 1
sleep 0.5
X mousemove 74 439
X mousemove 75 439 mouseup 1
# A click on each line.
CLICK 952 635
CLICK 952 463
X key Escape
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
