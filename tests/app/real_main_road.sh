#!/bin/bash
# The real program under Xvfb: the main road of a new user, through real pointer and key events
# (xdotool) in a fresh home folder, on a 1600 x 1000 screen, in the first view at full size:
#  1. the top view, Window > Solids, the view palette's Shaded cell; Ctrl+O and Escape in the
#     file dialog; the Block cell and 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Enter (a 4 x 3 x 2 block at
#     the origin, 141 pixels to the inch once the window is maximised);
#  2. a cylinder by its axis across the block (the primitives cell's pop-out); the Select tool's
#     click on the block and Shift-click on the cylinder, Subtract on the features pop-out;
#  3. Ctrl+Z, Ctrl+Y; File > Save As (grab saved.png), Close, Open (the open's note on the
#     Boolean's inputs, OK; grab reopened.png);
#  4. an edit (the primitives cell, which now runs the cylinder, and values typed into its bar),
#     Close: the save question answered No (the file stays as it was); Open, the same edit,
#     Close: the save question answered Yes (and the first save over the opened file's question,
#     OK);
#  5. File > Exit: the program ends by itself, "Session Closed." last in its log.
# Then the headless program reads back what the road saved and compares the two grabs:
#   ZD_REAL_MAIN_ROAD=folder build/test_app --gtest_filter=NewUserRoad.REAL_WhatTheRealMainRoadLeft
# Exits 0 when all of it holds. Arguments: the folder for the files and grabs (default: a new
# one). BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb
# display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1600x1000x24
real_program
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
STATUS=0
fail() { echo "FAILED: $*"; STATUS=1; }
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
HOLD() { sleep 0.6; X mousemove "$1" "$2"; X mousedown 1; sleep 0.5; X mousemove $(($3 - 1)) "$4"; X mousemove "$3" "$4"; X mouseup 1; sleep 0.4; }
GRAB() { X mousemove 1500 900; sleep 1; real_env "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
SCREEN() { sleep 1; real_grab "$1"; }
STEP() { X key Escape; C 15 84; X key Escape; X mousemove 1500 900; }
KEYS() { local k; for k in "$@"; do X key "$k"; done; }
# A model point of the top view on the screen: the origin at 792 509, 141 pixels to the inch.
P() { echo $((792 + $1 * 141 / 10)) $((509 - $2 * 141 / 10)); }  # tenths of an inch
MENU() { X key alt+f; X key "$1"; sleep 2; }
PATHKEYS() { real_file_dialog; xdotool type --delay 30 "$1"; sleep 0.5; X key Return; sleep 3; }
DOC="$OUT/part.zd"
# 1. The top view, Window > Solids, shaded; a file dialog cancelled; the block typed.
X mousemove 800 500; X key d
real_solids_palette; sleep 1
C 315 403
STEP
X key ctrl+o; real_file_dialog '^Open$'; X key Escape; sleep 1
C 55 84
KEYS 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Return
STEP
GRAB "$OUT/block.png"
# 2. The cylinder along x through the block's middle, from (-1, 1.5) to (5, 1.5); Subtract.
HOLD 55 84 175 84
C $(P -10 15); C $(P 50 15)
STEP
C 15 84
C $(P 35 28)
X keydown shift; C $(P -5 15); X keyup shift
HOLD 55 132 115 132
STEP
GRAB "$OUT/subtracted.png"
# 3. Undo, Redo; Save As, Close, Open.
X key ctrl+z; sleep 1; X key ctrl+y; sleep 1
GRAB "$OUT/redone.png"
MENU a; PATHKEYS "$DOC"
[[ -s "$DOC" ]] || fail "Save As wrote no $DOC"
cp "$DOC" "$OUT/first.zd" 2>/dev/null
GRAB "$OUT/saved.png"
MENU c
MENU o; PATHKEYS "$DOC"
SCREEN "$OUT/open_note.png"
X key Return; sleep 1
GRAB "$OUT/reopened.png"
# 4. An edit, Close, No: the file as it was.
C 55 84
KEYS 1 Tab 1 Tab 1 Tab minus 2 Tab 0 Tab 0 Return
STEP
MENU c
SCREEN "$OUT/save_question_no.png"
X key n; sleep 2
cp "$DOC" "$OUT/after_no.zd" 2>/dev/null
cmp -s "$DOC" "$OUT/first.zd" || fail "the No of the save question changed $DOC"
# Open, the edit again, Close, Yes (the first save over the opened file asks: OK).
MENU o; PATHKEYS "$DOC"
X key Return; sleep 1
C 55 84
KEYS 1 Tab 1 Tab 1 Tab minus 2 Tab 0 Tab 0 Return
STEP
MENU c
SCREEN "$OUT/save_question_yes.png"
X key y; sleep 2
SCREEN "$OUT/after_yes.png"
X key Return; sleep 2
cmp -s "$DOC" "$OUT/first.zd" && fail "the Yes of the save question did not save $DOC"
# 5. File > Exit.
MENU x
for _ in $(seq 1 30); do kill -0 "$(cat "$R/pid")" 2>/dev/null || break; sleep 0.5; done
kill -0 "$(cat "$R/pid")" 2>/dev/null && fail "the program still runs after File > Exit"
real_closed_cleanly || STATUS=1
echo "road done after $SECONDS s"
ZD_REAL_MAIN_ROAD="$OUT" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD"/test_app --gtest_filter=NewUserRoad.REAL_WhatTheRealMainRoadLeft || STATUS=1
echo "files and grabs in $OUT"
exit "$STATUS"
