#!/usr/bin/env bash
# The open check of the real program under Xvfb: a document of COUNT solids (blocks, cylinders,
# spheres and cones in turn, zd_bench_model's "mixed" kind, with their bodies and no facets
# stored, as FreeCAD's document stores none) is opened from the command line onto
# a shaded window, and the time from launch to the moment the window's final picture first
# appears (zd_frame_watch over the middle of the model window) is set beside the same launch of
# FreeCAD with a document of the same bodies (one Part feature a solid, saved by FreeCAD's own
# window with its camera fitted, the Part workbench to start in and no splash); both documents
# open in the isometric view fitted to the whole model. The final
# picture is the one the window shows once the program has gone idle: its processor time over
# the last few seconds near none and the picture unchanged in them; the watch runs until then
# (at most the seconds watched), so a window that shows an empty or partial view while its
# program is still busy is not taken for the end (FreeCAD shows its empty view within seconds
# and its solids a minute later on 10,000 of them). Both programs run alternately on
# one X server; each is started once beforehand so that both find their settings made and
# their files in the disk cache. Each run's whole screen at the final picture is kept as
# KIND-RUN-final.png (with ZD_OPEN_LATER=S also S seconds after the launch, KIND-RUN-later.png,
# compared with it), in ZD_REAL_KEEP's folder, else in the build folder's open_real_check/.
# ZD_OPEN_BEFORE=FOLDER runs that build's program too, first in every round (its pictures before-RUN-final.png).
# Prints every run (its time, its picture's changes, when it went idle, the load after it), the
# least and the median of each program and of the ratio (ours / FreeCAD), and each program's
# resident memory (VmRSS, VmHWM) at the end of its last run, and the one-minute load average at
# the start and at the end (our open meshes on every core, FreeCAD's on one, so a loaded
# machine holds ours back more).
# With a count of 0 both programs are started without a document (their settings made with a
# document of one solid): the time from launch to the empty start's first idle frame.
#   tools/open_real_check.sh [build folder] [count] [runs] [most seconds watched]
# Needs Xvfb, xdotool, python3 (with PIL for ZD_OPEN_LATER) and freecad / freecadcmd
# (Debian's freecad package).
set -euo pipefail
source "$(dirname "$0")/../tests/common/real_run.sh" "$@"
COUNT="${REAL_ARGS[0]:-1000}"
RUNS="${REAL_ARGS[1]:-5}"
WATCH="${REAL_ARGS[2]:-900}"
# Idle: under IDLE_SHARE percent of one core over QUIET seconds, the picture unchanged in them.
QUIET="${ZD_OPEN_QUIET:-3}"
IDLE_SHARE="${ZD_OPEN_IDLE_SHARE:-5}"
# With LATER seconds the screen is saved again that long after each launch and compared.
LATER="${ZD_OPEN_LATER:-0}"
# ZD_OPEN_BEFORE names another build folder (an earlier version of the program) that runs first
# in every round, with its times and ratio printed beside ours.
BEFORE="${ZD_OPEN_BEFORE:-}"
[[ -z $BEFORE || -x $BEFORE/tree/bin/zandor ]] || { echo "no program in $BEFORE/tree/bin"; exit 2; }
WIDTH=1280 HEIGHT=1024
LOAD_START=$(cut -d' ' -f1 /proc/loadavg)
# The region watched: the middle of the model window, inside FreeCAD's 3D view as well.
WX=$((WIDTH / 2 - 200)) WY=$((HEIGHT / 2 - 150))
command -v freecad >/dev/null && command -v freecadcmd >/dev/null || {
    echo "freecad and freecadcmd are needed (apt-get install freecad)"
    exit 2
}
# The document opens in its isometric view fitted to the whole model, as FreeCAD's does (below).
read -r _ SOLIDS _ TRIANGLES _ _ < <("$BUILD/zd_bench_model" mixed "$((COUNT > 0 ? COUNT : 1))" 0 "$R/model.zd" 8 bare fitted)
if ((COUNT > 0)); then
    echo "model: $SOLIDS solids, $TRIANGLES triangles in the program's faceting"
    echo "compared: both documents without stored facets; FreeCAD started with its splash off" \
        "(as ours shows none on a command-line open); the time to the window's final picture"
    echo "view: both open in the isometric view (eye at +x -y +z) fitted to the whole model" \
        "(ours: the document's stored main view, Isometric, its view window the model's box; FreeCAD: the camera its" \
        "window saved after viewIsometric and ViewFit)"
else
    echo "compared: both programs started without a document, FreeCAD with its splash off;" \
        "the time to the window's final picture (the first idle frame)"
fi
# The pictures of every run are kept (in ZD_REAL_KEEP's folder when set, else in the build's).
if [[ -n "${ZD_REAL_KEEP:-}" ]]; then PICS="$OUT"; else PICS="$BUILD/open_real_check"; fi
mkdir -p "$PICS"
echo "final picture: the one shown once the program is idle (under ${IDLE_SHARE}% of one core" \
    "for ${QUIET} s, the picture unchanged), at most ${WATCH} s; the time is its first appearance"
echo "pictures: $PICS/{ours,freecad}-RUN-final.png$( ((LATER > 0)) && echo " and -later.png (at $LATER s)")"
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
# FreeCAD's window opens the document, fits it and saves it with its view (GuiDocument.xml, the
# camera its next open restores); on 10,000 solids that takes it minutes.
HOME="$FC_HOME" timeout "${ZD_OPEN_FIT_SECONDS:-1800}" freecad "$R/model.FCStd" "$R/fc_fit.py" \
    >>"$R/freecad.txt" 2>&1 || true
python3 -c 'import sys, zipfile; sys.exit("GuiDocument.xml" not in zipfile.ZipFile(sys.argv[1]).namelist())' \
    "$R/model.FCStd" || { echo "FreeCAD did not save the fitted document in time"; exit 1; }
# The program: shaded from the view palette, which its settings keep for the next start.
real_program "$R/model.zd"
sleep 10
xdotool mousemove 317 405 click 1; sleep 5
kill -TERM "$(cat "$R/pid")"
while kill -0 "$(cat "$R/pid")" 2>/dev/null; do sleep 0.2; done
xdotool mousemove $((WIDTH - 4)) $((HEIGHT - 4))   # the pointer out of both pictures

source "$REAL_ROOT/tools/idle_watch.sh"
memory() { grep -E '^(VmRSS|VmHWM)' "/proc/$1/status" | awk '{printf "%s %d MB  ", $1, $2 / 1024}'; }

# One launch: the watch starts, then the program. The program is done when it has gone idle:
# over the last QUIET seconds it used under IDLE_SHARE of one core and the watched picture did
# not change (at most WATCH seconds from the launch). Then the whole screen is saved
# ($PICS/KIND-RUN-final.png), the watch ends, and with LATER set the screen is saved again that
# many seconds after the launch (KIND-RUN-later.png) and compared with the final one over the
# watched rectangle; its memory is read and it is ended (into $R/memory-KIND.txt). Prints the
# seconds from the launch to the final picture's first appearance, then what the run saw.
run_once() {
    local kind=$1 run=$2 out="$R/watch-$1-$2.txt" start pid
    "$BUILD/zd_frame_watch" "$out" "$WATCH" "$WX" "$WY" 400 300 hashes 2>/dev/null &
    local watch=$!
    sleep 0.3
    start=$(now_us)
    local docs=()
    if ((COUNT > 0)); then
        [[ $kind == freecad ]] && docs=("$R/model.FCStd") || docs=("$R/model.zd")
    fi
    if [[ $kind == ours ]]; then
        real_program "${docs[@]}"
        pid=$(cat "$R/pid")
    elif [[ $kind == before ]]; then
        real_env_args
        "${REAL_ENV_ARGS[@]}" "$BEFORE/tree/bin/zandor" "${docs[@]}" >>"$R/log-before.txt" 2>&1 &
        pid=$!
    else
        HOME="$FC_HOME" freecad "${docs[@]}" >>"$R/freecad.txt" 2>&1 &
        pid=$!
    fi
    watch_until_idle "$pid" "$out" "$start" 0.5
    real_grab "$PICS/$kind-$run-final.png"
    kill -TERM "$watch" 2>/dev/null || true
    wait "$watch" || true
    if ((LATER > 0)); then
        now=$(now_us)
        local left=$(((start + LATER * 1000000 - now) / 1000))
        ((left <= 0)) || sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
        real_grab "$PICS/$kind-$run-later.png"
    fi
    memory "$pid" >"$R/memory-$kind.txt"
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$pid" 2>/dev/null || true
    /usr/bin/python3 - "$out" "$start" "$IDLE_US" "$PICS/$kind-$run" "$LATER" "$WX" "$WY" <<'PY'
import os, sys
lines = open(sys.argv[1]).read().splitlines()[1:]
start, idle = int(sys.argv[2]), int(sys.argv[3])
changes = [(int(t), h) for t, h in (l.split() for l in lines)]
if not changes:
    print("nan no picture")
    sys.exit()
final = changes[-1][1]
first = next(t for t, h in changes if h == final)
seen = f"{len(changes)} changes, the last at {(changes[-1][0] - start) / 1e6:.1f} s"
seen += f", idle at {(idle - start) / 1e6:.1f} s" if idle else ", never idle (watch ran out)"
if int(sys.argv[5]) > 0 and idle and idle - start >= int(sys.argv[5]) * 1e6:
    seen += f", idle after {sys.argv[5]} s: no later picture"
elif int(sys.argv[5]) > 0:
    from PIL import Image
    x, y = int(sys.argv[6]), int(sys.argv[7])
    box = (x, y, x + 400, y + 300)
    a = Image.open(sys.argv[4] + "-final.png").convert("RGB").crop(box)
    b = Image.open(sys.argv[4] + "-later.png").convert("RGB").crop(box)
    seen += f", at {sys.argv[5]} s the same picture" if a.tobytes() == b.tobytes() else \
        f", at {sys.argv[5]} s A DIFFERENT picture"
print(f"{(first - start) / 1e6:.3f} {seen}")
PY
}

OURS=() PEER=() EARLIER=()
for run in $(seq 1 "$RUNS"); do
    if [[ -n $BEFORE ]]; then
        read -r b bseen < <(run_once before "$run")
        echo "run $run: before $b s (load $(cut -d' ' -f1 /proc/loadavg)); $bseen"
        EARLIER+=("$b")
    fi
    read -r o oseen < <(run_once ours "$run")
    read -r p pseen < <(run_once freecad "$run")
    echo "run $run: ours $o s, FreeCAD $p s (load $(cut -d' ' -f1 /proc/loadavg))"
    echo "    ours: $oseen"
    echo "    FreeCAD: $pseen"
    OURS+=("$o")
    PEER+=("$p")
done
echo "load (one-minute average): $LOAD_START at the start, $(cut -d' ' -f1 /proc/loadavg) at the end"
echo "ours memory at the end: $(cat "$R/memory-ours.txt")"
echo "FreeCAD memory at the end: $(cat "$R/memory-freecad.txt")"
python3 - "${OURS[*]}" "${PEER[*]}" "${EARLIER[*]}" <<'PY'
import statistics, sys
ours = [float(x) for x in sys.argv[1].split()]
peer = [float(x) for x in sys.argv[2].split()]
earlier = [float(x) for x in sys.argv[3].split()]
ratios = sorted(o / p for o, p in zip(ours, peer))
print(f"ours s: min {min(ours):.3f} median {statistics.median(ours):.3f}")
print(f"FreeCAD s: min {min(peer):.3f} median {statistics.median(peer):.3f}")
print(f"ratio (ours / FreeCAD): min {ratios[0]:.2f} median {statistics.median(ratios):.2f}")
if earlier:
    before = sorted(b / p for b, p in zip(earlier, peer))
    print(f"before s: min {min(earlier):.3f} median {statistics.median(earlier):.3f}")
    print(f"ratio (before / FreeCAD): min {before[0]:.2f} median {statistics.median(before):.2f}")
PY
