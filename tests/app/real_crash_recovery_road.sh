#!/usr/bin/env bash
# The real program under Xvfb: two lines drawn with the Lines cell (real pointer events), then
# the program is killed with SIGSEGV. It must leave, in its temporary folder, a report (the
# fault, the system, registers, stack, modules) and the log's copy holding the records up to
# the fault, and in the user's documents folder (the document was never saved) a
# "CrashRecovery_<time>.zd" that the headless half opens with the two lines in it
# (CrashRecoveryRoad.REAL_TheRealRunsRecoveryDocumentOpensWithItsEdit in test_app). The next
# start names the report in a message box (grabbed) and in its log, then offers the snapshot
# the fault left of the unsaved document (declined here: it goes), and closes cleanly.
#   tests/app/real_crash_recovery_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel
real_xvfb 1920x1080x24
real_program
real_ready
real_two_lines
X key Escape
kill -SEGV "$(cat "$R/pid")"
real_wait_exit
report=$(find "$REAL_ENV" -name 'crash-*.txt' | head -1)
log=$(find "$REAL_ENV" -name 'AppLog.Log' | head -1)
recovery=$(find "$REAL_ENV" -name 'CrashRecovery_*.zd' | head -1)
for f in report log recovery; do
    [[ -n "${!f}" ]] || real_fail "no $f was left"
    echo "$f: ${!f#"$REAL_ENV"/}"
    cp "${!f}" "$OUT/"
done
for text in "reason: SIGSEGV" "caused an Access Violation" "Operating system:" "Context:" \
            "Stack:" "Modules:" "Recovery document: " "end of report"; do
    grep -q "$text" "$report" || real_fail "the report has no \"$text\""
done
grep -q "Kernel started" "$log" || real_fail "the log's copy misses its first records"
real_twin test_app 'CrashRecoveryRoad.REAL_TheRealRunsRecoveryDocumentOpensWithItsEdit' \
    ZD_CRASH_RECOVERY_DOC="$recovery"
# The next start names the report (and the recovery document) in a message and in its log.
real_program
real_wait_window '^Crash report$'
real_sync
real_grab "$OUT/next_start.png"
X key Return
real_wait_gone '^Crash report$'
real_wait_window '^Zandor$'
real_answer_box Escape
real_wait_gone '^Zandor$'
real_ready
real_quit n
next_log=$(find "$REAL_ENV" -name AppLog.log | head -1)
grep -q "Kept changes found: .* of \"Untitled 1\"" "$next_log" ||
    real_fail "the next start did not offer the snapshot"
[[ -z "$(find "$REAL_ENV" -name 'recovery-*.zd')" ]] || real_fail "the declined snapshot stayed"
grep -qF "ended on a fault last time. Its report is $report." "$next_log" ||
    real_fail "the next start did not tell the report in its log"
grep -qF "The open document was saved as $recovery." "$next_log" ||
    real_fail "the next start did not tell the recovery document in its log"
real_closed_cleanly || real_fail "the next start did not close its session"
real_done "a SIGSEGV leaves a full report, the log's copy and a recovery document with the lines; the next start tells of it"
