#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) opens a document holding a square of four lines with
# a circle inside; Zoom All (Ctrl+F); a box dragged around the square selects the five curves;
# Pen > Hatch Now by the keys (Alt+N, Up to the menu's last item, Return) hatches them with the
# shipped iron pattern; a click beside the model clears the selection; the screen is grabbed.
# The headless run of the same road (HatchRoad in test_app) opens the same document and
# compares its frame with the grab over the drawing area. The screen points are those the
# headless run prints ("road: ...").
#   tests/app/real_hatch_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'HatchRoad.*' ZD_HATCH_DOC_OUT="$OUT/square_circle.zd" >/dev/null
[[ -s "$OUT/square_circle.zd" ]] || real_fail "the document was not written"
# The screen points of the box, from the headless run.
real_twin test_app 'HatchRoad.*' >"$R/headless.txt"
point() {
    sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1
}
read -r AX AY <<<"$(point "the box's first corner")"
read -r BX BY <<<"$(point "the box's second corner")"
read -r EX EY <<<"$(point "the empty place")"
[[ -n "$AX" && -n "$BX" && -n "$EX" ]] || real_fail "the headless run printed no screen points"
echo "box from $AX $AY to $BX $BY, the empty place at $EX $EY"
real_xvfb 1280x1024x24
real_program "$OUT/square_circle.zd"
real_ready
X key ctrl+f                                         # Zoom All
X mousemove $((AX - 2)) "$AY"
X mousemove "$AX" "$AY" mousedown 1
X mousemove $(((AX + BX) / 2)) $(((AY + BY) / 2))
X mousemove "$BX" "$BY"
X mouseup 1                                          # the box around the square
X key alt+n
X key Up
X key Return                                         # Pen > Hatch Now
X mousemove $((EX - 2)) "$EY"
X mousemove "$EX" "$EY" click 1                      # the selection cleared
X mousemove 1000 900
real_grab "$OUT/hatch_real.png"
real_quit n
real_closed_cleanly
real_twin test_app 'HatchRoad.*' ZD_HATCH_REAL_DOC="$OUT/square_circle.zd" \
    ZD_HATCH_REAL_GRAB="$OUT/hatch_real.png"
real_done "Hatch Now on a boxed square and circle by real input fills the ring as headless"
