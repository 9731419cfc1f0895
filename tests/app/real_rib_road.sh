#!/bin/bash
# The real program under Xvfb: the Rib road through real pointer and key events (xdotool):
# Window > Solids through the keyboard, the palette's Block cell and the sizes 10, 10, 2 typed
# into the value-entry bar; the Front View key (s), the Lines cell (Single Line) with the start
# (2, 5, 6) and the vector (6, 0, 0) typed; Zoom All (e), the view palette's Shaded cell; the
# Utils cell held and Rib chosen on its pop-out, the rib kind field of the message line and the
# first entry of its list (one-sided), 1 typed as the thickness, clicks on the block, on the line
# and on two points downwards; the Isometric View key (f), Zoom All, and a Ctrl tap that flips
# the rib's wall. The probe saves the window picture (argument 1) afterwards. Compare it with the
# headless run of the same road:
#   ZD_RIB_REAL_PICTURE=picture build/test_app --gtest_filter='RibRoad.*'
# The screen points are those the headless run prints ("road: ..."). FLIP=0 leaves the Ctrl tap
# out (a grab of the unflipped rib, which the comparison must refuse).
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_rib_road.png}" 45
sleep 10  # the program is up and waiting in its main loop
# A click coming from a little above and left of the point, as the headless road clicks.
On() { X mousemove $(($1 - 4)) $(($2 - 4)); X mousemove "$1" "$2" click 1; }
# Window > Solids, the Block cell and the block's sizes.
real_solids_palette
sleep 0.5
X mousemove 55 84 click 1
X key 1
X key 0
X key Tab
X key 1
X key 0
X key Tab
X key 2
X key Return
X key Escape
# The Front View key, Single Line with its start and vector typed.
X key s
X mousemove 15 109 click 1
for k in 2 Tab 5 Tab 6 Tab 6 Tab 0 Tab 0 Return; do X key $k; done
X key Escape
X key e
X mousemove 315 403 click 1
# The Utils cell held: its pop-out, Rib.
X mousemove 55 156 mousedown 1
sleep 0.5
X mousemove 144 156
X mousemove 145 156 mouseup 1
# The rib kind's list and its first entry, the thickness.
X mousemove 185 63 click 1
X key Down
X key Return
X key 1
X key Return
# The block, the line, two points downwards.
On 1132 828
On 1132 131
On 1132 270
On 1132 549
X mousemove 900 800
# The Isometric View key, Zoom All, a Ctrl tap.
X key f
X key e
X mousemove 900 800
[ "${FLIP:-1}" = 1 ] && X key ctrl
X mousemove 901 800
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
