#!/usr/bin/env bash
# The real program under Xvfb, DXF export and import: File > Open of a document holding a line,
# a circle and a block (written by the headless road); File > Export through the keyboard (Tab to
# the list by format, Down three times: "*.DXF"; Shift+Tab to the units list, Down twice: millimetres;
# Return), the path typed into the file dialog; File > New; File > Import (Tab, Down three
# times: "*.DXF"; Shift+Tab, Up three times from "as in the drawing": millimetres; Return), the
# same path; then File > Open
# of the drawing, which opens in a window of its own, and the window grabbed. ezdxf audits the
# exported drawing clean and counts one line and one circle in it; the road counts the drawn
# pixels of the grab, and the headless road (DxfExchangeRoad in test_app) takes the same keys
# and compares its picture with the grab over the drawing area.
#   tests/app/real_dxf_exchange_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer ezdxf
DOC="$OUT/drawing.zd"
DXF="$OUT/drawing.dxf"
real_twin test_app DxfExchangeRoad.REAL_WritesTheDocumentOfTheRealRun ZD_DXF_EXCHANGE_DOC_OUT="$DOC" >/dev/null
[[ -f "$DOC" ]] || real_fail "the document was not written"
# The main window's picture as the screen shows it now.
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
# A file dialog answered with a path.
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
# File > Export, "*.DXF", millimetres.
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
X key Down
X key Down
X key Down
X key shift+Tab
X key Down
X key Down
real_grab "$OUT/export_dialog.png"
XN key Return
answer_path "$DXF"
real_wait_file "$DXF"
# File > New, then File > Import of the drawing in millimetres.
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
X key shift+Tab
X key Up   # the import's units start from "as in the drawing", three below millimetres
X key Up
X key Up
real_grab "$OUT/import_dialog.png"
XN key Return
answer_path "$DXF"
real_grab "$OUT/imported.png"
# File > Open of the drawing.
X key alt+f
XN key o
answer_path "$DXF"
X mousemove 1500 900
GRAB="$OUT/dxf_exchange_real.png"
window_grab "$GRAB"
# Two documents hold what was read: each quit question is answered No.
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

peer=$(/usr/bin/python3 "$REAL_ROOT/tools/dxf_peer_check.py" "$DXF" 2>&1 | grep '^ZDRESULT' || true)
echo "ezdxf: $peer"
[[ "$peer" == *'"errors": []'* ]] || real_fail "ezdxf's audit found errors in the exported drawing"
[[ "$peer" == *'"LINE": 1'* && "$peer" == *'"CIRCLE": 1'* ]] || real_fail "ezdxf does not count the line and the circle"
grep -q '^101\.6' "$DXF" || real_fail "the exported line's end is not in millimetres"
# The drawn pixels of the opened drawing's window, right of the palettes: the curves are drawn
# in black over the background's blue gradient.
black=$(python3 tools/grab_colours.py "$GRAB" 400 120 1480 880 | awk '{ print $3 }')
echo "black pixels of the opened drawing: $black"
((black > 1000)) || real_fail "the opened drawing's window shows no curves"
real_twin test_app 'DxfExchangeRoad.ALineACircleAndABlockGoOutAsDxfAndComeBack' ZD_DXF_EXCHANGE_REAL_GRAB="$GRAB"
real_done "a line and a circle exported as DXF in millimetres (ezdxf audits the file clean), imported again and opened in a window of their own, as headless"
