#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on two crossing lines (the document the headless
# road writes, with its screen points, "road: ..."): Ctrl+F, a real click at the crossing opens
# the Pick Object list beside the pointer; the real pointer moved over its second row highlights
# that line; the screen is grabbed; a click on the row closes the list. The headless road then
# compares its picture of the same moment with the grab, the view and the list
# (PickObjectRoad.TheListAtTheCrossingHighlightsTheHoveredLineAndPicksIt in test_app).
#   tests/app/real_pick_object_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
ROAD_TEST='PickObjectRoad.TheListAtTheCrossingHighlightsTheHoveredLineAndPicksIt'
real_twin test_app "$ROAD_TEST" ZD_PICK_DOC_OUT="$OUT/lines.zd" >"$R/headless.txt"
[[ -s "$OUT/lines.zd" ]] || real_fail "the headless road wrote no document"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$R/headless.txt" | head -1; }
read -r CX CY <<<"$(point crossing)"
read -r RX RY <<<"$(point 'row 2')"
[[ -n "$CX" && -n "$RX" ]] || real_fail "the headless road gave no crossing or row point"
real_xvfb 1280x1024x24
real_program "$OUT/lines.zd"
real_ready
X key ctrl+f                                   # Zoom All
X mousemove $((CX - 20)) $((CY - 20))
X mousemove "$CX" "$CY" click 1                # the crossing
real_wait_window '^Pick Object$'
X mousemove $((RX - 3)) "$RY"
X mousemove "$RX" "$RY"                        # over the second row
real_hold 0.6
real_grab "$OUT/pick_object_real.png"
X click 1                                      # picks the row's line
real_wait_gone '^Pick Object$'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app "$ROAD_TEST" ZD_PICK_REAL_DOC="$OUT/lines.zd" \
    ZD_PICK_REAL_GRAB="$OUT/pick_object_real.png"
real_done "a real click at two lines' crossing opens the Pick Object list beside the pointer, hovering its second row highlights that line as in the headless road, and a click picks it"
