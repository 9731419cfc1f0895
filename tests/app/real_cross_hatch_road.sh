#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a rectangle of four lines (the document the
# headless road writes, with its screen points, "road: ..."): Ctrl+F, a box around the
# rectangle, Pen > Hatch Dialog from the menu bar (a click on the Pen title, Up twice to the item
# above Hatch Now, Return) shows the Cross Hatch palette; real clicks on the category "Building
# and other materials" and the pattern "Brick, masonry", 45 typed over the rotation and a click
# on Apply hatch the rectangle; the screen is grabbed, then Ctrl+Z takes the hatch away. The
# lines inside the rectangle must be there after Apply and gone after Ctrl+Z; the headless run
# of the same road (CrossHatchRoad in test_app) then compares its frame with the grab over the
# model window and its palette's preview with the real palette's.
#   tests/app/real_cross_hatch_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'CrossHatchRoad.*' ZD_CROSS_HATCH_DOC_OUT="$OUT/rectangle.zd" >"$R/headless.txt"
[[ -s "$OUT/rectangle.zd" ]] || real_fail "the headless run wrote no document"
at() { grep "^road: $1" "$R/headless.txt" | head -1 | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-; }
read -r AX AY <<<"$(at "the box's first corner")"
read -r BX BY <<<"$(at "the box's second corner")"
read -r CX CY <<<"$(at "the second category")"
read -r PX PY <<<"$(at "the second pattern")"
read -r FX FY <<<"$(at "the rotation field")"
read -r KX KY <<<"$(at "the Apply button")"
[[ -n "$AX" && -n "$BX" && -n "$CX" && -n "$PX" && -n "$FX" && -n "$KX" ]] ||
    real_fail "the headless road gave no points"
real_xvfb 1280x1024x24
real_program "$OUT/rectangle.zd"
real_ready
X key ctrl+f                                   # Zoom All
X mousemove $((AX - 2)) "$AY"
X mousemove "$AX" "$AY" mousedown 1
X mousemove $(((AX + BX) / 2)) $(((AY + BY) / 2))
X mousemove "$BX" "$BY"
X mouseup 1                                    # the box around the rectangle
X mousemove 219 31 click 1                     # the Pen title of the menu bar
X key Up
X key Up
X key Return                                   # Hatch Dialog...
real_wait_window '^Cross Hatch - Selection$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
PALETTE=("$X" "$Y" "$WIDTH" "$HEIGHT")
echo "palette at $X $Y size $WIDTH x $HEIGHT"
X mousemove $((X + CX)) $((Y + CY)) click 1     # Building and other materials
X mousemove $((X + PX)) $((Y + PY)) click 1     # Brick, masonry
X mousemove $((X + FX)) $((Y + FY)) click 1     # the rotation field
X key End
for _ in 1 2 3 4 5 6 7 8; do X key BackSpace; done
X type 45
X mousemove $((X + KX)) $((Y + KY)) click 1     # Apply
X mousemove 1000 900
real_grab "$OUT/cross_hatch_real.png"
X key ctrl+z
real_grab "$OUT/cross_hatch_undone_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
PYTHONPATH=tools python3 - "$OUT" "$AX" "$AY" "$BX" "$BY" "${PALETTE[@]}" <<'PY' ||
import sys
from png_rows import read_rows
out, ax, ay, bx, by, px, py, pw, ph = sys.argv[1], *map(int, sys.argv[2:10])
def palette(x, y):
    # The palette's window with its caption, which lies over the rectangle.
    return px - 4 <= x <= px + pw + 4 and py - 30 <= y <= py + ph + 4
def crossings(path):
    # Runs of the black pen or the highlight's red along every fourth row inside the rectangle,
    # beside the palette.
    rows, bpp = read_rows(path)
    def ink(x, y):
        R, G, B = rows[y][x * bpp], rows[y][x * bpp + 1], rows[y][x * bpp + 2]
        return max(R, G, B) <= 60 or (R >= 195 and G <= 60 and B <= 60)
    n = 0
    # The box reaches 0.2 beyond the rectangle: 45 pixels in stays clear of its sides.
    for y in range(min(ay, by) + 45, max(ay, by) - 45, 4):
        for x in range(min(ax, bx) + 45, max(ax, bx) - 45):
            if not palette(x, y):
                n += 1 if ink(x, y) and not ink(x - 1, y) else 0
    return n
applied, undone = (crossings(f'{out}/{k}.png') for k in ('cross_hatch_real', 'cross_hatch_undone_real'))
print('lines crossed', applied, undone)
if applied <= 50:
    sys.exit('no hatch lines after Apply')
if undone > applied * 0.02:  # the work plane's axes cross a few rows
    sys.exit('Ctrl+Z left hatch lines')
PY
    real_fail "the hatch lines on the screen do not follow Apply and Ctrl+Z"
real_twin test_app 'CrossHatchRoad.*' ZD_CROSS_HATCH_REAL_GRAB="$OUT/cross_hatch_real.png" \
    ZD_CROSS_HATCH_REAL_PALETTE="${PALETTE[*]}"
real_done "the Cross Hatch palette, reached from the menu bar and clicked for real, hatches the selected rectangle at 45 degrees, Ctrl+Z takes it away, and the screen and the preview match the headless road"
