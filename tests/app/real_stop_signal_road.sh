#!/bin/bash
# The real program under Xvfb: two lines drawn with the Lines cell (real pointer events), then
# one SIGTERM, as a session or the system sends when it ends. The program must end by itself
# through its whole shut-down, without waiting at its save question, and leave the unsaved
# changes in the user's documents folder (the document was never saved) as a
# "CrashRecovery_<time>.zd" that the headless suite opens with the two lines in it, with a report
# that the next start tells in a message and its log:
#   ZD_CRASH_RECOVERY_DOC=document build/test_app --gtest_filter=CrashRecovery*RealRun*
# Arguments: the folder the files are copied to (default: a new one). BUILD (default build/) is
# the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
rm -f "$OUT"/crash-*.txt "$OUT"/CrashRecovery_*.zd
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel
real_xvfb 1920x1080x24
real_program
sleep 10
real_two_lines
X key Escape
sleep 2
kill -TERM "$(cat "$R/pid")"
sleep 6
STATUS=0
kill -0 "$(cat "$R/pid")" 2>/dev/null && { echo "the program still runs after one SIGTERM"; STATUS=1; }
real_closed_cleanly || STATUS=1
report=$(find "$REAL_ENV" -name 'crash-*.txt' | head -1)
recovery=$(find "$REAL_ENV" -name 'CrashRecovery_*.zd' | head -1)
for f in report recovery; do
    if [[ -z "${!f}" ]]; then
        echo "no $f was left"
        STATUS=1
    else
        echo "$f: ${!f#$REAL_ENV/}"
        cp "${!f}" "$OUT/"
    fi
done
if [[ -n "$report" ]]; then
    grep -q "reason: stopped from outside by SIGTERM" "$report" ||
        { echo "the report does not say why the program stopped"; STATUS=1; }
fi
if [[ -n "$recovery" ]]; then
    ZD_CRASH_RECOVERY_DOC="$recovery" QT_QPA_PLATFORM=offscreen "$BUILD"/test_app \
        --gtest_filter='CrashRecovery*RealRun*' | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
fi
# The next start names the recovery document in a message and in its log.
real_program
sleep 10
real_grab "$OUT/next_start.png"
X key Return
sleep 1
X key ctrl+q
sleep 4
grep -q "was stopped from outside by SIGTERM with unsaved changes last time" \
    "$(find "$REAL_ENV" -name AppLog.log | head -1)" ||
    { echo "the next start did not tell the recovery document"; STATUS=1; }
real_closed_cleanly || STATUS=1
echo "files in $OUT"
exit "$STATUS"
