#!/bin/bash
# The real program under Xvfb: a block minus a cylinder drawn through real pointer and key
# events (xdotool), saved with File > Save As, closed and opened again with File > Open. The
# open says that the Boolean's two hidden inputs were not kept (grab open_note.png, OK). Save is
# for changed documents, so a line is drawn; the first Ctrl+S over the file then asks (grab
# save_question.png, OK), the next one after another line does not (grab second_save.png); the
# next open says nothing (grab reopened.png). Then File > Open of the same file while the
# window shows the model: a window of its own, no save question (grab second_window.png);
# File > Open of a file that is not a document: the reader's message (grab not_a_document.png)
# and the windows as they were (grab after_failed_open.png).
# The file sizes after each save and the log's lines of the opens are printed.
# Arguments: the folder for the grabs (default: a new one). BUILD (default build/) is the build
# folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_inch_per_pixel  # the view its screen points were laid out in
real_xvfb 1920x1080x24
REAL_PROBE_LOG="$OUT/probe.txt" real_probe "$OUT/closing.png" 200
sleep 10  # the program is up and waiting in its main loop
REAL_STEP=0.4
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; sleep 0.4; }
HOLD() { sleep 0.6; X mousemove "$1" "$2"; X mousedown 1; sleep 0.5; X mousemove $(($3 - 1)) "$4"; X mousemove "$3" "$4"; X mouseup 1; sleep 0.4; }
GRAB() { X mousemove 1500 900; sleep 1; real_env "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
SCREEN() { sleep 1; real_grab "$1"; }
STEP() { X key Escape; C 15 84; X key Escape; X mousemove 1500 900; }
VIEW() { X mousemove 900 500; X key "$1"; for ((i = 0; i < ${2:-0}; ++i)); do X key bracketright; done; }
DOC="$OUT/boolean.zd"
# Window > Solids; the iso view, five zooms, shaded; a block by its corners, a cylinder by its
# axis through it; both selected, Subtract.
real_solids_palette; sleep 1
VIEW f 5
C 315 403
STEP
C 55 84
C 952 549; C 1145 549; C 1145 437
STEP
HOLD 55 84 175 84
C 855 437; C 1242 661
STEP
C 15 84
C 1048 437
X keydown shift; C 1193 577; X keyup shift
HOLD 55 132 115 132
STEP
GRAB "$OUT/subtracted.png"
# File > Save As, Close.
X key alt+f; X key a; sleep 2
xdotool type --delay 30 "$DOC"; sleep 0.5; X key Return; sleep 2
echo "saved after the Subtract: $(stat -c %s "$DOC") bytes"
X key alt+f; X key c; sleep 2
# File > Open: the note on the hidden inputs, then OK.
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$DOC"; sleep 0.5; X key Return; sleep 3
SCREEN "$OUT/open_note.png"
X key Return; sleep 1
GRAB "$OUT/opened.png"
# An edit (a line from the Tools palette), then Ctrl+S: the first save over the file asks; OK.
C 15 108
C 600 700; C 800 760
X key Escape
STEP
X mousemove 900 500; X key ctrl+s; sleep 2
SCREEN "$OUT/save_question.png"
X key Return; sleep 2
echo "saved again after the open and a line: $(stat -c %s "$DOC") bytes"
# Another line and Ctrl+S: no question now.
C 15 108
C 600 800; C 800 860
X key Escape
STEP
X mousemove 900 500; X key ctrl+s; sleep 2
SCREEN "$OUT/second_save.png"
echo "saved once more: $(stat -c %s "$DOC") bytes"
# Close and open again: nothing to say.
X key alt+f; X key c; sleep 2
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$DOC"; sleep 0.5; X key Return; sleep 3
SCREEN "$OUT/reopened_screen.png"
GRAB "$OUT/reopened.png"
# The window shows the model: File > Open of the file again comes in a window of its own.
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$DOC"; sleep 0.5; X key Return; sleep 3
SCREEN "$OUT/second_window.png"
# A file that is not a document: the reader says why; the windows stay as they were.
head -c 3000 /dev/urandom > "$OUT/random.zd"
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/random.zd"; sleep 0.5; X key Return; sleep 3
SCREEN "$OUT/not_a_document.png"
X key Return; sleep 1
SCREEN "$OUT/after_failed_open.png"
echo "road done after $SECONDS s"
wait $PROBE
STATUS=$?
echo "probe rc $STATUS"
log=$(find "$REAL_ENV" -name AppLog.log | head -1)
grep -E "feature history|Damaged|Opened|not a native|Not a native" "$log" | sed 's/^/log: /'
real_closed_cleanly || STATUS=1
echo "grabs in $OUT"
exit "$STATUS"
