#!/usr/bin/env bash
# The real program under Xvfb: the hot-button road through real pointer and key events
# (xdotool): the Point tool's HOT Button method (remembered in the tool options), 0, 0, 0 typed
# into its entry bar make a hot button at the origin, drawn with its label; a click on it during
# Single Line is taken by the button, so no line starts. The probe saves the window picture
# afterwards and the headless run of the same road compares its frame with it
# (HotButtonRoad in test_app; the screen point of the button is the one it prints, "road: ...").
#   tests/app/real_hot_button_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
printf '[Last Tools Options]\nLastPointSelect=3\n' \
    >>"$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/zdDialogs.ini"
real_xvfb 1920x1080x24
PICTURE="$OUT/hot_button_real.png"
real_probe "$PICTURE" 600
real_ready
# The Lines cell held, its Point item chosen.
X mousemove 15 109 mousedown 1
real_wait_change 40 95 200 30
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
real_wait_change 40 95 200 30
X mousemove 46 109
X mousemove 47 109 mouseup 1
X mousemove 949 546
X mousemove 952 549 click 1
X mousemove 1500 900
real_probe_end n
real_twin test_app 'HotButtonRoad.*' ZD_HOT_BUTTON_REAL_PICTURE="$PICTURE"
real_done "the typed hot button and a click on it during Single Line match the headless road's window"
