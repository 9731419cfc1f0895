#!/usr/bin/env bash
# The real program under Xvfb: two lines drawn with the Lines cell (real pointer events), then
# one SIGTERM, as a session or the system sends when it ends. The program must end by itself
# through its whole shut-down, without waiting at its save question, and leave a report that
# says why it stopped and, in the user's documents folder (the document was never saved), a
# "CrashRecovery_<time>.zd" that the headless suite opens with the two lines in it
# (CrashRecoveryRoad in test_app); the next start tells of the recovery document in a message
# and in its log, and quits cleanly.
#   tests/app/real_stop_signal_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_program
real_ready
real_two_lines
X key Escape
kill -TERM "$(cat "$R/pid")"
real_wait_exit 30
real_closed_cleanly || real_fail "the stopped session's log does not end with its close"
report=$(find "$REAL_ENV" -name 'crash-*.txt' | head -1)
recovery=$(find "$REAL_ENV" -name 'CrashRecovery_*.zd' | head -1)
[[ -n "$report" ]] || real_fail "no report was left"
[[ -n "$recovery" ]] || real_fail "no recovery document was left"
echo "report: ${report#"$REAL_ENV"/}"
echo "recovery: ${recovery#"$REAL_ENV"/}"
cp "$report" "$recovery" "$OUT/"
grep -q "reason: stopped from outside by SIGTERM" "$report" ||
    real_fail "the report does not say why the program stopped"
real_twin test_app 'CrashRecoveryRoad.REAL_TheRealRunsRecoveryDocumentOpensWithItsEdit' \
    ZD_CRASH_RECOVERY_DOC="$recovery"
# The next start names the report and the recovery document in a message ("Crash report")
# and in its log.
rm -f "$R/pid"
real_program
real_wait_window '^Crash report$' 60
real_ready
real_grab "$OUT/next_start.png"
real_answer_box Return '^Crash report$'
real_wait_gone '^Crash report$'
real_sync
real_quit n
grep -q "was stopped from outside by SIGTERM with unsaved changes last time" \
    "$(find "$REAL_ENV" -name AppLog.log | head -1)" ||
    real_fail "the next start did not tell of the recovery document"
real_closed_cleanly || real_fail "the next session did not close cleanly"
real_done "one SIGTERM ends the program cleanly with a report and a recovery document holding the two lines, which the next start tells of"
