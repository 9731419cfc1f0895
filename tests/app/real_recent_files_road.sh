#!/bin/bash
# The real program under Xvfb: two block documents a.zd and b.zd are opened with File > Open
# (real keys and typed paths), the program is quit and started again in the same folders, and
# its File menu (opened with Alt+F, grabbed) must end with "&1 b.zd" and "&2 a.zd"; the key 2
# opens a.zd, which then heads the stored list. The user file's [RecentFiles] is printed after each run.
# Arguments: the folder for the grabs (default: a new one). BUILD (default build/) is the build
# folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
REAL_STEP=0.4
for name in a b; do
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/$name.zd" \
        "$BUILD"/test_display --gtest_filter='*WritesTheModelOfTheRealRun' >/dev/null
done
recent() {
    local prefs
    prefs=$(find "$REAL_ENV" -name zdPrefs.ini | head -1)
    sed -n '/^\[RecentFiles\]/,/^\[/p' "$prefs" | tr -d '\r' | grep -v '^\[Filing'
}
real_program
sleep 10
for name in a b; do
    X key alt+f; X key o; sleep 2
    real_file_dialog; xdotool type --delay 30 "$OUT/$name.zd"; sleep 0.5; X key Return; sleep 4
done
X key ctrl+q
sleep 4
echo "after the first run:"; recent
real_program
sleep 10
X key alt+f; sleep 1
real_grab "$OUT/file_menu.png"
X key 2; sleep 4
real_grab "$OUT/after_2.png"
X key ctrl+q
sleep 4
echo "after the second run:"; recent
# The key 2 read a.zd, which a read puts at the top of the list.
STATUS=0
recent | grep -A1 '^FilePath01=' | grep -q '^FileName01=a.zd' && echo "a.zd was opened" ||
    { echo "a.zd was not opened"; STATUS=1; }
real_closed_cleanly || STATUS=1
echo "grabs in $OUT"
exit "$STATUS"
