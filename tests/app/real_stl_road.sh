#!/bin/bash
# The real program under Xvfb: File > Open of a document holding a block and a cylinder (written
# by the headless import/export road), File > Export through the keyboard (Tab to the list by
# format, Down six times: "*.STL", ASCII as the filter starts, Return), the system save dialog;
# File > Import (Tab, Down six times: "*.STL", Return), the system open dialog; Edit > Undo.
# FreeCAD's mesh module (when installed) counts the exported file's facets; the grabs show the
# imported meshes and the window after the undo:
#   tests/app/real_stl_road.sh [folder for the grabs]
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
    --gtest_filter=ImportExportRoad.WritesTheDocumentOfTheRealRun >"$OUT/write_doc.txt" 2>&1
unset QT_QPA_PLATFORM
[[ -f "$OUT/two_solids.zd" ]] || { echo "the document was not written"; exit 1; }
rm -f "$OUT/two_solids.stl"

real_program
sleep 10
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/two_solids.zd"; sleep 0.5; X key Return; sleep 3
real_grab "$OUT/opened.png"

X key alt+f; X key e; sleep 2
X key Tab; for _ in 1 2 3 4 5 6; do X key Down; done
sleep 1
real_grab "$OUT/export_dialog_screen.png"
X key Return; sleep 2
xdotool type --delay 30 "$OUT/two_solids.stl"; sleep 0.5; X key Return; sleep 3

X key alt+f; X key i; sleep 2
X key Tab; for _ in 1 2 3 4 5 6; do X key Down; done; X key Return; sleep 2
xdotool type --delay 30 "$OUT/two_solids.stl"; sleep 0.5; X key Return; sleep 4
real_grab "$OUT/imported.png"
X key ctrl+z; sleep 2
real_grab "$OUT/undone.png"
X key ctrl+q; sleep 2
X key n; sleep 4
kill "$(cat "$R/pid")" 2>/dev/null || true

STATUS=0
if [[ ! -f "$OUT/two_solids.stl" ]]; then
    echo "no STL file was exported"; STATUS=1
elif head -c 5 "$OUT/two_solids.stl" | grep -q solid; then
    echo "ASCII STL written: $(grep -c 'endfacet' "$OUT/two_solids.stl") facets"
else
    echo "the export is not an ASCII STL file"; STATUS=1
fi
if command -v freecadcmd >/dev/null && [[ -f "$OUT/two_solids.stl" ]]; then
    printf "import Mesh\nopen('%s/fc.txt','w').write(str(Mesh.Mesh('%s/two_solids.stl').CountFacets))\n" \
        "$OUT" "$OUT" >"$OUT/fc.py"
    HOME="$OUT" freecadcmd "$OUT/fc.py" >/dev/null 2>&1
    echo "FreeCAD reads $(cat "$OUT/fc.txt" 2>/dev/null || echo no) facets"
    [[ "$(cat "$OUT/fc.txt" 2>/dev/null)" == "$(grep -c 'endfacet' "$OUT/two_solids.stl")" ]] || STATUS=1
else
    echo "note: freecadcmd is not installed; the FreeCAD check is skipped"
fi
echo "grabs in $OUT"
exit "$STATUS"
