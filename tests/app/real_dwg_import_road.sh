#!/usr/bin/env bash
# The real program under Xvfb, DWG import: File > Import through the keyboard (Tab to the list by
# format, Down three times: "*.DWG", Return), the path of tests/fixtures/dwg/walls_r2000.dwg
# (tools/make_dwg_fixtures.py composed it: a line, a circle and a text on the layer "Walls",
# red) typed into the file dialog; Zoom All (e); the window is grabbed with the drawing, and
# again after Edit > Undo, which takes it away. The road counts the strongly red pixels of both
# grabs; then the headless road
# (DxfFileImportRoad.ADwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin in test_app) takes the
# same steps, compares its picture with the grab over the drawing area, and imports the DXF twin
# to the same picture.
#   tests/app/real_dwg_import_road.sh [build folder]
# ZD_DWG_ROAD_FIXTURE names another walls fixture (real_dwg2004_import_road.sh: the R2004 one),
# ZD_DWG_ROAD_TWIN its headless road and ZD_DWG_ROAD_GRAB the variable that hands it the grab.
source "$(dirname "$0")/../common/real_run.sh" "$@"
FIXTURE="${ZD_DWG_ROAD_FIXTURE:-walls_r2000.dwg}"
TWIN="${ZD_DWG_ROAD_TWIN:-ADwgDrawingComesInThroughTheImportDialogLikeItsDxfTwin}"
GRAB_VARIABLE="${ZD_DWG_ROAD_GRAB:-ZD_DWG_WALLS_REAL_GRAB}"
WALLS="$R/$FIXTURE"
cp "tests/fixtures/dwg/$FIXTURE" "$WALLS"
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
real_xvfb 1920x1080x24
real_program
real_ready
X mousemove 1500 900
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for ((i = 0; i < 3; i++)); do X key Down; done
real_grab "$OUT/import_dialog.png"
XN key Return
real_file_dialog
XD type --delay 20 "$WALLS"
XD key Return
real_sync
X key e
real_sync
X mousemove 1500 900
WALLS_GRAB="$OUT/dwg_walls_real.png"
window_grab "$WALLS_GRAB"
X key ctrl+z
real_sync
X mousemove 1500 900
window_grab "$OUT/undone_real.png"
# Strongly red pixels over the drawing area (the line, the circle's rim and the text's strokes).
red() { python3 tools/grab_colours.py "$1" 200 100 1680 900 | awk '{ print $1 }'; }
walls_red=$(red "$WALLS_GRAB")
undone_red=$(red "$OUT/undone_real.png")
echo "strongly red pixels: $walls_red imported, $undone_red after the Undo"
((walls_red > 1500)) || real_fail "the window does not show the drawing's line, circle and text"
((undone_red < 50)) || real_fail "Edit > Undo left the imported drawing in the window"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app "DxfFileImportRoad.$TWIN" "$GRAB_VARIABLE=$WALLS_GRAB"
real_done "a DWG drawing ($FIXTURE: a line, a circle and a text on \"Walls\") imported through the import dialog matches the headless road's window and its DXF twin's import, and Undo takes it away"
