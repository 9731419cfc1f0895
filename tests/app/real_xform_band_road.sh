#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024, one inch to the pixel) with XForm > Translate by
# clicks: a block by two corners and a height from the Solids palette's first cell, the block
# clicked with the Select tool, Translate held out of the Tools palette's cell 12, a first click,
# the pointer moved on: the screen is grabbed with the pointer away from the first point, and the
# headless run of the same road compares its frame with the grab (the rubber band from the first
# point to the pointer and the entry bar's dX 120, dY 60 in it); the second click moves the
# block. The headless half: XformRoad.MoveByClicksShowsABandAndTheVectorWhileThePointerMoves.
#   tests/app/real_xform_band_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
real_program
real_ready
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
real_solids_palette
X mousemove 58 86 click 1
C 800 500
X mousemove 850 550
C 900 600
C 905 580
X key Escape
X mousemove 15 85 click 1
C 850 500
X mousemove 1100 900
# XForm > Translate: cell 12 held until its pop-out opens, released over its first item.
X mousemove 15 373 mousedown 1
real_wait_change 40 360 120 30
X mousemove 46 373
X mousemove 47 373 mouseup 1
X mousemove 1100 900
C 700 760
X mousemove 740 740
X mousemove 820 700
real_grab "$OUT/xform_band_real.png"
C 880 640
X mousemove 1100 900
real_grab "$OUT/xform_moved_real.png"
real_quit n
real_twin test_app 'XformRoad.MoveByClicksShowsABandAndTheVectorWhileThePointerMoves' \
    ZD_XFORM_BAND_REAL_GRAB="$OUT/xform_band_real.png"
real_done "the Move's rubber band and its dX and dY follow the pointer in the real program as in the headless one"
