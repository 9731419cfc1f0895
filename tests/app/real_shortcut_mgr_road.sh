#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): File > Short Cut Manager by its keys (Alt+F, M),
# the categories reached by Shift+Tab twice, the third from their end (Window) chosen with End
# and Up twice, its first command (Design Explorer) with Tab and Home, F5 pressed in the key
# field; the screen is grabbed with the dialog up. Return assigns the key, Tab twice and Space
# press OK; Shortcuts.ini then holds the key and F5 in the program shows the Design Explorer.
# The headless run of the same road compares its dialog with the grab
# (ShortCutMgrRoad.FileShortCutManagerGivesACommandF5AndF5RunsIt in test_app).
#   tests/app/real_shortcut_mgr_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
X key alt+f
X key m
real_wait_window '^Short Cut Manager$'
X key shift+Tab
X key shift+Tab
X key End
X key Up
X key Up
X key Tab
X key Home
X key Tab
X key F5
real_grab "$OUT/shortcut_mgr_real.png"
X key Return
X key Tab
X key Tab
X key space
real_wait_gone '^Short Cut Manager$'
ini=$(find "$REAL_ENV" -name Shortcuts.ini | head -1)
[[ -n "$ini" ]] || real_fail "OK wrote no Shortcuts.ini"
grep -q '^Design Explorer=F5' "$ini" || real_fail "Shortcuts.ini does not give Design Explorer the key F5: $(cat "$ini")"
xdotool search --onlyvisible --name '^Design Explorer$' >/dev/null && real_fail "the Design Explorer is up before F5"
X key F5
real_wait_window '^Design Explorer$'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'ShortCutMgrRoad.FileShortCutManagerGivesACommandF5AndF5RunsIt' \
    ZD_SHORTCUT_REAL_GRAB="$OUT/shortcut_mgr_real.png"
real_done "File > Short Cut Manager by the keys gave Design Explorer the key F5 with the real keyboard, F5 then showed it, and the dialog looks as in the headless road"
