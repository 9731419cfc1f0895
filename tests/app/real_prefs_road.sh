#!/bin/bash
# The real program under Xvfb: File > Preferences through menu clicks, the Units page (End in the
# page list), Millimeters (Shift+Tab back to the unit list, Down three times), 2 decimals (Tab, "2"), Return for OK; the program is quit and started
# again in the same folders, and the dialog opened again must show the Units page with
# Millimeters. The grab of that dialog (argument 1) is compared with the headless road:
#   ZD_PREFS_REAL_PICTURE=picture build/test_app --gtest_filter=PrefsRoad.*
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
BUILD=${BUILD:-build}
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
OUT="${1:-/tmp/zd_real_prefs.png}"
REAL_STEP=0.5

open_preferences() {
    X mousemove 17 32 click 1
    X mousemove 60 240 click 1
    sleep 1
}

real_program
sleep 10
open_preferences
X key End
X key shift+Tab
X key Down
X key Down
X key Down
X key Tab
X type 2
X key Return
sleep 1
# The message line's coordinates follow the pointer in the new unit (millimetres, 2 decimals).
X mousemove 600 500
X mousemove 610 505
real_grab "${OUT%.png}_after_ok.png"
echo "screen after OK: ${OUT%.png}_after_ok.png"
prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
echo "zdPrefs.ini: $prefs"
grep -a -E "UnitType|DisplayDecimalDigits" "$prefs" | tr -d '\r'
X key ctrl+q
sleep 4
kill "$(cat "$R/pid")" 2>/dev/null || true
sleep 1

real_program
sleep 10
open_preferences
sleep 1
# The dialog's window: the one titled "Preferences".
wid=$(xdotool search --name '^Preferences$' | head -1)
if [[ -n "$wid" ]]; then
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "dialog at $X,$Y size ${WIDTH}x${HEIGHT}"
    xwd -id "$wid" -silent >"$R/dialog.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT"
    echo "grab: $OUT"
else
    echo "no Preferences window found"
    real_grab "$OUT"
fi
X key Escape
X key ctrl+q
sleep 3
