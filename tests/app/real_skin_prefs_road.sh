#!/bin/bash
# The real program under Xvfb: File > Preferences through menu clicks, the page list's "Skins"
# row clicked, the skin list opened with a click and "Blue" taken from it by the keyboard,
# Return for OK; zdPrefs.ini then names the skin and the screen is grabbed with the Tools
# palette in the skin's colours. The grab (argument 1) is compared with the headless road:
#   ZD_SKIN_REAL_PICTURE=grab build/test_app --gtest_filter=SkinPrefsRoad.*
# The screen points are those the headless road prints ("road: the Skins row at ...").
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
OUT="${1:-/tmp/zd_real_skin.png}"
REAL_STEP=0.5

real_program
sleep 10
X mousemove 17 32 click 1
X mousemove 60 240 click 1
sleep 1
X mousemove 466 520 click 1
sleep 1
# The skin list: opened, its first entry ("Blue") chosen.
X mousemove 741 394 click 1
sleep 1
X key Down
X key Return
sleep 1
X key Return
sleep 2
X mousemove 900 800
sleep 1
prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
echo "zdPrefs.ini: $prefs"
grep -a -A3 '^\[Skins\]' "$prefs" | tr -d '\r'
grep -aq '^SkinName=Blue' "$prefs" || { echo "SkinName=Blue was not saved"; exit 1; }
real_grab "$OUT"
echo "grab: $OUT"
X key ctrl+q
sleep 4
real_closed_cleanly
echo "skin road: done"
