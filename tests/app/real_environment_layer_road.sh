#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless environment-layer
# road (a red sphere whose environment layer is on at the full percent): the program opens it
# from the command line, Ctrl+F, the view palette's Shaded cell, and the screen is grabbed. The
# headless run then opens the same document, checks the stripes take the sphere's colour and
# compares its frame with the grab over the model window (EnvironmentLayerRoad in test_app).
#   tests/app/real_environment_layer_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'EnvironmentLayerRoad.REAL_WritesTheDocumentOfTheRealRun' \
    ZD_ENVLAYER_DOC_OUT="$OUT/sphere.zd" >/dev/null
[[ -s "$OUT/sphere.zd" ]] || real_fail "the document was not written"
real_xvfb 1280x1024x24
real_program "$OUT/sphere.zd"
real_ready
X mousemove 700 500
X key ctrl+f
X mousemove 312 400
X mousemove 315 403 click 1  # the Shaded cell
X mousemove 1100 900
real_grab "$OUT/environment_layer_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'EnvironmentLayerRoad.The*' ZD_ENVLAYER_REAL_DOC="$OUT/sphere.zd" \
    ZD_ENVLAYER_REAL_GRAB="$OUT/environment_layer_real.png"
real_done "the shaded sphere's environment stripes in its own colour, as headless"
