#!/usr/bin/env bash
# The real program under Xvfb, VRML: File > Open of a document holding a block and a cylinder
# (written by the headless import/export road), File > Export through the keyboard (Tab to the
# list by format, Down twelve times: "*.WRL"; a click on "Version 2.0"; Return),
# the system save dialog. The written file is VRML 2.0 that Open CASCADE's VRML reader reads as
# two shapes (VrmlRoad.REAL_TheRealRunsFileReads in test_app) and that view3dscene's tovrmlx3d
# (the peer) reads without a complaint, with as many shapes and polygons as the file holds; the
# export dialog's grab is compared with the headless picture of the same keys
# (VrmlRoad.ExportARedBlockAndASphereAsVrml2).
#   tests/app/real_vrml_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_peer tovrmlx3d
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
# File > Export: the list by format, "*.WRL", then the version buttons.
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in $(seq 12); do X key Down; done
# "Version 2.0": its place in the dialog's window (frame and caption included) as the headless
# road checks it, 189, 107, and a little inside.
EXPORT=$REAL_WID
eval "$(xdotool getwindowgeometry --shell "$EXPORT" | sed 's/^/W_/')"
echo "Export at $W_X,$W_Y ($W_WIDTH x $W_HEIGHT)"
X mousemove $((W_X + 189 + 8)) $((W_Y + 107 + 6)) click 1
X mousemove $((W_X + W_WIDTH + 40)) $((W_Y + 20))
xwd -id "$EXPORT" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/vrml_export_dialog_real.png"
real_grab "$OUT/export_dialog_screen.png"
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/two_solids.wrl"
XD key Return
real_sync
real_wait_file "$OUT/two_solids.wrl"
real_quit n
real_closed_cleanly || real_fail "the session did not close cleanly"
# The line end of the dialog as it starts, CR LF, on every line.
head -1 "$OUT/two_solids.wrl" | grep -qx $'#VRML V2.0 utf8\r' || real_fail "the export is not a VRML 2.0 file with CR LF line ends"
lines=$(wc -l <"$OUT/two_solids.wrl")
crlf=$(grep -c $'\r$' "$OUT/two_solids.wrl" || true)
[[ "$lines" == "$crlf" ]] || real_fail "$crlf of $lines lines end in CR LF"
real_twin test_app VrmlRoad.REAL_TheRealRunsFileReads ZD_VRML_REAL_FILE="$OUT/two_solids.wrl"
# The peer: tovrmlx3d reads the file and writes it again as X3D; its shapes and polygons are
# the file's.
timeout 120 tovrmlx3d "$OUT/two_solids.wrl" --encoding=xml >"$OUT/two_solids.x3d" 2>"$OUT/tovrmlx3d.txt" ||
    real_fail "tovrmlx3d failed: $(cat "$OUT/tovrmlx3d.txt")"
if grep -qi 'error' "$OUT/tovrmlx3d.txt"; then real_fail "tovrmlx3d: $(cat "$OUT/tovrmlx3d.txt")"; fi
read -r shapes polygons written < <(python3 - "$OUT/two_solids.x3d" "$OUT/two_solids.wrl" <<'PY'
import re
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
shapes = sum(1 for _ in root.iter("Shape"))
polygons = sum(f.get("coordIndex", "").split().count("-1") for f in root.iter("IndexedFaceSet"))
# The polygons of the file: the -1 ends of its coordIndex lists.
text = open(sys.argv[2]).read()
written = sum(block.replace(",", " ").split().count("-1")
              for block in re.findall(r"coordIndex\s*\[([^\]]*)\]", text))
print(shapes, polygons, written)
PY
)
echo "tovrmlx3d reads $shapes shapes and $polygons polygons; the file holds $written"
[[ "$shapes" == 2 ]] || real_fail "tovrmlx3d reads $shapes shapes"
[[ "$polygons" == "$written" ]] || real_fail "tovrmlx3d reads $polygons polygons, the file holds $written"
real_twin test_app VrmlRoad.ExportARedBlockAndASphereAsVrml2 ZD_VRML_REAL_PICTURE="$OUT/vrml_export_dialog_real.png"
real_done "a VRML 2.0 export of two solids that Open CASCADE and tovrmlx3d read, and the export dialog as headless"
