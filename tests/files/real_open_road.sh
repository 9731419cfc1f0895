#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): a document of a block, a line and a circle is drawn
# through real pointer and key events (xdotool), saved with File > Save As, closed, and opened
# again with File > Open; the window is grabbed before the drawing, after it and after the open.
# The Close ends the drawing tool, and after the open the message line must show the prompt of
# the tool running then, the Select tool, not a phase message of the open: its strip must be the
# one of the grab before the drawing. No text the run asked for may lack its words
# (ZD_REPORT_MISSING_TEXTS lists them).
#   tests/files/real_open_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its screen points were laid out in
real_xvfb 1920x1080x24
: >"$OUT/missing_texts.txt"
ZD_REPORT_MISSING_TEXTS="$OUT/missing_texts.txt" real_probe "$OUT/closing.png" 600
real_ready
C() { X mousemove $(($1 - 3)) $(($2 - 3)); X mousemove "$1" "$2"; X click 1; }
GRAB() { X mousemove 1500 900; real_env "$BUILD"/zd_window_probe "Zandor v8" "$1" 0 --grab; }
# Window > Solids; the iso view, five zooms, shaded; a block by its corners.
real_solids_palette
real_wait_window '^Solids$'
GRAB "$OUT/select.png"
X mousemove 900 500
X key f
for _ in 1 2 3 4 5; do X key bracketright; done
C 315 403
C 55 84
C 758 549
C 1145 549
C 1145 465
# A line and a circle from the Tools palette.
C 15 108
C 600 700
C 800 760
X key Escape
C 15 156
C 685 647
C 733 675
X key Escape
GRAB "$OUT/drawn.png"
# File > Save As, Close, Open.
X key alt+f
XN key a
real_file_dialog
XD type --delay 30 "$OUT/open_road.zd"
XD key Return
real_sync
real_wait_file "$OUT/open_road.zd"
X key alt+f
X key c
X key alt+f
XN key o
real_file_dialog
XD type --delay 30 "$OUT/open_road.zd"
XD key Return
real_sync
GRAB "$OUT/open.png"
real_probe_end n
real_closed_cleanly
# The message line: the strip right of the palettes, under the menu bar, with the Select tool's
# prompt before the drawing and after the open.
PYTHONPATH=tools python3 - "$OUT/select.png" "$OUT/open.png" <<'PY' || real_fail "the message line after the open is not the Select tool's prompt"
import sys
from png_rows import read_rows
(a, bpp), (b, bpp2) = read_rows(sys.argv[1]), read_rows(sys.argv[2])
X0, X1, Y0, Y1 = 90, 900, 50, 74
dark = lambda rows, p: sum(1 for y in range(Y0, Y1) for x in range(X0, X1)
                           if sum(rows[y][x * p:x * p + 3]) < 300)
off = sum(1 for y in range(Y0, Y1) for x in range(X0, X1)
          if a[y][x * bpp:x * bpp + 3] != b[y][x * bpp2:x * bpp2 + 3])
print(f"message line: {dark(a, bpp)} dark pixels before, {dark(b, bpp2)} after, {off} differ")
sys.exit(0 if off == 0 and dark(a, bpp) > 50 else 1)
PY
# Text 49 is only looked for inside other texts (the message line replaces it), never shown.
missing=$(sort -un "$OUT/missing_texts.txt" | grep -vx 49 | tr '\n' ' ' || true)
[[ -z "$missing" ]] || real_fail "texts without words were asked for: $missing"
real_done "a drawn document saved, closed and opened again shows the Select tool's prompt, with no text lacking its words"
