#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of a red block and a blue sphere
# (written by the headless road): Ctrl+F zooms to them, Render > Raytrace Shadows On through the
# keyboard ray traces the model window, and the screen is grabbed.
# The headless run of the same road (RenderRealRoad.RaytracedAsInTheRealProgram in test_app) then
# compares its frame with the grab over the model window (palettes masked). Both put the device
# string "isa=sse2" in their Render.ini, so that both trace alike.
#   tests/app/real_render_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app RenderRealRoad.REAL_WritesTheDocumentOfTheRealRun ZD_RENDER_DOC_OUT="$R/render.zd" >/dev/null
[[ -f "$R/render.zd" ]] || real_fail "the document was not written"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$R/render.zd"
real_ready
X key ctrl+f
# Render > Raytrace Shadows On, the fourth entry.
X key alt+r  # the menu opens on its first entry
X key Down
X key Down
X key Down
X key Return
# The trace runs inside the command: the pointer's move is handled once it is shown.
X mousemove 1270 1010
real_grab "$OUT/render_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app RenderRealRoad.RaytracedAsInTheRealProgram ZD_RENDER_REAL_GRAB="$OUT/render_real.png"
real_done "the ray-traced block and sphere with shadows match the headless road's render"
