#!/usr/bin/env bash
# The real program under Xvfb, DXF export and import of a drawing sheet: File > Open of the
# document the headless road writes (a filled polygon, a mesh face, the text "Ø20", two
# references of the symbol "Bolt", a hatched square, a group of a line and a circle and a
# drawing view of a block, which the program dissolves onto the sheet as it reads the
# document), View > Zoom All (e) and the window grabbed; File > Export through the keyboard
# (Tab to the list by format, Down three times: "*.DXF"; Shift+Tab to the units list, Down twice:
# millimetres; Return), the path typed into the file dialog; File > New; File > Import (Tab,
# Down four times: "*.DXF"; Shift+Tab, Up three times from "as in the drawing": millimetres; Return), the same path; Zoom
# All and the window grabbed again. ezdxf audits the drawing clean and counts its kinds; the
# two grabs show the same sheet (every drawn pixel of each within two pixels of one of the
# other's); then the headless road (DxfSheetRoad in test_app) takes the same keys and
# compares its picture with the second grab over the drawing area. Both runs draw on a flat
# background.
#   tests/app/real_dxf_sheet_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer ezdxf
DOC="$OUT/sheet.zd"
DXF="$OUT/sheet.dxf"
real_twin test_app DxfSheetRoad.REAL_WritesTheSheetOfTheRealRun ZD_DXF_SHEET_DOC_OUT="$DOC" >/dev/null
[[ -f "$DOC" ]] || real_fail "the document was not written"
window_grab() { real_env "$BUILD/zd_window_probe" "Zandor v8" "$1" 0 --grab || real_fail "no picture of the window ($1)"; }
# A file dialog answered with a path.
answer_path() {
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync
}
real_flat_background
real_xvfb 1920x1080x24
real_program
real_ready
X key alt+f
XN key o
answer_path "$DOC"
X mousemove 1500 900
X key e
BEFORE="$OUT/dxf_sheet_before_real.png"
window_grab "$BEFORE"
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
X mousemove 1500 900
X key e
AFTER="$OUT/dxf_sheet_after_real.png"
window_grab "$AFTER"
# Two documents are open, the imported one changed: each quit question is answered No.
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
for count in '"SOLID": 1' '"3DFACE": 1' '"TEXT": 1' '"INSERT": 2' '"CIRCLE": 1'; do
    [[ "$peer" == *"$count"* ]] || real_fail "ezdxf does not count $count"
done
[[ "$peer" != *'"HATCH"'* ]] || real_fail "the hatch went out as a hatch object, not as its lines"
[[ "$peer" == *'"Bolt": {"CIRCLE": 1, "LINE": 1}'* ]] || real_fail "the block Bolt does not hold its circle and line"
[[ "$peer" == *'["%%C20", "\u00d820"]'* ]] || real_fail "the text is not written with its diameter code"
# The drawn pixels of both grabs over the drawing area, right of the palettes: each within two
# pixels of one of the other's but for one in fifty.
compare=$(/usr/bin/python3 - "$BEFORE" "$AFTER" <<'PY'
import sys
sys.path.insert(0, "tools")
from png_rows import read_rows

def ink(path):
    rows, bpp = read_rows(path)
    back = rows[900][1500 * bpp:1500 * bpp + 3]
    out = set()
    for y in range(120, 880):
        row = rows[y]
        for x in range(400, 1480):
            p = row[x * bpp:x * bpp + 3]
            if max(abs(p[k] - back[k]) for k in range(3)) > 24:
                out.add((x, y))
    return out

def alone(a, b):
    return sum(1 for (x, y) in a if not any((x + dx, y + dy) in b for dx in range(-2, 3) for dy in range(-2, 3)))

a, b = ink(sys.argv[1]), ink(sys.argv[2])
print(len(a), len(b), alone(a, b), alone(b, a))
PY
)
read -r inked_before inked_after lost added <<<"$compare"
echo "drawn pixels: $inked_before before the export, $inked_after after the import; $lost lost, $added added"
((inked_before > 2000)) || real_fail "the opened sheet's window shows too little"
((lost * 50 < inked_before && added * 50 < inked_before)) || real_fail "the reimported sheet does not look as the exported one"
real_twin test_app 'DxfSheetRoad.ASheetOfEveryDraftingKindGoesOutAsDxfAndComesBackAsItLooked' ZD_DXF_SHEET_REAL_GRAB="$AFTER"
real_done "a sheet of a polygon, a mesh face, a text, two symbol references, a hatch, a group and a drawing view exported as DXF in millimetres (ezdxf audits it clean and counts its kinds), imported again: the window shows the same sheet, as headless"
