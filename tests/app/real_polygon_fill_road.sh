#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) opens a document holding a red square filled with
# the pen menu's solid pattern and, inside a group, a green one; Zoom All (Ctrl+F); the screen is
# grabbed. The headless run of the same road (PolygonFillRoad in test_app), which first writes
# the document, opens it, checks both fills and compares its frame with the grab over the
# drawing area.
#   tests/app/real_polygon_fill_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'PolygonFillRoad.*' ZD_POLYGON_FILL_DOC_OUT="$OUT/squares.zd" >/dev/null
[[ -s "$OUT/squares.zd" ]] || real_fail "the document was not written"
real_xvfb 1280x1024x24
real_program "$OUT/squares.zd"
real_ready
X key ctrl+f                                                   # Zoom All
X mousemove 1000 900
real_grab "$OUT/polygon_fill_real.png"
real_quit n
real_twin test_app 'PolygonFillRoad.*' ZD_POLYGON_FILL_REAL_DOC="$OUT/squares.zd" \
    ZD_POLYGON_FILL_REAL_GRAB="$OUT/polygon_fill_real.png"
real_done "solid fills of a square and a grouped square look as headless"
