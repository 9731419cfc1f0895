# Sourced by the checks that time the real program up to its idle window (tools/open_real_check.sh,
# tools/import_real_check.sh), after tests/common/real_run.sh. They set WATCH (the longest wait,
# seconds), QUIET (seconds) and IDLE_SHARE (percent of one core).

now_us() { /usr/bin/python3 -c 'import time; print(int(time.monotonic() * 1e6))'; }
# The processor time the process has used (all its threads), in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{print $12 + $13}'; }
TICKS=$(getconf CLK_TCK)

# watch_until_idle PID WATCH_LOG START_US STEP: looks every STEP seconds until the process has
# used at most IDLE_SHARE percent of one core over the last QUIET seconds while the picture that
# zd_frame_watch logs in WATCH_LOG has not changed in them; or until the process ends or WATCH
# seconds from START_US have passed. IDLE_US is when it went idle (0 when it did not).
watch_until_idle() {
    local pid=$1 out=$2 start=$3 step=$4
    local ticks=() now changed used quiet_steps limit=$((start + WATCH * 1000000))
    quiet_steps=$(awk -v q="$QUIET" -v s="$step" 'BEGIN { printf "%d", q / s + 0.5 }')
    IDLE_US=0
    while :; do
        sleep "$step"
        now=$(now_us)
        kill -0 "$pid" 2>/dev/null || break
        ticks+=("$(cpu_ticks "$pid")")
        ((now < limit)) || break
        ((${#ticks[@]} > quiet_steps)) || continue
        used=$((ticks[-1] - ticks[-1 - quiet_steps]))
        changed=$(tail -n 1 "$out" | awk 'NR == 1 && $1 != "watch" {print $1}')
        if ((used * 100 <= IDLE_SHARE * TICKS * QUIET)) && [[ -n $changed ]] &&
            ((now - changed > QUIET * 1000000)); then
            IDLE_US=$now
            break
        fi
    done
}
