#!/usr/bin/env bash
# The real program under Xvfb: the main road of a new user, through real pointer and key events
# (xdotool) in a fresh home folder, on a 1600 x 1000 screen, in the first view at full size:
#  1. the top view, Window > Solids, the view palette's Shaded cell; Ctrl+O and Escape in the
#     file dialog; the Block cell and 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Enter (a 4 x 3 x 2 block
#     at the origin, 141 pixels to the inch once the window is maximised);
#  2. a cylinder by its axis across the block (the primitives cell's pop-out); the Select tool's
#     click on the block and Shift-click on the cylinder, Subtract on the features pop-out;
#  3. Ctrl+Z, Ctrl+Y; File > Save As (grab saved.png), Close, Open (no box: the Boolean's
#     used-up inputs were not written; grab reopened.png);
#  4. an edit (the primitives cell, which now runs the cylinder, and values typed into its bar),
#     Close: the save question answered No (the file stays as it was); Open, the same edit,
#     Close: the save question answered Yes: the file changes;
#  5. File > Exit: the program ends by itself, "Session Closed." last in its log.
# After each file dialog and message box the main window has the keyboard again (no window
# manager hands it back).
# Then the headless program reads back what the road saved and compares the two grabs
# (NewUserRoad.REAL_WhatTheRealMainRoadLeft in test_app).
#   tests/app/real_main_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1600x1000x24
real_program
real_ready
MAIN=$REAL_WID
LAST_CLICK=""
# A click; a second click on the same point waits first, so that the two make no double click.
C() {
    [[ "$LAST_CLICK" == "$1 $2" ]] && real_hold 0.6
    X mousemove $(($1 - 3)) $(($2 - 3))
    X mousemove "$1" "$2"
    X click 1
    LAST_CLICK="$1 $2"
}
# A pop-out item: the cell held for the pop-out's delay, a slide to the item, released there.
HOLD() {
    [[ "$LAST_CLICK" == "$1 $2" ]] && real_hold 0.6
    X mousemove "$1" "$2"
    X mousedown 1
    real_hold 0.5
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4"
    X mouseup 1
    LAST_CLICK="$1 $2"
}
# The picture of the window titled $2 (default the main window), pointer off the drawing.
GRAB() {
    X mousemove 1500 900
    real_env "$BUILD/zd_window_probe" "${2:-Zandor v8}" "$1" 0 --grab ||
        real_fail "no picture of the window ${2:-Zandor v8}"
}
STEP() { X key Escape; C 15 84; X key Escape; X mousemove 1500 900; }
KEYS() { local k; for k in "$@"; do X key "$k"; done; }
# A model point of the top view on the screen: the origin at 792 509, 141 pixels to the inch.
P() { echo $((792 + $1 * 141 / 10)) $((509 - $2 * 141 / 10)); }  # tenths of an inch
MENU() { X key alt+f; X key "$1"; }
# A File menu item that asks the companion for a path, and the path typed into its dialog.
PATHMENU() {
    X key alt+f
    XN key "$1"
    real_file_dialog
    XD type --delay 20 "$2"
    XD key Return
    real_sync
}
# The program's message box (titled as the product) up: its picture, then the key, and that
# box gone (another may follow it).
BOX() {
    local box i
    real_wait_window '^Zandor$'
    box=$REAL_WID
    GRAB "$1" Zandor
    X key "$2"
    for i in $(seq 1 100); do
        xdotool search --onlyvisible --name '^Zandor$' 2>/dev/null | grep -qx "$box" || return 0
        sleep 0.1
    done
    real_fail "the box $1 is still up after its key $2"
}
# The keyboard is the main window's again once the companion's dialog or a message box is gone
# (else the keys typed next go to whatever window lies under the pointer, a palette say).
# No message box came after the step just taken.
NO_BOX() {
    real_sync
    ! xdotool search --onlyvisible --name '^Zandor$' >/dev/null 2>&1 || real_fail "$1"
}
FOCUSED() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    [[ "$focus" == "$MAIN" ]] || real_fail "after $1 the keyboard is on window $focus, not the main window $MAIN"
}
DOC="$OUT/part.zd"
# 1. The top view, Window > Solids, shaded; a file dialog cancelled; the block typed.
X mousemove 800 500
X key d
real_solids_palette
C 315 403
STEP
XN key ctrl+o
real_file_dialog '^Open$'
XD key Escape
real_sync
FOCUSED "the cancelled Open dialog"
C 55 84
KEYS 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Return
STEP
GRAB "$OUT/block.png"
# 2. The cylinder along x through the block's middle, from (-1, 1.5) to (5, 1.5); Subtract.
HOLD 55 84 175 84
C $(P -10 15)
C $(P 50 15)
STEP
C 15 84
C $(P 35 28)
X keydown shift
C $(P -5 15)
X keyup shift
HOLD 55 132 115 132
STEP
GRAB "$OUT/subtracted.png"
# 3. Undo, Redo; Save As, Close, Open.
X key ctrl+z
X key ctrl+y
GRAB "$OUT/redone.png"
PATHMENU a "$DOC"
FOCUSED "the Save As dialog"
real_wait_file "$DOC"
cp "$DOC" "$OUT/first.zd"
GRAB "$OUT/saved.png"
MENU c
PATHMENU o "$DOC"
NO_BOX "the open of the saved document asked something"
FOCUSED "the open"
GRAB "$OUT/reopened.png"
# 4. An edit, Close, No: the file as it was.
C 55 84
KEYS 1 Tab 1 Tab 1 Tab minus 2 Tab 0 Tab 0 Return
STEP
MENU c
BOX "$OUT/save_question_no.png" n
FOCUSED "the save question"
cp "$DOC" "$OUT/after_no.zd"
cmp -s "$DOC" "$OUT/first.zd" || real_fail "the No of the save question changed $DOC"
# Open, the edit again, Close, Yes.
PATHMENU o "$DOC"
NO_BOX "the second open asked something"
C 55 84
KEYS 1 Tab 1 Tab 1 Tab minus 2 Tab 0 Tab 0 Return
STEP
MENU c
BOX "$OUT/save_question_yes.png" y
FOCUSED "the save question"
cmp -s "$DOC" "$OUT/first.zd" && real_fail "the Yes of the save question did not save $DOC"
# 5. File > Exit: the program ends by itself.
X key alt+f
XN key x
real_wait_exit
real_closed_cleanly
real_twin test_app NewUserRoad.REAL_WhatTheRealMainRoadLeft ZD_REAL_MAIN_ROAD="$OUT"
real_done "a new user's block, Subtract, Undo, Redo, Save As, Close, Open and save questions by real input left what the headless program reads back"
