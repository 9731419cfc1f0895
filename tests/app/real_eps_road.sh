#!/bin/bash
# The real program under Xvfb: File > Open of a document holding a line, a circle and a red square
# in a top view (written by the headless road), File > Export through the keyboard (Tab to the
# list by format, Down five times: "*.EPS", Return), the system save dialog. Ghostscript reads the
# exported file (the drawing inside the declared box, the arc, the fill), renders it to a PNG
# beside the window's grab, and the grab is taken after the export's redraw:
#   tests/app/real_eps_road.sh [folder for the grabs]
# BUILD (default build/) is the build folder; DISPLAY_NUMBER (default a free one) the Xvfb display.
set -u
BUILD=${BUILD:-build}
OUT=${1:-$(mktemp -d)}
mkdir -p "$OUT"
source "$(dirname "$0")/../common/real_run.sh"
real_xvfb 1280x1024x24
REAL_STEP=0.4
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$R/xdg" && mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
ZD_EPS_DOC_OUT="$OUT/shapes.zd" "$BUILD"/test_app \
    --gtest_filter=EpsCgmRoad.REAL_WritesTheDocumentOfTheRealRun >"$OUT/write_doc.txt" 2>&1
unset QT_QPA_PLATFORM
[[ -f "$OUT/shapes.zd" ]] || { echo "the document was not written"; exit 1; }
rm -f "$OUT/shapes.eps"

real_program
sleep 10
X key alt+f; X key o; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/shapes.zd"; sleep 0.5; X key Return; sleep 3
real_grab "$OUT/opened.png"

X key alt+f; X key e; sleep 2
X key Tab; for _ in 1 2 3 4 5; do X key Down; done
sleep 1
real_grab "$OUT/export_dialog.png"
X key Return; sleep 2
real_file_dialog; xdotool type --delay 30 "$OUT/shapes.eps"; sleep 0.5; X key Return; sleep 3
real_grab "$OUT/after_export.png"
X key ctrl+q; sleep 2
X key n; sleep 4
kill "$(cat "$R/pid")" 2>/dev/null || true

STATUS=0
[[ -f "$OUT/shapes.eps" ]] || { echo "no EPS file was exported"; exit 1; }
gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=png16m -sOutputFile="$OUT/shapes_gs.png" \
    "$OUT/shapes.eps" || { echo "Ghostscript could not render the file"; STATUS=1; }
export QT_QPA_PLATFORM=offscreen
ZD_EPS_REAL_FILE="$OUT/shapes.eps" "$BUILD"/test_app \
    --gtest_filter=EpsRealRun.REAL_TheRealRunsFileHoldsTheShapesInsideItsBox 2>&1 | tail -3
[[ ${PIPESTATUS[0]} -eq 0 ]] || STATUS=1
echo "grabs in $OUT"
exit "$STATUS"
