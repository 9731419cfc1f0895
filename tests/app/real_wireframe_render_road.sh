#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on a document of five green lines whose wireframe
# settings ask for the common line colour (red) and width (six pixels), written by the headless
# road: Ctrl+F zooms to them, Render > Raytrace Shadows On through the keyboard ray traces the
# model window, and the screen is grabbed. The headless run of the same road
# (RenderRealRoad.WireframeLinesAsInTheRealProgram in test_app) sees red, wide lines and no
# green in its own render and compares its frame with the grab over the model window.
#   tests/app/real_wireframe_render_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app RenderRealRoad.REAL_WritesTheWireframeDocument ZD_WIREFRAME_DOC_OUT="$R/wireframe.zd" >/dev/null
[[ -f "$R/wireframe.zd" ]] || real_fail "the document was not written"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$R/wireframe.zd"
real_ready
X key ctrl+f
# Render > Raytrace Shadows On, the fourth entry.
X key alt+r
X key Down
X key Down
X key Down
X key Return
X mousemove 1270 1010
real_grab "$OUT/wireframe_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app RenderRealRoad.WireframeLinesAsInTheRealProgram ZD_WIREFRAME_REAL_GRAB="$OUT/wireframe_real.png"
real_done "the common red and width of the wireframe settings reach the real program's ray trace"
