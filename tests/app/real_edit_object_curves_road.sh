#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080, a first view of one inch per pixel): a line's
# Geometry page in the Edit Object palette through real pointer and key events (xdotool). One
# line is drawn with Single Line, Ctrl+A and Window > Edit Object open the palette on the
# line's Geometry tab, 500 is typed over its Length of 300 with the keyboard and Apply is
# clicked; then Ctrl+Z. The screen is grabbed before, after Apply and after Ctrl+Z: the line's
# drawn run along its row (beside the palette) must grow from 300 to 500 units (within 2 %), and
# Ctrl+Z must give the first run back (within 2 pixels).
#   tests/app/real_edit_object_curves_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_inch_per_pixel
real_xvfb 1920x1080x24
real_program
real_ready
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# The Lines cell held until its pop-out opens, Single Line chosen.
X mousemove 15 109 mousedown 1
real_wait_change 40 92 120 40
X mousemove 46 109
X mousemove 47 109 mouseup 1
# Single Line across the lower half of the window.
CLICK 630 678
CLICK 1273 678
X key Escape
X key ctrl+a
X mousemove 1500 900
real_grab "$OUT/curves_before.png"
# Window > Edit Object.
X mousemove 397 32 click 1
X mousemove 410 296 click 1
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
# The Length field (150, 77 of the palette): its text replaced by 500.
X mousemove $((X + 150)) $((Y + 77)) click 1
X key End
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do X key BackSpace; done
X type 500
# Apply (68, 300).
X mousemove $((X + 68)) $((Y + 300)) click 1
X mousemove 1500 900
real_grab "$OUT/curves_applied.png"
X key ctrl+z
real_grab "$OUT/curves_undone.png"
real_quit n
real_closed_cleanly
PYTHONPATH=tools python3 - "$OUT" "$X" "$WIDTH" <<'PY' ||
import sys
from png_rows import read_rows
out, left, width = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def run(name):
    # The drawn (dark or highlighted) pixels of the line's row, outside the palette's columns.
    rows, bpp = read_rows(f'{out}/curves_{name}.png')
    xs = []
    for y in range(676, 681):
        r = rows[y]
        for x in list(range(300, left - 6)) + list(range(left + width + 6, 1900)):
            R, G, B = r[x * bpp], r[x * bpp + 1], r[x * bpp + 2]
            if B < 90 or (R > 150 and B < 120):
                xs.append(x)
    return (min(xs), max(xs)) if xs else None
before, after, undone = run('before'), run('applied'), run('undone')
print('runs', before, after, undone)
if not (before and after and undone):
    sys.exit('the line is not found on its row')
grow = (after[1] - after[0]) / (before[1] - before[0])
if abs(grow - 500 / 300) >= 0.02 * 500 / 300:
    sys.exit(f'the line grew by {grow:.3f}, not 5/3')
if abs(undone[0] - before[0]) > 2 or abs(undone[1] - before[1]) > 2:
    sys.exit('Ctrl+Z did not give it back')
print('the typed length shows on the screen and Ctrl+Z takes it back')
PY
    real_fail "the line's run on the screen does not follow the typed length"
real_done "a length typed on the Edit Object palette's line tab draws the line 5/3 as long, and Ctrl+Z gives it back"
