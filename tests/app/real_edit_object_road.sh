#!/usr/bin/env bash
# The real program under Xvfb: the Edit Object road through real pointer and key events
# (xdotool): two lines with Single Line, Ctrl+A, Window > Edit Object from the menu bar; the
# palette's Object Data tab is clicked and the palette grabbed, then the layer and the colour
# are chosen in its drop-downs with clicks and Apply is clicked; Ctrl+Z and Ctrl+Y. The road
# checks in its grabs that Ctrl+Z gives both lines their black back and Ctrl+Y the red of Apply
# again, and the headless run of the same road compares its palette with the grab
# (EditObjectRoad in test_app). The real program has no "Walls" layer, so it takes "Dimension"
# (a layer every new document has).
#   tests/app/real_edit_object_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel  # the view its headless twin is laid out in
real_xvfb 1920x1080x24
real_program
real_ready
# A picture only for a look (kept with ZD_REAL_KEEP): nothing compares it.
look() { [[ -z "${ZD_REAL_KEEP:-}" ]] || real_grab "$1"; }
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# A cell held until its pop-out opens, the pointer slid to the item and let go there.
CHOOSE() {
    X mousemove "$1" "$2" mousedown 1
    real_wait_change $(($1 + 25)) $(($2 - 12)) 200 24
    X mousemove $(($3 - 1)) "$4"
    X mousemove "$3" "$4" mouseup 1
}
# Single Line: the lower line, then the upper one.
CHOOSE 15 109 47 109
CLICK 630 678
CLICK 1273 678
CLICK 630 420
CLICK 1273 420
X key Escape
X key ctrl+a
# Window > Edit Object.
X mousemove 397 32 click 1
look "$OUT/edit_object_menu_real.png"
X mousemove 410 296 click 1
real_wait_window '^Edit Object$'
PALETTE=$REAL_WID
eval "$(xdotool getwindowgeometry --shell "$PALETTE" | sed 's/^/PALETTE_/')"
PX=$PALETTE_X PY=$PALETTE_Y
echo "palette at $PX $PY size $PALETTE_WIDTH x $PALETTE_HEIGHT"
# Two lines open the palette on their Geometry tab; the Object Data tab beside it is clicked.
X mousemove $((PX + 103)) $((PY + 52)) click 1
xwd -id "$PALETTE" -silent >"$R/palette.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/palette.xwd" "$OUT/edit_object_palette_real.png"
# The layer drop-down (its middle at 137, 165 of the palette) opens its list below it:
# Construction, Dimension, Layer 1; Dimension clicked.
X mousemove $((PX + 137)) $((PY + 165)) click 1
look "$OUT/edit_object_layers_real.png"
X mousemove $((PX + 100)) $((PY + 195)) click 1
# The colour drop-down (137, 123): Black, White, Red ...; Red clicked.
X mousemove $((PX + 137)) $((PY + 123)) click 1
look "$OUT/edit_object_colours_real.png"
X mousemove $((PX + 100)) $((PY + 164)) click 1
# Apply (68, 300).
X mousemove $((PX + 68)) $((PY + 300)) click 1
X mousemove 1500 900
look "$OUT/edit_object_applied_real.png"
X mousemove 46 32 click 1
look "$OUT/edit_object_edit_menu_real.png"
X key Escape
X mousemove 1500 900
X key ctrl+z
real_grab "$OUT/edit_object_undone_real.png"
X key ctrl+y
real_grab "$OUT/edit_object_redone_real.png"
real_quit n
real_closed_cleanly
# Along each line (x 700 to 1200 at y 420 and 678, two rows either side; the palette covers
# x 841 to 1078): after Ctrl+Z, with nothing picked, a row of black and no red; after Ctrl+Y,
# still not picked (picked lines are drawn red two pixels wide), a row of red, their own colour.
PYTHONPATH=tools python3 - "$OUT"/edit_object_{undone,redone}_real.png <<'PY'
import sys
from png_rows import read_rows
def count(rows, bpp, y, red):
    n = 0
    for row in rows[y - 2:y + 3]:
        for x in range(700, 1200):
            r, g, b = row[x * bpp:x * bpp + 3]
            n += (r > 150 and g < 100 and b < 100) if red else max(r, g, b) < 60
    return n
undone, redone = map(read_rows, sys.argv[1:3])
lines = (420, 678)
black = [count(*undone, y, False) for y in lines]
red_undone = [count(*undone, y, True) for y in lines]
red_redone = [count(*redone, y, True) for y in lines]
print('along the upper and the lower line: after Ctrl+Z', black, 'black and', red_undone,
      'red pixels; after Ctrl+Y', red_redone, 'red')
if min(black) < 250 or max(red_undone) > 0:
    sys.exit('Ctrl+Z did not give both lines their black back')
if min(red_redone) < 250:
    sys.exit('Ctrl+Y did not make both lines red again')
PY
real_twin test_app 'EditObjectRoad.*' ZD_EDIT_OBJECT_REAL_GRAB="$OUT/edit_object_palette_real.png"
real_done "the Edit Object palette as headless, and the colour it applied to two lines taken off by Ctrl+Z and back by Ctrl+Y"
