#!/usr/bin/env bash
# The real program under Xvfb and its own message box: a document opened with File > Open by
# keyboard (the path typed into the companion's file dialog), its file then removed, and the
# File menu's first recent entry chosen by keys (Alt+F, 1): the program's box "File Not Found"
# must be there, is grabbed (its window alone), and Enter (the default affirmative) closes it and
# removes the entry from the stored list, which the settings written at the quit no longer hold.
# Then the headless road (MessageBoxRoad in test_app) takes the same steps and compares its
# picture of the box with the grab.
#   tests/app/real_message_box_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/linear_dimensions.zd"
cp tests/fixtures/document/linear_dimensions.zd "$FILE"
real_xvfb 1280x1024x24
real_program
real_ready
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$FILE"
XD key Return
real_sync
rm "$FILE"
X key alt+f
X key 1
real_wait_window '^File Not Found$'
box=$REAL_WID
xwd -id "$box" -silent >"$R/box.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/box.xwd" "$OUT/message_box_real.png"
real_grab "$OUT/message_box_screen.png"
X key Return
real_wait_gone '^File Not Found$'
real_quit n
real_closed_cleanly
prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
[[ -n "$prefs" ]] || real_fail "the program wrote no zdPrefs.ini"
if grep -q 'linear_dimensions.zd' "$prefs"; then
    real_fail "the entry is still in the recent files"
fi
real_twin test_app 'MessageBoxRoad.*' ZD_MSGBOX_REAL_PICTURE="$OUT/message_box_real.png"
real_done "the missing recent file's box is asked in the program's own window as headless, and its Yes removed the entry"
