#!/usr/bin/env bash
# The real program under Xvfb, STL: File > Open of a document holding a block and a cylinder
# (written by the headless import/export road), File > Export through the keyboard (Tab to the
# list by format, Down fifteen times: "*.STL", ASCII as the filter starts, Return), the system
# save dialog, the Mesh Parameters dialog (its normal-tolerance slider dragged, Preview, OK);
# File > Import (Tab, Down thirteen times: "*.STL", Return), the system open dialog; Edit > Undo.
# The export must be an ASCII STL file whose facets FreeCAD's mesh module counts alike, and the
# grab of the Mesh Parameters dialog is compared with the headless picture (StlRoad in
# test_app); the imported meshes' facet edges must show in the drawing area and the undo must
# take them away again (the grabs before and after the undo differ there).
#   tests/app/real_stl_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
# How many pixels of the rectangle x y w h differ between two grabs.
changed_pixels() {
    PYTHONPATH="$REAL_ROOT/tools" python3 - "$@" <<'PY'
import sys
from png_rows import read_rows
(a, bpp), (b, bpp2) = read_rows(sys.argv[1]), read_rows(sys.argv[2])
x, y, w, h = map(int, sys.argv[3:7])
n = 0
for r in range(y, y + h):
    for c in range(x, x + w):
        n += a[r][c * bpp:c * bpp + 3] != b[r][c * bpp2:c * bpp2 + 3]
print(n)
PY
}
real_peer freecadcmd
real_twin test_app ImportExportRoad.REAL_WritesTheDocumentOfTheRealRun ZD_IMPEXP_DOC_OUT="$OUT/two_solids.zd" >/dev/null
[[ -f "$OUT/two_solids.zd" ]] || real_fail "the document was not written"
real_xvfb 1280x1024x24
real_program
real_ready
# File > Open, the path typed into the companion's dialog.
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$OUT/two_solids.zd"
XD key Return
real_sync
real_grab "$OUT/opened.png"
# File > Export: the list by format, "*.STL".
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in $(seq 15); do X key Down; done
real_grab "$OUT/export_dialog_screen.png"
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/two_solids.stl"
XD key Return
real_sync
# The Mesh Parameters dialog: the normal-tolerance slider dragged from its thumb (16 degrees of
# 0 ... 45 over pixels 166 ... 276) to the right, Preview, then OK.
real_wait_window '^Mesh Parameters$'
MESH=$REAL_WID
eval "$(xdotool getwindowgeometry --shell "$MESH" | sed 's/^/W_/')"
echo "Mesh Parameters at $W_X,$W_Y ($W_WIDTH x $W_HEIGHT)"
# The window holds the frame: borders of equal width and the caption above the client.
BORDER=$(((W_WIDTH - 381) / 2))
DX=$((W_X + BORDER)) DY=$((W_Y + W_HEIGHT - 169 - BORDER))
X mousemove $((DX + 205)) $((DY + 52)) mousedown 1
X mousemove $((DX + 220)) $((DY + 52))
X mousemove $((DX + 245)) $((DY + 52)) mouseup 1
X mousemove $((DX + 46)) $((DY + 147)) click 1     # Preview
xwd -id "$MESH" -silent >"$R/mesh.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/mesh.xwd" "$OUT/stl_mesh_dialog_real.png"
real_grab "$OUT/mesh_preview_screen.png"
X mousemove $((DX + 334)) $((DY + 18)) click 1     # OK
real_wait_gone '^Mesh Parameters$'
real_wait_file "$OUT/two_solids.stl"
# File > Import of the STL file, then Edit > Undo.
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in $(seq 13); do X key Down; done
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/two_solids.stl"
XD key Return
real_sync 120
real_grab "$OUT/imported.png"
X key ctrl+z
real_grab "$OUT/undone.png"
real_quit n
real_closed_cleanly || real_fail "the session did not close cleanly"
# The drawing area, left of the scroll bar and above the status line.
undone=$(changed_pixels "$OUT/imported.png" "$OUT/undone.png" 40 90 1210 860)
echo "the undo changed $undone pixels of the drawing area"
((undone > 2000)) || real_fail "the import drew no meshes, or the undo did not take them away"
head -c 5 "$OUT/two_solids.stl" | grep -q solid || real_fail "the export is not an ASCII STL file"
facets=$(grep -c 'endfacet' "$OUT/two_solids.stl" || true)
echo "ASCII STL written: $facets facets"
((facets > 12)) || real_fail "the export holds only $facets facets"
printf "import Mesh\nopen('%s/fc.txt','w').write(str(Mesh.Mesh('%s/two_solids.stl').CountFacets))\n" \
    "$OUT" "$OUT" >"$OUT/fc.py"
HOME="$R" timeout 120 freecadcmd "$OUT/fc.py" >"$OUT/freecad.txt" 2>&1 || true
peer=$(cat "$OUT/fc.txt" 2>/dev/null || echo none)
echo "FreeCAD reads $peer facets"
[[ "$peer" == "$facets" ]] || real_fail "FreeCAD reads $peer facets, the file holds $facets"
real_twin test_app StlRoad.ExportBlockAndSphereAsBinaryStlAndImportThemAsMeshes \
    ZD_STL_MESH_REAL_PICTURE="$OUT/stl_mesh_dialog_real.png"
real_done "an ASCII STL export whose facets FreeCAD counts alike, its import undone, and the Mesh Parameters dialog as headless"
