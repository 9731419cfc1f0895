#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080), surface grid: File > Open through the companion's
# file dialog (the path of a copy of tests/fixtures/surface_grid/dome_5x5.dat typed into it),
# the view palette's Shaded cell, and the window is grabbed; then the headless road
# (SurfaceGridRoad in test_app) takes the same steps and compares its picture with the grab
# over the drawing area.
#   tests/app/real_surface_grid_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
GRID="$OUT/dome_5x5.dat"
cp tests/fixtures/surface_grid/dome_5x5.dat "$GRID"
real_xvfb 1920x1080x24
real_probe "$OUT/grab.png" 600
real_ready
# File > Open: the path typed into the file dialog.
X key alt+f
XN key o
real_file_dialog
XD type --delay 20 "$GRID"
XD key Return
real_sync
X mousemove 315 403 click 1                       # the view palette's Shaded cell
X mousemove 1500 900
"$BUILD/zd_window_probe" "Zandor v8" "$OUT/grab-1.png" 0 --grab ||
    real_fail "no picture of the window"          # 1: the dome shaded
real_probe_end n
real_twin test_app 'SurfaceGridRoad.OpenedGridIsOneShadedSurfaceInOneUndoStepAndComesBackFromItsDocument' \
    ZD_GRID_REAL_GRAB="$OUT/grab-1.png"
real_done "the 5 x 5 dome opened from its grid file and shaded matches the headless road"
