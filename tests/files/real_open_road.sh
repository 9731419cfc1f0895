#!/bin/bash
# The real program under Xvfb: a document of a block, a line and a circle is drawn through real
# pointer and key events (xdotool), saved with File > Save As, closed, and opened again with
# File > Open; the window is grabbed after the open (open.png). The message line must show the
# running tool's prompt again, not a phase message of the open. ZD_REPORT_MISSING_TEXTS lists
# the texts the run asked for that have no words yet (missing_texts.txt, empty when all have).
# Arguments: the folder for the grabs (default: a new one). BUILD (default build/) is the build
# folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its screen points were laid out in
real_xvfb 1920x1080x24
: > "$OUT/missing_texts.txt"
ZD_REPORT_MISSING_TEXTS="$OUT/missing_texts.txt" REAL_PROBE_LOG="$OUT/probe.txt" real_probe "$OUT/closing.png" 80
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
GRAB() { X mousemove 1500 900; sleep 1; real_env "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
# Window > Solids; the iso view, five zooms, shaded; a block by its corners.
real_solids_palette; sleep 1
X mousemove 900 500; X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403
C 55 84
C 758 549; C 1145 549; C 1145 465
# A line and a circle from the Tools palette.
C 15 108
C 600 700; C 800 760
X key Escape
C 15 156
C 685 647; C 733 675
X key Escape
GRAB "$OUT/drawn.png"
# File > Save As, Close, Open.
X key alt+f; X key a; sleep 2
xdotool type --delay 30 "$OUT/open_road.zd"; sleep 0.5; X key Return; sleep 2
X key alt+f; X key c; sleep 2
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/open_road.zd"; sleep 0.5; X key Return; sleep 4
GRAB "$OUT/open.png"
wait $PROBE
STATUS=$?
echo "probe rc $STATUS"
real_closed_cleanly || STATUS=1
echo "texts without words asked for: $(sort -un "$OUT/missing_texts.txt" | tr '\n' ' ')"
echo "grabs in $OUT"
exit "$STATUS"
