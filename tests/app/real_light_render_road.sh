#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the document of a block on a plate opened, View >
# Isometric, Zoom All (Ctrl+F), Window > Show Light Palette, its Spot cell and two clicks beside
# the block (a spot aimed at the block's middle), then Render > Raytrace Shadows On through the
# keyboard. The screen is grabbed after the render; the headless run of the same road
# (LightRenderRoad in test_app) opens the same document and compares its frame with the grab
# over the drawing area. The screen points are those the headless run prints ("road: ...").
#   tests/app/real_light_render_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'LightRenderRoad.REAL_WritesTheDocumentOfTheRealRun' \
    ZD_LIGHT_RENDER_DOC_OUT="$OUT/plate.zd" >/dev/null
# The render's device as the headless road's (road::WriteRenderIni).
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$OUT/plate.zd"
real_ready
X mousemove 119 31 click 1                 # View
X mousemove 145 188 click 1                # Isometric
X key ctrl+f                               # Zoom All
X key alt+w                                # Window > Show Light Palette (the seventh item)
for _ in 1 2 3 4 5 6; do X key Down; done
X key Return
X mousemove 115 136 click 1                # the Spot cell
X mousemove 618 462
X mousemove 622 466 click 1                # the spot's position
X mousemove 808 488
X mousemove 812 492 click 1                # the point it aims at
X mousemove 1000 900
X key Escape
X key alt+r                                # Render > Raytrace Shadows On, the fourth entry
for _ in 1 2 3; do X key Down; done        # the menu opens on its first entry
X key Return                               # the render, done before the program waits again
X mousemove 1000 900
real_grab "$OUT/light_render_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'LightRenderRoad.ASpotLightFromThePaletteThrowsTheBlocksShadowOnThePlate' \
    ZD_LIGHT_RENDER_DOC="$OUT/plate.zd" ZD_LIGHT_RENDER_GRAB="$OUT/light_render_real.png"
real_done "the raytraced shadow of a spot placed by real clicks is the headless road's frame"
