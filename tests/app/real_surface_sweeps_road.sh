#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): the Swept1 road through real pointer and key
# events (xdotool): the Circles cell and two clicks draw a circle in the top view, Escape and a
# click on its rim select it, the Front View key (s) and Zoom All (e), the view palette's
# Shaded cell, Window > Surfaces through the menu bar, the Surf cell held and Swept1 chosen on
# its pop-out, then two clicks straight up above the circle sweep it. The probe saves the window
# picture afterwards and the headless run of the same road (SurfaceSweepsRoad in test_app)
# compares its frame with it over the drawing area; the screen points are those it prints
# ("road: ...").
#   tests/app/real_surface_sweeps_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
PICTURE="$OUT/surface_sweeps_real.png"
real_probe "$PICTURE" 600
real_ready
# The Circles cell: a centre-point circle; the Select tool picks it by its rim.
real_circle
X key Escape
X mousemove 620 400 click 1
# The Front View key and Zoom All, then the Shaded cell.
X key s
X key e
X mousemove 315 403 click 1
# Window > Surfaces (the Window menu's third item).
X key alt+w
X key Down
X key Down
X key Return
# The Surf cell held: its pop-out, Swept1.
X mousemove 15 439 mousedown 1
real_wait_change 40 425 200 30
X mousemove 194 439
X mousemove 195 439 mouseup 1
# The two points of the sweep: no pick, the circle was selected before.
X mousemove 1477 475
X mousemove 1481 479 click 1
X mousemove 1477 196
X mousemove 1481 200 click 1
X key Escape
X mousemove 900 800
real_probe_end n
real_twin test_app 'SurfaceSweepsRoad.Swept1OfACircleSelectedBeforeByTwoClicksAsTheRealProgramDrawsIt' \
    ZD_SWEEPS_REAL_PICTURE="$PICTURE"
real_done "Swept1 of a selected circle by real input matches the headless road's window"
