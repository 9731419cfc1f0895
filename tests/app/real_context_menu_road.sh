#!/usr/bin/env bash
# The real program under Xvfb with a real right click: a line drawn with the Lines cell and a
# block with the Solids palette's first cell, the line picked with the Select tool (grabbed:
# "before"), a real right click on it (grabbed: the entity menu at the cursor, "menu") and
# Escape (grabbed: "closed", which must equal "before"); the program is quit without saving and
# its log ends with the session's close. The headless run of the same road then compares its
# frame and its open menu with the grabs (ContextMenuRoad.RightClicksOnALineAndOnEmptySpace in
# test_app).
#   tests/app/real_context_menu_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
grab() { real_grab "$OUT/context_$1_real.png"; }
# The Lines cell: one line.
X mousemove 15 109 click 1
X mousemove 400 300 click 1
X mousemove 500 300
X mousemove 600 300 click 1
X key Escape
# Window > Solids, its first cell: a block.
real_solids_palette
X mousemove 58 86 click 1
X mousemove 800 500 click 1
X mousemove 850 550
X mousemove 900 600 click 1
X mousemove 905 580 click 1
X key Escape
# The Select cell; the line picked, the pointer moved off it.
X mousemove 15 85 click 1
X mousemove 700 700 click 1
X mousemove 500 300 click 1
X mousemove 700 650
grab before
# A real right click on the line, then Escape.
X mousemove 500 300 click 3
grab menu
X key Escape
X mousemove 700 650
grab closed
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'ContextMenuRoad.RightClicksOnALineAndOnEmptySpace' ZD_CONTEXT_REAL_GRABS="$OUT"
real_done "the entity menu of a real right click on a line, and the window after its Escape, are the headless road's"
