#!/usr/bin/env bash
# The import check of the real program under Xvfb: File > Import of a STEP file (the dialog's
# default options) into the empty start's window (in its own display mode), by the keys a user presses, and the
# time from the Return that opens the file in the system dialog to the moment the window's final
# picture first appears (zd_frame_watch over the middle of the model window; the final picture
# is the one shown once the program has gone idle: its processor time over the last QUIET
# seconds under IDLE_SHARE percent of one core and the picture unchanged in them).
# ZD_IMPORT_BEFORE=FOLDER (a build folder, or a folder holding another version's tree/) runs
# that program too, in turn with ours in every round, both on one X server; its times and the
# ratio (ours / before) are printed beside ours. Each run's screen at its final picture is kept
# as KIND-FILE-RUN.png in ZD_REAL_KEEP's folder, else in the build folder's import_real_check/.
# Prints every run, the least and the median of each program and of the ratio, and the load
# average at the start and at the end.
#   tools/import_real_check.sh [build folder] [runs] [file.step ...]
# (default files: the KiCad fixture R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step and, when the STEP
# benchmark made it, the build folder's bench_step_1000.stp of 1,000 filleted solids)
set -euo pipefail
source "$(dirname "$0")/../tests/common/real_run.sh" "$@"
RUNS="${REAL_ARGS[0]:-5}"
FILES=("${REAL_ARGS[@]:1}")
if ((${#FILES[@]} == 0)); then
    FILES=("$REAL_ROOT/tests/fixtures/step/kicad/R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step")
    [[ -s $BUILD/bench_step_1000.stp ]] && FILES+=("$BUILD/bench_step_1000.stp")
fi
QUIET="${ZD_IMPORT_QUIET:-2}"
IDLE_SHARE="${ZD_IMPORT_IDLE_SHARE:-5}"
WATCH="${ZD_IMPORT_WATCH:-300}"
BEFORE="${ZD_IMPORT_BEFORE:-}"
[[ -z $BEFORE || -x $BEFORE/tree/bin/zandor ]] || { echo "no program in $BEFORE/tree/bin"; exit 2; }
PICS="${ZD_REAL_KEEP:-$BUILD/import_real_check}"
mkdir -p "$PICS"
WIDTH=1280 HEIGHT=1024
WX=$((WIDTH / 2 - 200)) WY=$((HEIGHT / 2 - 150))
LOAD_START=$(cut -d' ' -f1 /proc/loadavg)
OURS="$BUILD"
real_xvfb "${WIDTH}x${HEIGHT}x24"

source "$REAL_ROOT/tools/idle_watch.sh"

# One import by the program of the build folder given: prints the seconds from the Return to
# the final picture's first appearance.
run_once() {
    local build=$1 kind=$2 file=$3 run=$4 out="$R/watch-$2-$run.txt" pid start
    # Fresh folders each run: the dialog remembers the file type chosen last.
    rm -rf "$R/env"
    real_homes "$R/env"
    BUILD="$build" real_program
    pid=$(cat "$R/pid")
    real_ready 120
    X key alt+f
    X key i
    real_wait_window '^Import$'
    X key Tab
    for _ in 1 2 3 4 5 6; do X key Down; done
    XN key Return
    real_file_dialog
    XD type --delay 5 "$file"
    "$OURS/zd_frame_watch" "$out" "$WATCH" "$WX" "$WY" 400 300 hashes 2>/dev/null &
    local watch=$! perf=""
    # ZD_IMPORT_PERF=FOLDER: a profile of each run (perf record) into that folder.
    if [[ -n ${ZD_IMPORT_PERF:-} ]]; then
        perf record -q -F 4000 -p "$pid" -o "$ZD_IMPORT_PERF/$kind-$run.data" >/dev/null 2>&1 &
        perf=$!
    fi
    sleep 0.3
    start=$(now_us)
    xdotool key Return
    watch_until_idle "$pid" "$out" "$start" 0.25
    real_grab "$PICS/$kind-$(basename "$file" | cut -c1-20)-$run.png"
    kill -TERM "$watch" 2>/dev/null || true
    wait "$watch" || true
    if [[ -n $perf ]]; then
        kill -INT "$perf" 2>/dev/null || true
        wait "$perf" || true
    fi
    real_quit n
    /usr/bin/python3 - "$out" "$start" "$IDLE_US" <<'PY'
import sys
lines = open(sys.argv[1]).read().splitlines()[1:]
start, idle = int(sys.argv[2]), int(sys.argv[3])
changes = [(int(t), h) for t, h in (l.split() for l in lines)]
if not changes or not idle:
    print("nan")
    sys.exit()
final = changes[-1][1]
print(f"{(next(t for t, h in changes if h == final) - start) / 1e6:.3f}")
PY
}

for file in "${FILES[@]}"; do
    ours=() before=()
    for run in $(seq 1 "$RUNS"); do
        if [[ -n $BEFORE ]]; then
            b=$(run_once "$BEFORE" before "$file" "$run" | tail -n 1)
            before+=("$b")
        fi
        o=$(run_once "$OURS" ours "$file" "$run" | tail -n 1)
        ours+=("$o")
        echo "$(basename "$file") run $run: ours $o s${BEFORE:+, before $b s}, load $(cut -d' ' -f1 /proc/loadavg)"
    done
    /usr/bin/python3 - "$(basename "$file")" "${ours[*]}" "${before[*]:-}" <<'PY'
import statistics, sys
name, ours = sys.argv[1], [float(x) for x in sys.argv[2].split()]
before = [float(x) for x in sys.argv[3].split()] if sys.argv[3].strip() else []
print(f"{name}: ours least {min(ours):.3f} s, median {statistics.median(ours):.3f} s")
if before:
    ratios = [o / b for o, b in zip(ours, before)]
    print(f"{name}: before least {min(before):.3f} s, median {statistics.median(before):.3f} s;"
          f" ratio ours/before median {statistics.median(ratios):.3f}, least {min(ratios):.3f}, most {max(ratios):.3f}")
PY
done
echo "compared: File > Import (default options) into the empty start's window (its own display mode), Return in the" \
    "file dialog to the final picture; load at the start $LOAD_START, at the end $(cut -d' ' -f1 /proc/loadavg)"
