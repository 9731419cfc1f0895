#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the red block and blue sphere of the render road:
# Ctrl+F zooms to them, Render > Render to File through the keyboard, OK takes the dialog's
# first offer (a bitmap of the window's size), and a path typed into the file dialog names the
# file. The headless run of the same road (RenderRealRoad.RenderedToFileAsInTheRealProgram in
# test_app) then compares its own file with the real program's.
#   tests/app/real_render_file_road.sh [build folder]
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
# Render > Render to File, the eighth entry (after the six renders and the repeated one).
X key alt+r
for _ in 1 2 3 4 5 6 7; do X key Down; done
X key Return
real_wait_window '^Render to File$'
# OK opens the file dialog, whose companion the program then waits for.
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/render_file.bmp"
XD key Return
real_wait_file "$OUT/render_file.bmp" 60
real_sync 120
X mousemove 1270 1010
real_grab "$OUT/render_file_screen.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app RenderRealRoad.RenderedToFileAsInTheRealProgram ZD_RENDER_REAL_FILE="$OUT/render_file.bmp"
real_done "the real program's Render to File bitmap matches the headless road's"
