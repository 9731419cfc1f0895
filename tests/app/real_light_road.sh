#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Isometric, Zoom
# All (Ctrl+F), the view palette's Shaded cell, Window > Show Light Palette, its Spot cell and
# two clicks beside the block (a spot light aimed at the block's middle). The screen is grabbed
# after the clicks; the headless run of the same road (LightRoad.ASpotLight... in test_app)
# opens the same document and compares its frame with the grab over the drawing area. The
# screen points are those the headless run prints ("road: ...").
#   tests/app/real_light_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display 'AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun' \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X mousemove 119 31 click 1                 # View
X mousemove 145 188 click 1                # Isometric
X key ctrl+f                               # Zoom All
X mousemove 315 403 click 1                # the Shaded cell
X key alt+w                                # Window > Show Light Palette (the seventh item)
for _ in 1 2 3 4 5 6; do X key Down; done
X key Return
X mousemove 115 136 click 1                # the Spot cell
X mousemove 239 439
X mousemove 243 443 click 1                # the spot's position
X mousemove 808 517
X mousemove 812 521 click 1                # the point it aims at
X mousemove 1000 900
real_grab "$OUT/light_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'LightRoad.ASpotLightPlacedFromTheLightPaletteLightsTheShadedBlock' \
    ZD_LIGHT_REAL_DOC="$OUT/block.zd" ZD_LIGHT_REAL_GRAB="$OUT/light_real.png"
real_done "a spot light placed by real clicks lights the shaded block as in the headless road's frame"
