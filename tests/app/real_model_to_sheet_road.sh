#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the block document: Select All (Ctrl+A), Layer >
# Model to Sheet through real menu clicks, the wizard taken by Return (its first title block, A3
# landscape); the pointer resting on the message line, the screen is grabbed: the sheet's border
# and title box and the block's four hidden-line views must show from the top, fitted. The
# headless run of the same road (ModelToSheetRealRoad in test_app) then opens the same document
# and compares its picture with the grab over the drawing area.
#   tests/app/real_model_to_sheet_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X key ctrl+a                                       # Edit > Select All
X mousemove 80 31 click 1                          # Layer
X mousemove 120 222 click 1                        # Model to Sheet...
real_wait_window 'Model To Sheet'
real_grab "$OUT/model_to_sheet_real-wizard.png"
X key Return                                       # the wizard's OK
real_wait_gone 'Model To Sheet'
X mousemove 1236 62                                # the resting point
real_grab "$OUT/model_to_sheet_real.png"
real_quit n
real_twin test_app 'ModelToSheetRealRoad.*' ZD_MODEL_TO_SHEET_REAL_DOC="$OUT/block.zd" \
    ZD_MODEL_TO_SHEET_REAL_GRAB="$OUT/model_to_sheet_real.png"
real_done "Model to Sheet of the block draws the sheet and its four views as the headless road does"
