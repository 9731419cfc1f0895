#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of two blocks that carry the "Parts
# List" template: Window > Bill of Materials from the menu bar shows the palette, Place BOM
# Table, a click at the table's corner (the point the headless run prints, "road: ...") and
# Return for the BOM Settings dialog's OK place the table, Ctrl+F zooms to it and the screen is
# grabbed; the program is quit without saving and its log ends with the session's close. The
# headless run of the same road then compares its frame with the grab over the model window,
# palettes masked (BomRoad.ThePaletteBuildsTheTableExportsItAndAppliesTheTemplate in test_app).
# Then the palette, dragged by its caption, docked at the left from its caption's context menu
# and collapsed to a strip as the pointer leaves it, comes back to its full size where it
# stands (not at its stored place) with Window > Reset Palette Positions. Hidden, it sees block
# 2 clicked; shown again it has reloaded the template and shows its empty part number; clicks
# on block 1 and on block 2 (the points the headless run prints) then show their parts (ink in
# the Part Number cell, unlike for the two blocks).
#   tests/app/real_bom_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'BomRoad.REAL_WritesTheDocumentOfTheRealRun' ZD_BOM_DOC_OUT="$OUT/parts.zd" >/dev/null
[[ -s "$OUT/parts.zd" ]] || real_fail "the headless run wrote no document"
real_twin test_app 'BomRoad.ThePaletteBuildsTheTableExportsItAndAppliesTheTemplate' >"$R/headless.txt"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\)$/\1 \2/p" "$R/headless.txt" | head -1; }
read -r B1X B1Y <<<"$(point "block 1's edge")"
read -r B2X B2Y <<<"$(point "block 2's edge")"
[[ -n "$B1X" && -n "$B2X" ]] || real_fail "the headless road gave no points"
real_xvfb 1280x1024x24
real_program "$OUT/parts.zd"
real_ready
# Window > Bill of Materials (the entry below Equations).
X mousemove 397 32 click 1
X mousemove 410 350 click 1
real_wait_window '^Bill of Materials$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
real_grab "$OUT/bom_palette_real.png"
# Place BOM Table (button 106, its middle where the headless run prints it), then the corner.
X mousemove $((X + 350)) $((Y + 114)) click 1
X mousemove $((193 - 4)) $((956 - 4))
X mousemove 193 956 click 1
real_wait_window '^BOM Settings$'
X key Return  # the BOM Settings dialog's OK
real_wait_gone '^BOM Settings$'
X key ctrl+f
real_grab "$OUT/bom_table_real.png"

# The palette's window (PX, PY, PW, PH), polled until the test holds (the window system reports
# a move or a resize after the program made it).
palette_geometry() {
    local test=${1:-true} _
    for _ in $(seq 1 50); do
        eval "$(xdotool getwindowgeometry --shell "$PALETTE")"
        PX=$X PY=$Y PW=$WIDTH PH=$HEIGHT
        eval "$test" && return 0
        sleep 0.1
    done
    return 1
}
real_wait_window '^Bill of Materials$'
PALETTE=$REAL_WID
palette_geometry
HOME_X=$PX HOME_Y=$PY FULL_W=$PW
# Dragged by its caption 150 right and 100 up, in steps.
X mousemove $((PX + 60)) $((PY + 10))
X mousedown 1
for step in 1 2 3 4 5; do
    X mousemove $((HOME_X + 60 + 30 * step)) $((HOME_Y + 10 - 20 * step))
done
X mouseup 1
palette_geometry '((PX == HOME_X + 150 && PY == HOME_Y - 100))' ||
    real_fail "the palette's caption drag left it at $PX,$PY (from $HOME_X,$HOME_Y)"
MOVED_X=$PX MOVED_Y=$PY
# Dock Left, the last item of the caption's context menu, then the pointer over the model window
# away from the palette: the palette collapses to a strip at its left side.
X mousemove $((PX + 60)) $((PY + 10))
X click 3
X key Up
X key Return
X mousemove 300 700
X mousemove 310 710
palette_geometry '((PW < 60))' || real_fail "the docked palette did not collapse (width $PW)"
echo "palette collapsed at $PX,$PY width $PW"
# Window > Reset Palette Positions (below Hide All Windows).
X mousemove 397 32 click 1
X mousemove 448 394 click 1
palette_geometry '((PW == FULL_W))' || real_fail "the reset left the palette $PW wide (not $FULL_W)"
((PX == MOVED_X && PY == MOVED_Y)) ||
    real_fail "the reset put the palette at $PX,$PY, not where it stood ($MOVED_X,$MOVED_Y)"
X mousemove 310 710
real_hold 0.5
palette_geometry '((PW == FULL_W))' || real_fail "the palette collapsed again after the reset"

# Hidden by Window > Bill of Materials; block 2 clicked; shown again by the same item.
X mousemove 397 32 click 1
X mousemove 410 350 click 1
real_wait_gone '^Bill of Materials$'
X mousemove $((B2X - 3)) $((B2Y - 3))
X mousemove "$B2X" "$B2Y" click 1
X mousemove 397 32 click 1
X mousemove 410 350 click 1
real_wait_window '^Bill of Materials$'
palette_geometry
real_grab "$OUT/bom_reshown_real.png"
real_hold 0.6
X mousemove $((B1X - 3)) $((B1Y - 3))
X mousemove "$B1X" "$B1Y" click 1
real_grab "$OUT/bom_block1_real.png"
real_hold 0.6
X mousemove $((B2X - 3)) $((B2Y - 3))
X mousemove "$B2X" "$B2Y" click 1
real_grab "$OUT/bom_block2_real.png"
# The Part Number cell (row 1's value) inside its borders, from the palette window's corner.
PYTHONPATH=tools python3 - "$OUT" "$PX" "$PY" 96 85 82 12 <<'PY' ||
import sys
from png_rows import read_rows
out, px, py, cx, cy, cw, ch = sys.argv[1], *map(int, sys.argv[2:8])
def cell(name):
    rows, bpp = read_rows(f'{out}/{name}.png')
    return [tuple(rows[y][x * bpp:x * bpp + 3]) for y in range(py + cy, py + cy + ch)
            for x in range(px + cx, px + cx + cw)]
def ink(pixels):
    return sum(1 for p in pixels if max(p) <= 110)
reshown, one, two = (cell(n) for n in ('bom_reshown_real', 'bom_block1_real', 'bom_block2_real'))
print('ink in the Part Number cell: shown again', ink(reshown), 'block 1', ink(one), 'block 2', ink(two))
if ink(reshown) > 2:
    sys.exit('shown again, the palette does not show the reloaded template')
if ink(one) < 10 or ink(two) < 10:
    sys.exit('a click on a block does not show its part number')
if sum(1 for a, b in zip(one, two) if abs(a[0] - b[0]) > 60) < 4:
    sys.exit('the two blocks show the same part number')
PY
    real_fail "the palette's Part Number cell does not follow the selection"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'BomRoad.ThePaletteBuildsTheTableExportsItAndAppliesTheTemplate' \
    ZD_BOM_REAL_GRAB="$OUT/bom_table_real.png"
real_done "the BOM table placed through the real palette and dialog matches the headless road's frame; the palette's placement reset undoes its collapse where it stands; shown again it shows the reloaded template, and it follows clicks on the blocks"
