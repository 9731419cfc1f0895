#!/usr/bin/env bash
# The real program under Xvfb with the Select tool: two lines drawn with the Lines cell, a real
# click on the first (screen grabbed: the line in the select colour with its marks), a box
# dragged around both (grabbed), the Edit menu opened from the menu bar (grabbed: Change
# Direction enabled), then Window > Solids, a block by two corners of its base (and a third
# point where the command asks for the height), a box around the block (grabbed: the block
# selected) and a box that cuts it (grabbed: nothing selected). The headless run of the same
# road (SelectionCommandsRealRoad.Clicks* in test_app) then compares its frame and its open menu
# with the grabs.
#   tests/app/real_select_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
grab() { real_grab "$OUT/select_$1_real.png"; }
box() { X mousemove "$1" "$2" mousedown 1; X mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)); X mousemove "$3" "$4" mouseup 1; }
# The Lines cell: two lines.
real_two_lines
# The Select cell, a click on the first line, a box around both, the Edit menu.
X mousemove 15 85 click 1
X mousemove 500 300 click 1
grab click
box 370 270 630 430
grab box
X mousemove 46 32 click 1
grab menu
X key Escape
X mousemove 700 700 click 1
# Window > Solids, its first cell: a block.
real_solids_palette
X mousemove 58 86 click 1
X mousemove 800 500 click 1
X mousemove 850 550
X mousemove 900 600 click 1
X mousemove 905 580 click 1
X key Escape
# The Select cell: a box around the block, then one that cuts it.
X mousemove 15 85 click 1
X mousemove 700 700 click 1
box 780 480 920 620
grab block
X mousemove 700 700 click 1
box 840 480 930 620
grab cut
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'SelectionCommandsRealRoad.Clicks*' ZD_SELECT_REAL_GRABS="$OUT"
real_done "a click, boxes around lines and a block, a cutting box and the Edit menu select as in the headless road"
