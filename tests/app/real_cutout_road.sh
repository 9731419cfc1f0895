#!/bin/bash
# The real program under Xvfb: the Cutout road (or the Add road: ITEM=Add) through real pointer
# and key events (xdotool): the Isometric View key (f), the view palette's Shaded cell, Window >
# Solids through the keyboard, the palette's Block cell and the sizes 4, 4, 2 typed into the
# value-entry bar, Zoom All (e), Work Plane > Pick Objects and a click on the block's top face,
# the Circles cell and two clicks on that face, Work Plane > Set Front, the Profiles cell held
# and Cutout (or Add) chosen on its pop-out, a click on the block, one on the circle and the
# chooser's first entry (the circle), and two points up the block's vertical edge. The probe
# saves the window picture (argument 1) afterwards. Compare it with the headless run of the same
# road:
#   ZD_CUTOUT_REAL_PICTURE=picture build/test_app --gtest_filter='Features/CutoutRoad.*/Cutout'
#   ZD_ADD_REAL_PICTURE=picture build/test_app --gtest_filter='Features/CutoutRoad.*/Add'
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
ITEM=${ITEM:-Cutout}
case "$ITEM" in
Cutout) read -r IX IY <<< "205 108" ;;
Add) read -r IX IY <<< "235 108" ;;
*) echo "ITEM is Cutout or Add" >&2; exit 2 ;;
esac
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_${ITEM}_road.png}" 40
sleep 10  # the program is up and waiting in its main loop
# The Isometric View key, the Shaded cell, Window > Solids.
X key f
X mousemove 315 403 click 1
real_solids_palette
sleep 0.5
# The Block cell and the block's sizes, then Zoom All.
X mousemove 55 84 click 1
X key 4
X key Tab
X key 4
X key Tab
X key 2
X key Return
X key Escape
X key e
# Work Plane > Pick Objects, the top face.
X key alt+p
for i in 1 2 3 4 5 6; do X key Down; done
X key Return
X mousemove 952 478 click 1
# The Circles cell: the centre and a point of the rim.
X mousemove 15 157 click 1
X mousemove 952 407 click 1
X mousemove 1064 478
X mousemove 1074 478 click 1
X key Escape
# Work Plane > Set Front.
X key alt+p
X key Down
X key Return
# The Profiles cell held: its pop-out, Cutout or Add.
X mousemove 55 108 mousedown 1
sleep 0.5
X mousemove $((IX - 1)) "$IY"
X mousemove "$IX" "$IY" mouseup 1
# The block, the circle (the chooser's first entry), two points up the edge.
X mousemove 706 691 click 1
X mousemove 829 477 click 1
sleep 0.3
X key Down
X key Return
X mousemove 947 832
X mousemove 952 832 click 1
X mousemove 947 691
X mousemove 952 691 click 1
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
