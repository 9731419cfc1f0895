#!/usr/bin/env bash
# The real program under Xvfb, Illustrator files: File > Import through the keyboard (Tab to the
# list by format, Down eleven times: "*.AI", Return), the shipped fixture's path typed into the
# real file dialog, the screen grabbed with its paths and text; File > Export (Tab, Down twelve
# times: "*.AI", Return), a path typed into the save dialog: the written file is an Illustrator
# file of the imported layers, and Ghostscript runs it with a prolog of the operators it uses.
#   tests/app/real_illustrator_road.sh [build folder] [folder for the grabs]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="$(cd "${1:-build}" && pwd)"
source tests/common/real_run.sh
OUT="${2:-$R}"
mkdir -p "$OUT"
FIXTURE="$REAL_ROOT/tests/fixtures/ai/paths.ai"
rm -f "$OUT/view.ai"
real_xvfb 1920x1080x24
real_program
sleep 10
REAL_STEP=0.4
X key alt+f; X key i; sleep 2
X key Tab; for _ in $(seq 11); do X key Down; done
sleep 1
real_grab "$OUT/import_dialog_screen.png"
X key Return; sleep 2
xdotool type --delay 30 "$FIXTURE"; sleep 0.5; X key Return; sleep 4
X mousemove 1500 900
sleep 1
real_grab "$OUT/imported_screen.png"

X key alt+f; X key e; sleep 2
X key Tab; for _ in $(seq 12); do X key Down; done
sleep 1
real_grab "$OUT/export_dialog_screen.png"
X key Return; sleep 2
xdotool type --delay 30 "$OUT/view.ai"; sleep 0.5; X key Return; sleep 3
X key ctrl+q; sleep 2
X key n; sleep 4
kill "$(cat "$R/pid")" 2>/dev/null || true

STATUS=0
if [[ ! -f "$OUT/view.ai" ]]; then
    echo "no Illustrator file was exported"; STATUS=1
else
    head -c 25 "$OUT/view.ai" | grep -q '^%!PS-Adobe-3.0 EPSF-3.0' || { echo "not an EPSF file"; STATUS=1; }
    for want in '(Outline) Ln' '(Curves\\Texts) Ln' '(Label \(one\)) Tx' '%%EOF'; do
        grep -qF "$want" "$OUT/view.ai" || { echo "missing: $want"; STATUS=1; }
    done
    if command -v gs >/dev/null; then
        {
            printf '%s\n' '/nop {} def /ini << /initialize /nop load /terminate /nop load >> def' \
                '/Adobe_packedarray ini def /Adobe_cmykcolor ini def /Adobe_cshow ini def' \
                '/Adobe_customcolor ini def /Adobe_typography_AI3 ini def /Adobe_IllustratorA_AI3 ini def' \
                '/Adobe_IllustratorA_AI5 ini def /Adobe_screens_AI5 ini def /Adobe_level2_AI5 ini def' \
                '/TZ {cleartomark} def /Lb {10 {pop} repeat} def /Ln {pop} def /LB {} def' \
                '/annotatepage {} def /m {moveto} def /L {lineto} def /c {curveto} def' \
                '/K {setcmykcolor} def /k {setcmykcolor} def /w {setlinewidth} def /S {stroke} def' \
                '/f {fill} def /F {fill} def /b {closepath gsave fill grestore stroke} def /n {newpath} def' \
                '/*u {} def /*U {} def /To {pop} def /Tp {pop moveto 4 {pop} repeat} def /Tv {pop} def /TP {} def' \
                '/Tr {pop} def /Tf {exch pop /Helvetica findfont exch scalefont setfont} def' \
                '/Tx {show} def /TO {} def'
            cat "$OUT/view.ai"
        } >"$R/page.ps"
        if gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r72 -sOutputFile="$OUT/view_gs.png" \
            "$R/page.ps" >"$R/gs.txt" 2>&1; then
            echo "Ghostscript ran the export: $(wc -c <"$OUT/view.ai") bytes"
        else
            echo "Ghostscript failed:"; cat "$R/gs.txt"; STATUS=1
        fi
    fi
fi
exit $STATUS
