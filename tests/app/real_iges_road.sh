#!/bin/bash
# The real program under Xvfb, IGES: File > Open of a document holding a block and a cylinder
# (written by the headless road), File > Export through the keyboard (Tab to the list by format,
# Down twice: "*.IGS, *.IGES"; millimetres picked from the units list; Return), the system save
# dialog; File > New; File > Import (Tab, Down three times, Return), the system open dialog, the IGES
# Import Results dialog (Return); Save As of the imported document; Edit > Undo (undone.png
# shows the empty window). FreeCAD reads the exported file (two valid solids) when freecadcmd
# is installed, the saved document is opened by the headless road (both solids), and the grabs
# of the Export and results dialogs are compared with the headless pictures:
#   tests/app/real_iges_road.sh [folder for the grabs]
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
REAL_STEP=0.4
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$R/xdg" && mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
ZD_IMPEXP_DOC_OUT="$OUT/two_solids.zd" "$BUILD"/test_app \
    --gtest_filter=ImportExportRoad.REAL_WritesTheDocumentOfTheRealRun >"$OUT/write_doc.txt" 2>&1
unset QT_QPA_PLATFORM
[[ -f "$OUT/two_solids.zd" ]] || { echo "the document was not written"; exit 1; }
rm -f "$OUT/two_solids.igs" "$OUT/imported.zd"

real_program
sleep 10
X key alt+f; X key o; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/two_solids.zd"; sleep 0.5; X key Return; sleep 3
real_grab "$OUT/opened.png"

X key alt+f; X key e; sleep 2
X key Tab; X key Down; X key Down
sleep 1
wid=$(xdotool search --name '^Export$' | head -1)
if [[ -n "$wid" ]]; then
    xwd -id "$wid" -silent >"$R/dialog.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/iges_export_dialog_real.png"
    # Millimetres: the units list opened by a click (its place in the headless picture, which
    # holds the frame as the window does), two entries down, Return.
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    X mousemove $((X + 200)) $((Y + 211)) click 1; sleep 1
    X key Down; X key Down; X key Return; sleep 1
else
    echo "no Export window found"
fi
X key Return; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/two_solids.igs"; sleep 0.5; X key Return; sleep 3

X key alt+f; X key n; sleep 2
X key alt+f; X key i; sleep 2
X key Tab; X key Down; X key Down; X key Down; X key Return; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/two_solids.igs"; sleep 0.5; X key Return; sleep 5
wid=$(xdotool search --name '^IGES Import Results$' | head -1)
if [[ -n "$wid" ]]; then
    xwd -id "$wid" -silent >"$R/results.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/results.xwd" "$OUT/iges_results_dialog_real.png"
else
    echo "no IGES Import Results window found"
fi
X key Return; sleep 2
real_grab "$OUT/imported.png"
X key alt+f; X key a; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/imported.zd"; sleep 0.5; X key Return; sleep 3
X key ctrl+z; sleep 2
real_grab "$OUT/undone.png"
X key ctrl+q; sleep 2
X key n; sleep 4
kill "$(cat "$R/pid")" 2>/dev/null || true

STATUS=0
[[ -f "$OUT/two_solids.igs" ]] || { echo "no IGES file was exported"; STATUS=1; }
if grep -q ',2HMM,' "$OUT/two_solids.igs" 2>/dev/null; then
    echo "the IGES file is in millimetres"
else
    echo "the IGES file is not in millimetres"; STATUS=1
fi
[[ -f "$OUT/imported.zd" ]] || { echo "the imported document was not saved"; STATUS=1; }
if command -v freecadcmd >/dev/null 2>&1 && [[ -f "$OUT/two_solids.igs" ]]; then
    peer=$(ZD_STEP_FILE="$OUT/two_solids.igs" timeout 120 freecadcmd "$REAL_ROOT/tools/step_peer_check.py" 2>/dev/null | grep '^ZDRESULT')
    echo "FreeCAD: $peer"
    [[ "$peer" == *'"solids": 2'* && "$peer" == *'"valid": true'* ]] || { echo "FreeCAD did not read two solids"; STATUS=1; }
else
    echo "freecadcmd is not installed: the FreeCAD check is skipped"
fi
export QT_QPA_PLATFORM=offscreen
ZD_STEP_REAL_DOC="$OUT/imported.zd" "$BUILD"/test_app \
    --gtest_filter=StepRoad.REAL_TheRealRunsImportHoldsBothSolids 2>&1 | tail -3 || STATUS=1
if [[ -f "$OUT/iges_export_dialog_real.png" ]]; then
    ZD_ROAD_PICTURES="$OUT" ZD_IGES_REAL_PICTURE="$OUT/iges_export_dialog_real.png" "$BUILD"/test_app \
        --gtest_filter=IgesRoad.ExportARedBlockAndALineAsIgesAndImportThem 2>&1 | tail -3
fi
if [[ -f "$OUT/iges_results_dialog_real.png" ]]; then
    ZD_ROAD_PICTURES="$OUT" ZD_IGES_RESULTS_REAL_PICTURE="$OUT/iges_results_dialog_real.png" "$BUILD"/test_app \
        --gtest_filter=IgesRoad.ExportARedBlockAndALineAsIgesAndImportThem 2>&1 | tail -3
fi
echo "grabs in $OUT"
exit "$STATUS"
