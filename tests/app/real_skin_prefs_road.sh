#!/usr/bin/env bash
# The real program under Xvfb: File > Preferences through menu clicks, the page list's "Skins"
# row clicked, the skin list opened with a click and "Blue" taken from it by the keyboard,
# Return for OK; zdPrefs.ini then names the skin, and the screen is grabbed with the Tools
# palette in the skin's colours. The headless road (SkinPrefsRoad in test_app) compares its Tools
# palette with the grab's. The screen points are those the headless road prints ("road: the
# Skins row at ..."): it runs once first to give them.
#   tests/app/real_skin_prefs_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'SkinPrefsRoad.*' >"$R/points.txt"
point() { sed -n "s/^road: $1 at //p" "$R/points.txt" | head -n 1; }
read -r ROW_X ROW_Y <<<"$(point 'the Skins row')"
read -r LIST_X LIST_Y <<<"$(point 'the skin list')"
[[ -n "${ROW_Y:-}" && -n "${LIST_Y:-}" ]] || real_fail "the headless road printed no points"
real_xvfb 1280x1024x24
real_program
real_ready
# File, then its Preferences entry.
X mousemove 17 32 click 1
X mousemove 60 258 click 1
real_wait_window '^Preferences$'
X mousemove "$ROW_X" "$ROW_Y" click 1
# The skin list: opened, its first entry ("Blue") chosen; Return for OK.
X mousemove "$LIST_X" "$LIST_Y" click 1
X key Down
X key Return
X key Return
real_wait_gone '^Preferences$'
X mousemove 900 800
prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
[[ -n "$prefs" ]] || real_fail "no zdPrefs.ini was written"
grep -a -A3 '^\[Skins\]' "$prefs" | tr -d '\r'
grep -aq '^SkinName=Blue' "$prefs" || real_fail "SkinName=Blue was not saved"
GRAB="$OUT/skin_real.png"
real_grab "$GRAB"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'SkinPrefsRoad.*' ZD_SKIN_REAL_PICTURE="$GRAB"
real_done "the Blue skin chosen in the Preferences is saved and gives the Tools palette the headless road's colours"
