#!/usr/bin/env bash
# The real program under Xvfb: File > Open of a document holding a line, a circle and a red
# square in a top view (written by the headless road), File > Export through the keyboard (Tab
# to the list by format, Down eight times: "*.EPS", Return), the system save dialog. Ghostscript
# reads the exported file: the headless check finds the drawing inside the declared box, the arc
# and the fill (EpsRealRun in test_app), and Ghostscript's picture of the page shows the red
# square and the dark line and circle. The screen after the export (whose page is a redraw of
# the view) is the screen before it.
#   tests/app/real_eps_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer gs
real_twin test_app EpsCgmRoad.REAL_WritesTheDocumentOfTheRealRun ZD_EPS_DOC_OUT="$OUT/shapes.zd" >/dev/null
[[ -s "$OUT/shapes.zd" ]] || real_fail "the document was not written"
# A picture only for a look (kept with ZD_REAL_KEEP): nothing compares it.
look() { [[ -z "${ZD_REAL_KEEP:-}" ]] || real_grab "$1"; }
real_xvfb 1280x1024x24
real_program
real_ready
# File > Open, the path typed into the companion's dialog.
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/shapes.zd"
XD key Return
real_sync
real_grab "$OUT/opened.png"
# File > Export: the list by format, "*.EPS".
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in 1 2 3 4 5 6 7 8; do X key Down; done
look "$OUT/export_dialog.png"
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/shapes.eps"
XD key Return
real_sync
real_wait_file "$OUT/shapes.eps"
real_grab "$OUT/after_export.png"
real_quit n
real_closed_cleanly
PYTHONPATH=tools python3 - "$OUT"/{opened,after_export}.png <<'PY'
import sys
from png_rows import read_rows
before, after = read_rows(sys.argv[1])[0], read_rows(sys.argv[2])[0]
rows = [y for y in range(len(before)) if before[y] != after[y]]
if rows:
    sys.exit('the screen after the export differs from the one before in rows %d..%d'
             % (rows[0], rows[-1]))
print('the screen after the export is the one before')
PY
gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m -sOutputFile="$OUT/shapes_gs.png" \
    "$OUT/shapes.eps" || real_fail "Ghostscript could not render the file"
# Ghostscript's page: red pixels of the square's fill, dark ones of the line and the circle.
PYTHONPATH=tools python3 - "$OUT/shapes_gs.png" <<'PY'
import sys
from png_rows import read_rows
rows, bpp = read_rows(sys.argv[1])
pixels = [row[x * bpp:x * bpp + 3] for row in rows for x in range(len(row) // bpp)]
red = sum(r > 200 and g < 60 and b < 60 for r, g, b in pixels)
dark = sum(max(p) < 100 for p in pixels)
print('Ghostscript\'s page: %d x %d, %d red and %d dark pixels' % (len(rows[0]) // bpp, len(rows), red, dark))
if red < 100:
    sys.exit('no red fill on the page')
if dark < 50:
    sys.exit('no line or circle on the page')
PY
real_twin test_app EpsRealRun.REAL_TheRealRunsFileHoldsTheShapesInsideItsBox ZD_EPS_REAL_FILE="$OUT/shapes.eps"
real_done "an EPS export Ghostscript reads with its drawing inside the box, the arc and the red fill, and the window as before it"
