#!/usr/bin/env bash
# The real program under Xvfb and the texts of its boxes (the headless roads are BoxTextsRoad
# in test_app): each box's caption is its window's title, and its text is in the program's log
# (AppLog.log), which every box is written to before it is shown:
#  1. a line, File > Save As "again.zd", another line, Ctrl+Q: the box titled "Zandor" asks
#     'Do you want to save the changes to "again.zd"?' (a blank stood before the question mark,
#     and the name had no quotes); No;
#  2. the document cut in half, File > Open of it: the box is titled "Zandor" (it was titled
#     "This file cannot be read as a document") and says that nothing of it could be opened;
#  3. the whole document held open by another program (its lock taken by flock), File > Open:
#     the read-only notice is two sentences ("...program. Open it read-only?", where "!!" stood).
#   tests/app/real_box_texts_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24

# A click at a screen point, the pointer coming from a little above and left of it.
C() { X mousemove $(($1 - 4)) $(($2 - 4)); X mousemove "$1" "$2"; X click 1; }
line() {
    X mousemove 15 109 click 1
    C "$1" "$2"
    real_hold 0.7
    C "$3" "$4"
    real_hold 0.7
    X key Escape
}
open_file() {
    X key alt+f
    XN key o
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
}
applog() { find "$REAL_ENV" -name AppLog.log | head -1; }
# The log's line of a box: its caption and text, as the program wrote them.
expect_box() {
    local log
    log=$(applog)
    [[ -n "$log" ]] || real_fail "no AppLog.log"
    grep -aFq -- "Message box \"$1\": $2" "$log" ||
        real_fail "no box \"$1\" saying \"$2\" in the log ($(grep -a 'Message box' "$log" | tail -3))"
    echo "box \"$1\": $2"
}

# 1. The save question.
real_program
real_ready
line 632 521 1066 521
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$OUT/again.zd"
XD key Return
real_sync
real_wait_file "$OUT/again.zd"
line 632 376 1066 376
xdotool key ctrl+q
real_wait_window '^Zandor$'
expect_box Zandor "Do you want to save the changes to \"again.zd\"?"
xdotool windowfocus --sync "$REAL_WID" 2>/dev/null || true
xdotool key n
real_wait_exit 60

# 2. A damaged document.
head -c "$(($(stat -c %s "$OUT/again.zd") / 2))" "$OUT/again.zd" >"$OUT/half.zd"
real_homes "$R/env2"
real_program
real_ready
open_file "$OUT/half.zd"
real_wait_window '^Zandor$'
expect_box Zandor "The document is damaged; nothing of it could be opened."
xdotool windowfocus --sync "$REAL_WID" 2>/dev/null || true
xdotool key Return
real_wait_gone '^Zandor$'
real_sync

# 3. A document another program holds open.
# The road itself holds the lock (no process of its own that could outlive the road).
exec {HOLD_FD}>"$OUT/.again.zd.lock"
flock -x "$HOLD_FD"
open_file "$OUT/again.zd"
real_wait_window '^Read-Only File$'
expect_box "Read-Only File" "This document is read-only or open in another program. Open it read-only?"
xdotool windowfocus --sync "$REAL_WID" 2>/dev/null || true
xdotool key Escape
real_wait_gone '^Read-Only File$'
real_sync
flock -u "$HOLD_FD"
exec {HOLD_FD}>&-
real_quit n
real_twin test_app 'BoxTextsRoad.*'
real_done "the save question names \"again.zd\" in quotes, a damaged document's box is titled \"Zandor\", and the read-only notice is two sentences"
