#!/usr/bin/env bash
# The real program under Xvfb with a colour preference naming a background picture the textures
# folder lacks: the start asks once (a window titled "Attention"), the question's window is
# grabbed, Escape answers it as a skip, the program goes on, asks nothing more while its view
# paints again after a click, and closes cleanly. The headless road (MissingBackgroundRoad in
# test_app) takes the same start, checks the question and the skip, and compares its picture of
# the question with the grab.
#   tests/app/real_missing_background_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[Colors]\nEnable Background Image=TRUE\nBackground Image=missing_sky.png\n' >>"$environ/zdPrefs.ini"
real_program
real_wait_window '^Attention$' 60
asked="$(xdotool search --onlyvisible --name '^Attention$' | wc -l)"
[[ "$asked" == 1 ]] || real_fail "the question is open $asked times"
real_sync
xwd -id "$REAL_WID" -silent >"$R/question.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/question.xwd" "$OUT/missing_background_real.png"
real_grab "$OUT/missing_background_screen.png"
X key Escape
real_wait_gone '^Attention$'
real_ready
X mousemove 600 500 click 1  # a click into the view repaints it
[[ -z "$(xdotool search --onlyvisible --name '^Attention$')" ]] || real_fail "asked again"
real_quit n
real_closed_cleanly
real_twin test_app 'MissingBackgroundRoad.*' ZD_MISSING_BACKGROUND_REAL_PICTURE="$OUT/missing_background_real.png"
real_done "the missing background picture is asked about once, as headless, and Escape skips it"
