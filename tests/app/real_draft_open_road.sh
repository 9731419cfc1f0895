#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080), a drawing written by the Dorrin Draft filter: File >
# Open by keyboard through the companion's file dialog, the path of
# tests/fixtures/drm/draft_view.drm typed into it and Enter (a block's twelve edges and a circle's
# ellipse, as a corner view showed them); the window probe grabs the window. The headless road
# (DraftOpenRoad in test_app) takes the same steps, checks the lines and the ellipse and compares
# its picture with the grab over the drawing area.
#   tests/app/real_draft_open_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/draft_view.drm"
cp tests/fixtures/drm/draft_view.drm "$FILE"
real_xvfb 1920x1080x24
real_probe "$OUT/draft_open_real.png" 600
real_ready
X key alt+f
XN key o
real_file_dialog '^Open$'
real_dialog_running || real_fail "the file dialog is not the companion's"
XD type --delay 20 "$FILE"
XD key Return
real_sync
real_wait_gone '^Open$'
X mousemove 1500 900
real_probe_end n                                   # the drawing's lines and ellipse
real_closed_cleanly
real_twin test_app 'DraftOpenRoad.*' ZD_DRAFT_REAL_GRAB="$OUT/draft_open_real.png"
real_done "a Draft drawing opened through the companion's dialog shows its edges and ellipse as headless"
