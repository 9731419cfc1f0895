#!/usr/bin/env bash
# The real program under Xvfb (Qt host, 1920 x 1080): the Smart Dimension road through real
# pointer and key events (xdotool), the one SmartDimensionRoad in test_app takes headless: a line
# with Single Line, the Tools palette's Dimension cell held and Smart Dimension chosen, a click on
# the line and one above it (the window grabbed: the placed dimension); Modify Value's field
# clicked at its end, "  TYP" and Enter; Ctrl+Z twice and Edit > Redo; File > Save As, Close,
# New and Open (the window grabbed again, for a look). Then the headless road compares its
# picture with the first grab over the drawing area, and opens the saved document to check its
# dimension. The screen points are those the headless run prints ("road: ..."): it runs once
# first to give them.
#   tests/app/real_smart_dimension_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
TWIN=SmartDimensionRoad.AClickOnALineDimensionsItsLengthAndTheDocumentKeepsIt
real_twin test_app "$TWIN" >"$R/points.txt"
# The n-th point of that name the headless run printed.
point() { sed -n "s/^road: $1 at //p" "$R/points.txt" | sed -n "${2:-1}p"; }
read -r START_X START_Y <<<"$(point 'line end' 1)"
read -r END_X END_Y <<<"$(point 'line end' 2)"
read -r CELL_X CELL_Y <<<"$(point 'Dimension cell')"
read -r SMART_X SMART_Y <<<"$(point 'Smart Dimension item')"
read -r ON_X ON_Y <<<"$(point 'on the line')"
read -r ABOVE_X ABOVE_Y <<<"$(point 'above the line')"
read -r FIELD_X FIELD_Y <<<"$(point 'Modify Value field')"
[[ -n "${END_Y:-}" && -n "${SMART_Y:-}" && -n "${ABOVE_Y:-}" && -n "${FIELD_Y:-}" ]] ||
    real_fail "the headless road printed no points"
# The main window's picture as the screen shows it now.
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
# A click coming from a little above and left of the point, as the headless road clicks.
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A palette cell held until its pop-out shows, and the pop-out's item.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    real_wait_change $(($1 + 15)) $(($2 - 10)) 200 20
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
real_xvfb 1920x1080x24
real_program
real_ready
# Single Line from (0, 0, 0) to (4, 0, 0).
CHOOSE 15 109 47 109
CLICK "$START_X" "$START_Y"
CLICK "$END_X" "$END_Y"
X key Escape
# Smart Dimension: a click on the line, the cursor above it, a click.
CHOOSE "$CELL_X" "$CELL_Y" "$SMART_X" "$SMART_Y"
CLICK "$ON_X" "$ON_Y"
for k in 8 6 4 2 0; do X mousemove $((ABOVE_X + k)) $((ABOVE_Y + k)); done
X mousemove "$ABOVE_X" "$ABOVE_Y" click 1
X mousemove $((ABOVE_X + 200)) $((ABOVE_Y + 150))
PLACED="$OUT/smart_dimension_placed_real.png"
window_grab "$PLACED"                                  # the placed dimension
# Modify Value: the field's end, a suffix, Enter.
X mousemove "$FIELD_X" "$FIELD_Y" click 1
X key End
X type --delay 30 "  TYP"
X key Return
X mousemove $((ABOVE_X + 201)) $((ABOVE_Y + 150))
# Undo twice, then Edit > Redo.
X key ctrl+z
X key ctrl+z
X key alt+e
X key Down
X key Return
X key Escape
# File > Save As, Close, New and Open of the saved document.
DOC="$OUT/smart_dimension.zd"
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$DOC"
XD key Return
real_sync
real_wait_file "$DOC"
X key alt+f
X key c
X key alt+f
X key n
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$DOC"
XD key Return
real_sync
X mousemove $((ABOVE_X + 200)) $((ABOVE_Y + 151))
window_grab "$OUT/smart_dimension_opened_real.png"     # opened again
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app SmartDimensionRoad.REAL_TheRealRunsDocumentHoldsItsDimension ZD_SMARTDIM_REAL_DOC="$DOC"
real_twin test_app "$TWIN" ZD_SMARTDIM_REAL_PLACED="$PLACED"
real_done "a Smart Dimension placed on a line by real input matches the headless road's window, and the saved document keeps it"
