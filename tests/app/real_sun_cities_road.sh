#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) and its shipped city list: Render > Sun Light
# Settings by the keyboard, the city list opened (grabbed: the shipped cities, Abidjan first)
# and Accra chosen in it (grabbed: its latitude and longitude in the fields), Add City clicked and "Test Town" at 12.5 / -3.25, zone 0, typed into its dialog with OK; the
# user's own cities.ini (in the user's settings folder) then holds it beside the shipped cities,
# and the installation's cities.ini is unchanged. With a folder standing where the user's file
# goes, Add City again tells that the list could not be written (a box captioned "Zandor"; the
# write's error in the program's log). Window > Render Library opened and closed: the installation holds
# no folder more than before.
#   tests/app/real_sun_cities_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
shipped="$BUILD/tree/Environ/cities.ini"
[[ -s "$shipped" ]] || real_fail "the installation ships no cities.ini"
before_sum=$(md5sum <"$shipped")
(cd "$BUILD/tree" && find . -type d | sort) >"$R/tree_before.txt"
real_homes
mine="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ/cities.ini"
applog() { find "$REAL_ENV" -name AppLog.log | head -1; }
# Render > Sun Light Settings, the fifteenth entry (separators are passed over).
open_sun() {
    X key alt+r
    local _
    for _ in $(seq 14); do X key Down; done
    X key Return
    real_wait_window '^Sun Light Settings$'
    SUN=$REAL_WID
}
# Add City: its button at 296..360 x 19..42 of the dialog's client area (3 right and 22 down
# of the window's corner), the name, latitude, longitude and zone typed, OK by Return.
add_city() {
    X mousemove --window "$SUN" 331 52 click 1
    real_wait_window '^Add City$'
    X type "$1"
    local v
    for v in "$2" "$3" "$4"; do
        X key Tab
        X type -- "$v"
    done
    X key Return
    real_wait_gone '^Add City$'
}
# Cancel (352..428 x 654..680), which keeps what Add City wrote.
close_sun() {
    X mousemove --window "$SUN" 393 689 click 1
    real_wait_gone '^Sun Light Settings$'
}
real_program
real_ready
open_sun
# The city list, opened by a click on its box (134..290 x 20), and its fifth city (Accra)
# chosen by a click on its row.
X mousemove --window "$SUN" 270 53 click 1
real_sync
real_grab "$OUT/city_list.png"
X mousemove --window "$SUN" 162 115 click 1
real_sync
real_grab "$OUT/accra.png"
add_city "Test Town" 12.5 -3.25 0
[[ -s "$mine" ]] || real_fail "Add City wrote no cities.ini in the user's folder"
grep -q '^\[Test Town\]' "$mine" || real_fail "the user's cities.ini lacks the new city"
grep -q '^\[London\]' "$mine" || real_fail "the user's cities.ini lost the shipped cities"
[[ "$(md5sum <"$shipped")" == "$before_sum" ]] || real_fail "Add City wrote into the installation's cities.ini"
close_sun
# A folder where the user's file goes: the write fails and is told.
rm -f "$mine"
mkdir -p "$mine"
open_sun
add_city "Nowhere" 1 1 0
real_wait_window '^Zandor$'
real_grab "$OUT/not_written.png"
real_key_in "$REAL_WID" Return
real_wait_gone '^Zandor$'
close_sun
[[ -d "$mine" ]] || real_fail "the failed write replaced the folder"
# Window > Render Library, the twelfth entry, and closed again.
X key alt+w
for _ in $(seq 11); do X key Down; done
X key Return
real_wait_window '^Render Library'
real_sync
X key alt+w
for _ in $(seq 11); do X key Down; done
X key Return
real_quit n
cp "$(applog)" "$OUT/AppLog.log"
grep -aq 'The city list could not be written: .*cities.ini' "$OUT/AppLog.log" ||
    real_fail "the log holds no error of the failed write ($(grep -a 'Error' "$OUT/AppLog.log" | tail -2))"
(cd "$BUILD/tree" && find . -type d | sort) >"$R/tree_after.txt"
diff "$R/tree_before.txt" "$R/tree_after.txt" >"$OUT/tree_diff.txt" ||
    real_fail "the program made folders in the installation: $(tr '\n' ' ' <"$OUT/tree_diff.txt")"
real_done "the shipped cities are listed, Add City writes the user's own cities.ini (the installation's unchanged), a failed write is told, and the Render Library makes no folder in the installation"
