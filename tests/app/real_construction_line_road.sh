#!/usr/bin/env bash
# The real program under Xvfb: Layer > Construction Lines... through real menu clicks, 45 typed
# into the dialog's angle field (it has the focus as the dialog opens), Return twice (Create is
# the default button), Escape (Close); the screen is grabbed and the headless half checks that
# the construction lines' magenta lies on one line at 45 degrees in the top view
# (ConstLineDlgTest.REAL_TheRealRunsLinesLieAt45Degrees in test_dialogs).
#   tests/app/real_construction_line_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
X mousemove 80 31 click 1                         # Layer
X mousemove 133 178 click 1                       # Construction Lines...
real_wait_window '^Construction Line$'
X type 45
X key Return                                      # Create
X key Return                                      # Create again
X key Escape                                      # Close
real_wait_gone '^Construction Line$'
X mousemove 1100 900
real_sync
real_grab "$OUT/construction_lines_real.png"
real_quit n
real_twin test_dialogs ConstLineDlgTest.REAL_TheRealRunsLinesLieAt45Degrees \
    ZD_CONSTLINE_REAL_GRAB="$OUT/construction_lines_real.png"
real_done "two construction lines at 45 degrees made through the real Layer menu and dialog"
