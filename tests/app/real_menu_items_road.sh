#!/bin/bash
# The real program under Xvfb: two lines drawn with the Lines cell, View > Show Axis through
# real menu clicks (the model axis, shown from the start, goes), then Layer > Isolate Layer by its
# key (Alt+7) with the real Change Layer dialog's third entry taken (Down, Down, Return); the probe saves the
# window picture (argument 1) afterwards. Compare it with the headless run of the same road:
#   ZD_MENU_ITEMS_REAL_PICTURE=picture build/test_app --gtest_filter=MenuItemsRealRoad.*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
real_probe "${1:-/tmp/zd_real_menu_items.png}" 26
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
real_two_lines
# View > Show Axis.
X mousemove 119 32 click 1
X mousemove 150 561 click 1
# Isolate Layer: the dialog opens on its first entry; the current layer, the third, is taken
# with Down, Down and Return.
X key alt+7
X key Down
X key Down
X key Return
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
