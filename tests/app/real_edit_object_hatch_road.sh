#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): a hatch's spacing through the Edit Object palette
# with real pointer and key events (xdotool). A document with a square of four lines around a
# circle (written by the headless road, which also gives the screen points, "road: ...") is
# opened and zoomed (Ctrl+F); a box around the square and Pen > Hatch Now (Alt+N, Up, Return)
# hatch it; a click beside the model clears the selection; a click on one hatch line picks the
# hatch; Window > Edit Object opens the palette on its Geometry tab, 2 is typed over the scale
# of 1 and Apply is clicked; then Ctrl+Z. The screen is grabbed after each step and the lines
# crossed along rows between the circle and the square's corner must halve at scale 2 and come
# back after Ctrl+Z; the headless run of the same road (EditObjectHatchRoad in test_app) then
# compares its frame after Apply with the real grab.
#   tests/app/real_edit_object_hatch_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'EditObjectHatchRoad.*' ZD_EDIT_HATCH_DOC_OUT="$OUT/square_circle.zd" \
    >"$R/headless.txt"
at() { grep "^road: $1" "$R/headless.txt" | head -1 | grep -o 'at [0-9-]* [0-9-]*' | cut -d' ' -f2-; }
read -r AX AY <<<"$(at "the box's first corner")"
read -r BX BY <<<"$(at "the box's second corner")"
read -r EX EY <<<"$(at "the empty place")"
read -r LX LY <<<"$(at "a hatch line")"
read -r FX FY <<<"$(at "the scale field in the palette")"
INK=($(at "the ink's first corner") $(at "the ink's second corner"))
[[ -n "$AX" && -n "$BX" && -n "$EX" && -n "$LX" && -n "$FX" && ${#INK[@]} == 4 ]] ||
    real_fail "the headless road gave no points"
real_xvfb 1280x1024x24
real_program "$OUT/square_circle.zd"
real_ready
X key ctrl+f                                   # Zoom All
X mousemove $((AX - 2)) "$AY"
X mousemove "$AX" "$AY" mousedown 1
X mousemove $(((AX + BX) / 2)) $(((AY + BY) / 2))
X mousemove "$BX" "$BY"
X mouseup 1                                    # the box around the square
X key alt+n                                    # Pen > Hatch Now
X key Up
X key Return
X mousemove $((EX - 2)) "$EY"
X mousemove "$EX" "$EY" click 1                # the selection cleared
X mousemove 1000 900
real_grab "$OUT/edit_hatch_before.png"
X mousemove $((LX - 2)) "$LY"
X mousemove "$LX" "$LY" click 1                # the hatch picked
X mousemove 397 32 click 1                     # Window
X mousemove 410 296 click 1                    # > Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
X mousemove $((X + FX)) $((Y + FY - 2)) click 1  # the scale field
X key End
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do X key BackSpace; done
X type 2
X mousemove $((X + 68)) $((Y + 300)) click 1   # Apply
X mousemove 1000 900
real_grab "$OUT/edit_hatch_applied.png"
X key ctrl+z
real_grab "$OUT/edit_hatch_undone.png"
real_quit n
real_closed_cleanly
PYTHONPATH=tools python3 - "$OUT" "${INK[@]}" <<'PY' ||
import sys
from png_rows import read_rows
out, ax, ay, bx, by = sys.argv[1], *map(int, sys.argv[2:6])
def crossings(path):
    # Runs of the black pen or the highlight's red along every fourth row of the region.
    rows, bpp = read_rows(path)
    def ink(x, y):
        R, G, B = rows[y][x * bpp], rows[y][x * bpp + 1], rows[y][x * bpp + 2]
        return max(R, G, B) <= 60 or (R >= 195 and G <= 60 and B <= 60)
    n = 0
    for y in range(min(ay, by), max(ay, by) + 1, 4):
        for x in range(min(ax, bx) + 1, max(ax, bx) + 1):
            n += 1 if ink(x, y) and not ink(x - 1, y) else 0
    return n
before, applied, undone = (crossings(f'{out}/edit_hatch_{k}.png') for k in ('before', 'applied', 'undone'))
print('lines crossed', before, applied, undone)
if before <= 20:
    sys.exit('no hatch lines before')
if not 0.3 * before < applied < 0.7 * before:
    sys.exit('scale 2 did not spread the lines')
if abs(undone - before) > 0.1 * before:
    sys.exit('Ctrl+Z did not give the first spacing back')
print('the typed scale spreads the hatch lines on the screen and Ctrl+Z takes it back')
PY
    real_fail "the hatch lines on the screen do not follow the scale"
real_twin test_app 'EditObjectHatchRoad.*' \
    ZD_EDIT_HATCH_REAL_GRAB="$OUT/edit_hatch_applied.png"
real_done "a hatch scale typed on the Edit Object palette spreads the lines on the screen, Ctrl+Z gives them back, as headless"
