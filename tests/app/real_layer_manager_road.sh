#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the Layer Manager road's document (Parts holding
# Screws with a line, and Spare, written by the headless road): Ctrl+L shows the Design Explorer
# on its layer page; a real click on the eye of Parts hides it and the screen is grabbed; a
# second click shows it again and a double click on the name of Parts makes it current, grabbed
# too. The headless run of the same road then compares its palette with the grabs over the
# palette's place (LayerManagerRoad.TheLayerPage... in test_app, whose "road: ..." lines give
# the points).
#   tests/app/real_layer_manager_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'LayerManagerRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_LAYERS_DOC_OUT="$OUT/layers.zd" >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/layers.zd"
real_ready
X key ctrl+l
real_wait_window '^Design Explorer'
X mousemove 556 499 click 1  # the eye of Parts
X mousemove 900 800          # off the palette, so that no tip shows in the grab
real_grab "$OUT/layers_hidden_real.png"
real_hold 0.6                # the next click on the eye is no double click
X mousemove 556 499 click 1
real_hold 0.6
X mousemove 608 499 click --repeat 2 --delay 80 1  # the name of Parts, twice
X mousemove 900 800
real_grab "$OUT/layers_current_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'LayerManagerRoad.TheLayerPageShowsRowsAndItsBoxesActOnTheLayers' \
    ZD_LAYERS_REAL_GRAB_HIDDEN="$OUT/layers_hidden_real.png" \
    ZD_LAYERS_REAL_GRAB_CURRENT="$OUT/layers_current_real.png"
real_done "the layer page's eye and current layer set by real clicks look as the headless road's palette"
