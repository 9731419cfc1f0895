#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): the first steps' block (the Solids palette's Block
# cell, 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Enter), View > Isometric, Zoom All, Verify > Distance
# through the keyboard and clicks on the block's corners (0, 0, 2) and (0, 3, 2) at the screen
# points the headless road prints (VerifyRealRoad.DistanceByTwoClicksOnTheFirstStepsBlock);
# the dialog's window is grabbed and compared with the headless picture of it, which shows the
# distance 3.0 and the deltas 0, 3, 0.
#   tests/app/real_verify_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
C() { X mousemove $(($1 - 4)) $(($2 - 4)); X mousemove "$1" "$2" click 1; }
X mousemove 800 500
real_solids_palette
X mousemove 52 81
X mousemove 55 84 click 1
for k in 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Return; do X key $k; done
X key Escape
X key f
X key ctrl+f
X key alt+i
X key Down
X key Down
X key Return
real_wait_window '^Verify Distance$'
dialog=$REAL_WID
C 406 353
C 754 152
xwd -id "$dialog" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/verify_distance_real.png"
X key Return
real_wait_gone '^Verify Distance$'
real_quit n
real_twin test_app 'VerifyRealRoad.DistanceByTwoClicksOnTheFirstStepsBlock' \
    ZD_VERIFY_REAL_DIALOG="$OUT/verify_distance_real.png"
real_twin test_app 'MeasureRoad.DistanceAndAngleByClicksOnTheBlocksCorners'
real_done "Verify Distance by two clicks on the block's corners shows 3.0, as headless"
