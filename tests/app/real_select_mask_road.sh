#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): Window > Select Mask from the menu bar shows the
# selection mask palette, whose window is grabbed, and Window > Select Mask again hides it; the
# program is quit without saving and its log ends with the session's close. The headless run of
# the same road compares its picture of the new palette with the grab and goes on to choose the
# Solids row (SelectMaskRoad.OnlyTheSolidRowLetsOnlyTheBlockBePickedWhileThePaletteIsShown in
# test_app).
#   tests/app/real_select_mask_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
X mousemove 397 32 click 1   # Window
X mousemove 410 314 click 1  # Select Mask
real_wait_window '^Selection Mask$'
real_sync
xwd -id "$REAL_WID" -silent >"$R/palette.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/palette.xwd" "$OUT/select_mask_real.png"
X mousemove 397 32 click 1
X mousemove 410 314 click 1
real_wait_gone '^Selection Mask$'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'SelectMaskRoad.OnlyTheSolidRowLetsOnlyTheBlockBePickedWhileThePaletteIsShown' \
    ZD_SELECT_MASK_REAL_PICTURE="$OUT/select_mask_real.png"
real_done "the selection mask palette opened from the real Window menu matches the headless road's picture"
