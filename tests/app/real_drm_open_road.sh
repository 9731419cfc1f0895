#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080), older Dorrin 3D file: File > Open by keyboard; the
# file dialog is the companion's (zandor-filedialog, its window found by its title "Open" and
# given the keyboard; the screen is grabbed with it over the painted window), the path of
# tests/fixtures/drm/two_layers.drm typed into it and Enter; the companion must be gone then, and
# the window probe grabs the window. The headless road (DrmOpenRoad in test_app) takes the same
# steps, checks the file's curves on their layers and compares its picture with the grab over
# the drawing area.
#   tests/app/real_drm_open_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/two_layers.drm"
cp tests/fixtures/drm/two_layers.drm "$FILE"
real_xvfb 1920x1080x24
real_probe "$OUT/drm_open_real.png" 600
real_ready
# File > Open: the companion's dialog.
X key alt+f
XN key o
real_file_dialog '^Open$'
real_dialog_running || real_fail "the file dialog is not the companion's"
# The companion's dialog over the painted window, for a look (the probe's grab: xwd dumps the
# screen in another pixel format while the companion's window is up).
real_env "$BUILD/zd_window_probe" "Zandor v8" "$OUT/file_dialog.png" 0 --grab
XD type --delay 20 "$FILE"
XD key Return
real_sync
real_wait_gone '^Open$'
real_dialog_running && real_fail "the companion is still running after the dialog closed"
X mousemove 1500 900
real_probe_end n                                   # the file's curves and texts
real_closed_cleanly
real_twin test_app 'DrmOpenRoad.*' ZD_DRM_REAL_GRAB="$OUT/drm_open_real.png"
real_done "an older file opened through the companion's dialog shows its curves as headless"
