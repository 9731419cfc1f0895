#!/usr/bin/env bash
# The real program under Xvfb, STEP: File > Open of a document holding a block and a cylinder
# (written by the headless road), File > Export through the keyboard (Tab to the list by format,
# Down four times: "*.STP, *.STEP", Return), the system save dialog; File > New; File > Import
# (Tab, Down six times, Return: the repair check box stays as set), the system open dialog; Save
# As of the imported document; Edit > Undo. FreeCAD reads the exported file (two valid solids),
# the saved document is opened by the headless road (both solids), and the grab of the Export
# dialog is compared with the headless picture (StepRoad in test_app).
#   tests/app/real_step_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer freecadcmd
real_twin test_app ImportExportRoad.REAL_WritesTheDocumentOfTheRealRun ZD_IMPEXP_DOC_OUT="$OUT/two_solids.zd" >/dev/null
[[ -f "$OUT/two_solids.zd" ]] || real_fail "the document was not written"
real_xvfb 1280x1024x24
real_program
real_ready
# File > Open, the path typed into the companion's dialog.
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/two_solids.zd"
XD key Return
real_sync
real_grab "$OUT/opened.png"
# File > Export: the list by format, "*.STP, *.STEP".
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
X key Down
X key Down
X key Down
X key Down
X key Down
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/step_export_dialog_real.png"
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/two_solids.stp"
XD key Return
real_sync
real_wait_file "$OUT/two_solids.stp"
# File > New, then File > Import of the STEP file.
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
X key Down
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/two_solids.stp"
XD key Return
real_sync 120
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

peer=$(ZD_STEP_FILE="$OUT/two_solids.stp" timeout 120 freecadcmd "$REAL_ROOT/tools/step_peer_check.py" 2>/dev/null | grep '^ZDRESULT' || true)
echo "FreeCAD: $peer"
[[ "$peer" == *'"solids": 2'* && "$peer" == *'"valid": true'* ]] || real_fail "FreeCAD did not read two valid solids"
real_twin test_app StepRoad.REAL_TheRealRunsImportHoldsBothSolids ZD_STEP_REAL_DOC="$OUT/imported.zd"
real_twin test_app StepRoad.ExportABlockAndARedCylinderAsStepAndImportThem \
    ZD_STEP_REAL_PICTURE="$OUT/step_export_dialog_real.png"
real_done "a STEP export FreeCAD reads as two valid solids, its import saved with both solids, and the Export dialog as headless"
