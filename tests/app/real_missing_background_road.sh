#!/bin/bash
# The real program under Xvfb with a colour preference naming a background picture the textures
# folder lacks: the start asks once (a window titled "Attention"), the question is grabbed
# (argument 1), Escape answers it as a skip, the program goes on and closes cleanly, and it asks
# nothing more while its views paint. The headless twin is
#   build/test_app --gtest_filter=MissingBackgroundRoad.*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[Colors]\nEnable Background Image=TRUE\nBackground Image=missing_sky.png\n' >>"$environ/zdPrefs.ini"
real_program
sleep 10
asked="$(xdotool search --onlyvisible --name '^Attention$' | wc -l)"
[[ "$asked" == 1 ]] || { echo "the question is not open ($asked windows)"; exit 1; }
real_grab "${1:-/tmp/zd_real_missing_background.png}"
X key Escape
sleep 2
[[ -z "$(xdotool search --onlyvisible --name '^Attention$')" ]] || { echo "the question stays open"; exit 1; }
X mousemove 600 500 click 1  # a click into the view repaints it
sleep 1
[[ -z "$(xdotool search --onlyvisible --name '^Attention$')" ]] || { echo "asked again"; exit 1; }
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly
echo "asked once at the start; Escape skipped it"
