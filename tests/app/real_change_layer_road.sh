#!/bin/bash
# The real program under Xvfb: two lines drawn with the Lines cell, the first picked with the
# Select tool, Edit > Change Layer through real menu clicks and the real dialog (Up, Return: its first entry);
# the probe saves the window picture (argument 1) afterwards. Compare it with the headless run
# of the same road:
#   ZD_SELECT_REAL_PICTURE=picture build/test_app --gtest_filter=*RealRoad*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
PICTURE="${1:-/tmp/zd_real_change_layer.png}"
real_probe "$PICTURE" 28
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
# Lines cell (Single Line is its first tool): two lines.
real_two_lines
# Select cell, then a click on the first line.
X mousemove 15 85 click 1
X mousemove 500 300 click 1
# Edit > Change Layer; the dialog's list stays on its first entry and OK takes it.
X mousemove 46 32 click 1
X mousemove 89 276 click 1
X key Up
X key Return
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_SELECT_REAL_PICTURE="$PICTURE" "$BUILD/test_app" --gtest_filter='SelectionCommandsRealRoad.ChangeLayerOfAPickedLine'
