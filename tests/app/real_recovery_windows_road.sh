#!/usr/bin/env bash
# The real program under Xvfb: two lines drawn in the first window and a circle in a second one
# (File > New), neither saved; once the recovery folder holds a snapshot of each, the program is
# killed (SIGKILL, which no handler sees). The next start offers both by the names of their
# windows; both are taken, each comes back in a window of its own with its edits (the log says
# how many entities each brought), the recovery folder is empty again, and a quit that saves
# nothing leaves nothing to recover. The headless half offers kept snapshots of an ended run and
# opens the one taken (CrashRecovery.TheNextStartOffersEveryKeptSnapshotByItsDocumentAndRemovesIt).
#   tests/app/real_recovery_windows_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24

kept() { find "$REAL_ENV" -name "recovery-*.$1" 2>/dev/null | wc -l; }
# Waits until the recovery folder holds N snapshots with their texts.
wait_kept() {
    local n=$1 i=0
    while ((i < 300)); do
        (($(kept txt) == n && $(kept zd) == n)) && return 0
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "the recovery folder holds $(kept zd) snapshots and $(kept txt) texts, not $n"
}
# Answers the next message box titled "Zandor" with the key and waits until it is gone.
answer_next_box() {
    local key=$1 i=0 tries
    while ((i < 300)); do
        REAL_WID=$(xdotool search --onlyvisible --name '^Zandor$' 2>/dev/null | head -1 || true)
        if [[ -n "$REAL_WID" ]]; then
            # The key again while the box stays up (a key sent under load can be lost); the
            # next box is looked for only once this one is gone.
            for tries in 1 2 3; do
                real_key_in "$REAL_WID" "$key"
                i=0
                while ((i < 50)); do
                    xdotool search --onlyvisible --name '^Zandor$' 2>/dev/null | grep -qx "$REAL_WID" ||
                        return 0
                    sleep 0.1
                    i=$((i + 1))
                done
            done
            real_fail "the message box did not take $key"
        fi
        sleep 0.1
        i=$((i + 1))
    done
    real_fail "no new message box within 30 s"
}

real_program
real_ready
real_two_lines
X key Escape
X key ctrl+n
real_circle
X key Escape
wait_kept 2
pid=$(cat "$R/pid")
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
((($(kept zd) == 2))) || real_fail "the kill took the snapshots with it"

# The next start: both offered, both taken.
rm -f "$R/log.txt"
real_program
answer_next_box Return
answer_next_box Return
applog=$(find "$REAL_ENV" -name AppLog.log | head -1)
real_wait_log 'Recovered "Untitled 1" with 2 entities' 30 "$applog"
real_wait_log 'Recovered "Untitled 2" with 1 entities' 30 "$applog"
real_ready
real_grab "$OUT/recovered.png"
# Taken, the killed run's snapshots went; the windows hold the recovered documents, changed and
# unsaved, which this run keeps snapshots of.
(($(find "$REAL_ENV" -name "recovery-$pid-*" | wc -l) == 0)) || real_fail "the offered snapshots stayed"
wait_kept 2
grep -c 'Kept changes found: ' "$applog" | grep -qx 2 || real_fail "the start did not offer exactly two snapshots"

# A quit that saves neither: two save questions, then nothing is left to recover.
xdotool key ctrl+q
answer_next_box n
answer_next_box n
real_wait_exit 60
(($(kept zd) == 0 && $(kept txt) == 0)) || real_fail "an ordered end left $(kept zd) snapshots"
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'CrashRecovery.TheNextStartOffersEveryKeptSnapshotByItsDocumentAndRemovesIt'
real_done "two unsaved windows killed with SIGKILL are offered by name at the next start and come back with their edits"
