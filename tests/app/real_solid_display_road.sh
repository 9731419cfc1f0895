#!/usr/bin/env bash
# The solid display and the view keys in the real program under Xvfb (Qt host, 1920 x 1080): it
# opens a document of a block and a cylinder in an iso view (written by the headless road), and
# the window is grabbed after each step of the road, driven by xdotool: (1) as opened, in
# wireframe; (2) after a click on the view palette's Shaded cell; (3) after a middle-button drag;
# (4) after an Alt + right drag. Then the headless run of the same road (SolidsRoad in test_app)
# opens the same document, takes the same steps and compares each picture with its grab over the
# drawing area. The screen points are those the headless run prints ("road: ..."): it runs once
# on the document first, and the drags take the moves its driver takes.
#   tests/app/real_solid_display_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
DOC="$OUT/two_solids.zd"
TWIN=SolidsRoad.WireframeShadedPanTurnAndAFacePick
real_twin test_app SolidsRoad.REAL_WritesTheDocumentOfTheRealRun ZD_SOLIDS_DOC_OUT="$DOC" >/dev/null
[[ -f "$DOC" ]] || real_fail "the document was not written"
# The road's screen points, as the headless run of the same document prints them.
real_twin test_app "$TWIN" ZD_SOLIDS_REAL_DOC="$DOC" >"$R/points.txt"
point() { sed -n "s/^road: $1 //p" "$R/points.txt" | head -n 1; }
read -r REST_X REST_Y <<<"$(point 'pointer rests at')"
read -r SHADED_X SHADED_Y <<<"$(point 'Shaded cell at')"
read -r PAN_X0 PAN_Y0 _ PAN_X1 PAN_Y1 <<<"$(point 'middle drag')"
read -r TURN_X0 TURN_Y0 _ TURN_X1 TURN_Y1 <<<"$(point 'alt right drag')"
[[ -n "${REST_Y:-}" && -n "${SHADED_Y:-}" && -n "${PAN_Y1:-}" && -n "${TURN_Y1:-}" ]] ||
    real_fail "the headless road printed no points"
# A step the program takes inside a loop of its own that looks for input without ever waiting
# (the pan while the middle button is held), so that no input mark comes back until the loop
# ends: the step, then until the screen differs from before it (each step of the pan draws
# a frame, and the press shows the pan's prompt).
screen_sum() { xwd -root -silent | cksum; }
XC() {
    local before i
    before=$(screen_sum)
    xdotool "$@"
    # A look at the screen takes some 40 ms: some 15 s at most.
    for i in $(seq 1 400); do
        [[ "$(screen_sum)" != "$before" ]] && return 0
    done
    real_fail "the screen did not change after: xdotool $*"
}
# The moves of a drag as the headless driver makes them: `moves` evenly on the way (integer
# steps), then one at the end, each taken by STEP (X, or XC inside the pan's loop). The button
# is down before and let go after.
drag_moves() {
    local step=$1 x0=$2 y0=$3 x1=$4 y1=$5 moves=$6 i
    for ((i = 1; i <= moves; ++i)); do
        $step mousemove $((x0 + (x1 - x0) * i / (moves + 1))) $((y0 + (y1 - y0) * i / (moves + 1)))
    done
    $step mousemove "$x1" "$y1"
}
# The main window's picture as the screen shows it now: step N.
GRABS="$OUT/solids_real"
grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$GRABS-$1.png" 0 --grab || real_fail "no picture of step $1"; }
real_xvfb 1920x1080x24
real_program "$DOC"
real_ready
X mousemove "$REST_X" "$REST_Y"
grab 1                                            # wireframe
X mousemove "$SHADED_X" "$SHADED_Y" click 1       # the view palette's Shaded cell
X mousemove "$REST_X" "$REST_Y"
grab 2                                            # shaded
X mousemove "$PAN_X0" "$PAN_Y0"                   # a middle drag
XC mousedown 2
drag_moves XC "$PAN_X0" "$PAN_Y0" "$PAN_X1" "$PAN_Y1" 6
XN mouseup 2
real_sync
X mousemove "$REST_X" "$REST_Y"
grab 3                                            # panned
X mousemove "$TURN_X0" "$TURN_Y0" keydown alt mousedown 3   # Alt + right drag
drag_moves X "$TURN_X0" "$TURN_Y0" "$TURN_X1" "$TURN_Y1" 4
X mouseup 3 keyup alt
X mousemove "$REST_X" "$REST_Y"
grab 4                                            # turned
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app "$TWIN" ZD_SOLIDS_REAL_DOC="$DOC" ZD_SOLIDS_REAL_GRABS="$GRABS"
real_done "the block and cylinder in wireframe, shaded, panned and turned by real input match the headless road's four pictures"
