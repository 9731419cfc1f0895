#!/bin/bash
# The real program under Xvfb (1280 x 1024): the document of a block on a plate opened, View >
# Isometric, Zoom All (Ctrl+F), Window > Show Light Palette, its Spot cell and two clicks beside
# the block (a spot aimed at the block's middle), then Render > Raytrace Shadows On through the
# keyboard. The screen is grabbed after the render; the headless run of the same road
# (LightRenderRoad in test_app) opens the same document and compares its frame with the grab
# over the drawing area. The screen points are those the headless run prints ("road: ...").
#   tests/app/real_light_render_road.sh [build folder] [OUT]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
ZD_LIGHT_RENDER_DOC_OUT="$R/plate.zd" XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" \
    "$BUILD/test_app" --gtest_filter='LightRenderRoad.REAL_WritesTheDocumentOfTheRealRun' >/dev/null
cp "$R/plate.zd" "$OUT/plate.zd"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$R/plate.zd"
sleep 8
X mousemove 119 31 click 1; sleep 1        # View
X mousemove 145 188 click 1; sleep 1       # Isometric
X key ctrl+f; sleep 2                      # Zoom All
X key alt+w                                # Window > Show Light Palette (the seventh item)
for _ in 1 2 3 4 5 6; do X key Down; done
X key Return
sleep 1
X mousemove 115 136 click 1                # the Spot cell
sleep 0.5
X mousemove 618 462
X mousemove 622 466 click 1                # the spot's position
sleep 0.5
X mousemove 808 488
X mousemove 812 492 click 1                # the point it aims at
X mousemove 1000 900
sleep 1
X key Escape
sleep 0.5
X key alt+r                                # Render > Raytrace Shadows On, the fourth entry
for _ in 1 2 3; do X key Down; done     # the menu opens on its first entry
X key Return
sleep 6                                    # the render
X mousemove 1000 900
sleep 0.5
real_grab "$OUT/light_render_real.png"
kill "$(cat "$R/pid")" 2>/dev/null || true
env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$REAL_ENV/XDG_RUNTIME_DIR" ZD_ROAD_PICTURES="$OUT" \
    ZD_LIGHT_RENDER_DOC="$OUT/plate.zd" ZD_LIGHT_RENDER_GRAB="$OUT/light_render_real.png" \
    "$BUILD/test_app" --gtest_filter='LightRenderRoad.ASpotLight*'
