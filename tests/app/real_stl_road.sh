#!/bin/bash
# The real program under Xvfb: File > Open of a document holding a block and a cylinder (written
# by the headless import/export road), File > Export through the keyboard (Tab to the list by
# format, Down eleven times: "*.STL", ASCII as the filter starts, Return), the system save dialog,
# the Mesh Parameters dialog (its normal-tolerance slider dragged, Preview, OK); File > Import (Tab, Down ten times: "*.STL", Return), the system open dialog; Edit > Undo.
# FreeCAD's mesh module (when installed) counts the exported file's facets; the grabs show the
# preview, the imported meshes and the window after the undo, and the dialog's grab is compared
# with the headless picture:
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
    --gtest_filter=ImportExportRoad.REAL_WritesTheDocumentOfTheRealRun >"$OUT/write_doc.txt" 2>&1
unset QT_QPA_PLATFORM
[[ -f "$OUT/two_solids.zd" ]] || { echo "the document was not written"; exit 1; }
rm -f "$OUT/two_solids.stl"

real_program
sleep 10
X key alt+f; X key o; sleep 2
xdotool type --delay 30 "$OUT/two_solids.zd"; sleep 0.5; X key Return; sleep 3
real_grab "$OUT/opened.png"

X key alt+f; X key e; sleep 2
X key Tab; for _ in 1 2 3 4 5 6 7 8 9 10 11; do X key Down; done
sleep 1
real_grab "$OUT/export_dialog_screen.png"
X key Return; sleep 2
xdotool type --delay 30 "$OUT/two_solids.stl"; sleep 0.5; X key Return; sleep 3
# The Mesh Parameters dialog: the normal-tolerance slider dragged from its thumb (16 degrees of
# 0 ... 45 over pixels 166 ... 276) to the right, Preview, then OK.
wid=$(xdotool search --name '^Mesh Parameters$' | head -1)
if [[ -n "$wid" ]]; then
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "Mesh Parameters at $X,$Y ($WIDTH x $HEIGHT)"
    # The window holds the frame: borders of equal width and the caption above the client.
    BORDER=$(((WIDTH - 381) / 2))
    DX=$((X + BORDER)) DY=$((Y + HEIGHT - 169 - BORDER))
    X mousemove $((DX + 205)) $((DY + 52)) mousedown 1
    X mousemove $((DX + 220)) $((DY + 52))
    X mousemove $((DX + 245)) $((DY + 52)) mouseup 1
    X mousemove $((DX + 46)) $((DY + 147)) click 1; sleep 3
    xwd -id "$wid" -silent >"$R/mesh.xwd"
    python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/mesh.xwd" "$OUT/stl_mesh_dialog_real.png"
    real_grab "$OUT/mesh_preview_screen.png"
    X mousemove $((DX + 334)) $((DY + 18)) click 1; sleep 3
else
    echo "no Mesh Parameters window found"
fi

X key alt+f; X key i; sleep 2
X key Tab; for _ in 1 2 3 4 5 6 7 8 9 10; do X key Down; done; X key Return; sleep 2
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
if [[ -f "$OUT/stl_mesh_dialog_real.png" ]]; then
    QT_QPA_PLATFORM=offscreen ZD_ROAD_PICTURES="$OUT" ZD_STL_MESH_REAL_PICTURE="$OUT/stl_mesh_dialog_real.png" \
        "$BUILD"/test_app --gtest_filter=StlRoad.ExportBlockAndSphereAsBinaryStlAndImportThemAsMeshes 2>&1 | tail -3
    [[ ${PIPESTATUS[0]} == 0 ]] || STATUS=1
fi
echo "grabs in $OUT"
exit "$STATUS"
