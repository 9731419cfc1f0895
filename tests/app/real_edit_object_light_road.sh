#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of one spot light of cone 20: Ctrl+F,
# Ctrl+A, Window > Edit Object from the menu bar; on the palette's light tab the cone field is
# clicked, 45 typed and Apply clicked (the palette-relative points the headless run prints,
# "road: ..."), then the empty window beside the light, and the screen is grabbed
# (…_applied.png); Ctrl+Z and a grab again (…_undone.png). The headless run of the same road
# compares its picture with the first grab:
#   ZD_LIGHTPAGE_REAL_GRAB=grab build/test_app --gtest_filter='LightPageRoad.AC*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_edit_object_light_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_LIGHTPAGE_DOC_OUT="$R/light.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='LightPageRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
cp "$R/light.zd" "$OUT/light.zd"
real_xvfb 1280x1024x24
real_program "$R/light.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X mousemove 700 500
X key ctrl+f
X mousemove 1100 900
sleep 1
real_grab "$OUT/lightpage_narrow_real.png"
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
X mousemove $((PX + 97)) $((PY + 196))
X mousemove $((PX + 100)) $((PY + 199)) click 1  # the cone field
X key ctrl+a
X type 45
sleep 0.5
real_grab "$OUT/lightpage_typed_real.png"
X mousemove $((PX + 69)) $((PY + 301)) click 1  # Apply
sleep 1
X mousemove 1097 897
X mousemove 1100 900 click 1  # the empty window: nothing selected
X mousemove 1150 950
sleep 1.5
real_grab "$OUT/lightpage_applied_real.png"
X key ctrl+z
sleep 1.5
real_grab "$OUT/lightpage_undone_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
echo "grabs in $OUT"
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    ZD_LIGHTPAGE_REAL_DOC="$OUT/light.zd" ZD_LIGHTPAGE_REAL_GRAB="$OUT/lightpage_applied_real.png" \
    "$BUILD/test_app" --gtest_filter='LightPageRoad.AC*'
