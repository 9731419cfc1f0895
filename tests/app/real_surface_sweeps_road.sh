#!/bin/bash
# The real program under Xvfb: the Swept1 road through real pointer and key events (xdotool):
# the Circles cell and two clicks draw a circle in the top view, Escape and a click on its rim
# select it, the Front View key (s) and Zoom All (e), the view palette's Shaded cell, Window >
# Surfaces through the menu bar, the Surf cell held and Swept1 chosen on its pop-out, then two
# clicks straight up above the circle sweep it. The probe saves the window picture (argument 1)
# afterwards. Compare it with the headless run of the same road:
#   ZD_SWEEPS_REAL_PICTURE=picture build/test_app --gtest_filter=SurfaceSweepsRoad.Swept1*
# The screen points are those the headless run prints ("road: ..."); SURF, SWEPT1, FROM and TO
# override them ("x y").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
read -r CX CY <<< "${SURF:-15 439}"
read -r IX IY <<< "${SWEPT1:-195 439}"
read -r FX FY <<< "${FROM:-1481 479}"
read -r TX TY <<< "${TO:-1481 200}"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_surface_sweeps_road.png}" 30
sleep 10  # the program is up and waiting in its main loop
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
sleep 0.5
# The Surf cell held: its pop-out, Swept1.
X mousemove "$CX" "$CY" mousedown 1
sleep 0.5
X mousemove $((IX - 1)) "$IY"
X mousemove "$IX" "$IY" mouseup 1
# The two points of the sweep: no pick, the circle was selected before.
X mousemove $((FX - 4)) $((FY - 4))
X mousemove "$FX" "$FY" click 1
X mousemove $((TX - 4)) $((TY - 4))
X mousemove "$TX" "$TY" click 1
X key Escape
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
