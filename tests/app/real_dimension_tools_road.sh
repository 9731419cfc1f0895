#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080): the dimension tools road through real
# pointer and key events (xdotool), the one DimensionToolsRoad in test_app takes headless: two
# lines with Single Line and a circle; the Tools palette's Dimension cell held and Horizontal
# chosen, the chain picture clicked on the message line and three clicks (the window grabbed:
# the chain); Radial In on the circle; Angular on the two lines; Ctrl+Z three times; File > Save
# As (the companion's dialog), Close, New and Open (the companion's dialog again; the window
# grabbed: the document opened again). The headless road then checks the document the real run
# saved (the lines, the circle and the first chain dimension) and compares its pictures with the
# two grabs over the drawing area. The screen points are those the headless run prints
# ("road: ...").
#   tests/app/real_dimension_tools_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
real_program
real_ready
GRAB() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab; }
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A cell of the Tools palette held until its pop-out opens, the pointer slid to an item of it
# and let go there.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    real_wait_change 40 $(($2 - 17)) 120 40
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# Two lines with Single Line, from one corner.
CHOOSE 15 109 47 109
for p in "180 857" "797 857" "180 857" "489 472"; do CLICK $p; done
X key Escape
# A circle: the Circles cell, the centre and a point of the rim.
X mousemove 15 157 click 1
CLICK 1337 780
X mousemove 1481 780
CLICK 1491 780
X key Escape
# Horizontal from the Dimension cell, the chain mode on the message line, three points.
CHOOSE 15 276 77 276
CLICK 120 63
for p in "951 395" "1260 395" "1646 395"; do CLICK $p; done
X mousemove 1260 700
GRAB "$OUT/dimension_tools_chain_real.png"            # the chain
# Radial in on the circle.
CHOOSE 15 276 197 276
CLICK 1491 780
X mousemove 1260 705
# Angular on the two lines.
CHOOSE 15 276 317 276
CLICK 643 857
X mousemove 500 750
CLICK 365 626
X mousemove 1260 710
X key Escape
# Edit > Undo three times: the angle, the radius and the second chain dimension go.
X key ctrl+z
X key ctrl+z
X key ctrl+z
# File > Save As through the companion's dialog.
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$OUT/dimension_tools.zd"
XD key Return
real_sync
real_wait_file "$OUT/dimension_tools.zd"
# File > Close, File > New, File > Open of the saved document.
X key alt+f
X key c
X key alt+f
X key n
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/dimension_tools.zd"
XD key Return
real_sync
X mousemove 1456 542
X mousemove 1460 546
GRAB "$OUT/dimension_tools_opened_real.png"           # opened again
real_quit n
real_closed_cleanly
real_twin test_app 'DimensionToolsRoad.REAL_TheRealRunsDocumentKeepsTheFirstChainDimension' \
    ZD_DIMTOOLS_REAL_DOC="$OUT/dimension_tools.zd"
real_twin test_app 'DimensionToolsRoad.ChainedRadialAndAngularDimensionsAreUndoneInOrderAndKept' \
    ZD_DIMTOOLS_REAL_CHAIN="$OUT/dimension_tools_chain_real.png" \
    ZD_DIMTOOLS_REAL_OPENED="$OUT/dimension_tools_opened_real.png"
real_done "chained, radial and angular dimensions drawn by real input, undone in order, saved and opened again as headless"
