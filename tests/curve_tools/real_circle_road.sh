#!/bin/bash
# The real program under Xvfb: a centre-point circle and an arc by centre through real pointer
# events (xdotool); the probe saves the window picture
# (argument 1) afterwards. Compare it with the headless run of the same road:
#   ZD_CURVE_REAL_CIRCLES=picture build/test_curve_tools --gtest_filter=*CircleRoad*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default 144) the Xvfb display.
BUILD=${BUILD:-build}
export DISPLAY=:${DISPLAY_NUMBER:-144}
Xvfb $DISPLAY -screen 0 1280x1024x24 >/dev/null 2>&1 &
XPID=$!
sleep 1
export XDG_RUNTIME_DIR=$(mktemp -d)
export HOME="$(mktemp -d)"
rm -rf $HOME; mkdir -p $HOME
"$BUILD"/zd_window_probe "Zandor v8" "${1:-/tmp/zd_real_circles.png}" 28 "$BUILD"/tree/bin/zandor > /dev/null 2>&1 &
PROBE=$!
sleep 10  # the program is up and waiting in its main loop
X() { xdotool "$@"; sleep 0.3; }
# Circles cell: a centre-point circle.
X mousemove 15 157 click 1
X mousemove 500 400 click 1
X mousemove 550 400
X mousemove 600 400
X mousemove 620 400 click 1
# Arcs cell: an arc by centre (centre, start, end).
X mousemove 15 133 click 1
X mousemove 800 400 click 1
X mousemove 850 400
X mousemove 880 400 click 1
X mousemove 860 350
X mousemove 800 320 click 1
X mousemove 1000 700
wait $PROBE; echo "probe rc $?"
kill $XPID
