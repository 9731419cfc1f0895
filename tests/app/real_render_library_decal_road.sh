#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the grey block document: View > Isometric by
# real clicks, Ctrl+F zooms to it, Window > Render Library through the keyboard opens the
# palette on the Labels decals (the settings ask for them), and "Labels.Logo" is dragged with
# the real pointer from its preview onto the block's top face (press, moves, release): the
# decal lands on the face through the drafting assistant's face snap. A click on empty space,
# and the screen is grabbed. The headless run of the same road checks the decal on the face and
# compares its frame with the grab over the model window
# (RenderLibraryRealRoad.ADecalDraggedAsInTheRealProgram in test_app); a first headless run
# tells where the preview and the drop point lie on the screen.
#   tests/app/real_render_library_decal_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'RenderLibraryRealRoad.REAL_WritesTheDocumentOfTheRealRun' \
    ZD_LIBRARY_DOC_OUT="$OUT/block.zd" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the headless run wrote no document"
real_twin test_app 'RenderLibraryRealRoad.ADecalDraggedAsInTheRealProgram' \
    ZD_LIBRARY_POINTS_OUT="$OUT/points.txt" >/dev/null
[[ -s "$OUT/points.txt" ]] || real_fail "the headless run told no points"
read -r PX PY BX BY <"$OUT/points.txt"
environ="$REAL_ENV/XDG_DATA_HOME/Korvane-Dorrin/Modeling V8/Environ"
mkdir -p "$environ"
printf '[LightWorks]\nDeviceConfig=isa=sse2\n' >"$environ/Render.ini"
printf '[Render Library]\nCurType=Decals\nDecals=Labels\n' >>"$environ/zdDialogs.ini"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X mousemove 119 31 click 1   # View
X mousemove 145 188 click 1  # Isometric
X key ctrl+f                 # Zoom All
# Window > Render Library: the twelfth entry (eight palettes, the separator, three more).
X key alt+w
for _ in $(seq 11); do X key Down; done
X key Return
real_wait_window '^Render Library'
# The drag with the real pointer: onto the preview, pressed, moved into the view, released.
X mousemove "$PX" "$PY"
X mousedown 1
X mousemove $((PX + 4)) $((PY + 4))
X mousemove $((PX + 12)) $((PY + 12))
X mousemove $((BX - 20)) $((BY - 10))
X mousemove "$BX" "$BY"
X mouseup 1
X mousemove 150 850 click 1  # empty space: the keyboard back from the palette
X mousemove 1270 1010
real_grab "$OUT/render_library_decal_real.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'RenderLibraryRealRoad.ADecalDraggedAsInTheRealProgram' \
    ZD_LIBRARY_REAL_GRAB="$OUT/render_library_decal_real.png"
real_done "the logo decal dragged from the Render Library onto the block with the real pointer lands on its face as headless"
