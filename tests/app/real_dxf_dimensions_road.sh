#!/usr/bin/env bash
# The real program under Xvfb, DXF import of dimensions: File > Import through the keyboard (Tab
# to the list by format, Down four times: "*.DXF", Shift+Tab to the units list, Up three times
# from "as in the drawing": millimetres, Return), the path of tests/fixtures/dxf/dimensions/road.dxf (the drawing ezdxf
# wrote: a slanted line with an aligned dimension of 40 and a circle with a radius dimension of
# 15) typed into the file dialog; the window is grabbed with the dimensions, and again after
# Edit > Undo, which takes them out. The road counts the near-white pixels (the lines, arrows
# and texts) of the lower half of the grabs, where the background is dark; then the headless
# road (DxfDimensionsRoad in test_app) takes the same steps and compares its picture with the
# grab over the drawing area.
#   tests/app/real_dxf_dimensions_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
DRAWING="$R/road.dxf"
cp tests/fixtures/dxf/dimensions/road.dxf "$DRAWING"
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
real_xvfb 1920x1080x24
real_program
real_ready
X mousemove 1500 900
window_grab "$OUT/empty_real.png"
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for ((i = 0; i < 4; i++)); do X key Down; done
X key shift+Tab
X key Up   # the import's units start from "as in the drawing", three below millimetres
X key Up
X key Up
real_grab "$OUT/import_dialog.png"
XN key Return
real_file_dialog
XD type --delay 20 "$DRAWING"
XD key Return
real_wait_gone '^Import$'
real_sync
X mousemove 1500 900
GRAB="$OUT/dxf_dimensions_real.png"
window_grab "$GRAB"
X key ctrl+z
real_sync
window_grab "$OUT/undone_real.png"
white() { python3 tools/grab_colours.py "$1" 40 500 1856 500 | awk '{ print $4 }'; }
before=$(white "$OUT/empty_real.png")
imported=$(white "$GRAB")
undone=$(white "$OUT/undone_real.png")
echo "near-white pixels of the lower half: $before before, $imported imported, $undone undone"
((imported > undone + 300)) || real_fail "the window does not show the dimensions of the drawing"
((undone < before + 40)) || real_fail "Edit > Undo left the imported dimensions in the window"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'DxfDimensionsRoad.*' ZD_DXF_DIMENSIONS_REAL_GRAB="$GRAB"
real_done "the aligned and radius dimensions of a DXF drawing ezdxf wrote, imported through the import dialog, are drawn with their texts as in the headless road's window, and Undo takes them away"
