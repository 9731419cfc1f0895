#!/bin/bash
# The real program under Xvfb: two lines drawn with the Lines cell (real pointer events), then
# the program is killed with SIGSEGV. It must leave, in its temporary folder, a report (the
# fault, the system, registers, stack, modules) and the log's copy holding the records up to the fault, and in the user's documents folder (the
# document was never saved) a "CrashRecovery_<time>.zd" that the headless suite opens with the
# two lines in it; the next start names the report in a message and its log, and offers the
# snapshot of the unsaved document:
#   ZD_CRASH_RECOVERY_DOC=document build/test_app --gtest_filter=CrashRecovery*RealRun*
# Arguments: the folder the files are copied to (default: a new one). BUILD (default build/) is
# the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
rm -f "$OUT"/crash-*.txt "$OUT"/AppLog.Log "$OUT"/CrashRecovery_*.zd
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel
real_xvfb 1920x1080x24
real_program
sleep 10
real_two_lines
X key Escape
sleep 2
kill -SEGV "$(cat "$R/pid")"
sleep 3
STATUS=0
kill -0 "$(cat "$R/pid")" 2>/dev/null && { echo "the program still runs"; STATUS=1; }
report=$(find "$REAL_ENV" -name 'crash-*.txt' | head -1)
log=$(find "$REAL_ENV" -name 'AppLog.Log' | head -1)
recovery=$(find "$REAL_ENV" -name 'CrashRecovery_*.zd' | head -1)
for f in report log recovery; do
    if [[ -z "${!f}" ]]; then
        echo "no $f was left"
        STATUS=1
    else
        echo "$f: ${!f#$REAL_ENV/}"
        cp "${!f}" "$OUT/"
    fi
done
if [[ -n "$report" ]]; then
    for text in "reason: SIGSEGV" "caused an Access Violation" "Operating system:" "Context:" \
                "Stack:" "Modules:" "Recovery document: " "end of report"; do
        grep -q "$text" "$report" || { echo "the report has no \"$text\""; STATUS=1; }
    done
fi
if [[ -n "$log" ]]; then
    grep -q "Kernel started" "$log" || { echo "the log's copy misses its first records"; STATUS=1; }
fi
if [[ -n "$recovery" ]]; then
    ZD_CRASH_RECOVERY_DOC="$recovery" QT_QPA_PLATFORM=offscreen "$BUILD"/test_app \
        --gtest_filter='CrashRecovery*RealRun*' | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
fi
# The next start names the report (and the recovery document) in a message and in its log,
# then offers the snapshot the fault left of the unsaved document (declined here: it goes).
real_program
sleep 10
real_grab "$OUT/next_start.png"
X key Return
real_answer_box Escape
real_wait_gone '^Zandor$'
xdotool key ctrl+q
real_wait_exit 30
grep -q "ended on a fault last time" "$(find "$REAL_ENV" -name AppLog.log | head -1)" ||
    { echo "the next start did not tell the report"; STATUS=1; }
grep -q "Kept changes found: .* of \"Untitled 1\"" "$(find "$REAL_ENV" -name AppLog.log | head -1)" ||
    { echo "the next start did not offer the snapshot"; STATUS=1; }
[[ -z "$(find "$REAL_ENV" -name 'recovery-*.zd')" ]] || { echo "the declined snapshot stayed"; STATUS=1; }
real_closed_cleanly || STATUS=1
echo "files in $OUT"
exit "$STATUS"
