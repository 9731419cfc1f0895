#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080), 3D Studio import: File > Import through the
# keyboard (Tab to the list by format, Down fifteen times: "*.3DS", Return), the path of a file
# of a red and a blue square (written by the headless run) typed into the companion's file
# dialog, the view palette's Shaded cell; the window is grabbed with the two shaded meshes;
# Edit > Undo must take them away. Then the headless road (ThreeDsRoad in test_app) takes the
# same steps and compares its picture with the grab over the drawing area.
#   tests/app/real_three_ds_road.sh [build folder]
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
FILE="$OUT/squares.3ds"
real_twin test_app 'ThreeDsRealRun.REAL_WritesTheFileOfTheRealRun' ZD_3DS_FILE_OUT="$FILE" >/dev/null
[[ -s "$FILE" ]] || real_fail "the 3DS file was not written"
real_flat_background  # the background its headless twin is laid out on
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 600
real_ready
X key alt+f
X key i
real_wait_window '^Import$'
X key Tab
for _ in $(seq 15); do X key Down; done
real_grab "$OUT/import_dialog_screen.png"
XN key Return
real_file_dialog
XD type --delay 20 "$FILE"
XD key Return
real_sync
X mousemove 315 403 click 1   # the Shaded cell (the headless road prints it)
X mousemove 1500 900
"$BUILD/zd_window_probe" "Zandor v8" "$OUT/grab-1.png" 0 --grab ||
    real_fail "no picture of the window"          # 1: the two shaded squares
X key ctrl+z
"$BUILD/zd_window_probe" "Zandor v8" "$OUT/undone.png" 0 --grab || real_fail "no picture of the window"
real_probe_end n
# The drawing area right of the palettes: the undo takes the squares away.
undone=$(changed_pixels "$OUT/grab-1.png" "$OUT/undone.png" 400 100 1480 900)
echo "the undo changed $undone pixels of the drawing area"
((undone > 5000)) || real_fail "Edit > Undo did not take the imported squares away"
real_twin test_app 'ThreeDsRoad.ImportTwoMaterialsAsColouredMeshesInOneUndoStep' ZD_3DS_REAL_GRAB="$OUT/grab-1.png"
real_done "two coloured squares imported from 3DS and shaded match the headless road, and Edit > Undo takes them away"
