#!/usr/bin/env bash
# The real program under Xvfb: two lines drawn with the Lines cell, View > Show Axis through
# real menu clicks (the model axis, shown from the start, goes), then Layer > Isolate Layer by
# its key (Alt+7) with the real Change Layer dialog (titled Isolate Layer) and its third entry
# taken (Down, Down, Return); the probe saves the window picture afterwards and the headless
# run of the same road compares its frame with it over the drawing area (MenuItemsRealRoad in
# test_app).
#   tests/app/real_menu_items_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
PICTURE="$OUT/menu_items_real.png"
real_probe "$PICTURE" 600
real_ready
real_two_lines
# View > Show Axis.
X mousemove 119 32 click 1
X mousemove 150 561 click 1
# Isolate Layer: the dialog opens on its first entry; the current layer, the third, is taken
# with Down, Down and Return.
X key alt+7
real_wait_window '^Isolate Layer$'
X key Down
X key Down
X key Return
real_wait_gone '^Isolate Layer$'
X mousemove 900 800
real_probe_end n
real_twin test_app 'MenuItemsRealRoad.ShowAxisAndIsolateLayerOnTwoLines' \
    ZD_MENU_ITEMS_REAL_PICTURE="$PICTURE"
real_done "Show Axis and Isolate Layer through real menus and keys leave the headless road's window"
