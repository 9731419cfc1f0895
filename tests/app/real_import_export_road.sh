#!/usr/bin/env bash
# The real program under Xvfb: File > Open of a document holding a block and a cylinder (written
# by the headless road), File > Export through the keyboard (Tab to the list by format, Down
# six times: "*.SAT", Shift+Tab to the save versions, Up five times: "7.0", Return), the system
# save dialog; the same export into a folder that does not exist (a box, nothing written);
# File > New; File > Import (Tab, Down seven times, Return), the system open dialog;
# Save As of the imported document; Edit > Undo (the solids' outlines gone from the window). The
# exported SAT file is read back by the SAT reader and the saved document opened by the
# headless road (both must hold the two solids), and the grab of the Export dialog is compared
# with the headless picture (ImportExportRoad in test_app).
#   tests/app/real_import_export_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app ImportExportRoad.REAL_WritesTheDocumentOfTheRealRun ZD_IMPEXP_DOC_OUT="$OUT/two_solids.zd" >/dev/null
[[ -f "$OUT/two_solids.zd" ]] || real_fail "the document was not written"
real_xvfb 1280x1024x24
real_program
real_ready
# A path typed into the companion's file dialog, which the program waits for.
PATHKEYS() {
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync "${2:-60}"
}
# File > Open.
X key alt+f
XN key o
PATHKEYS "$OUT/two_solids.zd"
real_grab "$OUT/opened.png"
# File > Export: the list by format, "*.SAT", its save versions, "7.0".
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in 1 2 3 4 5 6; do X key Down; done
X key shift+Tab
for _ in 1 2 3 4 5; do X key Up; done
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/export_dialog_real.png"
XN key Return
PATHKEYS "$OUT/two_solids.sat"
real_wait_file "$OUT/two_solids.sat"
# File > Export again, the remembered "*.SAT", into a folder that does not exist: a box says
# so, naming the file, and nothing is written.
X key alt+f
X key e
real_wait_window '^Export$'
XN key Return
PATHKEYS "$OUT/missing/two_solids.sat"
real_wait_window '^Save$'
real_grab "$OUT/export_failed.png"
real_key_in "$REAL_WID" Return
real_sync
[[ ! -e "$OUT/missing" ]] || real_fail "the export into a missing folder made something"
# File > New, then File > Import of the SAT file.
X key alt+f
X key n
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in 1 2 3 4 5 6 7; do X key Down; done
XN key Return
PATHKEYS "$OUT/two_solids.sat" 120
real_grab "$OUT/imported.png"
# File > Save As of the imported document; Edit > Undo takes the import back: the window is
# empty again.
X key alt+f
XN key a
PATHKEYS "$OUT/imported.zd"
real_wait_file "$OUT/imported.zd"
X key ctrl+z
real_grab "$OUT/undone.png"
# The solids' black outlines in the drawing area (below the view palette and right of the axis
# mark in its corner): many after the import, none after the Undo.
PYTHONPATH=tools python3 - "$OUT/imported.png" "$OUT/undone.png" <<'PY' ||
import sys
from png_rows import read_rows
def ink(path):
    rows, bpp = read_rows(path)
    return sum(1 for y in range(420, 950) for x in range(100, 1250)
               if max(rows[y][x * bpp:x * bpp + 3]) < 60)
imported, undone = ink(sys.argv[1]), ink(sys.argv[2])
print('outline pixels: %d imported, %d after the Undo' % (imported, undone))
sys.exit(0 if imported > 500 and undone == 0 else 1)
PY
    real_fail "Edit > Undo did not take the import back"
real_quit n
real_closed_cleanly
real_twin test_app ImportExportRoad.REAL_TheRealRunsFilesHoldBothSolids \
    ZD_IMPEXP_REAL_SAT="$OUT/two_solids.sat" ZD_IMPEXP_REAL_DOC="$OUT/imported.zd"
real_twin test_app ImportExportRoad.ExportTwoSolidsAsSatAndImportThemIntoANewDocument \
    ZD_IMPEXP_REAL_PICTURE="$OUT/export_dialog_real.png"
real_done "a SAT 7.0 export read back with both solids, its import saved with both and taken back by Undo, and the Export dialog as headless"
