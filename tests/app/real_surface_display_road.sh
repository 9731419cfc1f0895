#!/usr/bin/env bash
# The real check of a kernel surface's display curves and picks: the headless run writes a
# document holding the side of a cylinder (read from a SAT file) in an iso view; the program
# under Xvfb (Qt host, 1920 x 1080) opens it and the window probe grabs the window after each
# step, driven by xdotool: (1) as opened, in wireframe; (2) after the Front View and Zoom All
# keys; (3) after a click on the right outline with the Select tool; (4) after Escape and a
# box around the sheet. Then the headless run of the same road (SurfaceDisplayRoad in test_app)
# opens the same document, takes the same steps and compares each picture with its grab over
# the drawing area. Needs Xvfb and xdotool. The screen points are those the headless run prints
# ("road: ..."). Pictures stay in OUT (default: a temporary folder, removed).
#   tests/app/real_surface_display_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
DOC="$R/cylinder_side.zd"
QT_QPA_PLATFORM=offscreen ZD_SURFDISPLAY_DOC_OUT="$DOC" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SurfaceDisplayRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
[[ -f "$DOC" ]] || { echo "no document was written" >&2; exit 1; }
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 50 "$DOC"
sleep 12  # the program is up, the document open
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.3
X mousemove 1500 900
grab                                              # 1: wireframe, iso
X key s; X key e; sleep 1                         # the Front View and Zoom All keys
X mousemove 1500 900
sleep 1
grab                                              # 2: front
X mousemove 1549 541; X mousemove 1557 549 click 1   # the outline
X mousemove 1500 900
sleep 1
grab                                              # 3: selected
X key Escape
X mousemove 687 104 mousedown 1                   # the box
for p in "900 330" "1120 550" "1340 770" "1577 994"; do
    X mousemove $p
done
X mouseup 1
X mousemove 1500 900
sleep 1
grab                                              # 4: selected by the box
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_SURFDISPLAY_REAL_DOC="$DOC" ZD_SURFDISPLAY_REAL_GRABS="$OUT/grab" \
    ZD_ROAD_PICTURES="$OUT" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='SurfaceDisplayRoad.OutlinesFollowTheViewAndAClickAndABoxSelectTheSheet'
