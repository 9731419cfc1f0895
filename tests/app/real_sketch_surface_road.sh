#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the block document opened, View > Zoom All
# (Ctrl+F), the Splines cell held and Sketch chosen on its pop-out, the message line's second
# button (on a surface), a click on the block's top and half an ellipse dragged over it with the
# button held. The screen is grabbed after the stroke; the headless run of the same road
# (SketchSurfaceRoad in test_app) opens the same document, checks that its curve lies on the
# top face and finds the curve along the stroke in the grab as in its own picture. The screen
# points are those the headless run prints ("road: ..."): it runs once first to give them.
#   tests/app/real_sketch_surface_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
[[ -f "$OUT/block.zd" ]] || real_fail "the document was not written"
real_twin test_app 'SketchSurfaceRoad.*' ZD_SKETCH_REAL_DOC="$OUT/block.zd" >"$R/points.txt"
point() { sed -n "s/^road: $1 at //p" "$R/points.txt" | head -n 1; }
read -r BUTTON_X BUTTON_Y <<<"$(point 'the surface button')"
read -r TOP_X TOP_Y <<<"$(point "the block's top")"
read -r START_X START_Y <<<"$(point "the stroke's start")"
read -r END_X END_Y <<<"$(point "the stroke's end")"
[[ -n "${BUTTON_Y:-}" && -n "${TOP_Y:-}" && -n "${START_Y:-}" && -n "${END_Y:-}" ]] ||
    real_fail "the headless road printed no points"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X key ctrl+f                                      # View > Zoom All
X mousemove 15 229 mousedown 1                    # the Splines cell held: its pop-out
real_wait_change 40 215 240 30
X mousemove 40 229
X mousemove 136 229
X mousemove 137 229 mouseup 1                     # Sketch
X mousemove "$BUTTON_X" "$BUTTON_Y" click 1       # the message line's second button: on a surface
X mousemove $((TOP_X - 3)) $((TOP_Y - 3))
X mousemove "$TOP_X" "$TOP_Y" click 1             # the block's top
# Half an ellipse from the start over the top to the end, the button held: the headless road's
# stroke runs 1.4 to either side of its centre and 0.6 up from it.
X mousemove "$START_X" "$START_Y" mousedown 1
while read -r x y; do
    X mousemove "$x" "$y"
done < <(awk -v x0="$START_X" -v x1="$END_X" -v y0="$START_Y" 'BEGIN {
    cx = (x0 + x1) / 2; rx = (x1 - x0) / 2; ry = rx * 0.6 / 1.4
    for (i = 1; i <= 30; ++i) { a = atan2(0, -1) * i / 30
        printf "%.0f %.0f\n", cx - rx * cos(a), y0 - ry * sin(a) } }')
X mouseup 1
X mousemove 1000 900
GRAB="$OUT/sketch_surface_real.png"
real_grab "$GRAB"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'SketchSurfaceRoad.*' ZD_SKETCH_REAL_DOC="$OUT/block.zd" ZD_SKETCH_REAL_GRAB="$GRAB"
real_done "a sketch stroke over the block's top lies on it and shows along the stroke as in the headless road"
