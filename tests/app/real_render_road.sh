#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of a red block and a blue sphere:
# Ctrl+F zooms to them, Render > Raytrace Shadows On through the keyboard ray traces the model window, and the screen
# is grabbed. The headless run of the same road then compares its frame with the grab over the
# model window (palettes masked):
#   ZD_RENDER_REAL_GRAB=grab build/test_app --gtest_filter='RenderRealRoad.Raytraced*'
# Both put the device string "isa=sse2" in their Render.ini, so that both trace alike.
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_render_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_RENDER_DOC_OUT="$R/render.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='RenderRealRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$R/render.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X key ctrl+f
sleep 1.5
# Render > Raytrace Shadows On, the fourth entry.
X key alt+r  # the menu opens on its first entry
X key Down
X key Down
X key Down
X key Return
sleep 6  # the render
X mousemove 1270 1010
sleep 0.5
real_grab "$OUT/render_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
QT_QPA_PLATFORM=offscreen ZD_RENDER_REAL_GRAB="$OUT/render_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='RenderRealRoad.Raytraced*'
echo "grabs in $OUT"
