#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless environment-layer
# road (a red sphere whose environment layer is on at the full percent): the program opens it
# from the command line, Ctrl+F, the view palette's Shaded cell, and the screen is grabbed. The
# headless run then opens the same document, checks the stripes take the sphere's colour and
# compares its frame with the grab over the model window:
#   ZD_ENVLAYER_REAL_DOC=document ZD_ENVLAYER_REAL_GRAB=grab build/test_app \
#       --gtest_filter='EnvironmentLayerRoad.*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_environment_layer_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_ENVLAYER_DOC_OUT="$OUT/sphere.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='EnvironmentLayerRoad.Writes*' >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/sphere.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X mousemove 700 500
X key ctrl+f
X mousemove 312 400
X mousemove 315 403 click 1  # the Shaded cell
X mousemove 1100 900
sleep 2
real_grab "$OUT/environment_layer_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
QT_QPA_PLATFORM=offscreen ZD_ENVLAYER_REAL_DOC="$OUT/sphere.zd" \
    ZD_ENVLAYER_REAL_GRAB="$OUT/environment_layer_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='EnvironmentLayerRoad.The*'
echo "grabs in $OUT"
