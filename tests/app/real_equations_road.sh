#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): Window > Equations from the menu bar opens the
# equations palette; a click in the grid's empty row and "W" with Return make a user variable,
# a click in its expression cell and "2*3" with Return give it the value 6; the screen is
# grabbed and the program quit without saving. The headless run of the same road then looks
# for its grid picture in the grab near the grid's place
# (EquationsRoadTest.WindowEquationsOpensThePaletteAndAVariableIsTypedIntoTheGrid in test_app).
#   tests/app/real_equations_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
# Window > Equations (the entry below Select Mask).
X mousemove 397 32 click 1
X mousemove 410 332 click 1
real_wait_window '^Equations$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
# The geometry is the frame's: the grid's client area lies below the caption and the frame,
# 2 pixels inside its rectangle (5, 44) of the palette's client area.
GX=$((X + 11)) GY=$((Y + 64))
X mousemove $((GX + 30)) $((GY + 10)) click 1
sleep 0.5
X type W
X key Return
X mousemove $((GX + 150)) $((GY + 10)) click 1
sleep 0.5
X type '2*3'
X key Return
sleep 0.5
real_grab "$OUT/equations_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'EquationsRoadTest.WindowEquationsOpensThePaletteAndAVariableIsTypedIntoTheGrid' \
    ZD_EQUATIONS_REAL_GRAB="$OUT/equations_real.png" ZD_EQUATIONS_REAL_AT="$GX $GY"
real_done "a variable typed into the real equations grid matches the headless road's grid"
