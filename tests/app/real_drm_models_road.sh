#!/usr/bin/env bash
# The real program under Xvfb (1920 x 1080), older Dorrin 3D file of two models: File > Open by
# keyboard; the file dialog is the companion's (zandor-filedialog, its window found by its title
# "Open" and given the keyboard), the path of tests/fixtures/drm/models_volume.drm typed into it
# and Enter; the companion must be gone then, and the window probe grabs the window: the box of
# model "Parts" and its dimension, the symbol of model "Notes" on its hidden layer. The headless
# road (DrmModelsRoad in test_app) takes the same steps, checks the layers, the surfaces, the
# dimension and the symbol, imports the file once more with the volume healed, and compares its
# picture with the grab over the drawing area.
#   tests/app/real_drm_models_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
FILE="$R/models_volume.drm"
cp tests/fixtures/drm/models_volume.drm "$FILE"
real_xvfb 1920x1080x24
real_probe "$OUT/drm_models_real.png" 600
real_ready
# File > Open: the companion's dialog.
X key alt+f
XN key o
real_file_dialog '^Open$'
real_dialog_running || real_fail "the file dialog is not the companion's"
XD type --delay 20 "$FILE"
XD key Return
real_sync
real_wait_gone '^Open$'
real_dialog_running && real_fail "the companion is still running after the dialog closed"
X mousemove 1500 900
real_probe_end n                                   # the box, the dimension and its text
real_closed_cleanly
real_twin test_app 'DrmModelsRoad.*' ZD_DRM_MODELS_REAL_GRAB="$OUT/drm_models_real.png"
real_done "an older file of two models opened through the companion's dialog shows its first model as headless"
