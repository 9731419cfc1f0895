#!/usr/bin/env bash
# The real program under Xvfb: File > Preferences through menu clicks, the Units page (End in the
# page list), Millimeters (Shift+Tab back to the unit list, Down three times), 2 decimals (Tab,
# "2"), Return for OK: the user's zdPrefs.ini must hold the unit and the decimals. The program is
# quit and started again in the same folders, and the dialog opened again must show the Units
# page with Millimeters: its grab is compared with the headless road's picture
# (PrefsRoad.UnitsPageMillimetresTwoDecimals in test_app).
#   tests/app/real_prefs_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24

open_preferences() {
    X mousemove 17 32 click 1
    X mousemove 60 258 click 1
    real_wait_window '^Preferences$'
    real_sync
}

real_program
real_ready
open_preferences
X key End
X key shift+Tab
X key Down
X key Down
X key Down
X key Tab
X type 2
X key Return
real_wait_gone '^Preferences$'
# The message line's coordinates follow the pointer in the new unit (millimetres, 2 decimals).
X mousemove 600 500
X mousemove 610 505
real_grab "$OUT/prefs_after_ok.png"
prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
[[ -n "$prefs" ]] || real_fail "no zdPrefs.ini was written"
units=$(grep -a -E "^(UnitType|DisplayDecimalDigits)=" "$prefs" | tr -d '\r' | sort | tr '\n' ' ')
echo "zdPrefs.ini: $units"
[[ "$units" == "DisplayDecimalDigits=2 UnitType=4 " ]] ||
    real_fail "zdPrefs.ini does not hold millimetres with 2 decimals"
real_quit n
real_closed_cleanly

real_program
real_ready
open_preferences
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/prefs_real.png"
X key Escape
real_wait_gone '^Preferences$'
real_quit n
real_closed_cleanly
real_twin test_app 'PrefsRoad.*' ZD_PREFS_REAL_PICTURE="$OUT/prefs_real.png"
real_done "the Units page's millimetres and 2 decimals are kept, and the dialog opened again after a restart looks as headless"
