#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) on the block document and the program's own PDF
# printer: File > Print Layout by the keyboard (Alt+F, L), the scale typed as 0.01 (1:100) into its field,
# "Show pages in the window" clicked, the dialog grabbed, OK clicked; the pointer resting on the
# message line, the screen is grabbed. The headless run of the same road
# (PrintLayoutRoad.TheRealRoadsPreviewAndWindow in test_app) compares its dialog's preview and
# its window with the two grabs.
#   tests/app/real_print_layout_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
X key alt+f
X key l
real_wait_window '^Print Layout$'
# Points of the dialog's window: its client area lies 3 right and 22 down of the window's corner.
X mousemove --window "$REAL_WID" 137 247 click 1      # the scale field (holds 1)
X key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
X type 0.01
X mousemove --window "$REAL_WID" 129 280 click 1      # Show pages in the window
X mousemove --window "$REAL_WID" 460 290               # away from the preview
xwd -id "$REAL_WID" -silent >"$R/dialog.xwd"
python3 "$REAL_ROOT/tools/xwd_to_png.py" "$R/dialog.xwd" "$OUT/print_layout_real_dialog.png"
[[ -s "$OUT/print_layout_real_dialog.png" ]] || real_fail "no picture of the Print Layout window"
X mousemove --window "$REAL_WID" 460 41 click 1       # OK
real_wait_gone '^Print Layout$'
X mousemove 1236 62                                   # the resting point
real_grab "$OUT/print_layout_real.png"
real_quit n
real_twin test_app 'PrintLayoutRoad.TheRealRoadsPreviewAndWindow' \
    ZD_PRINT_LAYOUT_REAL_DOC="$OUT/block.zd" \
    ZD_PRINT_LAYOUT_REAL_DIALOG="$OUT/print_layout_real_dialog.png" \
    ZD_PRINT_LAYOUT_REAL_GRAB="$OUT/print_layout_real.png"
real_done "File > Print Layout with a typed scale and the pages shown: the real dialog's preview and window look as in the headless road"
