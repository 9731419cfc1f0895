#!/usr/bin/env bash
# The orbit check of the real program under Xvfb: a document of spheres (or one finely faceted
# sphere), shown shaded from the view palette, is turned with Alt and the right button in ten
# drags (ZD_ORBIT_DRAGS) of two seconds, a pointer move every 8 ms as a usual mouse reports
# (ZD_ORBIT_STEP_MS; the moves actually sent are timed), while zd_frame_watch
# watches the model window's picture on the X server. The program logs every OpenGL frame it
# finishes with a hash of its pixels (ZD_FRAME_LOG); the check finds, for every frame drawn
# during a drag (but the redraw after it) whose picture differs from the frame before, a change
# of the screen's picture within one frame time after it, and prints the frames per second of
# the drags; each late frame gets a line saying when the program sent it to the X server and
# when the watcher saw the change. Open CASCADE's own viewer (zd_v3d_orbit) turns the same
# bodies in a window of the same size on the same X server, two ways: like for like, between
# the program's drags (interleaved rounds), with the bodies meshed as the program meshes the
# coarse triangles its moving frames draw (the deflection and angle its frame log notes), so
# that both draw as many triangles; and at the end with the very triangles the program's still
# frame shows (zd_bench_model's BREP file keeps them). The triangles each draws a frame are
# printed beside the ratios (min / median over the rounds and seconds).
# Lines: the program's moving frames draw the solids' edges and the outline of their curved
# triangles for the view beside the faces; the viewer's like-for-like rounds draw the same:
# its face boundaries on (the edges of the same triangulation) and the outline of the curved
# triangles seen from its first view handed to it as one set of segments (zd_v3d_orbit
# "lines"); the segments each draws a frame are printed beside the triangles. With
# ZD_ORBIT_FACES_ONLY=1 the program is set to draw faces alone while the view moves (the
# Display page's "Faces only while the view moves") and the viewer's rounds draw triangles
# only.
#   tools/orbit_real_check.sh [build folder] [spheres|sphere] [count] [quality]
# With ZD_ORBIT_PERF set, perf records the program's threads during the drags into that file
# (call chains by frame pointers, or as ZD_ORBIT_PERF_CALLS says: "dwarf" unwinds through
# libraries built without them, such as Mesa's); its times are the frame log's clock.
# With ZD_ORBIT_KEEP naming a folder, the evidence is copied there before the temporary folder
# goes, whatever the outcome: the frame log, the watch logs (and the watcher's own times in
# looks-N.txt), the per-drag table, the viewer's rounds and the program's log.
# The picture left after the drags must equal what Redraw Screen then draws (the still frame,
# fine triangles and silhouettes). Exit 1 when a frame did not reach the screen in time or it
# does not. The one-minute load average at the start and at the end is printed beside the
# ratios. ZD_ORBIT_OURS_ENV ("NAME=value ...") is set for the program only, not for the viewer
# (to measure a driver setting on one side). Needs Xvfb, xdotool and python3.
set -euo pipefail
source "$(dirname "$0")/../tests/common/real_run.sh" "$@"
KIND="${REAL_ARGS[0]:-spheres}"
COUNT="${REAL_ARGS[1]:-500}"
QUALITY="${REAL_ARGS[2]:-0}"
keep_evidence() {
    [[ -n "${ZD_ORBIT_KEEP:-}" ]] || return 0
    mkdir -p "$ZD_ORBIT_KEEP"
    cp "$R"/frames.txt "$R"/watch-*.txt "$R"/looks-*.txt "$R"/ours.txt "$R"/log.txt "$R"/drags.txt "$R"/v3d-rounds.txt "$R"/moves.txt "$ZD_ORBIT_KEEP"/ 2>/dev/null || true
}
REAL_AT_EXIT+=(keep_evidence)
WIDTH=1280 HEIGHT=1024
read -r _ SOLIDS _ TRIANGLES _ DEFLECTION _ ANGLE < <("$BUILD/zd_bench_model" "$KIND" "$COUNT" "$QUALITY" "$R/model.zd")
echo "model: $SOLIDS solids, $TRIANGLES triangles (deflection $DEFLECTION, angle $ANGLE)"
# The machine's load beside the ratios: the program and the viewer share its cores with
# whatever else runs.
LOAD_START=$(cut -d' ' -f1 /proc/loadavg)
real_xvfb "${WIDTH}x${HEIGHT}x24"
FACES_ONLY="${ZD_ORBIT_FACES_ONLY:-0}"
V3D_LINES=lines
if [[ $FACES_ONLY == 1 ]]; then
    ENVIRON="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
    mkdir -p "$ENVIRON"
    printf '[Display]\nMovingFacesOnly=TRUE\n' >>"$ENVIRON/zdPrefs.ini"
    V3D_LINES=""
    echo "lines: the program's moving frames draw faces alone (MovingFacesOnly), the viewer triangles only"
else
    echo "lines: the program's moving frames draw edges and outlines beside the faces, the viewer" \
        "its face boundaries and the outline of its first view as segments"
fi
export ZD_FRAME_LOG="$R/frames.txt"
if [[ -n "${ZD_ORBIT_OURS_ENV:-}" ]]; then
    echo "the program's own environment: $ZD_ORBIT_OURS_ENV"
    read -r -a OURS_ENV <<<"$ZD_ORBIT_OURS_ENV"
    for setting in "${OURS_ENV[@]}"; do export "${setting?}"; done
    real_program "$R/model.zd"
    for setting in "${OURS_ENV[@]}"; do unset "${setting%%=*}"; done
else
    real_program "$R/model.zd"
fi
# Idle: the window is up and nothing was shown for two seconds.
for i in $(seq 1 120); do
    sleep 1
    [[ -s "$ZD_FRAME_LOG" ]] || continue
    last=$(tail -n 1 "$ZD_FRAME_LOG" | awk '{print $2}')
    now=$(python3 -c 'import time; print(int(time.monotonic() * 1e6))')
    (( now - last > 2000000 )) && break
done
real_sync 120
X key ctrl+f                                              # Zoom All
X mousemove 317 405 click 1                               # the view palette's shaded cell
real_wait_stable 0 0 0 0 1000 60                          # the finer meshes shown
# A pointer move every ZD_ORBIT_STEP_MS (8 ms: a usual mouse reports at 125 Hz). xdotool itself
# takes a little time a move (more on a busy machine), so the moves actually sent are timed,
# each drag's sleep between moves is the pacing less the time a move took beyond its sleep in
# the drag before, and the rate kept is printed.
STEP_MS="${ZD_ORBIT_STEP_MS:-8}"
STEP="$(awk "BEGIN{print $STEP_MS / 1000}")"
# Each drag lasts two seconds whatever the pacing, the pointer going 0.2 pixels a millisecond.
MOVES=$(awk "BEGIN{printf \"%d\", 2000 / $STEP_MS}")
STEP_SLEEP="$STEP"
# The model window's middle: the frame is maximised, the document window fills its client.
CX=$((WIDTH / 2)) CY=$((HEIGHT / 2))
WX=$((CX - 200)) WY=$((CY - 150))
PERF=""
if [[ -n "${ZD_ORBIT_PERF:-}" ]]; then
    perf record -q -F 499 --call-graph "${ZD_ORBIT_PERF_CALLS:-fp}" -k mono -p "$(cat "$R/pid")" -o "$ZD_ORBIT_PERF" 2>/dev/null &
    PERF=$!
fi
for drag in $(seq 1 "${ZD_ORBIT_DRAGS:-10}"); do
    "$BUILD/zd_frame_watch" "$R/watch-$drag.txt" 3.5 "$WX" "$WY" 400 300 2>"$R/looks-$drag.txt" &
    WATCH=$!
    sleep 0.3
    steps=(keydown alt mousemove "$CX" "$CY" mousedown 3)
    for i in $(seq 1 "$MOVES"); do
        # t: the move's time into the drag (ms), as the moves of a 20 ms pacing went.
        t=$(( i * STEP_MS ))
        steps+=(sleep "$STEP_SLEEP" mousemove $((CX + (t / 5) % 200 - 100)) $((CY + (drag % 3) * t / 200)))
    done
    steps+=(mouseup 3 keyup alt)
    # The moves' start and end on the frame log's clock: the moving frames after the last move
    # (but the redraw after the button is let go) would be frames queued behind the events.
    moves_start=$(python3 -c 'import time; print(int(time.monotonic() * 1e6))')
    xdotool "${steps[@]}"
    moves_end=$(python3 -c 'import time; print(int(time.monotonic() * 1e6))')
    echo "$drag $moves_start $moves_end $MOVES" >>"$R/moves.txt"
    # The next drag's sleep: the pacing less what a move took beyond this drag's sleep.
    STEP_SLEEP=$(awk "BEGIN{s = $STEP - (($moves_end - $moves_start) / 1e6 / $MOVES - $STEP_SLEEP); printf \"%.5f\", s < 0 ? 0 : s}")
    wait "$WATCH"
    xdotool key Escape; sleep 0.5
    # The round of the viewer on as many triangles, from the second drag on (the first makes
    # the coarse meshes while it draws).
    coarse=$(grep '^coarse ' "$ZD_FRAME_LOG" | tail -n 1 || true)
    if (( drag > 1 )) && [[ -n "$coarse" ]]; then
        read -r _ _ C_DEFLECTION C_ANGLE <<<"$coarse"
        "$BUILD/zd_v3d_orbit" "$R/model.zd.brep" "$C_DEFLECTION" "$C_ANGLE" "$WIDTH" "$HEIGHT" 3 \
            remesh $V3D_LINES | tail -n 1 | sed "s/^/round $drag /" >>"$R/v3d-rounds.txt"
        sleep 1  # the program's window drawn again where the viewer's was
    fi
done
if [[ -n "$PERF" ]]; then
    kill -INT "$PERF" 2>/dev/null || true
    wait "$PERF" || true
fi
# The picture left after the drags is the still one: Redraw Screen draws it again alike.
after_drags=$(grep '^frame ' "$ZD_FRAME_LOG" | tail -n 1 | awk '{print $3}')
frames_before=$(grep -c '^frame ' "$ZD_FRAME_LOG")
xdotool key ctrl+r; sleep 3
redrawn=$(grep '^frame ' "$ZD_FRAME_LOG" | tail -n 1 | awk '{print $3}')
STILL_OK=1
if (( $(grep -c '^frame ' "$ZD_FRAME_LOG") == frames_before )); then
    echo "still: Redraw Screen drew no frame"
elif [[ "$redrawn" == "$after_drags" ]]; then
    echo "still: the picture after the drags equals its redraw"
else
    echo "still: the picture after the drags differs from its redraw"
    STILL_OK=0
fi
kill -TERM "$(cat "$R/pid")" 2>/dev/null || true
python3 - "$R" "$TRIANGLES" <<'PY' >"$R/ours.txt"
import statistics, sys, glob
folder = sys.argv[1]
# "frame TIME HASH": a frame with the picture of the frame before it changes nothing on screen.
frames, presents, last_hash = [], [], None
# "readback TIME WAIT COPY": the wait for a frame's drawing to end and its copy into the window.
readbacks = []
for l in open(folder + "/frames.txt"):
    if l.startswith("readback "):
        fields = l.split()
        readbacks.append((int(fields[1]), float(fields[2]), float(fields[3])))
    if l.startswith("frame "):
        fields = l.split()
        t, h = fields[1], fields[2]
        frames.append((int(t), h != last_hash, int(fields[3]) if len(fields) > 3 else 0,
                       int(fields[4]) if len(fields) > 4 else 0))
        last_hash = h
    elif l.startswith("present "):
        presents.append(int(l.split()[1]))
def after(times, t):
    return next((f"{(x - t) / 1000:.1f}" for x in times if x >= t), "none")
late_total = drawn_total = same_total = sent_late = queued_total = 0
# "drag START END MOVES": when xdotool began and ended the drag's moves.
moves = {}
try:
    for l in open(folder + "/moves.txt"):
        d, a, b, n = (int(x) for x in l.split())
        moves[d] = (a, b, n)
except FileNotFoundError:
    pass
fps = []
per_drag = {}
drag_frames = {}
gaps_all = []
moving_triangles = []
moving_segments = []
# In the order of the drags (watch-10 after watch-9).
for name in sorted(glob.glob(folder + "/watch-*.txt"),
                   key=lambda n: int(n.rsplit("-", 1)[1].split(".")[0])):
    drag = int(name.rsplit("-", 1)[1].split(".")[0])
    lines = open(name).read().splitlines()
    start, end = (int(x) for x in lines[0].split()[1:3])
    # A change: when the watcher saw it, and the earliest it can have happened.
    seen = [[int(x) for x in l.split()] for l in lines[1:]]
    changes = [c[0] for c in seen]
    earliest = {c[0]: c[1] for c in seen}
    drawn = [(f, new) for f, new, _, _ in frames if start <= f <= end]
    # The triangles and segments of the moving frames (not the redraw after the drag).
    moving_triangles.extend(n for f, _, n, _ in frames if start <= f <= end)
    moving_segments.extend(n for f, _, _, n in frames if start <= f <= end)
    if moving_triangles and drawn:
        moving_triangles.pop()
        moving_segments.pop()
    if len(drawn) < 2:
        print(f"drag {drag}: {len(drawn)} frames drawn")
        continue
    gaps = [b[0] - a[0] for a, b in zip(drawn, drawn[1:])]
    gaps_all.extend(gaps)
    frame_time = statistics.median(gaps)
    late = same = 0
    # The last frame is the redraw after the button is let go (with the silhouettes the drag
    # left out), which may take longer than the drag's frames.
    for i, (f, new) in enumerate(drawn[:-1]):
        if not new:
            same += 1
        elif not any(f <= c <= f + frame_time for c in changes):
            late += 1
            # Whose wait it was: the program hands the frame to the X server ("present") and
            # the watcher sees the screen change; the change cannot be earlier than the asking
            # of the watcher's look before it, and the program's next frame follows.
            sent = next((p for p in presents if p >= f), None)
            if sent is None or sent - f > frame_time:
                sent_late += 1
            seen_at = next((c for c in changes if c >= f), None)
            print(f"late: drag {drag} frame {i + 1} of {len(drawn)}, {(f - start) / 1000:.1f} ms "
                  f"into the watch: sent to the X server +{after(presents, f)} ms, seen on the "
                  f"screen +{after(changes, f)} ms (not before "
                  f"{(earliest[seen_at] - f) / 1000 if seen_at else 0:+.1f} ms), next frame "
                  f"+{(drawn[i + 1][0] - f) / 1000:.1f} ms")
    # Frames queued behind the events: moving frames begun after the last move was sent
    # (the redraw after the button is let go is the drawn list's last).
    queued = 0
    if drag in moves:
        queued = sum(1 for f, _ in drawn[:-1] if f > moves[drag][1])
        queued_total += queued
    same_total += same
    late_total += late
    drawn_total += len(drawn)
    fps.append((len(drawn) - 1) / ((drawn[-1][0] - drawn[0][0]) / 1e6))
    per_drag[drag] = fps[-1]
    drag_frames[drag] = len(drawn)
    print(f"drag {drag}: {len(drawn)} frames ({same} as the one before), frame time "
          f"{frame_time / 1000:.1f} ms, {len(changes)} screen changes, {late} frames not shown "
          f"within a frame time, {queued} begun after the last move")
fps.sort()
with open(folder + "/drags.txt", "w") as out:
    for drag, f in sorted(per_drag.items()):
        out.write(f"{drag} {f:.3f} {drag_frames[drag]}\n")
tri = sorted(moving_triangles) or [0]
# The triangles of the meshes a frame draws, back faces of closed solids included (OpenGL
# culls them, or the moving frame leaves out before OpenGL those that surely face away), as
# the viewer's count holds its culled ones.
print(f"ours triangles a moving frame (their meshes', back faces included): min {tri[0]} "
      f"median {int(statistics.median(tri))}")
seg = sorted(moving_segments) or [0]
print(f"ours line segments a moving frame: min {seg[0]} median {int(statistics.median(seg))}")
if moves:
    # The pacing actually kept: xdotool's time a move, over the drags compared with the viewer
    # (the second on; the first sets the sleep that makes up for xdotool's own time).
    kept = [m for d, m in moves.items() if d > 1] or list(moves.values())
    sent = sum(b - a for a, b, _ in kept) / sum(n for _, _, n in kept) / 1000
    print(f"moves: {sum(n for _, _, n in moves.values())} sent, one every {sent:.2f} ms on "
          f"average from the second drag on ({1000 / sent:.0f} a second); {queued_total} moving "
          f"frames begun after their drag's last move")
# Where a moving frame's time goes after its drawing calls: the wait for OpenGL to end the
# drawing, the copy of the picture into the window, and its hand-over to the X server (from the
# frame's end to its "present").
watched = [(int(l.split()[1]), int(l.split()[2])) for n in glob.glob(folder + "/watch-*.txt")
           for l in open(n).read().splitlines()[:1]]
inside = lambda t: any(a <= t <= b for a, b in watched)
waits = sorted(w for t, w, _ in readbacks if inside(t))
copies = sorted(c for t, _, c in readbacks if inside(t))
hand = sorted((next((p for p in presents if p >= f), f) - f) / 1000.0
              for f, _, _, _ in frames if inside(f))
if waits:
    print(f"ours moving frame, median ms: drawing ended {statistics.median(waits) / 1000:.1f}, "
          f"copied into the window {statistics.median(copies) / 1000:.1f}, handed to the X server "
          f"{statistics.median(hand):.1f}; frame time {statistics.median(gaps_all) / 1000:.1f}")
print(f"ours fps_min {fps[0]:.2f} fps_median {statistics.median(fps):.2f} "
      f"frames {drawn_total} late {late_total} unchanged {same_total} "
      f"sent_late {sent_late}")
PY
cat "$R/ours.txt"
# The program draws a frame for each pointer move, the viewer in a free loop: a move every
# ZD_ORBIT_STEP_MS bounds the program's rate, not the viewer's.
KEPT_MS=$(awk '/^moves:/ {print $6}' "$R/ours.txt")
KEPT_MS="${KEPT_MS:-$STEP_MS}"
echo "ours is paced by the pointer: at most $(awk "BEGIN{printf \"%.0f\", 1000 / $KEPT_MS}") fps (a move every $STEP_MS ms asked, $KEPT_MS ms kept); the viewer turns in a free loop"
read -r _ V3D_TRIANGLES _ V3D_MIN _ V3D_MEDIAN _ V3D_SEGMENTS _ V3D_FRAMES < <("$BUILD/zd_v3d_orbit" "$R/model.zd.brep" \
    "$DEFLECTION" "$ANGLE" "$WIDTH" "$HEIGHT" 10 $V3D_LINES | tail -n 1 | cut -d' ' -f2-)
echo "v3d on the still frame's triangles: $V3D_TRIANGLES triangles, $V3D_SEGMENTS segments, fps_min $V3D_MIN fps_median $V3D_MEDIAN ($V3D_FRAMES frames)"
# Like for like: each drag beside the viewer's round after it on the coarse triangles.
python3 - "$R/drags.txt" "$R/v3d-rounds.txt" <<'PY' || true
import statistics, sys
ours = {l.split()[0]: l.split()[1:] for l in open(sys.argv[1])}
rounds = [l.split() for l in open(sys.argv[2])] if __import__("os").path.exists(sys.argv[2]) else []
ratios, tris, segs = [], [], []
ours_frames = v3d_frames = 0
for r in rounds:
    # "round N v3d triangles T fps_min A fps_median B segments S frames F"
    drag, triangles, median = r[1], int(r[4]), float(r[8])
    tris.append(triangles)
    segs.append(int(r[10]) if len(r) > 10 else 0)
    if drag in ours and median > 0:
        ratios.append(float(ours[drag][0]) / median)
        ours_frames += int(ours[drag][1])
        v3d_frames += int(r[12]) if len(r) > 12 else 0
if ratios:
    ratios.sort()
    print(f"v3d on the coarse triangles (as many as ours draws moving): {statistics.median(tris):.0f} "
          f"triangles and {statistics.median(segs):.0f} segments, {len(ratios)} interleaved rounds; "
          f"frames: ours {ours_frames} in those drags, v3d {v3d_frames} in its rounds")
    print(f"ratio like for like (ours / v3d, same triangles): min {ratios[0]:.2f} "
          f"median {statistics.median(ratios):.2f}")
else:
    print("v3d on the coarse triangles: no round (the program noted no coarse meshes)")
PY
echo "load (one-minute average): $LOAD_START at the start, $(cut -d' ' -f1 /proc/loadavg) at the end"
python3 - "$R/ours.txt" "$V3D_MIN" "$V3D_MEDIAN" <<'PY'
import sys
last = open(sys.argv[1]).read().strip().splitlines()[-1].split()
ours_min, ours_median, late = float(last[2]), float(last[4]), int(last[8])
print(f"ratio (ours moving / v3d on the still triangles): min {ours_min / float(sys.argv[2]):.2f} "
      f"median {ours_median / float(sys.argv[3]):.2f}")
sys.exit(1 if late else 0)
PY
(( STILL_OK ))
