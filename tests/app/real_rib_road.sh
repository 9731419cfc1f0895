#!/usr/bin/env bash
# The real program under Xvfb: the Rib road through real pointer and key events (xdotool):
# Window > Solids through the keyboard, the palette's Block cell and the sizes 10, 10, 2 typed
# into the value-entry bar; the Front View key (s), the Lines cell (Single Line) with the start
# (2, 5, 6) and the vector (6, 0, 0) typed; Zoom All (e), the view palette's Shaded cell; the
# Utils cell held and Rib chosen on its pop-out, the rib kind field of the message line and the
# first entry of its list (one-sided), 1 typed as the thickness, clicks on the block, on the line
# and on two points downwards; the Isometric View key (f), Zoom All, and a Ctrl tap that flips
# the rib's wall. The probe saves the window picture afterwards, and the headless run of the
# same road (RibRoad in test_app) compares its flipped rib with it. The screen points are those
# the headless run prints ("road: ...").
#   tests/app/real_rib_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1920x1080x24
PICTURE="$OUT/rib_real.png"
real_probe "$PICTURE" 600
real_ready
# A click coming from a little above and left of the point, as the headless road clicks.
On() { X mousemove $(($1 - 4)) $(($2 - 4)); X mousemove "$1" "$2" click 1; }
# Window > Solids, the Block cell and the block's sizes.
real_solids_palette
X mousemove 55 84 click 1
for k in 1 0 Tab 1 0 Tab 2 Return Escape; do X key $k; done
# The Front View key, Single Line with its start and vector typed.
X key s
X mousemove 15 109 click 1
for k in 2 Tab 5 Tab 6 Tab 6 Tab 0 Tab 0 Return; do X key $k; done
X key Escape
X key e
X mousemove 315 403 click 1
# The Utils cell held: its pop-out, Rib.
X mousemove 55 156 mousedown 1
real_wait_change 70 140 150 35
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
X key ctrl
X mousemove 901 800
X mousemove 900 800
real_probe_end n
real_twin test_app 'RibRoad.*' ZD_RIB_REAL_PICTURE="$PICTURE"
real_done "a one-sided rib made from the Utils cell by real input and flipped by Ctrl matches the headless road's window"
