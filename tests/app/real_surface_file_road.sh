#!/usr/bin/env bash
# The real check of a kernel surface through the program's files: the headless run writes a
# document holding the 10 x 10 sheet of tests/fixtures/sat/square_v4.sat in an iso view; the
# program under Xvfb (Qt host, 1920 x 1080) opens it with File > Open through its file dialog
# (the path typed into the dialog), the view palette's Shaded cell is clicked, and the window
# probe grabs the window. Then the headless run of the same road (SurfaceFileRoad in test_app)
# opens the same document, takes the same steps and compares its picture with the grab over the
# drawing area. Needs Xvfb and xdotool. Pictures stay in OUT (default: a temporary folder,
# removed).
#   tests/app/real_surface_file_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
DOC="$R/sheet.zd"
QT_QPA_PLATFORM=offscreen ZD_SURFACE_DOC_OUT="$DOC" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SurfaceFileRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
[[ -f "$DOC" ]] || { echo "no document was written" >&2; exit 1; }
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40
sleep 12  # the program is up and waiting in its main loop
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.4
# File > Open: the path typed into the file dialog.
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$DOC"; sleep 0.5; X key Return; sleep 4
X mousemove 315 403 click 1                       # the view palette's Shaded cell
X mousemove 1500 900
sleep 1
grab                                              # 1: the sheet shaded
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_SURFACE_REAL_DOC="$DOC" ZD_SURFACE_REAL_GRAB="$OUT/grab-1.png" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SurfaceFileRoad.TheOpenedSheetLooksAsInTheRealProgram'
