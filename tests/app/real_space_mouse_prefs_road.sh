#!/bin/bash
# The real program under Xvfb: File > Preferences through menu clicks, the page list's
# "Space Mouse" row clicked, the box that switches the 3D mouse on clicked, the page grabbed,
# Return for OK; zdPrefs.ini then holds SpaceMouse=TRUE and the program, without a 3D-mouse
# daemon, goes on and quits cleanly; started again with the switch on, it opens nothing and
# runs. The grab of the page (argument 1) is compared with the headless road:
#   ZD_SPACE_MOUSE_REAL_PICTURE=picture build/test_app --gtest_filter=SpaceMousePrefsRoad.*
# The screen points are those the headless road prints ("road: the Space Mouse row at ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
OUT="${1:-/tmp/zd_real_space_mouse.png}"
REAL_STEP=0.5

real_program
sleep 10
X mousemove 17 32 click 1
X mousemove 60 240 click 1
sleep 1
X mousemove 466 532 click 1
sleep 1
X mousemove 577 397 click 1
sleep 1
wid=$(xdotool search --name '^Preferences$' | head -1)
if [[ -n "$wid" ]]; then
    xwd -id "$wid" -silent >"$R/dialog.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT"
    echo "grab: $OUT"
else
    echo "no Preferences window found"
    real_grab "$OUT"
fi
X key Return
sleep 1
prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
echo "zdPrefs.ini: $prefs"
grep -a -A3 '^\[Space Mouse\]' "$prefs" | tr -d '\r'
grep -aq '^SpaceMouse=TRUE' "$prefs" || { echo "SpaceMouse=TRUE was not saved"; exit 1; }
X key ctrl+q
sleep 4
real_closed_cleanly
# The next start opens the 3D mouse at once; without a daemon nothing happens.
real_program
sleep 10
kill -0 "$(cat "$R/pid")" || { echo "the program did not stay up"; exit 1; }
X key ctrl+q
sleep 4
real_closed_cleanly
echo "space mouse road: done"
