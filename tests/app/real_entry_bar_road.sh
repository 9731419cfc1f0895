#!/usr/bin/env bash
# The real program under Xvfb, the keys of tests/app/entry_bar_road_test.cpp and a look at the
# message line, each in a fresh start on a 1600 x 1000 screen:
#  1. Window > Solids, the Block cell, 5 typed into its bar, Ctrl+N: the program goes on
#     answering (File > Exit ends it, "Session Closed." last in its log);
#  2. Window > Solids, Ctrl+O and Escape in the file dialog, the top view, the Block cell and
#     4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Enter: a 4 x 3 block in the top view, 141 pixels to the
#     inch from the origin at 792 509 (the values ran together into one field before: a block
#     of length 432000), its edges checked in the grab;
#  3. Window > Solids and Extrude on the profiles pop-out: the message line's method field and
#     prompt start right of the Tools and Solids palettes, as the headless program draws them
#     (NewUserRoad.TheMessageLinesTextStartsRightOfThePalettes in test_app compares).
#   tests/app/real_entry_bar_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1600x1000x24
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
KEYS() { local k; for k in "$@"; do X key "$k"; done; }
start() { real_homes "$(mktemp -d "$R/run.XXXXXX")"; real_program; real_ready; }
# File > Exit (with a second argument, that key answers the save question); the program must
# end by itself and close its session.
exit_program() {
    X key Escape
    X key Escape
    X key alt+f
    XN key x
    [[ -z "${2:-}" ]] || real_answer_box "$2"
    real_wait_exit 15
    real_closed_cleanly || real_fail "$1: no close line in the log"
}
# Dark pixels (red, green and blue below 100) of a grab in a rectangle: x0 y0 x1 y1.
ink() {
    PYTHONPATH=tools python3 - "$@" <<'PY'
import sys
from png_rows import read_rows
rows, bpp = read_rows(sys.argv[1])
x0, y0, x1, y1 = map(int, sys.argv[2:6])
print(sum(max(row[x * bpp:x * bpp + 3]) < 100 for row in rows[y0:y1] for x in range(x0, x1)))
PY
}
# 1. File > New while a value is typed.
start
real_solids_palette
C 55 84
X key 5
X key ctrl+n
exit_program "Ctrl+N with a typed value"
# 2. Tab after a file dialog.
start
real_solids_palette
XN key ctrl+o
real_file_dialog
XD key Escape
real_sync
X mousemove 800 500
X key d
C 55 84
KEYS 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Return Escape
X mousemove 1500 900
real_grab "$OUT/block.png"
# The block's top and bottom edges (y 86 and 509) across x 900 to 1300, nothing left of x 780.
top=$(ink "$OUT/block.png" 900 84 1300 89)
bottom=$(ink "$OUT/block.png" 900 507 1300 512)
left=$(ink "$OUT/block.png" 400 120 780 480)
echo "block: top edge $top, bottom edge $bottom, left of the origin $left dark pixels"
((top >= 300 && bottom >= 300 && left == 0)) || real_fail "no 4 x 3 block after the file dialog"
exit_program "the typed block" n
# 3. The message line beside the palettes: the Profiles cell held until its pop-out opens,
# Extrude chosen on it.
start
real_solids_palette
X mousemove 55 108 mousedown 1
real_wait_change 70 96 150 24
X mousemove 114 108
X mousemove 115 108 mouseup 1
real_grab "$OUT/extrude.png"
exit_program "Extrude"
real_twin test_app 'NewUserRoad.TheMessageLinesTextStartsRightOfThePalettes' \
    ZD_MSGLINE_REAL_PICTURE="$OUT/extrude.png"
real_done "the program answers after Ctrl+N with a typed value, Tab after a file dialog moves between fields, and the message line clears the palettes as headless"
