#!/usr/bin/env bash
# The time the real program under Xvfb takes to make a drawing of a plate drilled with COUNT x
# COUNT holes (zd_bench_model's "plate", its bodies stored without facets): the plate opened,
# Edit > Select All (Ctrl+A), Layer > Model to Sheet through real menu clicks and the wizard taken
# by Return (its first title block, A3 landscape, the four views top, front, right and
# isometric with their hidden lines); timed from the Return to the moment the program next
# answers its input mark (the sheet and its four views made and the window idle). With
# ZD_VIEWS_BEFORE=FOLDER that build's program (an earlier version) runs too, first in every
# round. Prints each run, the least and the median of each program, and the one-minute load
# average at the start and at the end.
#   tools/drawing_views_real_check.sh [build folder] [count] [runs]
# Needs Xvfb and xdotool.
set -euo pipefail
source "$(dirname "$0")/../tests/common/real_run.sh" "$@"
COUNT="${REAL_ARGS[0]:-39}"
RUNS="${REAL_ARGS[1]:-2}"
BEFORE="${ZD_VIEWS_BEFORE:-}"
"$BUILD/zd_bench_model" plate "$COUNT" 3 "$OUT/plate.zd" 1 bare fitted >/dev/null
real_xvfb 1280x1024x24
echo "load at the start: $(cut -d' ' -f1 /proc/loadavg)"

# One drawing made by the program of the build folder given; its seconds in SECONDS_TAKEN.
one_run() {
    local build=$1 ours=$BUILD t0 t1
    BUILD=$build
    real_program "$OUT/plate.zd"
    real_ready 600
    X key ctrl+a                                   # Edit > Select All
    X mousemove 80 31 click 1                      # Layer
    X mousemove 120 222 click 1                    # Model to Sheet...
    real_wait_window 'Model To Sheet'
    t0=$(date +%s.%N)
    xdotool key Return                             # the wizard's OK
    real_wait_gone 'Model To Sheet' 600
    real_sync 1800
    t1=$(date +%s.%N)
    real_quit n
    rm -f "$R/pid"
    BUILD=$ours
    SECONDS_TAKEN=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
}

declare -a after=() before=()
for ((run = 1; run <= RUNS; ++run)); do
    if [[ -n "$BEFORE" ]]; then
        one_run "$BEFORE"
        s=$SECONDS_TAKEN
        before+=("$s")
        echo "run $run before: $s s (load $(cut -d' ' -f1 /proc/loadavg))"
    fi
    one_run "$BUILD"
    s=$SECONDS_TAKEN
    after+=("$s")
    echo "run $run this build: $s s (load $(cut -d' ' -f1 /proc/loadavg))"
done
summary() {
    printf '%s\n' "${@:2}" | sort -g | awk -v name="$1" '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
              printf "%s: least %.2f s, median %.2f s over %d runs\n", name, v[1], m, NR }'
}
[[ -n "$BEFORE" ]] && summary "before ($BEFORE)" "${before[@]}"
summary "this build" "${after[@]}"
echo "load at the end: $(cut -d' ' -f1 /proc/loadavg)"
real_done "a drawing of the plate of $COUNT x $COUNT holes with its four hidden-line views, timed from the wizard's OK to the idle window"
