#!/usr/bin/env bash
# The real program under Xvfb, Rhino 3DM import of a closed box brep, a mesh and a dimension:
# File > Import through the keyboard (Tab to the list by format, Down twelve times: "*.3DM"),
# Tab on to the heal box and Space to tick it, Return; the path of
# tests/fixtures/rhino3dm/box_mesh.3dm typed into the file dialog, Return on the summary box;
# the window is grabbed with the solid and the mesh, and again after Edit > Undo, which takes
# both out of it (the road counts their black and white edge pixels in the grabs). Then the
# headless road (Rhino3dmBrepRoad in test_app) takes the same steps and compares its picture
# with the grab over the drawing area.
#   tests/app/real_rhino3dm_brep_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/box_mesh.3dm"
cp tests/fixtures/rhino3dm/box_mesh.3dm "$FILE"
# The main window's picture as the screen shows it now.
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
real_xvfb 1920x1080x24
real_program
real_ready
X mousemove 1500 900
window_grab "$OUT/empty_real.png"
# File > Import: the list by format, "*.3DM", then on to the heal box (three tabs) and tick it.
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in $(seq 12); do X key Down; done
for _ in 1 2 3; do X key Tab; done
X key space
real_grab "$OUT/import_dialog_screen.png"
XN key Return
real_file_dialog
XD type --delay 20 "$FILE"
XD key Return
# The summary of what was left out (the dimension): OK.
real_wait_window '^Rhino objects not imported$'
real_grab "$OUT/summary_screen.png"
real_answer_box Return '^Rhino objects not imported$'
real_sync
real_wait_gone '^Rhino objects not imported$'
X mousemove 1500 900
GRAB="$OUT/rhino3dm_box_real.png"
window_grab "$GRAB"                               # the solid and the mesh
X key ctrl+z
window_grab "$OUT/undone_real.png"
# The box's black edges and the mesh's white ones come with the import and go with the Undo
# (the rows of both; the view palette's light pixels stay).
colours() { python3 tools/grab_colours.py "$1" 40 300 1856 500 | awk '{ print $3 + $4 }'; }
before=$(colours "$OUT/empty_real.png")
imported=$(colours "$GRAB")
undone=$(colours "$OUT/undone_real.png")
echo "black and white pixels: $before before, $imported imported, $undone undone"
((imported > before + 2000)) || real_fail "the window does not show the solid and the mesh"
((undone < before + 40)) || real_fail "Edit > Undo left the solid or the mesh in the window"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'Rhino3dmBrepRoad.*' ZD_3DM_BOX_REAL_GRAB="$GRAB"
real_done "a healed 3DM box and its mesh imported through the import dialog match the headless road's window, and Undo takes both away"
