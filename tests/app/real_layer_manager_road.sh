#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the Layer Manager road's document (Parts holding
# Screws with a line, and Spare): Ctrl+L shows the Design Explorer on its layer page; a real
# click on the eye of Parts (the point the headless run prints, "road: ...") hides it and the
# screen is grabbed; a second click shows it again and a double click on the name of Parts makes
# it current, grabbed too. The headless run of the same road then compares its palette with the
# grabs over the palette's place:
#   ZD_LAYERS_REAL_GRAB_HIDDEN=grab1 ZD_LAYERS_REAL_GRAB_CURRENT=grab2 \
#     build/test_app --gtest_filter='LayerManagerRoad.TheLayerPage*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_layer_manager_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_LAYERS_DOC_OUT="$R/layers.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='LayerManagerRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/layers.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X key ctrl+l
sleep 1.5
X mousemove 556 499 click 1  # the eye of Parts
X mousemove 900 800          # off the palette, so that no tip shows in the grab
sleep 1
real_grab "$OUT/layers_hidden_real.png"
X mousemove 556 499 click 1
sleep 0.8
X mousemove 608 499 click --repeat 2 --delay 80 1  # the name of Parts, twice
X mousemove 900 800
sleep 1
real_grab "$OUT/layers_current_real.png"
X key ctrl+q
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_LAYERS_REAL_GRAB_HIDDEN="$OUT/layers_hidden_real.png" \
    ZD_LAYERS_REAL_GRAB_CURRENT="$OUT/layers_current_real.png" \
    "$BUILD/test_app" --gtest_filter='LayerManagerRoad.TheLayerPage*'
