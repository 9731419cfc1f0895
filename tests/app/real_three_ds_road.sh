#!/usr/bin/env bash
# The real program under Xvfb, 3D Studio import: File > Import through the keyboard (Tab to the
# list by format, Down twelve times: "*.3DS", Return), the path of a file of a red and a blue
# square typed into the real file dialog, the view palette's Shaded cell; the window probe grabs
# the window with the two shaded meshes; Edit > Undo. Then the headless road (ThreeDsRoad in
# test_app) takes the same steps and compares its picture with the grab over the drawing area.
#   tests/app/real_three_ds_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
FILE="$R/squares.3ds"
ZD_3DS_FILE_OUT="$FILE" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='ThreeDsRealRun.*' >/dev/null
[[ -s "$FILE" ]] || { echo "the 3DS file was not written"; exit 1; }
real_flat_background  # the background its headless twin is laid out on
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40
sleep 12  # the program is up and waiting in its main loop
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.4
X key alt+f; X key i; sleep 2
X key Tab; for _ in $(seq 12); do X key Down; done
sleep 1
real_grab "$OUT/import_dialog_screen.png"
X key Return; sleep 2
xdotool type --delay 30 "$FILE"; sleep 0.5; X key Return; sleep 4
X mousemove 315 403 click 1   # the Shaded cell (the headless road prints it)
sleep 1
X mousemove 1500 900
sleep 1
grab                                              # 1: the two shaded squares
X key ctrl+z; sleep 2
real_grab "$OUT/undone_screen.png"
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_3DS_REAL_GRAB="$OUT/grab-1.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='ThreeDsRoad.*'
