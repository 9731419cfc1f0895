#!/usr/bin/env bash
# The real program under Xvfb: the whole modelling road through real pointer and key events
# (xdotool), step for step as its headless twin drives it
# (tests/app/modelling_real_road_test.cpp, which names the model points behind the screen
# points below):
#  1. Window > Solids through the keyboard, the iso view zoomed in five times and shaded; a block
#     by its corners from the Solids palette's primitives cell, a cylinder by its axis through it
#     and a sphere by its centre beside it, both chosen on the cell's pop-out;
#  2. the top view zoomed in: a single line (the Lines cell), a centre-point circle (the Circles
#     cell) and a 3-point arc (chosen on the Arcs cell's pop-out);
#  3. the Select tool's click on the block and Shift-click on the cylinder, Subtract chosen on
#     the features pop-out (grab 1); Unite chosen there, the result and the sphere clicked;
#  4. Extrude chosen on the profiles pop-out, the message line's method field clicked and its
#     first item ("Along Normal") taken, 2 typed for the length, the circle clicked;
#  5. Ctrl+Z nine times back to the empty document, Ctrl+Y nine times to the end;
#  6. the line clicked, Ctrl+C, Ctrl+V; the arc clicked, Ctrl+X, Ctrl+V; Ctrl+Z twice; a click
#     on empty space (grab 2);
#  7. File > Save As, Close and Open through the menu bar's keys and the file dialog; the open
#     asks nothing, since the Booleans' used-up inputs were not written (grab 3).
# Each step ends as the twin's do: Escape, the Select tool's cell, Escape (nothing selected).
# Then the probe closes the program, which must exit 0 with "Session Closed." last in its log,
# and the headless road compares its frame with the three grabs (ModellingRealRoad in test_app).
#   tests/app/real_modelling_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_probe "$OUT/closing.png" 600
real_ready
# Two presses at one point within the double-click time make a double click: a press where the
# last one was waits that long first.
LAST_PRESS=""
PRESS_APART() {
    [[ "$LAST_PRESS" == "$1 $2" ]] && real_hold 0.6
    LAST_PRESS="$1 $2"
}
# A click at a point, the pointer brought there first.
C() { PRESS_APART "$1" "$2"; X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
# A cell held until its pop-out opens (the band right of the cell changes), released over the
# pop-out's item.
HOLD() {
    PRESS_APART "$1" "$2"
    X mousemove "$1" "$2"
    X mousedown 1
    real_wait_change $(($1 + 14)) $(($2 - 10)) $(($3 - $1 - 8)) 20
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4"
    X mouseup 1
}
GRAB() { X mousemove 1500 900; real_env "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
# The end of a step: the tool's pass ended, the Select tool, the selection emptied.
STEP() { X key Escape; C 15 84; X key Escape; X mousemove 1500 900; }
VIEW() { X mousemove 900 500; X key "$1"; for ((i = 0; i < ${2:-0}; ++i)); do X key bracketright; done; }
# 1. Window > Solids; the iso view, five zooms, shaded.
real_solids_palette
VIEW f 5
C 315 403
STEP
# The block by its corners: the primitives cell opens on the Block command.
C 55 84
C 952 549; C 1145 549; C 1145 437
STEP
# The cylinder by its axis, the sphere by its centre.
HOLD 55 84 175 84
C 855 437; C 1242 661
STEP
HOLD 55 84 85 84
C 1048 717
STEP
# 2. In the top view: the line, the circle, the arc; each step ends in the iso view.
VIEW d 5
C 15 108
C 609 686; C 746 892
VIEW f
STEP
VIEW d
C 15 156
C 1021 892; C 1089 892
VIEW f
STEP
VIEW d
HOLD 15 132 76 132
C 472 618; C 540 686; C 609 618
VIEW f
STEP
# 3. The block and the cylinder selected; Subtract. Unite: the result, then the sphere.
C 15 84
C 1048 437
X keydown shift; C 1193 577; X keyup shift
HOLD 55 132 115 132
GRAB "$OUT/grab_subtract.png"
STEP
HOLD 55 132 85 132
C 1048 437; C 1048 695
X mousemove 1500 900
STEP
# 4. Extrude along the normal, 2 long: the method field's first item, the length, the circle.
HOLD 55 108 115 108
C 108 63
X key Down; X key Return
X key 2; X key Return
C 711 745
X mousemove 1500 900
STEP
# 5. Undo every step, then Redo them.
for _ in 1 2 3 4 5 6 7 8 9; do X key ctrl+z; done
for _ in 1 2 3 4 5 6 7 8 9; do X key ctrl+y; done
# 6. The line copied and pasted; the arc cut and pasted; the paste and the cut undone.
C 15 84
C 590 535
X key ctrl+c; X key ctrl+v
C 566 437
X key ctrl+x; X key ctrl+v
X key ctrl+z; X key ctrl+z
C 1500 900
GRAB "$OUT/grab_saved.png"
# 7. File > Save As, Close, Open.
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$OUT/real_road.zd"
XD key Return
real_sync
real_wait_file "$OUT/real_road.zd"
X key alt+f; X key c
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/real_road.zd"
XD key Return
# The open asks nothing: the Boolean's used-up inputs were not written.
real_sync
! xdotool search --onlyvisible --name '^Zandor$' >/dev/null 2>&1 || real_fail "the open of the saved road asked something"
VIEW f
C 315 403
GRAB "$OUT/grab_reopened.png"
real_probe_end n
real_closed_cleanly
real_twin test_app 'ModellingRealRoad.*' ZD_REAL_SUBTRACT="$OUT/grab_subtract.png" \
    ZD_REAL_SAVED="$OUT/grab_saved.png" ZD_REAL_REOPENED="$OUT/grab_reopened.png"
real_done "the whole modelling road by real input matches the headless road's frame after the subtraction, before saving and after reopening"
