#!/bin/bash
# The real program under Xvfb: the hot-button road through real pointer and key events
# (xdotool): the Point tool's HOT Button method (remembered in the tool options), 0, 0, 0 typed
# into its entry bar make a hot button at the origin, drawn with its label; a click on it during
# Single Line is taken by the button, so no line starts. The probe saves the window picture
# (argument 1) afterwards; compare it with the headless run of the same road:
#   ZD_ROAD_PICTURES=folder build/test_app --gtest_filter=HotButtonRoad.*
# The screen points are those the headless run prints ("road: ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its headless twin is laid out in
printf '[Last Tools Options]\nLastPointSelect=3\n' \
    >>"$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/zdDialogs.ini"
real_xvfb 1920x1080x24
PICTURE="${1:-/tmp/zd_real_hot_button_road.png}"
real_probe "$PICTURE" 20
sleep 10  # the program is up and waiting in its main loop
# The Lines cell held, its Point item chosen.
X mousemove 15 109 mousedown 1
X mousemove 166 109
X mousemove 167 109 mouseup 1
X type 0
X key Tab
X type 0
X key Tab
X type 0
X key Return
# Single Line (the Lines cell held, its first item), then a click on the button.
X mousemove 15 109 mousedown 1
X mousemove 46 109
X mousemove 47 109 mouseup 1
X mousemove 949 546
X mousemove 952 549 click 1
X mousemove 1500 900
wait $PROBE; echo "probe rc $?"
# The headless run of the same road compares its frame with the picture.
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_HOT_BUTTON_REAL_PICTURE="$PICTURE" "$BUILD/test_app" --gtest_filter='HotButtonRoad.*'
