#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the block document (a 4 x 2 x 1 block about the
# origin, written by the headless road) and the program's own PDF printer: File > Print Layout
# by the keyboard at the scale it opens with, 1:1, "Show model" off. The dialog is grabbed: the
# model's box (the thin rectangle in the selection colour) lies on the sheet, whose corner stood
# at the origin and left the block partly off it, with the box left of the page. Cancel. The
# headless check of the same is PrintLayoutDialog.TheModelStaysOnTheSheetAndItsBoxOnThePreview.
#   tests/app/real_print_layout_sheet_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X key alt+f
X key l
real_wait_window '^Print Layout$'
real_sync
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/print_layout_1to1.png"
# The preview's rectangle in the dialog's client area (178..399 x 20..214), which lies 3 right
# and 22 down of the window's corner.
python3 - "$OUT/print_layout_1to1.png" <<'PY' || real_fail "the model's box in the preview"
import sys
sys.path.insert(0, 'tools')
from png_rows import read_rows
rows, bpp = read_rows(sys.argv[1])
sheet, box = [], []
for y in range(22 + 20, 22 + 214):
    for x in range(3 + 178, 3 + 399):
        r, g, b = rows[y][x * bpp:x * bpp + 3]
        if (r, g, b) == (100, 100, 100):
            sheet.append(x)
        elif r > 200 and g < 90 and b < 90:
            box.append(x)
if not sheet or len(box) < 20:
    sys.exit('no sheet outline or no model box in the preview (%d, %d pixels)' % (len(sheet), len(box)))
print('the sheet spans x %d..%d, the model box %d..%d' % (min(sheet), max(sheet), min(box), max(box)))
if min(box) < min(sheet) or max(box) > max(sheet):
    sys.exit('the model box stands off the sheet')
PY
X key Escape
real_wait_gone '^Print Layout$'
real_quit n
real_done "Print Layout at 1:1 puts the block on the sheet, its box in the preview on the page"
