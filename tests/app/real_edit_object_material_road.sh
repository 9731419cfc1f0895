#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless material page road
# (a block in the shipped red plastic seen from above on a black background): Ctrl+F, Render >
# Raytrace Shadows On through the keyboard and a grab (…_opaque_real.png); Ctrl+A, Window > Edit
# Object from the menu bar; on the palette the Material tab and the transparency field are
# clicked, 0.8 typed and Apply clicked (the palette-relative points the headless run prints,
# "road: ..."), then the empty window beside the block; the render again and a grab
# (…_clear_real.png); Ctrl+Z, the render and a grab (…_undone_real.png). The headless run of
# the same road then opens the same document and compares its picture of the second render
# with the grab:
#   ZD_MATERIALPAGE_REAL_DOC=document ZD_MATERIALPAGE_REAL_GRAB=grab build/test_app --gtest_filter='MaterialPageRoad.*'
# Both put the device string "isa=sse2" in their Render.ini, so that both trace alike.
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_edit_object_material_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_MATERIALPAGE_DOC_OUT="$OUT/material_page.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='MaterialPageRoad.*' >"$R/headless.txt" 2>&1
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r TX TY <<<"$(point "the Material tab")"
read -r FX FY <<<"$(point "the transparency field")"
read -r AX AY <<<"$(point "Apply")"
echo "Material tab at $TX $TY, transparency at $FX $FY and Apply at $AX $AY of the palette"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$OUT/material_page.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
render() {  # Render > Raytrace Shadows On, the fourth entry
    X key alt+r
    X key Down
    X key Down
    X key Down
    X key Down
    X key Return
    sleep 6
    X mousemove 1270 1010
    sleep 0.5
}
X mousemove 700 500
X key ctrl+f
X mousemove 1270 1010
render
real_grab "$OUT/materialpage_opaque_real.png"
X key ctrl+a
X mousemove 397 32 click 1   # Window
sleep 0.5
X mousemove 410 296 click 1  # Edit Object
sleep 1.5
wid=$(xdotool search --onlyvisible --name "^Edit Object\$" | head -1)
[[ -n "$wid" ]] || { echo "no Edit Object palette"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
PX=$X PY=$Y
X mousemove $((PX + TX)) $((PY + TY)) click 1  # the Material tab
sleep 0.5
X mousemove $((PX + FX - 3)) $((PY + FY - 3))
X mousemove $((PX + FX)) $((PY + FY)) click 1  # the transparency field
X key ctrl+a
X type 0.8
sleep 0.5
real_grab "$OUT/materialpage_typed_real.png"
X mousemove $((PX + AX)) $((PY + AY)) click 1  # Apply
sleep 1
X mousemove 97 597
X mousemove 100 600 click 1  # the empty window beside the block: nothing selected
X mousemove 1270 1010
render
real_grab "$OUT/materialpage_clear_real.png"
X key ctrl+z
sleep 1
render
real_grab "$OUT/materialpage_undone_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
QT_QPA_PLATFORM=offscreen ZD_MATERIALPAGE_REAL_DOC="$OUT/material_page.zd" \
    ZD_MATERIALPAGE_REAL_GRAB="$OUT/materialpage_clear_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='MaterialPageRoad.*'
echo "grabs in $OUT"
