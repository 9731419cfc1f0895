#!/usr/bin/env bash
# The real program under Xvfb: Pen > Pen Styles > New Pen Style by the keys (Alt+N, Right into
# the submenu, Return on its first item), a name typed into the Pen Style dialog and OK (Return);
# File > Exit (the document, marked changed by the new style, not saved); the user's
# PenStyles.ini written at the close must hold the new style.
#   tests/app/real_pen_style_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
X key alt+n
X key Right                                  # the Pen Styles submenu
X key Return                                 # New Pen Style
real_wait_window '^Pen Style'
X type --delay 30 "Red hidden"
X key Return                                 # OK
real_wait_gone '^Pen Style'
X key alt+f
XN key x                                     # File > Exit
real_answer_box n                            # the new style changed the document: not saved
real_wait_exit
real_closed_cleanly
styles="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/PenStyles.ini"
grep -q "^numberofuserstyles=1" "$styles" && grep -q "^name1=Red hidden" "$styles" || {
    cat "$styles" 2>/dev/null; real_fail "the new style is not in $styles"; }
real_done "the Pen Style dialog added the user style, kept in PenStyles.ini at the exit"
