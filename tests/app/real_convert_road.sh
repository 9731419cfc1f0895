#!/bin/bash
# The real program under Xvfb: File > Convert Files through the keyboard (Tab, Down four times:
# "*.STP, *.STEP"; Tab, Down twice: "*.IGS, *.IGES"; Tab, Down: LF; Tab three times to the folder
# box, Space, Return), the system folder dialog twice (the folder of two STEP files written by the
# headless road, then the output folder), Return on the summary; File > Import of one of the
# STEP files (Tab, Down four times, Return) and the system open dialog; then File > Export (Tab, Down
# ten times: "*.JPG, *.BMP..."; Shift+Tab three times to the format list, Down eight times:
# "PNG"; Return) and the system save dialog. The IGES files are read back by Open CASCADE (and
# FreeCAD when installed), `file` names the PNG, the PNG is found in the screen grab taken
# after the export, and the dialog's grab is compared with the headless picture:
#   tests/app/real_convert_road.sh [folder for the grabs]
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
REAL_STEP=0.4
rm -rf "$OUT/in" "$OUT/out" "$OUT/view.png"
mkdir -p "$OUT/out"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$R/xdg" && mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
ZD_CONVERT_REAL_IN="$OUT/in" "$BUILD"/test_app \
    --gtest_filter=ConvertRoad.REAL_WritesTheStepFilesOfTheRealRun >"$OUT/write_in.txt" 2>&1
unset QT_QPA_PLATFORM
[[ -f "$OUT/in/short.stp" && -f "$OUT/in/long.stp" ]] || { echo "the STEP files were not written"; exit 1; }

# A folder dialog of the program (Qt's own, in the program): the path typed, Return.
folder_dialog() {
    local title=$1 path=$2 wid="" _
    for _ in $(seq 1 60); do
        wid=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
        [[ -n "$wid" ]] && break
        sleep 0.25
    done
    [[ -n "$wid" ]] || { echo "no folder dialog \"$title\""; return 1; }
    xdotool windowfocus --sync "$wid" 2>/dev/null || true
    sleep 0.5
    X key ctrl+a; xdotool type --delay 30 "$path"; sleep 0.5; X key Return; sleep 2
}

real_program
sleep 10
X key alt+f; X key v; sleep 2
X key Tab; for _ in 1 2 3 4; do X key Down; done
X key Tab; X key Down; X key Down
X key Tab; X key Down
X key Tab; X key Tab; X key Tab; X key space
sleep 1
wid=$(xdotool search --name '^Convert$' | head -1)
if [[ -n "$wid" ]]; then
    xwd -id "$wid" -silent >"$R/dialog.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/convert_dialog_real.png"
else
    echo "no Convert window found"
fi
real_grab "$OUT/convert_dialog_screen.png"
X key Return; sleep 2
folder_dialog "Input format" "$OUT/in"
folder_dialog "Output format" "$OUT/out"
sleep 3
real_grab "$OUT/summary_screen.png"
X key Return; sleep 2
X key alt+f; X key i; sleep 2
X key Tab; for _ in 1 2 3 4; do X key Down; done; X key Return; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/in/long.stp"; sleep 0.5; X key Return; sleep 4

X key alt+f; X key e; sleep 2
X key Tab; for _ in 1 2 3 4 5 6 7 8 9 10; do X key Down; done
X key shift+Tab; X key shift+Tab; X key shift+Tab
for _ in 1 2 3 4 5 6 7 8; do X key Down; done
sleep 1
real_grab "$OUT/export_dialog_screen.png"
X key Return; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/view.png"; sleep 0.5; X key Return; sleep 4
real_grab "$OUT/after_export.png"
X key ctrl+q; sleep 2
X key n; sleep 4
kill "$(cat "$R/pid")" 2>/dev/null || true

STATUS=0
for f in short long; do
    [[ -f "$OUT/out/$f.igs" ]] || { echo "no $f.igs was converted"; STATUS=1; }
done
[[ -f "$OUT/view.png" ]] || { echo "no picture was exported"; STATUS=1; }
[[ -f "$OUT/view.png" ]] && file "$OUT/view.png"
if command -v freecadcmd >/dev/null && [[ -f "$OUT/out/short.igs" ]]; then
    printf "import Part\ns=Part.read('%s/out/short.igs')\nopen('%s/fc.txt','w').write('%%d %%.3f' %% (len(s.Faces), s.Volume))\n" \
        "$OUT" "$OUT" >"$OUT/fc.py"
    HOME="$OUT" freecadcmd "$OUT/fc.py" >/dev/null 2>&1
    echo "FreeCAD reads short.igs: $(cat "$OUT/fc.txt" 2>/dev/null || echo nothing) (faces, volume)"
fi
export QT_QPA_PLATFORM=offscreen
ZD_CONVERT_REAL_OUT="$OUT/out" ZD_CONVERT_REAL_PNG="$OUT/view.png" ZD_CONVERT_REAL_GRAB="$OUT/after_export.png" \
    "$BUILD"/test_app --gtest_filter=ConvertRoad.REAL_TheRealRunsFilesAreReadBack 2>&1 | grep -E "lies at|OK|FAILED|Failure" || STATUS=1
if [[ -f "$OUT/convert_dialog_real.png" ]]; then
    ZD_ROAD_PICTURES="$OUT" ZD_CONVERT_REAL_DIALOG="$OUT/convert_dialog_real.png" "$BUILD"/test_app \
        --gtest_filter=ConvertRoad.TheKeysOfTheRealRun 2>&1 | tail -3
fi
echo "grabs in $OUT"
exit "$STATUS"
