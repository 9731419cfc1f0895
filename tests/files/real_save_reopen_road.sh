#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): a block minus a cylinder drawn through real pointer
# and key events (xdotool), saved with File > Save As, closed and opened again with File > Open.
# The open says nothing (the Boolean's used-up inputs were not written). Save is for changed
# documents, so a line is drawn; Ctrl+S writes the file without a question, and again after
# another line; the next open says nothing. Then File > Open of the same
# file while the window shows the model: a window of its own, no save question; File > Open of
# a file that is not a document: the reader's message, and the screen as it was before.
#   tests/files/real_save_reopen_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its screen points were laid out in
real_xvfb 1920x1080x24
REAL_PROBE_LOG="$OUT/probe.txt" real_probe "$OUT/closing.png" 600
real_ready
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
# A palette's cell held until its pop-out opens, released over the item.
HOLD() {
    X mousemove "$1" "$2" mousedown 1
    real_wait_change $(($1 + 25)) $(($2 - 12)) 200 24
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
GRAB() { X mousemove 1500 900; real_env "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
STEP() { X key Escape; C 15 84; X key Escape; X mousemove 1500 900; }
VIEW() { X mousemove 900 500; X key "$1"; for ((i = 0; i < ${2:-0}; ++i)); do X key bracketright; done; }
BOX='^Zandor$'  # the program's message boxes
no_box() {  # no message box is up after the step just taken
    ! xdotool search --onlyvisible --name "$BOX" >/dev/null 2>&1 || real_fail "$1"
}
open_file() {  # File > Open of the file, through the companion's dialog
    X key alt+f
    XN key o
    real_file_dialog
    XD type --delay 30 "$1"
    XD key Return
    real_sync
}
size() { stat -c %s "$DOC"; }
sum() { cksum <"$DOC"; }
DOC="$OUT/boolean.zd"
# Window > Solids; the iso view, five zooms, shaded; a block by its corners, a cylinder by its
# axis through it; both selected, Subtract.
real_solids_palette
real_wait_window '^Solids$'
VIEW f 5
C 315 403
STEP
C 55 84
C 952 549
C 1145 549
C 1145 437
STEP
HOLD 55 84 175 84
C 855 437
C 1242 661
STEP
C 15 84
C 1048 437
X keydown shift
C 1193 577
X keyup shift
HOLD 55 132 115 132
STEP
GRAB "$OUT/subtracted.png"
# File > Save As, Close.
X key alt+f
XN key a
real_file_dialog
XD type --delay 30 "$DOC"
XD key Return
real_sync
real_wait_file "$DOC"
echo "saved after the Subtract: $(size) bytes"
X key alt+f
X key c
# File > Open: no box.
open_file "$DOC"
no_box "the open of the saved Boolean said something"
GRAB "$OUT/opened.png"
# An edit (a line from the Tools palette), then Ctrl+S: written without a question.
C 15 108
C 600 700
C 800 760
X key Escape
STEP
before=$(sum)
X mousemove 900 500
X key ctrl+s
real_sync
no_box "the first Ctrl+S after the open asked something"
after=$(sum)
echo "saved again after the open and a line: $(size) bytes"
[[ "$after" != "$before" ]] || real_fail "the first Ctrl+S after the open did not write the file"
# Another line and Ctrl+S: no question either.
C 15 108
C 600 800
C 800 860
X key Escape
STEP
before=$after
X mousemove 900 500
X key ctrl+s
no_box "the second Ctrl+S asked again"
after=$(sum)
echo "saved once more: $(size) bytes"
[[ "$after" != "$before" ]] || real_fail "the second Ctrl+S did not write the file"
real_grab "$OUT/second_save.png"
# Close and open again: nothing to say.
X key alt+f
X key c
open_file "$DOC"
no_box "the open of the document saved by the program said something"
GRAB "$OUT/reopened.png"
# The window shows the model: File > Open of the file again comes in a window of its own, with
# no save question.
open_file "$DOC"
no_box "the second open of the shown document asked something"
real_grab "$OUT/second_window.png"
# A file that is not a document: the reader says why in a box captioned with the program's
# name; the screen stays as it was.
# The same bytes every run (a seeded sequence): bytes from /dev/urandom now and then began one
# of the header's six lines with the mark of a counted text, and a file whose header cannot even
# be read is refused before the reader, in a box of its own captioned "Open".
python3 -c 'import random, sys; r = random.Random(3000)
sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(3000)))' >"$OUT/random.zd"
open_file "$OUT/random.zd"
real_wait_window '^Zandor$'
real_grab "$OUT/not_a_document.png"
X key Return
real_wait_gone '^Zandor$'
real_grab "$OUT/after_failed_open.png"
# The screen before and after, less the status bar's free-memory figures.
same_screen=0
PYTHONPATH=tools python3 - "$OUT/second_window.png" "$OUT/after_failed_open.png" <<'PY' || same_screen=$?
import sys
from png_rows import read_rows
(a, p), (b, q) = read_rows(sys.argv[1]), read_rows(sys.argv[2])
assert p == q
off = [(x, y) for y in range(len(a)) if a[y] != b[y] for x in range(len(a[y]) // p)
       if not (x < 120 and y >= 1050) and a[y][x * p:x * p + 3] != b[y][x * p:x * p + 3]]
if off:
    xs, ys = [x for x, _ in off], [y for _, y in off]
    print(f"after the failed open {len(off)} pixels differ, over {min(xs)}..{max(xs)} x {min(ys)}..{max(ys)}")
sys.exit(1 if off else 0)
PY
real_probe_end n
real_closed_cleanly
((same_screen == 0)) || real_fail "the screen after the failed open is not the one before it"
log=$(find "$REAL_ENV" -name AppLog.log | head -1)
grep -E "feature history|Damaged|Opened|not a native|Not a native" "$log" | sed 's/^/log: /' || true
real_done "a Boolean's document saved, opened with its note, saved twice by Ctrl+S (asked once), opened again, twice, and a non-document refused"
