#!/usr/bin/env bash
# The real program under Xvfb, Illustrator files: File > Import through the keyboard (Tab to the
# list by format, Down fourteen times: "*.AI", Return), the shipped fixture's path typed into the
# real file dialog, Zoom All (Ctrl+F) and the screen grabbed with its paths and text, compared
# with the headless road's frame (IllustratorRoad in test_app); File > Export (Tab, Down sixteen
# times: "*.AI", Return), a path typed into the save dialog: the written file is an Illustrator
# file of the imported layers, and Ghostscript (the peer) draws it as it stands (its prolog
# carries the operators it uses): the red square, the yellow fill and the black frame and text.
#   tests/app/real_illustrator_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer gs
FIXTURE="$REAL_ROOT/tests/fixtures/ai/paths.ai"
real_xvfb 1920x1080x24
real_program
real_ready
# A path typed into the companion's file dialog, which the program waits for.
PATHKEYS() {
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync
}
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in $(seq 14); do X key Down; done
XN key Return
PATHKEYS "$FIXTURE"
X key ctrl+f                               # Zoom All
X mousemove 1500 900
real_grab "$OUT/imported_real.png"
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in $(seq 16); do X key Down; done
XN key Return
PATHKEYS "$OUT/view.ai"
real_wait_file "$OUT/view.ai"
real_quit n
real_closed_cleanly

head -c 25 "$OUT/view.ai" | grep -q '^%!PS-Adobe-3.0 EPSF-3.0' || real_fail "the export is not an EPSF file"
for want in '(Outline) Ln' '(Curves\\Texts) Ln' '(Label \(one\)) Tx' '%%EOF'; do
    grep -qF "$want" "$OUT/view.ai" || real_fail "the export lacks $want"
done
# The file alone: its prolog carries the operators it uses.
cp "$OUT/view.ai" "$R/page.ps"
# A page large enough for the view at its on-screen size (the file's bounding box is the
# fixed one of its header).
gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r72 -dDEVICEWIDTHPOINTS=1400 \
    -dDEVICEHEIGHTPOINTS=1100 -dFIXEDMEDIA -sOutputFile="$OUT/view_gs.png" \
    "$R/page.ps" >"$R/gs.txt" 2>&1 || { cat "$R/gs.txt"; real_fail "Ghostscript did not run the export"; }
if grep -q 'Error' "$R/gs.txt"; then cat "$R/gs.txt"; real_fail "Ghostscript reports an error in the export"; fi
echo "Ghostscript ran the export: $(wc -c <"$OUT/view.ai") bytes"
# What Ghostscript drew: the red square, the yellow fill, and the black of the frame and text.
PYTHONPATH=tools python3 - "$OUT/view_gs.png" <<'PY' || real_fail "Ghostscript's page lacks the imported paths"
import sys
from png_rows import read_rows
rows, bpp = read_rows(sys.argv[1])
red = yellow = dark = 0
for row in rows:
    for x in range(0, len(row), bpp):
        r, g, b = row[x], row[x + 1], row[x + 2]
        red += r > 200 and g < 80 and b < 80
        yellow += r > 200 and g > 200 and b < 80
        dark += r < 90 and g < 90 and b < 90
print('Ghostscript drew %d red, %d yellow and %d dark pixels' % (red, yellow, dark))
sys.exit(0 if red > 10000 and yellow > 10000 and dark > 1000 else 1)
PY
real_twin test_app 'IllustratorRoad.AFixtureShowsInTheWindowAndItsExportReadsBack' \
    ZD_AI_REAL_GRAB="$OUT/imported_real.png"
real_done "the fixture imported by real keys shows as headless, and its export is an Illustrator file Ghostscript draws"
