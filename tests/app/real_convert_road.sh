#!/usr/bin/env bash
# The real program under Xvfb: File > Convert Files through the keyboard (Tab, Down six times:
# "*.STP, *.STEP"; Tab, Down five times: "*.IGS, *.IGES"; Tab, Down: LF; Tab three times to the folder
# box, Space, Return), the program's folder dialog twice (the folder of two STEP files written
# by the headless road, then the output folder), Return on the summary; File > Import of one of
# the STEP files (Tab, Down six times, Return) and the companion's open dialog; then File >
# Export (Tab, Down fifteen times: "*.JPG, *.BMP..."; Shift+Tab three times to the format list, Down
# eight times: "PNG"; Return) and the companion's save dialog. FreeCAD reads both IGES files as
# valid blocks of six faces, Open CASCADE reads them too and the PNG is found in the screen grab
# taken after the export (ConvertRoad.REAL_TheRealRunsFilesAreReadBack in test_app), and the
# Convert dialog's grab is compared with the headless picture (ConvertRoad.TheKeysOfTheRealRun).
#   tests/app/real_convert_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer freecadcmd
real_twin test_app 'ConvertRoad.REAL_WritesTheStepFilesOfTheRealRun' ZD_CONVERT_REAL_IN="$OUT/in" >/dev/null
[[ -f "$OUT/in/short.stp" && -f "$OUT/in/long.stp" ]] || real_fail "the STEP files were not written"
mkdir -p "$OUT/out"

# A folder dialog of the program (Qt's own, in the program): the path typed, Return.
folder_dialog() {
    real_wait_window "^$1\$"
    xdotool windowfocus --sync "$REAL_WID" 2>/dev/null || true
    X key ctrl+a
    X type --delay 20 "$2"
    X key Return
    real_wait_gone "^$1\$"
}

real_xvfb 1280x1024x24
real_program
real_ready
X key alt+f
X key v
real_wait_window '^Convert$'
X key Tab
for _ in 1 2 3 4 5 6; do X key Down; done
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the output list by format
X key Down
X key Down
X key Down
X key Down
X key Tab
X key Down
X key Tab
X key Tab
X key Tab
X key space
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/convert_dialog_real.png"
real_grab "$OUT/convert_dialog_screen.png"
X key Return
folder_dialog "Input format" "$OUT/in"
folder_dialog "Output format" "$OUT/out"
# The summary, a box titled OK: "2 files converted.".
real_wait_window '^OK$'
real_sync
real_grab "$OUT/summary_screen.png"
# Return as the keyboard gives it to the box (real_answer_box's focus on the box, lost when it
# closes, can leave the next dialog deaf to its Return).
X key Return
real_wait_gone '^OK$'
real_sync
# File > Import of the longer block.
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in 1 2 3 4 5 6; do X key Down; done
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/in/long.stp"
XD key Return
real_sync
# File > Export of the view as a PNG picture.
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in $(seq 14); do X key Down; done
X key shift+Tab
X key shift+Tab
X key shift+Tab
for _ in $(seq 8); do X key Down; done
real_grab "$OUT/export_dialog_screen.png"
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/view.png"
XD key Return
real_sync
real_wait_file "$OUT/view.png"
real_grab "$OUT/after_export.png"
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"

# The blocks are 3 and 5 by 2 by 1 inches: their faces' areas in square millimetres.
for f in short:22 long:34; do
    name=${f%%:*} area=$(awk -v a="${f##*:}" 'BEGIN { printf "%.2f", a * 645.16 }')
    [[ -s "$OUT/out/$name.igs" ]] || real_fail "no $name.igs was converted"
    peer=$(ZD_IGES_FILE="$OUT/out/$name.igs" HOME="$R/freecad" timeout 120 freecadcmd \
        "$REAL_ROOT/tools/iges_peer_check.py" 2>/dev/null | grep '^ZDRESULT' || true)
    echo "FreeCAD reads $name.igs: $peer"
    python3 -c '
import json, sys
r = json.loads(sys.argv[1][len("ZDRESULT "):])
sys.exit(0 if r.get("valid") and r.get("faces") == 6 and abs(r["area"] - float(sys.argv[2])) < 0.01 else 1)
' "$peer" "$area" 2>/dev/null ||
        real_fail "FreeCAD did not read $name.igs as a valid block of six faces and $area mm2"
done
file "$OUT/view.png" | grep -q 'PNG image data' || real_fail "the exported picture is no PNG"
real_twin test_app 'ConvertRoad.REAL_TheRealRunsFilesAreReadBack' ZD_CONVERT_REAL_OUT="$OUT/out" \
    ZD_CONVERT_REAL_PNG="$OUT/view.png" ZD_CONVERT_REAL_GRAB="$OUT/after_export.png"
real_twin test_app 'ConvertRoad.TheKeysOfTheRealRun' ZD_CONVERT_REAL_DIALOG="$OUT/convert_dialog_real.png"
real_done "STEP files converted to IGES that FreeCAD reads, a block imported and exported as the PNG the screen shows, the Convert dialog as headless"
