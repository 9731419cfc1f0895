#!/usr/bin/env bash
# The real program under Xvfb, older Dorrin 3D file: File > Open by keyboard; the file dialog
# is the companion's (zandor-filedialog, its window found by its title "Open" and given the
# keyboard), the path of tests/fixtures/drm/two_layers.drm typed into it and Enter; the window
# probe grabs the window; then the headless road (DrmOpenRoad in test_app) takes the same steps
# and compares its picture with the grab over the drawing area.
#   tests/app/real_drm_open_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
FILE="$R/two_layers.drm"
cp tests/fixtures/drm/two_layers.drm "$FILE"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 30
sleep 12  # the program is up and waiting in its main loop
grab() { kill -USR1 "$PROBE"; sleep 1.5; }
REAL_STEP=0.4
X key alt+f; X key o; sleep 3
dialog=$(xdotool search --onlyvisible --name '^Open$' | head -1)
[[ -n "$dialog" ]] || { echo "no file dialog of the companion" >&2; exit 1; }
pgrep -f 'zandor-filedialog _spawnl two' >/dev/null || { echo "the companion is not running" >&2; exit 1; }
xdotool windowfocus --sync "$dialog"; sleep 0.5
real_grab "$OUT/file_dialog.png"                  # the companion's dialog over the painted window
xdotool type --delay 30 "$FILE"; sleep 0.5; X key Return; sleep 4
if pgrep -f 'zandor-filedialog _spawnl two' >/dev/null; then echo "the companion is still running" >&2; exit 1; fi
X mousemove 1500 900
sleep 1
grab                                              # 1: the file's curves and texts
wait "$PROBE" || echo "probe rc $?"
ls "$OUT"/grab-*.png
QT_QPA_PLATFORM=offscreen ZD_DRM_REAL_GRAB="$OUT/grab-1.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='DrmOpenRoad.*'
