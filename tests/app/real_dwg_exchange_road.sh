#!/usr/bin/env bash
# The real program under Xvfb, DWG export and import: File > Open of a document holding a line
# and a circle (written by the headless road), Zoom All (e); File > Export through the keyboard
# (Tab to the list by format, Down twice: "*.DWG", whose version list shows R2000; Return), the
# path typed into the file dialog; File > New; File > Import (Tab, Down three times: "*.DWG";
# Return), the same path; Zoom All and the window grabbed. The written file is an R2000 DWG
# (there is no DWG peer on this system: the headless road reads it back with the program's
# reader, every CRC checked); the road counts the drawn pixels of the grab, and the headless
# road (DwgExchangeRoad in test_app) takes the same keys and compares its picture with the grab
# over the drawing area.
# real_dwg2004_exchange_road.sh takes the R2004 row of the version list (ZD_DWG_EXCHANGE_R2004=1).
#   tests/app/real_dwg_exchange_road.sh [build folder]
ROWS=${ZD_DWG_EXCHANGE_ROWS:-${ZD_DWG_EXCHANGE_R2004:-0}}
source "$(dirname "$0")/../common/real_run.sh" "$@"
DOC="$OUT/drawing.zd"
DWG="$OUT/drawing.dwg"
real_twin test_app DwgExchangeRoad.REAL_WritesTheDocumentOfTheRealRun ZD_DWG_EXCHANGE_DOC_OUT="$DOC" >/dev/null
[[ -f "$DOC" ]] || real_fail "the document was not written"
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
answer_path() {
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync
}
real_xvfb 1920x1080x24
real_program
real_ready
X key alt+f
XN key o
answer_path "$DOC"
X mousemove 1500 900
X key e
real_sync
# File > Export, "*.DWG".
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
X key Down
X key Down
if ((ROWS)); then
    # Back to the version list and its next row (R2004).
    X key shift+Tab
    X key shift+Tab
    for ((k = 0; k < ROWS; k++)); do X key Down; done
fi
real_grab "$OUT/export_dialog.png"
XN key Return
answer_path "$DWG"
real_wait_file "$DWG"
# File > New, then File > Import of the drawing.
X key alt+f
X key n
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
X key Down
X key Down
X key Down
real_grab "$OUT/import_dialog.png"
XN key Return
answer_path "$DWG"
X mousemove 1500 900
X key e
real_sync
X mousemove 1500 900
GRAB="$OUT/dwg_exchange_real.png"
window_grab "$GRAB"
# Each quit question is answered No.
xdotool key ctrl+q
for ((i = 0; i < 600; i++)); do
    real_running || break
    if wid=$(xdotool search --onlyvisible --name '^Zandor$' 2>/dev/null | head -1) && [[ -n "$wid" ]]; then
        xdotool windowfocus --sync "$wid" 2>/dev/null || true
        xdotool key n
        sleep 1
    fi
    sleep 0.1
done
real_running && real_fail "the program did not end after the quit questions"
real_closed_cleanly || real_fail "the program did not close cleanly"

black=$(python3 tools/grab_colours.py "$GRAB" 400 120 1480 880 | awk '{ print $3 }')
echo "black pixels of the imported drawing: $black"
((black > 300)) || real_fail "the imported drawing's window shows no curves"
if ((ROWS)); then
    [[ "$(head -c 6 "$DWG")" == "AC1018" ]] || real_fail "the exported drawing is no R2004 DWG"
    real_twin test_app 'DwgExchangeRoad.ALineAndACircleGoOutAsR2004DwgAndComeBack' ZD_DWG2004_EXCHANGE_REAL_GRAB="$GRAB"
    real_done "a line and a circle exported as an R2004 DWG through the export dialog and imported again, as headless"
else
    [[ "$(head -c 6 "$DWG")" == "AC1015" ]] || real_fail "the exported drawing is no R2000 DWG"
    real_twin test_app 'DwgExchangeRoad.ALineAndACircleGoOutAsDwgAndComeBack' ZD_DWG_EXCHANGE_REAL_GRAB="$GRAB"
    real_done "a line and a circle exported as an R2000 DWG through the export dialog and imported again, as headless"
fi
