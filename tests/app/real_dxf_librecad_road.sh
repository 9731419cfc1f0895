#!/usr/bin/env bash
# The real program under Xvfb, File > Import of a file of LibreCAD's parts library with a solid
# hatch and a spline of fit points alone (tests/fixtures/dxf/real/librecad_wt3_fit_spline.dxf,
# written by libdxfrw): Tab to the list by format, Down four times ("*.DXF"), Return, the path
# typed into the file dialog. Nothing is left out and nothing noted, so no question comes; the
# window is grabbed with the filled rectangle and the spline. The road counts the filled white
# pixels of the grab against the empty window; then the headless road
# (DxfFileImportRoad.ALibreCadFile... in test_app) takes the same steps and compares its picture
# with the grab over the drawing area.
#   tests/app/real_dxf_librecad_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
DRAWING="$R/librecad_wt3_fit_spline.dxf"
cp tests/fixtures/dxf/real/librecad_wt3_fit_spline.dxf "$DRAWING"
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
real_grab "$OUT/import_dialog.png"
XN key Return
real_file_dialog
XD type --delay 20 "$DRAWING"
XD key Return
real_sync
X mousemove 1500 900
GRAB="$OUT/dxf_librecad_real.png"
window_grab "$GRAB"
if xdotool search --onlyvisible --name '^Drawing Import$' >/dev/null 2>&1; then
    real_fail "a question about the import log came, though nothing was left out"
fi
# The near-white pixels in whole 6 x 6 squares (filled areas, not lines) of the window's
# drawing area: the filled rectangle (colour 7, white) brings thousands of them.
filled() { python3 tools/grab_colours.py "$1" 160 100 1700 900 6 | awk '{ print $4 }'; }
before=$(filled "$OUT/empty_real.png")
after=$(filled "$GRAB")
echo "filled white pixels: $before before, $after after the import"
((after > before + 5000)) || real_fail "the window does not show the filled hatch"
real_quit n
real_closed_cleanly || real_fail "the program did not close cleanly"
real_twin test_app 'DxfFileImportRoad.ALibreCadFileWithASolidHatchAndAFitPointSplineComesInWhole' \
    ZD_DXF_LIBRECAD_REAL_GRAB="$GRAB"
real_done "a LibreCAD library file with a solid hatch and a fit-point spline imported through the import dialog: the fill and the spline drawn, no question, as headless"
