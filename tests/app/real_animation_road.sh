#!/bin/bash
# The real program under Xvfb: two lines drawn with the Lines cell, Escape, then Animation >
# Along a Path through real menu clicks, the first line picked, 4 typed as the number of frames,
# the movie's name typed into the save dialog and the movie settings taken. The headless road
# then reads the movie back with FFmpeg: 5 frames (the line's start, three steps and its end)
# of the model window's size:
#   ZD_ANIM_REAL_MOVIE=movie build/test_app --gtest_filter=AnimationRealRoad.TheRealProgramsMovie*
# Arguments: the folder for the movie and the grabs (default: a new one).
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
rm -f "$OUT/walk.mov" "$OUT/walk.xyz"
source "$(dirname "$0")/../common/real_run.sh"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program
sleep 10  # the program is up and waiting in its main loop
real_two_lines
X key Escape
sleep 1
X mousemove 499 31 click 1  # Animation
sleep 0.8
real_grab "$OUT/menu.png"
X mousemove 530 ${ALONG_Y:-50} click 1  # Along a Path, the first entry
sleep 1
X mousemove 500 300 click 1  # the first line
sleep 1.5
real_grab "$OUT/frames.png"
X key ctrl+a
xdotool type --delay 30 "4"; sleep 0.3; X key Return
real_file_dialog; xdotool type --delay 30 "$OUT/walk.mov"; sleep 0.5; X key Return
sleep 1.5
real_grab "$OUT/settings.png"
X key Return  # the movie settings as they are
sleep 15      # five frames ray traced
real_grab "$OUT/after.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
STATUS=0
[[ -s "$OUT/walk.mov" ]] || { echo "no movie was written"; STATUS=1; }
real_closed_cleanly || STATUS=1
if [[ $STATUS == 0 ]]; then
    ZD_ANIM_REAL_MOVIE="$OUT/walk.mov" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$(mktemp -d)" \
        "$BUILD"/test_app --gtest_filter='AnimationRealRoad.TheRealProgramsMovie*' | grep -v '^road:' | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
fi
echo "movie and grabs in $OUT"
exit "$STATUS"
