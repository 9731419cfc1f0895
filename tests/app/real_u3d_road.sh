#!/usr/bin/env bash
# The real program under Xvfb, U3D: File > Open of a document holding a block and a cylinder
# (written by the headless import/export road), File > Export through the keyboard and mouse
# (Tab to the list by format, Down nineteen times: "*.W3D"; a click on the quality slider, Home
# and ten times Page Down: 0.5; a click on the report box; Return), the system save dialog.
# The written file and its report beside it read with the tests' own ECMA-363 reader
# (U3DRoad.REAL_TheRealRunsFileReads in test_app: two models and the two default lights; no
# program on this system reads U3D); the export dialog's grab is compared with the headless
# picture of the same steps (U3DRoad.ExportARedBlockAndASphereAsU3D).
#   tests/app/real_u3d_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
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
# File > Export: the list by format, "*.W3D", then the quality slider and the report box.
X key alt+f
X key e
real_wait_window '^Export$'
X key Tab
X key Down   # "*.DRM, *.DR6" stands third in the list by format
for _ in $(seq 19); do X key Down; done
# The slider and the box at their places in the dialog's window (frame and caption included)
# as the headless road checks them: 168, 100 and 168, 146, and a little inside.
EXPORT=$REAL_WID
eval "$(xdotool getwindowgeometry --shell "$EXPORT" | sed 's/^/W_/')"
echo "Export at $W_X,$W_Y ($W_WIDTH x $W_HEIGHT)"
X mousemove $((W_X + 168 + 4)) $((W_Y + 100 + 4)) click 1
X key Home
for _ in $(seq 10); do X key Next; done
X mousemove $((W_X + 168 + 6)) $((W_Y + 146 + 6)) click 1
X mousemove $((W_X + W_WIDTH + 40)) $((W_Y + 20))
xwd -id "$EXPORT" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/u3d_export_dialog_real.png"
real_grab "$OUT/export_dialog_screen.png"
XN key Return
real_file_dialog
XD type --delay 20 "$OUT/two_solids.u3d"
XD key Return
real_sync
real_wait_file "$OUT/two_solids.u3d"
real_wait_file "$OUT/two_solids.u3d.DebugInfo.txt"
real_quit n
real_closed_cleanly || real_fail "the session did not close cleanly"
head -c 4 "$OUT/two_solids.u3d" | od -An -tx1 | grep -q '55 33 44 00' || real_fail "the export does not start with a U3D file header"
real_twin test_app U3DRoad.REAL_TheRealRunsFileReads ZD_U3D_REAL_FILE="$OUT/two_solids.u3d"
real_twin test_app U3DRoad.ExportARedBlockAndASphereAsU3D ZD_U3D_REAL_PICTURE="$OUT/u3d_export_dialog_real.png"
real_done "a U3D export of two solids with its scene report that the ECMA-363 reader of the tests reads, and the export dialog as headless"
