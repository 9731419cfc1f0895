#!/usr/bin/env bash
# The open check of the real program under Xvfb: a document of COUNT solids (blocks, cylinders,
# spheres and cones in turn, zd_bench_model's "mixed" kind, with their bodies and no facets
# stored, as FreeCAD's document stores none) is opened from the command line onto
# a shaded window, and the time from launch to the moment the window's final picture first
# appears (zd_frame_watch over the middle of the model window) is set beside the same launch of
# FreeCAD with a document of the same bodies (one Part feature a solid, saved by FreeCAD itself
# with its camera fitted, the Part workbench to start in and no splash). Both programs run alternately on
# one X server; each is started once beforehand so that both find their settings made and
# their files in the disk cache. Prints every run, the least and the median of each program and
# of the ratio (ours / FreeCAD), and each program's resident memory (VmRSS, VmHWM) at the end of
# its last run, and the one-minute load average at the start and at the end (our open meshes on
# every core, FreeCAD's on one, so a loaded machine holds ours back more).
# With a count of 0 both programs are started without a document (their settings made with a
# document of one solid): the time from launch to the empty start's first idle frame.
# Each run's line gives the load after it.
#   tools/open_real_check.sh [build folder] [count] [runs] [seconds watched]
# Needs Xvfb, xdotool, python3 and freecad / freecadcmd (Debian's freecad package).
set -euo pipefail
source "$(dirname "$0")/../tests/common/real_run.sh" "$@"
COUNT="${REAL_ARGS[0]:-1000}"
RUNS="${REAL_ARGS[1]:-5}"
WATCH="${REAL_ARGS[2]:-20}"
WIDTH=1280 HEIGHT=1024
LOAD_START=$(cut -d' ' -f1 /proc/loadavg)
# The region watched: the middle of the model window, inside FreeCAD's 3D view as well.
WX=$((WIDTH / 2 - 200)) WY=$((HEIGHT / 2 - 150))
command -v freecad >/dev/null && command -v freecadcmd >/dev/null || {
    echo "freecad and freecadcmd are needed (apt-get install freecad)"
    exit 2
}
# Eight times the model's own size fills the window's first view (the document keeps no view).
read -r _ SOLIDS _ TRIANGLES _ _ < <("$BUILD/zd_bench_model" mixed "$((COUNT > 0 ? COUNT : 1))" 0 "$R/model.zd" 8 bare)
if ((COUNT > 0)); then
    echo "model: $SOLIDS solids, $TRIANGLES triangles in the program's faceting"
    echo "compared: both documents without stored facets; FreeCAD started with its splash off" \
        "(as ours shows none on a command-line open); the time to the window's final picture"
else
    echo "compared: both programs started without a document, FreeCAD with its splash off;" \
        "the time to the window's final picture (the first idle frame)"
fi
real_xvfb "${WIDTH}x${HEIGHT}x24"
FC_HOME="$R/freecad-home"
mkdir -p "$FC_HOME"
# FreeCAD's Start page runs a web view that refuses to start as root without this.
export QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox

# ---- the two documents --------------------------------------------------------------------
cat >"$R/fc_make.py" <<'PY'
import os, FreeCAD, Part
shape = Part.Shape()
shape.read(os.environ["ZD_BREP"])
doc = FreeCAD.newDocument("model")
for i, s in enumerate(shape.childShapes()):
    doc.addObject("Part::Feature", "Solid%d" % i).Shape = s
doc.recompute()
doc.saveAs(os.environ["ZD_FCSTD"])
PY
cat >"$R/fc_fit.py" <<'PY'
import os, FreeCAD, FreeCADGui
doc = FreeCAD.ActiveDocument
for o in doc.Objects:
    o.ViewObject.Visibility = True
FreeCADGui.activeDocument().activeView().viewIsometric()
FreeCADGui.SendMsgToActiveView("ViewFit")
doc.save()
general = FreeCAD.ParamGet("User parameter:BaseApp/Preferences/General")
general.SetString("AutoloadModule", "PartWorkbench")
# Started without its splash, as the program opens a document from the command line.
general.SetBool("ShowSplasher", False)
FreeCAD.saveParameter()
os._exit(0)
PY
HOME="$FC_HOME" ZD_BREP="$R/model.zd.brep" ZD_FCSTD="$R/model.FCStd" \
    freecadcmd "$R/fc_make.py" >"$R/freecad.txt" 2>&1
HOME="$FC_HOME" timeout 300 freecad "$R/model.FCStd" "$R/fc_fit.py" >>"$R/freecad.txt" 2>&1
# The program: shaded from the view palette, which its settings keep for the next start.
real_program "$R/model.zd"
sleep 10
xdotool mousemove 317 405 click 1; sleep 5
kill -TERM "$(cat "$R/pid")"
while kill -0 "$(cat "$R/pid")" 2>/dev/null; do sleep 0.2; done
xdotool mousemove $((WIDTH - 4)) $((HEIGHT - 4))   # the pointer out of both pictures

now_us() { python3 -c 'import time; print(int(time.monotonic() * 1e6))'; }
memory() { grep -E '^(VmRSS|VmHWM)' "/proc/$1/status" | awk '{printf "%s %d MB  ", $1, $2 / 1024}'; }

# One launch: the watch starts, then the program; after the seconds watched its memory is read
# and it is ended (into $R/memory-KIND.txt). Prints the seconds from launch to the final picture's first appearance.
run_once() {
    local kind=$1 out="$R/watch-$1-$2.txt" start pid
    "$BUILD/zd_frame_watch" "$out" "$WATCH" "$WX" "$WY" 400 300 hashes 2>/dev/null &
    local watch=$!
    sleep 0.3
    start=$(now_us)
    local docs=()
    if ((COUNT > 0)); then
        [[ $kind == ours ]] && docs=("$R/model.zd") || docs=("$R/model.FCStd")
    fi
    if [[ $kind == ours ]]; then
        real_program "${docs[@]}"
        pid=$(cat "$R/pid")
    else
        HOME="$FC_HOME" freecad "${docs[@]}" >>"$R/freecad.txt" 2>&1 &
        pid=$!
    fi
    wait "$watch"
    memory "$pid" >"$R/memory-$kind.txt"
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$pid" 2>/dev/null || true
    python3 - "$out" "$start" <<'PY'
import sys
lines = open(sys.argv[1]).read().splitlines()[1:]
start = int(sys.argv[2])
changes = [(int(t), h) for t, h in (l.split() for l in lines)]
if not changes:
    print("nan")
else:
    final = changes[-1][1]
    first = next(t for t, h in changes if h == final)
    print(f"{(first - start) / 1e6:.3f}")
PY
}

OURS=() PEER=()
for run in $(seq 1 "$RUNS"); do
    o=$(run_once ours "$run")
    p=$(run_once freecad "$run")
    echo "run $run: ours $o s, FreeCAD $p s (load $(cut -d' ' -f1 /proc/loadavg))"
    OURS+=("$o")
    PEER+=("$p")
done
echo "load (one-minute average): $LOAD_START at the start, $(cut -d' ' -f1 /proc/loadavg) at the end"
echo "ours memory at the end: $(cat "$R/memory-ours.txt")"
echo "FreeCAD memory at the end: $(cat "$R/memory-freecad.txt")"
python3 - "${OURS[*]}" "${PEER[*]}" <<'PY'
import statistics, sys
ours = [float(x) for x in sys.argv[1].split()]
peer = [float(x) for x in sys.argv[2].split()]
ratios = sorted(o / p for o, p in zip(ours, peer))
print(f"ours s: min {min(ours):.3f} median {statistics.median(ours):.3f}")
print(f"FreeCAD s: min {min(peer):.3f} median {statistics.median(peer):.3f}")
print(f"ratio (ours / FreeCAD): min {ratios[0]:.2f} median {statistics.median(ratios):.2f}")
PY
