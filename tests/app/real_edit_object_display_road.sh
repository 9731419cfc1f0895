#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the grey block document, with transparency shown
# by the shade options (Render.ini): Ctrl+F, the view palette's Shaded cell, Ctrl+A, Window > Edit
# Object from the menu bar; on the palette's Display tab the Transparent box and Apply are
# clicked (the palette-relative points the headless run prints, "road: ..."), then the empty
# window beside the block, and the screen is grabbed (…_applied.png); Ctrl+Z and a grab again
# (…_undone.png). The headless run of the same road compares its picture with the first grab:
#   ZD_DISPLAY_REAL_GRAB=grab build/test_app --gtest_filter='DisplayPageRoad.Transparency*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_edit_object_display_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_DISPLAY_DOC_OUT="$R/block.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DisplayPageRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[RenderOptions]\nUseTransparency=TRUE\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$R/block.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X mousemove 700 500
X key ctrl+f
X mousemove 312 400
X mousemove 315 403 click 1  # the Shaded cell
X mousemove 1100 900
sleep 1
real_grab "$OUT/display_opaque_real.png"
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
X mousemove $((PX + 119)) $((PY + 74))
X mousemove $((PX + 122)) $((PY + 77)) click 1  # Transparent
sleep 0.5
real_grab "$OUT/display_checked_real.png"
X mousemove $((PX + 69)) $((PY + 301)) click 1  # Apply
sleep 1
X mousemove 1097 897
X mousemove 1100 900 click 1  # the empty window: nothing selected
X mousemove 1150 950
sleep 1.5
real_grab "$OUT/display_applied_real.png"
X key ctrl+z
sleep 1.5
real_grab "$OUT/display_undone_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
echo "grabs in $OUT"
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_DISPLAY_REAL_GRAB="$OUT/display_applied_real.png" \
    "$BUILD/test_app" --gtest_filter='DisplayPageRoad.Transparency*'
