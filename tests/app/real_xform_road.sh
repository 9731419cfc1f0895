#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with the XForm tool: two lines drawn with the Lines
# cell, a block by two corners and a height from the Solids palette's first cell, a box around
# all three with the Select tool, XForm > Translate held out of the Tools palette's cell 12, two
# clicks that move them, two more with Control held that copy them; the screen is grabbed after
# the copies. The headless run of the same road then compares its frame with the grab
# (XformRoad.TranslateMovesAndCopiesTheSelectionAndUndoTakesItBack in test_app).
#   tests/app/real_xform_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
real_program
real_ready
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
# Two lines, then a block from the Solids palette's first cell.
real_two_lines
real_solids_palette
real_wait_window '^Solids$'
X mousemove 58 86 click 1
C 800 500
X mousemove 850 550
C 900 600
C 905 580
X key Escape
# The Select cell, a box around all three.
X mousemove 15 85 click 1
C 1100 900
X mousemove 370 270 mousedown 1
X mousemove 650 445
X mousemove 930 620 mouseup 1
X mousemove 1100 900
# XForm > Translate: cell 12 held until its pop-out opens, released over its first item.
X mousemove 15 373 mousedown 1
real_wait_change 40 361 200 24
X mousemove 46 373
X mousemove 47 373 mouseup 1
# A move by two clicks, then a copy by two clicks with Control held.
C 700 760
X mousemove 730 760
C 760 760
X keydown ctrl
C 700 760
X mousemove 700 790
C 700 820
X keyup ctrl
X mousemove 1100 900
real_grab "$OUT/xform_copied_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'XformRoad.TranslateMovesAndCopiesTheSelectionAndUndoTakesItBack' \
    ZD_XFORM_REAL_GRAB="$OUT/xform_copied_real.png"
real_done "XForm's Translate moves and copies a boxed selection by real input as in the headless road"
