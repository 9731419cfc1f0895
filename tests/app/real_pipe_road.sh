#!/bin/bash
# The real program under Xvfb: the Pipe road through real pointer and key events (xdotool):
# Connected Line draws a polyline of two segments, Window > Solids through the keyboard, the
# Profiles cell held and Pipe chosen on its pop-out, 12 typed as its outer diameter, a box
# dragged around the polyline; then the Isometric View and Zoom All keys and the view palette's
# Shaded cell show the pipe shaded. The probe saves the window picture (argument 1) afterwards.
# Compare it with the headless run of the same road:
#   ZD_PIPE_REAL_PICTURE=picture build/test_app --gtest_filter=PipeRealRoad.*
# The screen points of the Solids palette's Profiles cell and of the pop-out's Pipe item are
# those the headless run prints ("road: ..."); PROFILES, PIPE and SHADED override them ("x y").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
read -r PX PY <<< "${PROFILES:-55 108}"
read -r IX IY <<< "${PIPE:-295 108}"
read -r SX SY <<< "${SHADED:-315 403}"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1920x1080x24
real_probe "${1:-/tmp/zd_real_pipe_road.png}" 40
sleep 10  # the program is up and waiting in its main loop
# The Lines cell held: its pop-out, Connected Line (item 2).
X mousemove 15 109 mousedown 1
sleep 0.5
X mousemove 60 109
X mousemove 106 109
X mousemove 107 109 mouseup 1
# The polyline: two segments, Return ends it.
X mousemove 400 300 click 1
X mousemove 500 300
X mousemove 600 300 click 1
X mousemove 600 400
X mousemove 600 450 click 1
X key Return
# Window > Solids.
real_solids_palette
sleep 0.5
# The Profiles cell held: its pop-out, Pipe.
X mousemove "$PX" "$PY" mousedown 1
sleep 0.5
X mousemove $((IX - 1)) "$IY"
X mousemove "$IX" "$IY" mouseup 1
# The outer diameter, then a box around the polyline.
X key 1
X key 2
X key Return
X mousemove 370 270 mousedown 1
X mousemove 430 320
X mousemove 500 380
X mousemove 580 440
X mousemove 630 480 mouseup 1
X mousemove 900 800
# The Isometric View and Zoom All keys, the Shaded cell.
X key Escape
X key f
X key e
X mousemove "$SX" "$SY" click 1
X mousemove 900 800
wait $PROBE; echo "probe rc $?"
