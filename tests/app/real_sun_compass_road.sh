#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with a new document in the wireframe view: Render >
# Sun through the keyboard (the tenth entry) switches the sun on and the view draws the sun
# compass at its lower left. The screen is grabbed; the headless run of the same road
# (SunCompassRoad in test_app) compares its frame with the grab about the compass.
#   tests/app/real_sun_compass_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_flat_background  # the background its headless twin is laid out on
real_xvfb 1280x1024x24
real_program
real_ready
X mousemove 1000 700
X key alt+r                                # Render, on its first entry
for _ in 1 2 3 4 5 6 7 8 9; do X key Down; done
X key Return                               # Sun
real_grab "$OUT/sun_compass_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'SunCompassRoad.RenderSunDrawsTheCompassInTheWireframeAndTheShadedView' \
    ZD_SUN_REAL_GRAB="$OUT/sun_compass_real.png"
real_done "Render > Sun draws the compass in the real program's wireframe view as in the headless road"
