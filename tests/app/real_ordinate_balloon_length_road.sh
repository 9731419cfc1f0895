#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080): the road of the Ordinates, Balloon and
# Length tools through real pointer and key events (xdotool), the one OrdinateBalloonLengthRoad
# in test_app takes headless: a B-spline of four clicks and a line; Ordinates with three clicks
# along the line; a square balloon from the spline, its text 7 typed into the entry bar; Length
# between two points of the line (grab 1); Ctrl+Z three times and Ctrl+Y three times (grab 2);
# File > Save As, Close, New and Open through the file dialog. Then the headless road checks the
# saved document (the five dimensions with their values and texts) and compares its pictures
# after the length and after the redos with grabs 1 and 2 over the drawing area. The screen
# points are those the headless run prints ("road: ...").
#   tests/app/real_ordinate_balloon_length_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
real_probe "$OUT/closing.png" 600
real_ready
GRAB() { real_env "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A cell held until its pop-out opens (the band right of the cell changes), released over the
# pop-out's item.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    real_wait_change $(($1 + 14)) $(($2 - 10)) $(($3 - $1 - 8)) 20
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
REST() { X mousemove 1806 709; X mousemove 1800 703; }
# The spline: the Splines cell, four clicks, Enter.
X mousemove 15 229 click 1
for p in "180 549" "489 241" "797 549" "1106 241"; do CLICK $p; done
X key Return
# The line with Single Line.
CHOOSE 15 109 47 109
for p in "180 935" "1568 935"; do CLICK $p; done
X key Escape
# Ordinates: three clicks along the line.
CHOOSE 15 276 167 276
for p in "335 935" "643 935" "951 935"; do CLICK $p; done
REST
X key Escape
# A square balloon from the spline, then 7 and Enter for its text.
CHOOSE 15 276 377 276
CLICK 90 63
CLICK 643 395
CLICK 1491 318
X key 7
X key Return
REST
X key Escape
# Length between two points of the line.
CHOOSE 15 276 407 276
CLICK 1183 935
CLICK 1491 935
X key Escape
REST
GRAB "$OUT/grab-1.png"                                 # 1: after the length
for _ in 1 2 3; do X key ctrl+z; done
for _ in 1 2 3; do X key ctrl+y; done
REST
GRAB "$OUT/grab-2.png"                                 # 2: undone and redone
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$OUT/ordinate_balloon_length.zd"
XD key Return
real_sync
real_wait_file "$OUT/ordinate_balloon_length.zd"
X key alt+f; X key c
X key alt+f; X key n
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/ordinate_balloon_length.zd"
XD key Return
real_sync
GRAB "$OUT/reopened.png"
real_probe_end n
real_closed_cleanly
real_twin test_app 'OrdinateBalloonLengthRoad.REAL_TheRealRunsDocumentKeepsTheFiveDimensions' \
    ZD_ORDROAD_REAL_DOC="$OUT/ordinate_balloon_length.zd"
real_twin test_app 'OrdinateBalloonLengthRoad.OrdinatesABalloonAndALengthAreUndoneRedoneAndKept' \
    ZD_ORDROAD_REAL_GRAB="$OUT/grab-1.png" ZD_ORDROAD_REAL_REDONE="$OUT/grab-2.png"
real_done "ordinates, a balloon and a length by real input look as headless after the length and after undo and redo, and the saved document keeps them"
