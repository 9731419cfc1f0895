#!/usr/bin/env bash
# The memory check of an open: a document of COUNT solids (zd_bench_model's "mixed" kind, bodies
# and facets stored) opened without a window (zd_open_memory, as it is and as a shaded window
# needs it), then in the real program under Xvfb onto a shaded window, against Open CASCADE
# holding the same bodies with the same triangles (the BREP file). Prints each one's resident
# memory (VmRSS at the end and VmHWM, the peak, in MB) and the ratios to Open CASCADE's.
#   tools/memory_check.sh [build folder] [count] [seconds for the real program]
# Needs Xvfb and xdotool for the real program's part.
set -euo pipefail
source "$(dirname "$0")/../tests/common/real_run.sh" "$@"
COUNT="${REAL_ARGS[0]:-10000}"
SECONDS_SHOWN="${REAL_ARGS[1]:-40}"
read -r _ SOLIDS _ TRIANGLES _ _ < <("$BUILD/zd_bench_model" mixed "$COUNT" 0 "$R/model.zd" 8)
echo "model: $SOLIDS solids, $TRIANGLES triangles, $(($(stat -c %s "$R/model.zd") / 1048576)) MB"
"$BUILD/zd_open_memory" occt "$R/model.zd.brep" | tee "$R/occt.txt"
"$BUILD/zd_open_memory" zandor "$R/model.zd" | tee "$R/headless.txt"
"$BUILD/zd_open_memory" zandor "$R/model.zd" shaded | tee "$R/shaded.txt"

# The real program: shaded from the view palette once, over a document of one solid (its
# settings keep the mode), then started on the document; its memory is read once nothing was
# drawn for five seconds and it held the same memory over them (at most the seconds given).
"$BUILD/zd_bench_model" mixed 1 0 "$R/one.zd" >/dev/null
real_xvfb 1280x1024x24
real_program "$R/one.zd"
real_ready
X mousemove 317 405 click 1
kill -TERM "$(cat "$R/pid")"
while kill -0 "$(cat "$R/pid")" 2>/dev/null; do sleep 0.2; done
export ZD_FRAME_LOG="$R/frames.txt"
real_program "$R/model.zd"
PID=$(cat "$R/pid")
# Idle: nothing drawn for five seconds and the resident memory the same (within 1 MB) over
# them (a loaded machine can leave five seconds without frames while the open still reads).
declare -a seen=()
for _ in $(seq 1 "$SECONDS_SHOWN"); do
    sleep 1
    seen+=("$(awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$PID/status")")
    [[ -s "$ZD_FRAME_LOG" ]] || continue
    last=$(tail -n 1 "$ZD_FRAME_LOG" | awk '{print $2}')
    now=$(python3 -c 'import time; print(int(time.monotonic() * 1e6))')
    (( ${#seen[@]} > 5 )) || continue
    before=${seen[${#seen[@]} - 6]} latest=${seen[${#seen[@]} - 1]}
    (( now - last > 5000000 && latest - before <= 1 && before - latest <= 1 )) && break
done
rss=$(awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$PID/status")
hwm=$(awk '/^VmHWM/ {print int($2 / 1024)}' "/proc/$PID/status")
echo "real_program solids $SOLIDS rss_mb $rss hwm_mb $hwm" | tee "$R/real.txt"
kill -TERM "$PID" 2>/dev/null || true
python3 - "$R" <<'PY'
import sys
folder = sys.argv[1]
def read(name):
    f = open(f"{folder}/{name}.txt").read().split()
    return int(f[f.index("rss_mb") + 1]), int(f[f.index("hwm_mb") + 1])
occt = read("occt")
for name in ("headless", "shaded", "real"):
    rss, hwm = read(name)
    print(f"{name}: rss {rss} MB (x{rss / occt[0]:.2f} of OCCT's), peak {hwm} MB "
          f"(x{hwm / occt[1]:.2f})")
PY
