#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless decal road (a block
# with a decal on its top face, in the top view): the program opens it from the command line and
# the screen is grabbed. The headless run then opens the same document and compares its frame
# with the grab over the model window, after checking the decal's outline is drawn:
#   ZD_DECAL_REAL_DOC=document ZD_DECAL_REAL_GRAB=grab build/test_app --gtest_filter='DecalOpenedRoad.*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_decal_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_DECAL_DOC_OUT="$OUT/decal.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DecalRoadTest.*' >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/decal.zd"
sleep 9  # the program is up and waiting in its main loop
X mousemove 1200 1000
sleep 1
real_grab "$OUT/decal_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
QT_QPA_PLATFORM=offscreen ZD_DECAL_REAL_DOC="$OUT/decal.zd" ZD_DECAL_REAL_GRAB="$OUT/decal_real.png" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DecalOpenedRoad.*'
echo "grabs in $OUT"
