#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with XForm's Linear duplicate: a line, a short line
# and a 3-point arc drawn with the Lines and Arcs cells, a block by two corners and a height
# from the Solids palette's first cell; the block clicked with the Select tool, XForm > Linear
# duplicate held out of the Tools palette's cell 12, its dialog's fields typed (3 columns 80
# apart in all, 2 rows 30 apart) and Enter pressed; the screen is grabbed after the copies. The
# headless run of the same road then compares its frame with the grab
# (XformRoad.LinearPolarAndPathDuplicates in test_app).
#   tests/app/real_xform_duplicates_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1280x1024x24
real_program
real_ready
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
# A cell of the Tools palette held until its pop-out opens, released over the item.
HOLD() {
    X mousemove "$1" "$2" mousedown 1
    real_wait_change $(($1 + 25)) $(($2 - 12)) 300 24
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# The line and the short line with the Lines cell, the arc with the Arcs cell's 3-point arc.
X mousemove 15 109 click 1
C 400 300
X mousemove 430 300
C 460 300
C 300 800
X mousemove 310 800
C 320 800
HOLD 15 132 76 132
C 400 700
C 470 630
C 540 700
X key Escape
# The block.
real_solids_palette
real_wait_window '^Solids$'
X mousemove 58 86 click 1
C 800 500
X mousemove 830 520
C 860 540
C 865 520
X key Escape
X mousemove 15 85 click 1
C 1100 900
X key Escape
# The block; XForm > Linear duplicate (item 5); the dialog's fields typed, Enter.
C 830 539
HOLD 15 373 197 373
real_wait_window '^Linear'
X type 3
X key Tab
X type 80
X key Tab
X type 0
X key Tab
X type 0
X key Tab Tab
X type 2
X key Tab
X type 30
X key Return
real_wait_gone '^Linear'
X mousemove 1100 900
real_grab "$OUT/xform_linear_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'XformRoad.LinearPolarAndPathDuplicates' \
    ZD_XFORM_REAL_LINEAR="$OUT/xform_linear_real.png"
real_done "XForm's Linear duplicate with typed fields lays out the block's copies as in the headless road"
