#!/usr/bin/env bash
# The real program under Xvfb: File > Preferences through menu clicks, the page list's
# "Space Mouse" row clicked, the box that switches the 3D mouse on clicked, the page grabbed,
# Return for OK; zdPrefs.ini then holds SpaceMouse=TRUE and the program, without a 3D-mouse
# daemon, goes on and quits cleanly; started again with the switch on, it opens nothing, runs
# and quits cleanly. The grab of the page is compared with the headless road
# (SpaceMousePrefsRoad in test_app); the screen points are those it prints ("road: the Space
# Mouse row at ...").
#   tests/app/real_space_mouse_prefs_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
PICTURE="$OUT/space_mouse_page_real.png"
real_program
real_ready
X mousemove 17 32 click 1                  # File
X mousemove 60 258 click 1                 # Preferences
real_wait_window '^Preferences$'
X mousemove 466 532 click 1                # the Space Mouse row
X mousemove 577 397 click 1                # the box that switches the 3D mouse on
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$PICTURE"
X key Return
real_wait_gone '^Preferences$'
prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
[[ -n "$prefs" ]] || real_fail "no zdPrefs.ini was written"
grep -a -A3 '^\[Space Mouse\]' "$prefs" | tr -d '\r'
grep -aq '^SpaceMouse=TRUE' "$prefs" || real_fail "SpaceMouse=TRUE was not saved"
real_quit n
real_closed_cleanly || real_fail "the first session did not close cleanly"
# The next start opens the 3D mouse at once; without a daemon nothing happens.
rm -f "$R/pid"
real_program
real_ready
real_running || real_fail "the program did not stay up with the 3D mouse switched on"
real_quit n
real_closed_cleanly || real_fail "the second session did not close cleanly"
real_twin test_app 'SpaceMousePrefsRoad.ThePageSwitchesTheMouseOnAndTheProgramRunsOnWithoutADaemon' \
    ZD_SPACE_MOUSE_REAL_PICTURE="$PICTURE"
real_done "the Space Mouse page switches the 3D mouse on as headless, the switch is saved and the program runs twice without a daemon"
