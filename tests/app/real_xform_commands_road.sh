#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with XForm's Rotate, Mirror, Scale and Align: a
# line drawn with the Lines cell, a long block by two corners and a height from the Solids
# palette's first cell; the block clicked with the Select tool, XForm > Rotate held out of the
# Tools palette's cell 12 and three points clicked (a centre, a start, an end above the centre;
# the screen grabbed after the quarter turn); the line clicked, XForm > Mirror chosen and a
# mirror line clicked with Control held (grabbed after the mirrored copy); the turned block
# scaled by reference, all three boxed and aligned to a click (grabbed). The headless run of
# the same road then compares its frame with the three grabs
# (XformRoad.RotateMirrorScaleAndAlign in test_app).
#   tests/app/real_xform_commands_road.sh [build folder]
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
GRAB() { X mousemove 1100 900; real_grab "$1"; }
# The line, then the block.
X mousemove 15 109 click 1
C 400 300
X mousemove 500 300
C 600 300
real_solids_palette
real_wait_window '^Solids$'
X mousemove 58 86 click 1
C 800 500
X mousemove 850 530
C 950 560
C 955 540
X key Escape
X mousemove 15 85 click 1
C 1100 900
X key Escape
# The block; XForm > Rotate (item 1): centre, start, end above the centre.
C 875 559
HOLD 15 373 77 373
C 780 520
C 980 520
X mousemove 780 420
C 780 350
GRAB "$OUT/xform_turned_real.png"
# The line; XForm > Mirror (item 3) in a line below it, Control held.
X mousemove 15 85 click 1
C 500 300
HOLD 15 373 137 373
X keydown ctrl
C 400 350
X mousemove 500 350
C 600 350
X keyup ctrl
GRAB "$OUT/xform_mirrored_real.png"
# The turned block; XForm > Scale (item 2) by reference; all three boxed; XForm > Align.
X mousemove 15 85 click 1
C 790 500
HOLD 15 373 107 373
C 780 520
C 780 540
C 780 550
X mousemove 15 85 click 1
C 1100 900
X mousemove 370 150 mousedown 1
X mousemove 685 385
X mousemove 1000 620 mouseup 1
HOLD 15 373 317 373
C 700 450
GRAB "$OUT/xform_aligned_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'XformRoad.RotateMirrorScaleAndAlign' \
    ZD_XFORM_REAL_TURNED="$OUT/xform_turned_real.png" \
    ZD_XFORM_REAL_MIRRORED="$OUT/xform_mirrored_real.png" \
    ZD_XFORM_REAL_ALIGNED="$OUT/xform_aligned_real.png"
real_done "XForm's Rotate, Mirror with Control, Scale and Align by real input give the headless road's frames"
