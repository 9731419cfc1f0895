#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of a block in the MetalChrome
# material: View > Isometric, Ctrl+F zooms to it, Render > Environment Map and Render > Raytrace Shadows On
# through the keyboard, and the screen is grabbed. The headless run of the same road then
# compares its frame with the grab over the model window:
#   ZD_CHROME_REAL_GRAB=grab build/test_app --gtest_filter='RenderEnvMapRealRoad.Rendered*'
# Needs Xvfb, xdotool, xwd and python3.
#   tests/app/real_chrome_env_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen ZD_CHROME_DOC_OUT="$R/chrome.zd" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='RenderEnvMapRealRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$R/chrome.zd"
sleep 9  # the program is up and waiting in its main loop
REAL_STEP=0.4
X mousemove 119 31 click 1; sleep 1        # View
X mousemove 145 188 click 1; sleep 1       # Isometric
X key ctrl+f; sleep 2                      # Zoom All
# Render > Environment Map: ten steps down from the first entry, on which the menu opens (seven
# renders, To File, the greyed Display Last Image, then Sun and Environment Map after the
# separator).
X key alt+r
for _ in $(seq 10); do X key Down; done
X key Return
sleep 1
# The menu again, open: its Environment Map item now checked.
X key alt+r
sleep 1
real_grab "$OUT/chrome_env_menu_real.png"
X key Escape
X key Escape
sleep 0.5
# Render > Raytrace Shadows On, the fourth entry.
X key alt+r
for _ in 1 2 3; do X key Down; done     # the menu opens on its first entry
X key Return
sleep 6  # the render
X mousemove 1270 1010
sleep 0.5
real_grab "$OUT/chrome_env_real.png"
X key ctrl+q
sleep 1.5
xdotool search --onlyvisible --name 'Zandor' >/dev/null 2>&1 && X key n
sleep 2
real_closed_cleanly || true
QT_QPA_PLATFORM=offscreen ZD_CHROME_REAL_GRAB="$OUT/chrome_env_real.png" ZD_ROAD_PICTURES="$OUT" \
    XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='RenderEnvMapRealRoad.Rendered*'
echo "grabs in $OUT"
