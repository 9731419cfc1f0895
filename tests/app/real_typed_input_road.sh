#!/usr/bin/env bash
# The real program under Xvfb, typing into tools as a new user does (the headless roads are
# TypedInputRoad in test_app, on the same screen points of a 1280 x 1024 screen), each part in
# a fresh start from the README's 4 x 3 x 2 block typed into the Block cell's bar in the top view:
#  1. the block picked with the Select tool, XForm > Rotate (by three points, the first method):
#     Backspace with the pointer in the view, the centre clicked and 90 typed with Enter, then
#     Control pressed and let go, the centre again and 90: a turned copy; the Block cell again,
#     its length field clicked, Ctrl+A and 6 with Enter: a block 6 long; File > Save As;
#  2. the block picked, File > Preferences > Units > Millimeters: the entry bar's fields are
#     grabbed (the block's 101.6 x 76.2 x 50.8) and compared with the headless program's; a line
#     and its Smart Dimension; File > Save As;
#  3. a document holding a line whose start arithmetic left at Z = -5.551E-16 (written by the
#     headless road), opened; with the Lines cell the pointer on that start: the status area's
#     boxes are grabbed (Z shows 0) and compared with the headless program's.
# The headless road reads both saved documents: the turned block, its copy and the block 6 long
# (Backspace deleted nothing), and a dimension with a 3.5 mm text and a 3 x 1 mm arrow.
#   tests/app/real_typed_input_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24

# A click at a screen point, the pointer coming from a little above and left of it.
C() { X mousemove $(($1 - 4)) $(($2 - 4)); X mousemove "$1" "$2"; X click 1; }
block() {
    X mousemove 800 700
    X key d
    real_solids_palette
    C 55 84
    local k
    for k in 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Return Escape; do X key "$k"; done
}
pick_block() {
    C 15 84        # the Select cell
    real_hold 1.1  # no double click with the last click
    C 921 521      # the block's front edge
}
save_as() {
    X key alt+f
    XN key a
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync
    real_wait_file "$1"
}
start() {
    real_homes "$R/env$1"
    real_program
    real_ready
}

# 1. Rotate and Ctrl+A.
start 1
block
pick_block
# XForm > Rotate: cell 12 held until its pop-out opens, released over its second item.
X mousemove 15 372 mousedown 1
real_wait_change 40 360 200 30
X mousemove 60 372
X mousemove 77 372 mouseup 1
X mousemove 1066 159
X key BackSpace
C 921 304
X type 90
X key Return
X mousemove 1100 800
X keydown ctrl
X keyup ctrl
real_hold 1.1
C 921 304
X type 90
X key Return
X key Escape
X key Escape
C 55 84
real_hold 1.1
C 412 990
X key ctrl+a
X type 6
X key Return
X key Escape
save_as "$OUT/blocks.zd"
real_quit n

# 2. Millimetres.
start 2
block
pick_block
# File > Preferences (menu clicks), the Units page (End), the unit list (Shift+Tab),
# Millimeters (Down three times), OK (Return).
X mousemove 17 32 click 1
X mousemove 60 258 click 1
real_wait_window '^Preferences$'
X key End
X key shift+Tab
X key Down
X key Down
X key Down
X key Return
real_wait_gone '^Preferences$'
X mousemove 1100 800
real_grab "$OUT/units.png"
X key Escape
# A line, then the Tools palette's Dimension cell held and Smart Dimension chosen, a click on
# the line and one below it.
X mousemove 15 109 click 1
C 632 811
real_hold 0.7
C 1211 811
real_hold 0.7
X key Escape
X mousemove 15 276 mousedown 1
real_wait_change 40 264 200 30
X mousemove 40 276
X mousemove 47 276 mouseup 1
C 820 811
X mousemove 929 964
X mousemove 921 956 click 1
X mousemove 1121 1056
X key Escape
save_as "$OUT/dimension.zd"
real_quit n

# 3. The status area.
real_twin test_app TypedInputWithoutGridSnap.REAL_WritesTheDocumentOfTheStatusCheck \
    ZD_TYPED_STATUS_DOC_OUT="$OUT/remainder.zd" >/dev/null
real_homes "$R/env3"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
printf '[Grid]\nSnapOnAtStart=FALSE\n' >>"$environ/zdPrefs.ini"
real_program
real_ready
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/remainder.zd"
XD key Return
real_sync
X mousemove 800 700
X key d
X mousemove 15 109 click 1
for k in 6 4 2 0; do X mousemove $((776 - k)) $((376 + k)); done
real_grab "$OUT/status.png"
X key Escape
real_quit n

real_twin test_app 'TypedInputRoad.REAL_WhatTheRealRoadSaved' \
    ZD_TYPED_REAL_BLOCKS="$OUT/blocks.zd" ZD_TYPED_REAL_DIMENSION="$OUT/dimension.zd"
real_twin test_app 'TypedInputRoad.MillimetresReachTheEntryBarAndNewDimensionsAtOnce' \
    ZD_TYPED_REAL_UNITS="$OUT/units.png"
real_twin test_app 'TypedInputWithoutGridSnap.TheStatusAreaShowsZeroForARemainderOfZero' \
    ZD_TYPED_REAL_STATUS="$OUT/status.png"
real_done "a typed 90 turns the block in Rotate's first method, Control pressed before copies, Backspace deletes nothing, Ctrl+A selects a field's text, millimetres reach the entry bar and new dimensions, and a remainder of 0 shows as 0"
