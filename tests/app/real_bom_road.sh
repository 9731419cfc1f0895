#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of two blocks that carry the "Parts
# List" template: Window > Bill of Materials from the menu bar shows the palette, Place BOM
# Table, a click at the table's corner (the point the headless run prints, "road: ...") and
# Return for the BOM Settings dialog's OK place the table, Ctrl+F zooms to it and the screen is grabbed. The headless run of the same
# road then compares its frame with the grab over the model window (palettes masked):
#   ZD_BOM_REAL_GRAB=grab build/test_app --gtest_filter='BomRoad.ThePalette*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_bom_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_BOM_DOC_OUT="$R/parts.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='BomRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
real_xvfb 1280x1024x24
real_program "$R/parts.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
# Window > Bill of Materials (the entry below Select Mask).
X mousemove 397 32 click 1
sleep 0.5
X mousemove 410 332 click 1
sleep 1.5
wid=$(xdotool search --onlyvisible --name '^Bill of Materials$' | head -1)
[[ -n "$wid" ]] || { echo "no Bill of Materials palette" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "palette at $X $Y size $WIDTH x $HEIGHT"
real_grab "$OUT/bom_palette_real.png"
# Place BOM Table (button 106, its middle where the headless run prints it), then the corner.
X mousemove $((X + ${BOM_PLACE_DX:-350})) $((Y + ${BOM_PLACE_DY:-114})) click 1
sleep 0.7
X mousemove $((${BOM_CORNER_X:-193} - 4)) $((${BOM_CORNER_Y:-956} - 4))
X mousemove "${BOM_CORNER_X:-193}" "${BOM_CORNER_Y:-956}" click 1
sleep 1
X key Return  # the BOM Settings dialog's OK
sleep 1
X key ctrl+f
sleep 1.5
real_grab "$OUT/bom_table_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
QT_QPA_PLATFORM=offscreen ZD_BOM_REAL_GRAB="$OUT/bom_table_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='BomRoad.ThePalette*'
echo "grabs in $OUT"
