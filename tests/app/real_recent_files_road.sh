#!/usr/bin/env bash
# The real program under Xvfb: two block documents a.zd and b.zd are opened with File > Open
# (real keys, the paths typed into the file dialog) and the program is quit: the user file's
# [RecentFiles] must list b.zd first, then a.zd. The program is started again in the same
# folders; its File menu (opened with Alt+F) is grabbed and its key 2 opens a.zd, which a read
# puts at the top of the stored list: after the second quit the list holds a.zd first. Both
# sessions must close cleanly.
#   tests/app/real_recent_files_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
for name in a b; do
    real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
        ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/$name.zd" >/dev/null
    [[ -f "$OUT/$name.zd" ]] || real_fail "the document $name.zd was not written"
done
# The stored list as "name name ...", newest first (FileName01, FileName02, ...: the file holds
# them from the last).
recent() {
    local prefs
    prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
    [[ -n "$prefs" ]] || real_fail "no zdPrefs.ini was written"
    sed -n '/^\[RecentFiles\]/,/^\[/p' "$prefs" | tr -d '\r' | sed -n 's/^FileName\([0-9]*\)=/\1 /p' | sort -n |
        cut -d' ' -f2- | paste -sd' '
}
# The session's close in the program's log, then the next session's own log.
closed() {
    real_closed_cleanly || real_fail "the program did not close cleanly"
    find "$REAL_ENV" -name AppLog.log -exec mv {} "$OUT/AppLog-$1.log" \;
}
real_xvfb 1280x1024x24
real_program
real_ready
for name in a b; do
    X key alt+f
    XN key o
    real_file_dialog
    XD type --delay 20 "$OUT/$name.zd"
    XD key Return
    real_sync
done
real_quit n
closed 1
list=$(recent)
echo "after the first run: $list"
[[ "$list" == "b.zd a.zd"* ]] || real_fail "the first run's list is '$list', not b.zd then a.zd"

real_program
real_ready
X key alt+f
real_grab "$OUT/file_menu.png"
X key 2
real_grab "$OUT/after_2.png"
real_quit n
closed 2
list=$(recent)
echo "after the second run: $list"
# The key 2 read a.zd, which a read puts at the top of the list.
[[ "$list" == "a.zd b.zd"* ]] || real_fail "the second run's list is '$list', not a.zd then b.zd"
real_done "two opened documents are remembered newest first across a restart, and the File menu's key 2 opens the second"
