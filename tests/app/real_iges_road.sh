#!/usr/bin/env bash
# The real program under Xvfb, IGES: File > Open of a document holding a block and a cylinder
# (written by the headless road), File > Export through the keyboard (Tab to the list by format,
# Down four times: "*.IGS, *.IGES"; millimetres picked from the units list; Return), the system save
# dialog; File > New; File > Import (Tab, Down five times, Return), the system open dialog, the
# IGES Import Results dialog (Return); Save As of the imported document; Edit > Undo, which
# takes the solids off the screen. The exported file is in millimetres and FreeCAD reads it (two valid solids), the saved document is
# opened by the headless road (both solids), and the grabs of the Export and results dialogs are
# compared with the headless pictures (IgesRoad in test_app).
#   tests/app/real_iges_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer freecadcmd
real_twin test_app ImportExportRoad.REAL_WritesTheDocumentOfTheRealRun ZD_IMPEXP_DOC_OUT="$OUT/two_solids.zd" >/dev/null
[[ -f "$OUT/two_solids.zd" ]] || real_fail "the document was not written"
real_xvfb 1280x1024x24
real_program
real_ready
# A picture only for a look (kept with ZD_REAL_KEEP): nothing compares it.
look() { [[ -z "${ZD_REAL_KEEP:-}" ]] || real_grab "$1"; }
# A window's own picture.
window_picture() {
    xwd -id "$1" -silent >"$R/window.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/window.xwd" "$2"
}
# File > Open, the path typed into the companion's dialog.
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/two_solids.zd"
XD key Return
real_sync
look "$OUT/opened.png"
# File > Export: the list by format, "*.IGS, *.IGES".
X key alt+f
X key e
real_wait_window '^Export$'
EXPORT=$REAL_WID
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
X key Down
X key Down
X key Down
X key Down
window_picture "$EXPORT" "$OUT/iges_export_dialog_real.png"
# Millimetres: the units list opened by a click (its place in the headless picture, which holds
# the frame as the window does), two entries down, Return.
eval "$(xdotool getwindowgeometry --shell "$EXPORT" | sed 's/^/EXPORT_/')"
X mousemove $((EXPORT_X + 200)) $((EXPORT_Y + 211)) click 1
X key Down
X key Down
X key Return
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/two_solids.igs"
XD key Return
real_sync
real_wait_file "$OUT/two_solids.igs"
# File > New, then File > Import of the IGES file and its results dialog.
X key alt+f
X key n
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
X key Down
X key Down
X key Down
X key Down
X key Down
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/two_solids.igs"
XD key Return
real_sync 120
real_wait_window '^IGES Import Results$'
window_picture "$REAL_WID" "$OUT/iges_results_dialog_real.png"
X key Return
real_grab "$OUT/imported.png"
# File > Save As of the imported document, then Edit > Undo.
X key alt+f
XN key a
real_file_dialog
XD type --delay 20 "$OUT/imported.zd"
XD key Return
real_sync
real_wait_file "$OUT/imported.zd"
X key ctrl+z
real_grab "$OUT/undone.png"
real_quit n
real_closed_cleanly

# The imported solids' dark edges in the model window (right of the view palette), none left
# after Edit > Undo.
PYTHONPATH=tools python3 - "$OUT"/{imported,undone}.png <<'PY'
import sys
from png_rows import read_rows
def dark(path):
    rows, bpp = read_rows(path)
    return sum(max(rows[y][x * bpp:x * bpp + 3]) < 60 for y in range(85, 950) for x in range(380, 1250))
imported, undone = map(dark, sys.argv[1:3])
print('dark pixels of the model: imported', imported, 'after Edit > Undo', undone)
if imported < 500:
    sys.exit('the import shows no solids')
if undone:
    sys.exit('Edit > Undo left the imported solids on the screen')
PY
grep -q ',2HMM,' "$OUT/two_solids.igs" || real_fail "the IGES file is not in millimetres"
peer=$(ZD_STEP_FILE="$OUT/two_solids.igs" timeout 120 freecadcmd "$REAL_ROOT/tools/step_peer_check.py" 2>/dev/null | grep '^ZDRESULT' || true)
echo "FreeCAD: $peer"
[[ "$peer" == *'"solids": 2'* && "$peer" == *'"valid": true'* ]] || real_fail "FreeCAD did not read two valid solids"
real_twin test_app StepRoad.REAL_TheRealRunsImportHoldsBothSolids ZD_STEP_REAL_DOC="$OUT/imported.zd"
real_twin test_app IgesRoad.ExportARedBlockAndALineAsIgesAndImportThem \
    ZD_IGES_REAL_PICTURE="$OUT/iges_export_dialog_real.png" \
    ZD_IGES_RESULTS_REAL_PICTURE="$OUT/iges_results_dialog_real.png"
real_done "an IGES export in millimetres FreeCAD reads as two valid solids, its import saved with both solids, and the Export and results dialogs as headless"
