#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless decal page road (a
# block of 4 by 4 by 2 with a decal of 2 by 1 on its top face): Ctrl+F, a click inside the
# decal's outline (the screen point the headless run prints, "road: ..."), whose chooser pop-up
# offers the decal first (Down, Return), Window > Edit Object from the menu bar; on the
# palette's decal tab the rotation field is clicked, 45 typed and Apply clicked (the
# palette-relative points the headless run prints), then the empty window beside the block, and
# the screen is grabbed (…_turned_real.png); Ctrl+Z and a grab again (…_undone_real.png). The
# headless run of the same road then opens the same document and compares its picture with the
# first grab:
#   ZD_DECALPAGE_REAL_DOC=document ZD_DECALPAGE_REAL_GRAB=grab build/test_app --gtest_filter='DecalPageRoad.*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_edit_object_decal_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_DECALPAGE_DOC_OUT="$OUT/decal_page.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DecalPageRoad.*' >"$R/headless.txt" 2>&1
point() { sed -n "s/^road: $1 at \([0-9-]*\) \([0-9-]*\).*/\1 \2/p" "$R/headless.txt" | head -1; }
read -r DX DY <<<"$(point "inside the decal's outline")"
read -r RX RY <<<"$(point "the rotation field")"
read -r AX AY <<<"$(point "Apply")"
echo "decal at $DX $DY, rotation at $RX $RY and Apply at $AX $AY of the palette"
real_xvfb 1280x1024x24
real_program "$OUT/decal_page.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X mousemove 700 500
X key ctrl+f
X mousemove 1100 900
sleep 1
real_grab "$OUT/decalpage_before_real.png"
X mousemove $((DX - 4)) $((DY - 4))
X mousemove "$DX" "$DY" click 1  # inside the outline: the chooser
sleep 1
real_grab "$OUT/decalpage_chooser_real.png"
X key Down
X key Return
sleep 0.5
X mousemove 397 32 click 1   # Window
sleep 0.5
X mousemove 410 296 click 1  # Edit Object
sleep 1.5
wid=$(xdotool search --onlyvisible --name "^Edit Object\$" | head -1)
[[ -n "$wid" ]] || { echo "no Edit Object palette"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
PX=$X PY=$Y
X mousemove $((PX + RX - 3)) $((PY + RY - 3))
X mousemove $((PX + RX)) $((PY + RY)) click 1  # the rotation field
X key ctrl+a
X type 45
sleep 0.5
real_grab "$OUT/decalpage_typed_real.png"
X mousemove $((PX + AX)) $((PY + AY)) click 1  # Apply
sleep 1
X mousemove 247 597
X mousemove 250 600 click 1  # the empty window beside the block: nothing selected
X mousemove 300 650
sleep 1.5
real_grab "$OUT/decalpage_turned_real.png"
X key ctrl+z
sleep 0.5
X mousemove 1100 900
X mousemove 300 650
sleep 1.5
real_grab "$OUT/decalpage_undone_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
QT_QPA_PLATFORM=offscreen ZD_DECALPAGE_REAL_DOC="$OUT/decal_page.zd" \
    ZD_DECALPAGE_REAL_GRAB="$OUT/decalpage_turned_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DecalPageRoad.*'
echo "grabs in $OUT"
