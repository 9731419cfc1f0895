#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): Help > About from the keyboard shows the About box;
# its Demos button, clicked with the pointer, closes it and opens the product demos dialog
# ("Demo"), which Escape cancels. The headless road (SplashRoad.TheAboutBoxsDemosButtonOpens
# TheDemosDialog in test_app) checks the dialog's list and that Run plays the chosen movie.
#   tests/app/real_demos_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
# Help > About, the Help menu's last entry.
X key alt+h
X key Up
X key Return
real_wait_window '^Korvane-Dorrin Splash$'
real_sync
eval "$(xdotool getwindowgeometry --shell "$REAL_WID" | sed 's/^/ABOUT_/')"
# The Demos button lies at 105..187, H + 78..H + 101 of the box's client area (H = 350, the
# splash picture's default height, so the client area is 530 x 456); the window's geometry
# holds the program's own frame and caption around it.
OX=$(((ABOUT_WIDTH - 530) / 2))
OY=$((ABOUT_HEIGHT - OX - 456))
X mousemove $((ABOUT_X + OX + 146)) $((ABOUT_Y + OY + 350 + 89)) click 1
real_wait_window '^Demo$'
real_wait_gone '^Korvane-Dorrin Splash$'
real_grab "$OUT/demos_screen.png"
real_key_in "$REAL_WID" Escape
real_wait_gone '^Demo$'
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app SplashRoad.TheAboutBoxsDemosButtonOpensTheDemosDialog
real_done "Help > About's Demos button opens the product demos dialog in the real program"
