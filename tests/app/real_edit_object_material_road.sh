#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless material page road
# (a block in the shipped red plastic seen from above on a black background): Ctrl+F, Render >
# Raytrace Shadows On through the keyboard and a grab; Ctrl+A, Window > Edit Object from the
# menu bar; on the palette the Material tab and the transparency field are clicked, 0.8 typed
# and Apply clicked (the palette-relative points the headless run prints, "road: ..."), then the
# empty window beside the block; the render again and a grab; Ctrl+Z, the render and a grab.
# The road checks in its grabs that the block lets the black through after Apply and is red
# again after Ctrl+Z; the headless run of the same road (MaterialPageRoad in test_app) then
# opens the same document and compares its picture of the second render with the grab. Both
# put the device string "isa=sse2" in their Render.ini, so that both trace alike.
#   tests/app/real_edit_object_material_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'MaterialPageRoad.*' ZD_MATERIALPAGE_DOC_OUT="$OUT/material_page.zd" >"$R/headless.txt"
[[ -s "$OUT/material_page.zd" ]] || real_fail "the document was not written"
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r TX TY <<<"$(point "the Material tab")"
read -r FX FY <<<"$(point "the transparency field")"
read -r AX AY <<<"$(point "Apply")"
[[ -n "$TX" && -n "$FX" && -n "$AX" ]] || real_fail "the headless run printed no palette points"
echo "Material tab at $TX $TY, transparency at $FX $FY and Apply at $AX $AY of the palette"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$OUT/material_page.zd"
real_ready
# A picture only for a look (kept with ZD_REAL_KEEP): nothing compares it.
look() { [[ -z "${ZD_REAL_KEEP:-}" ]] || real_grab "$1"; }
render() {  # Render > Raytrace Shadows On, the fourth entry
    X key alt+r
    X key Down
    X key Down
    X key Down
    X key Down
    X key Return
    X mousemove 1270 1010
}
X mousemove 700 500
X key ctrl+f
X mousemove 1270 1010
render
real_grab "$OUT/materialpage_opaque_real.png"
X key ctrl+a
X mousemove 397 32 click 1   # Window
X mousemove 410 296 click 1  # Edit Object
real_wait_window '^Edit Object$'
eval "$(xdotool getwindowgeometry --shell "$REAL_WID" | sed 's/^/PALETTE_/')"
PX=$PALETTE_X PY=$PALETTE_Y
echo "palette at $PX $PY size $PALETTE_WIDTH x $PALETTE_HEIGHT"
X mousemove $((PX + TX)) $((PY + TY)) click 1  # the Material tab
X mousemove $((PX + FX - 3)) $((PY + FY - 3))
X mousemove $((PX + FX)) $((PY + FY)) click 1  # the transparency field
X key ctrl+a
X type 0.8
look "$OUT/materialpage_typed_real.png"
X mousemove $((PX + AX)) $((PY + AY)) click 1  # Apply
look "$OUT/materialpage_applied_real.png"
X mousemove 97 597
X mousemove 100 600 click 1  # the empty window beside the block: nothing selected
X mousemove 1270 1010
render
real_grab "$OUT/materialpage_clear_real.png"
X key ctrl+z
render
real_grab "$OUT/materialpage_undone_real.png"
real_quit n
real_closed_cleanly
# The mean red of the block (a square of it clear of the palette) in the three renders: the
# black shows through after Apply, and Ctrl+Z gives the render before it.
PYTHONPATH=tools python3 - "$OUT"/materialpage_{opaque,clear,undone}_real.png <<'PY'
import sys
from png_rows import read_rows
def mean_red(path):
    rows, bpp = read_rows(path)
    values = [rows[y][x * bpp] for y in range(230, 271) for x in range(980, 1021)]
    return sum(values) / len(values)
opaque, clear, undone = map(mean_red, sys.argv[1:4])
print('the block\'s mean red: opaque %.1f, after Apply %.1f, after Ctrl+Z %.1f' % (opaque, clear, undone))
if opaque < 100:
    sys.exit('the first render shows no red block')
if clear >= opaque * 0.6:
    sys.exit('the black does not show through the block after Apply')
if abs(undone - opaque) > 4:
    sys.exit('Ctrl+Z did not give the red block back')
PY
real_twin test_app 'MaterialPageRoad.*' ZD_MATERIALPAGE_REAL_DOC="$OUT/material_page.zd" \
    ZD_MATERIALPAGE_REAL_GRAB="$OUT/materialpage_clear_real.png"
real_done "a transparency applied on the Material tab shows in the render as headless and goes with Ctrl+Z"
