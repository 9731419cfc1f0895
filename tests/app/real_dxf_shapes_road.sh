#!/usr/bin/env bash
# The real program under Xvfb, DXF import of polylines, meshes and solids: File > Import through
# the keyboard (Tab to the list by format, Down four times: "*.DXF", Return), the path of
# tests/fixtures/dxf/shapes_road_r2000.dxf (ezdxf wrote it: a closed lightweight polyline with a
# bulge, a 3D face, a 2 x 2 polygon mesh and a 3DSOLID block 2 x 3 x 4 in red) typed into the
# file dialog; the Isometric View key (f), the view palette's Shaded cell and Zoom All (e); the
# window is grabbed with the shaded block, and again after Edit > Undo, which takes everything
# away. The road counts the strongly red pixels of both grabs; then the headless road
# (DxfFileImportRoad.PolylinesMeshesAndSolidsComeInThroughTheImportDialog in test_app) takes the
# same steps and compares its picture with the grab over the drawing area.
#   tests/app/real_dxf_shapes_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
SHAPES="$R/shapes_road_r2000.dxf"
cp tests/fixtures/dxf/shapes_road_r2000.dxf "$SHAPES"
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
real_xvfb 1920x1080x24
real_program
real_ready
X mousemove 1500 900
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for ((i = 0; i < 4; i++)); do X key Down; done
real_grab "$OUT/import_dialog.png"
XN key Return
real_file_dialog
XD type --delay 20 "$SHAPES"
XD key Return
real_sync
# The Isometric View key, the Shaded cell (where the headless road prints it), Zoom All.
X key f
X mousemove 315 403 click 1
X key e
real_sync
X mousemove 1500 900
SHAPES_GRAB="$OUT/dxf_shapes_real.png"
window_grab "$SHAPES_GRAB"
X key ctrl+z
real_sync
X mousemove 1500 900
window_grab "$OUT/undone_real.png"
# Strongly red pixels in 3 x 3 squares (the shaded block's lit face; no thin line) over the
# drawing area.
red() { python3 tools/grab_colours.py "$1" 200 100 1680 900 3 | awk '{ print $1 }'; }
shaded_red=$(red "$SHAPES_GRAB")
undone_red=$(red "$OUT/undone_real.png")
echo "strongly red pixels: $shaded_red shaded, $undone_red after the Undo"
((shaded_red > 2000)) || real_fail "the window does not show the shaded block of the drawing"
((undone_red < 50)) || real_fail "Edit > Undo left the imported block in the window"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'DxfFileImportRoad.PolylinesMeshesAndSolidsComeInThroughTheImportDialog' \
    ZD_DXF_SHAPES_REAL_GRAB="$SHAPES_GRAB"
real_done "a DXF drawing of a bulged polyline, a 3D face, a polygon mesh and a 3D solid that ezdxf wrote, imported through the import dialog and shaded, matches the headless road's window, and Undo takes it all away"
