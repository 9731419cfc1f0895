#!/bin/bash
# The real program under Xvfb: the pasted-picture road through real pointer and key events
# (xdotool). Another program (zd_clipboard_picture) holds a 64 x 32 picture on the X clipboard,
# left half red and right half blue, before the program starts; then the view palette's Shaded
# cell, Edit > Paste (ctrl+v) and a click at the model origin. The probe saves the window picture
# (argument 1) afterwards. Compare it with the headless run of the same road:
#   ZD_PICTURE_REAL_GRAB=picture build/test_app --gtest_filter='PictureRoad.*'
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1920x1080x24
real_env "$BUILD/zd_clipboard_picture" 60 >>"$R/log.txt" 2>&1 &
CLIP=$!
sleep 2
real_probe "${1:-/tmp/zd_real_picture_road.png}" 25
sleep 10  # the program is up and waiting in its main loop
# The Shaded cell, Edit > Paste, the paste point.
X mousemove 315 403 click 1
X key ctrl+v
X mousemove 947 545
X mousemove 951 549 click 1
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
kill "$CLIP" 2>/dev/null
wait "$CLIP" 2>/dev/null
