#!/usr/bin/env bash
# The real program under Xvfb, Rhino 3DM import of a closed box brep, a mesh and a dimension:
# File > Import through the keyboard (Tab to the list by format, Down nine times: "*.3DM"),
# Tab on to the heal box and Space to tick it, Return; the path of
# tests/fixtures/rhino3dm/box_mesh.3dm typed into the real file dialog, Return on the summary
# box; the window probe grabs the window with the solid and the mesh. Then the headless road
# (Rhino3dmBrepRoad in test_app) takes the same steps and compares its picture with the grab
# over the drawing area.
#   tests/app/real_rhino3dm_brep_road.sh [build folder] [folder for the grabs] [tabs to the box]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
TABS="${3:-3}"
mkdir -p "$OUT"
FILE="$R/box_mesh.3dm"
cp tests/fixtures/rhino3dm/box_mesh.3dm "$FILE"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 40
sleep 12  # the program is up and waiting in its main loop
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.4
X key alt+f; X key i; sleep 2
X key Tab; for _ in 1 2 3 4 5 6 7 8 9; do X key Down; done
for _ in $(seq "$TABS"); do X key Tab; done
X key space
sleep 1
real_grab "$OUT/import_dialog_screen.png"
X key Return; sleep 2
xdotool type --delay 30 "$FILE"; sleep 0.5; X key Return; sleep 6
real_grab "$OUT/summary_screen.png"
X key Return; sleep 2                             # the summary box: OK
X mousemove 1500 900
sleep 1
grab                                              # 1: the solid and the mesh
X key ctrl+z; sleep 2
real_grab "$OUT/undone_screen.png"
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_3DM_BOX_REAL_GRAB="$OUT/grab-1.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='Rhino3dmBrepRoad.*'
