#!/usr/bin/env bash
# The real program under Xvfb with the Display page's "Faces only while the view moves": File >
# Preferences through menu clicks, the Display page (Home, Down), a click on the box, Return for
# OK: the user's zdPrefs.ini must hold it on. Started again in the same folders, the box is
# clicked once more and the dialog closed with OK: the file must then hold it off, so the page
# showed it on after the start.
#   tests/app/real_moving_faces_prefs_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24

# Opens the Display page and clicks the box (below the page's settings, at the dialog's left).
toggle_faces_only() {
    X mousemove 17 32 click 1
    X mousemove 60 258 click 1
    real_wait_window '^Preferences$'
    real_sync
    X key Home
    X key Down
    real_sync
    X mousemove --window "$REAL_WID" 183 282 click 1
    X key Return
    real_wait_gone '^Preferences$'
}

saved_value() {
    local prefs
    prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
    [[ -n "$prefs" ]] || real_fail "no zdPrefs.ini was written"
    grep -a -E "^MovingFacesOnly=" "$prefs" | tr -d '\r' | tail -n 1
}

real_program
real_ready
toggle_faces_only
value=$(saved_value)
echo "zdPrefs.ini after checking the box: $value"
[[ "$value" == "MovingFacesOnly=TRUE" ]] || real_fail "zdPrefs.ini does not hold the box checked"
real_quit n
real_closed_cleanly

real_program
real_ready
toggle_faces_only
value=$(saved_value)
echo "zdPrefs.ini after clicking the box again: $value"
[[ "$value" == "MovingFacesOnly=FALSE" ]] || real_fail "the box did not come back checked after a start"
real_quit n
real_closed_cleanly
real_done "the Display page's \"Faces only while the view moves\" is saved and shown again after a start"
