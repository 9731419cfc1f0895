#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080): the text tools' road through real pointer and key
# events (xdotool), the one TextToolsRoad in test_app takes headless: the Tools palette's Text
# cell held and Horizontal chosen on its pop-out, a click, "Zandor", Enter, "cad" and Escape;
# the Select cell and Escape (grab 1, the typed lines); a box around both lines, Text > Size >
# 48 Point and Text > Style > Bold through the keyboard, Escape (grab 2); Ctrl+Z twice and
# Escape (grab 3, which must be the first picture again); Text > Font > the palette item opens
# the text font palette (a screen grab, screen.png); Escape, the Solids palette's Extrude along
# the normal, 2 typed and a click on the first text make a solid (grab 4); File > Save As,
# Close, New and Open bring it back (grab 5). The headless road then checks the saved
# document's texts and solid, and compares its pictures with grabs 1 and 2 over the drawing
# area; the screen points are those it prints ("road: ...").
#   tests/app/real_text_tools_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The window's picture as the screen shows it now, as grab-N.png.
grab() {
    "$BUILD/zd_window_probe" "Zandor v8" "$OUT/grab-$1.png" 0 --grab ||
        real_fail "no picture of the window for grab $1"
}
# How many pixels of the rectangle x y w h differ between two grabs.
changed_pixels() {
    PYTHONPATH="$REAL_ROOT/tools" python3 - "$@" <<'PY'
import sys
from png_rows import read_rows
(a, bpp), (b, bpp2) = read_rows(sys.argv[1]), read_rows(sys.argv[2])
x, y, w, h = map(int, sys.argv[3:7])
n = 0
for r in range(y, y + h):
    for c in range(x, x + w):
        n += a[r][c * bpp:c * bpp + 3] != b[r][c * bpp2:c * bpp2 + 3]
print(n)
PY
}
DOC="$OUT/texts.zd"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 600
real_ready
# The Text cell held, Horizontal on its pop-out.
X mousemove 15 252 mousedown 1
real_wait_change 40 238 120 30
X mousemove 46 252
X mousemove 47 252 mouseup 1
# Two lines typed in place.
X mousemove 420 379
X mousemove 424 383 click 1
X type --delay 60 Zandor
X key Return
X type --delay 60 cad
X key Escape
X mousemove 724 583
# The Select tool; Escape lets the last text go.
X mousemove 15 84 click 1
X mousemove 724 584
X key Escape
X mousemove 724 583
grab 1                                                 # 1: the typed lines
# A box around both lines.
X mousemove 404 323 mousedown 1
X mousemove 500 360
X mousemove 600 400
X mousemove 684 443 mouseup 1
X mousemove 724 583
# Text > Size > 48 Point (the ninth size), Text > Style > Bold.
X key alt+t
X key Down
X key Right
for _ in 1 2 3 4 5 6 7 8; do X key Down; done
X key Return
X key alt+t
X key Down
X key Down
X key Right
X key Down
X key Return
X key Escape
X mousemove 725 583
grab 2                                                 # 2: larger, bold
X key ctrl+z
X key ctrl+z
X key Escape
X mousemove 724 583
grab 3                                                 # 3: the first picture again
# Text > Font > the palette item, the font list's first item.
X key alt+t
X key Right
X key Return
real_grab "$OUT/screen.png"
# Back in the drawing window: the Solids palette, the Profiles cell held and Extrude chosen.
X mousemove 724 583 click 1
X key Escape
real_solids_palette
X mousemove 55 108 mousedown 1
real_wait_change 75 95 120 30
X mousemove 114 108
X mousemove 115 108 mouseup 1
# The method field: along the normal; the length 2; the first text.
X mousemove 185 63 click 1
X key Down
X key Return
X key 2
X key Return
X mousemove 494 362
X mousemove 498 366 click 1
X mousemove 798 566
grab 4                                                 # 4: the text extruded
X key Escape
# File > Save As, Close, New, then Open of the saved document.
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$DOC"
XD key Return
real_sync
real_wait_file "$DOC"
X key alt+f
X key c
X key alt+f
X key n
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$DOC"
XD key Return
real_sync
X mousemove 798 567
grab 5                                                 # 5: opened again
real_probe_end n
# The drawing area right of the palettes: the undo gave the first picture back.
off=$(changed_pixels "$OUT/grab-1.png" "$OUT/grab-3.png" 300 100 1580 900)
echo "$off pixels of the drawing area differ between the typed and the undone lines"
((off <= 20)) || real_fail "the undone lines do not look as typed ($off pixels differ)"
real_twin test_app 'TextToolsRoad.REAL_TheRealRunsDocumentHoldsItsTextsAndTheSolid' ZD_TEXT_TOOLS_REAL_DOC="$DOC"
real_twin test_app 'TextToolsRoad.TypedTextsAreStyledUndoneExtrudedAndSaved' \
    ZD_TEXT_TOOLS_REAL_TYPED="$OUT/grab-1.png" ZD_TEXT_TOOLS_REAL_STYLED="$OUT/grab-2.png"
real_done "two typed lines, styled, undone, extruded and saved by real input, as the headless road draws and keeps them"
