#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024): Dimension > Standards... from the menu bar opens the
# Standards Settings dialog, whose window is grabbed; Escape closes it and the program is quit
# without saving, its log ending with the session's close. The headless run of the same road
# compares its picture of the dialog with the grab
# (DimStandardsRoad.TheStandardsDialogOpensFromTheDimensionMenuAndCancelChangesNothing in test_app).
#   tests/app/real_dim_standards_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_xvfb 1280x1024x24
real_program
real_ready
X mousemove 298 31 click 1   # Dimension
X mousemove 322 54 click 1   # Standards...
real_wait_window '^Standards Settings$'
real_sync
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/dim_standards_real.png"
X key Escape
real_wait_gone '^Standards Settings$'
real_quit n
real_closed_cleanly || real_fail "the program did not close its session"
real_twin test_app 'DimStandardsRoad.*' ZD_DIM_STANDARDS_REAL_PICTURE="$OUT/dim_standards_real.png"
real_done "the Standards Settings dialog opened from the real Dimension menu matches the headless road's picture"
