#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024), the model side's roads through real clicks and
# keys, each on a document the headless half writes (ModelSideRoad in test_app), in the
# isometric view zoomed to the whole model (View > Isometric, Ctrl+F):
#   - Verify > Verify xyz on a block's corner, X typed as -1 and Return; Save As; Ctrl+Z;
#     Save As again;
#   - Verify > Verify Volume on an extruded letter "o", the box grabbed and closed;
#   - Verify > Verify Check Object on a damaged block, Repair, the result's box answered,
#     Close; Save As;
#   - the Lines cell's Point, the message line's surfaces button, 3 Tab 3 Return, a click on
#     a 4 x 4 sheet; the Select cell; Save As;
#   - a block that owns an equation clicked, Ctrl+C, Ctrl+N, Ctrl+V; Save As.
# The headless half then checks what the real run saved (the moved and the restored corner,
# the repaired block, the grid of nine points read back, the pasted block owning its
# equation), compares the letter's volume box with its own and takes the Check Object road on
# the damaged document the real run opened. The screen points are those the
# headless run prints ("road: ...").
#   tests/app/real_model_side_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_app 'ModelSideRoad.REAL_WritesTheDocumentsOfTheRealRun' ZD_MODEL_SIDE_REAL="$OUT" >/dev/null
for d in corner letter damaged sheet equation; do
    [[ -s "$OUT/$d.zd" ]] || real_fail "the document $d.zd was not written"
done
real_xvfb 1280x1024x24

# The document opened, View > Isometric and View > Zoom All.
OPEN() {
    real_program "$1"
    real_ready
    X mousemove 119 32 click 1                     # View
    X mousemove 146 188 click 1                    # Isometric
    X key ctrl+f                                   # Zoom All
}
CLICK() {
    X mousemove $(($1 - 4)) $(($2 - 4))
    X mousemove "$1" "$2" click 1
}
# File > Save As into the path.
SAVE_AS() {
    X key alt+f
    XN key a
    real_file_dialog
    XD type --delay 20 "$1"
    XD key Return
    real_sync
    real_wait_file "$1"
}

# Verify xyz on the block's corner: X typed as -1.
OPEN "$OUT/corner.zd"
CLICK 546 797                                      # the block's corner
X mousemove 350 31 click 1                         # Verify
X mousemove 390 53 click 1                         # Verify xyz
real_wait_window '^Verify XYZ$'
CLICK 616 508                                      # the X field
X key End
for _ in $(seq 1 12); do X key BackSpace; done
X key minus
X key 1
X key Return
real_wait_gone '^Verify XYZ$'
SAVE_AS "$OUT/corner_moved.zd"
X key ctrl+z
SAVE_AS "$OUT/corner_undone.zd"
real_quit n

# Verify Volume on the letter.
OPEN "$OUT/letter.zd"
CLICK 789 166                                      # the letter's edge
X mousemove 350 31 click 1                         # Verify
X mousemove 390 170 click 1                        # Verify Volume
real_wait_window '^Verify Volume$'
xwd -id "$REAL_WID" -silent >"$R/box.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/box.xwd" "$OUT/letter_box_real.png"
X key Return
real_wait_gone '^Verify Volume$'
real_quit n

# Check Object on the damaged block, Repair, the result's box, Close.
OPEN "$OUT/damaged.zd"
CLICK 653 859                                      # the block's edge
X mousemove 350 31 click 1                         # Verify
X mousemove 390 312 click 1                        # Verify Check Object
real_wait_window '^Verify Check Object$'
CLICK 225 270                                     # Repair
real_answer_box Return '^Repair$'
CLICK 453 270                                     # Close
real_wait_gone '^Verify Check Object$'
SAVE_AS "$OUT/repaired.zd"
real_quit n

# Points on the sheet: the Lines cell held, its Point chosen, the surfaces button, 3 by 3.
OPEN "$OUT/sheet.zd"
real_hold 0.5
X mousemove 15 109
X mousedown 1
real_hold 0.4
X mousemove 166 109
X mousemove 167 109 mouseup 1
CLICK 120 63                                       # the surfaces button
X type 3
X key Tab
X type 3
X key Return
CLICK 507 580                                      # the sheet's edge
real_hold 0.5
CLICK 15 85                                        # the Select cell
SAVE_AS "$OUT/grid.zd"
real_quit n

# The block with its equation copied into a new document.
OPEN "$OUT/equation.zd"
CLICK 652 859                                      # the block's edge
X key ctrl+c
X key ctrl+n
X key ctrl+v
SAVE_AS "$OUT/pasted.zd"
real_quit n

for d in corner_moved corner_undone repaired grid pasted; do
    [[ -s "$OUT/$d.zd" ]] || real_fail "the real run saved no $d.zd"
done
real_twin test_app 'ModelSideRoad.REAL_TheRealRunsDocumentsHoldWhatItDid' ZD_MODEL_SIDE_REAL="$OUT"
real_twin test_app 'ModelSideRoad.TheVolumeOfAnExtrudedLetterIsItsAreaTimesItsHeight' ZD_MODEL_SIDE_REAL="$OUT"
# The block the real run repaired was damaged as it opened.
real_twin test_app 'ModelSideRoad.CheckObjectRepairsADamagedBlockInOneUndoStep' ZD_MODEL_SIDE_REAL="$OUT"
real_done "a block's corner moved and put back, an extruded letter's volume, a damaged block repaired, a grid of points on a sheet and a block pasted with its equation, all by real input, hold in the saved documents"
