#!/usr/bin/env bash
# The real program under Xvfb: two lines drawn with the Lines cell, the first picked with the
# Select tool, Edit > Change Layer through real menu clicks and the real dialog (Up, Return: its
# first entry); the probe saves the window picture afterwards and the headless run of the same
# road compares its frame with it (SelectionCommandsRealRoad.ChangeLayerOfAPickedLine in
# test_app, which also checks the line changed its layer).
#   tests/app/real_change_layer_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
PICTURE="$OUT/change_layer_real.png"
real_probe "$PICTURE" 600
real_ready
# Lines cell (Single Line is its first tool): two lines.
real_two_lines
# Select cell, then a click on the first line.
X mousemove 15 85 click 1
X mousemove 500 300 click 1
# Edit > Change Layer; the dialog's list stays on its first entry and OK takes it.
X mousemove 46 32 click 1
X mousemove 89 276 click 1
real_wait_window '^Change Layer$'
X key Up
X key Return
real_wait_gone '^Change Layer$'
X mousemove 900 800
real_probe_end n
real_twin test_app 'SelectionCommandsRealRoad.ChangeLayerOfAPickedLine' ZD_SELECT_REAL_PICTURE="$PICTURE"
real_done "a line moved to another layer through the real Edit menu and dialog looks as in the headless road"
