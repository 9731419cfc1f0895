#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the document of the headless decal render road (a
# red block with the shipped logo decal on its top face, seen from above): the program opens it
# from the command line, Render > Raytrace Shadows On through the keyboard ray traces the model
# window, and the screen is grabbed; the program is quit without saving and its log ends with
# the session's close. The headless run then opens the same document, renders it and compares
# its frame with the grab over the model window (DecalRenderOpenedRoad in test_app). Both put
# the device string "isa=sse2" in their Render.ini, so that both trace alike.
#   tests/app/real_decal_render_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# The headless decal render road writes the document as it stands after placing the logo.
real_twin test_app 'DecalRenderRoad.TheLogoRendersInsideItsOutlineAndMovesWithTheBlock' \
    ZD_DECAL_RENDER_DOC_OUT="$OUT/decal_render.zd" >/dev/null
[[ -s "$OUT/decal_render.zd" ]] || real_fail "the headless road wrote no document"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
real_xvfb 1280x1024x24
real_program "$OUT/decal_render.zd"
real_ready
# Render > Raytrace Shadows On, the fourth entry (the menu opens on its first); the trace runs
# in the program's loop, so the step's mark comes back once it is drawn.
X key alt+r
X key Down
X key Down
X key Down
X key Return
X mousemove 1270 1010
real_grab "$OUT/decal_render_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'DecalRenderOpenedRoad.REAL_TheOpenedDocumentRendersTheLogoLikeTheRealProgram' \
    ZD_DECAL_RENDER_REAL_DOC="$OUT/decal_render.zd" ZD_DECAL_RENDER_REAL_GRAB="$OUT/decal_render_real.png"
real_done "the decal document ray traced by the real program shows the logo as the headless render does"
