#!/usr/bin/env bash
# The real program under Xvfb, text file import: File > Import through the keyboard (Tab to the
# list by format, Down fifteen times: "*.TXT", Return), the path of a two-line list typed into
# the real file dialog; the window probe grabs the window with the texts; Edit > Undo. Then the
# headless road (TextFileRoad in test_app) takes the same steps and compares its picture with
# the grab over the drawing area.
#   tests/app/real_text_file_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
FILE="$R/list.txt"
ZD_TXT_FILE_OUT="$FILE" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='TextFileRealRun.*' >/dev/null
[[ -s "$FILE" ]] || { echo "the text file was not written"; exit 1; }
real_flat_background  # the background its headless twin is laid out on
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40
sleep 12  # the program is up and waiting in its main loop
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.4
X key alt+f; X key i; sleep 2
X key Tab; for _ in $(seq 15); do X key Down; done
sleep 1
real_grab "$OUT/import_dialog_screen.png"
X key Return; sleep 2
xdotool type --delay 30 "$FILE"; sleep 0.5; X key Return; sleep 4
X mousemove 1500 900
sleep 1
grab                                              # 1: the imported texts
X key ctrl+z; sleep 2
real_grab "$OUT/undone_screen.png"
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_TXT_REAL_GRAB="$OUT/grab-1.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='TextFileRoad.Import*'
