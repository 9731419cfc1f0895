#!/usr/bin/env bash
# The real program under Xvfb (1280 x 1024) with the View Properties dialog: a block document
# (written by the headless half) opened from the command line, View > Isometric and Zoom All
# (Ctrl+F); View > New View..., an eye point typed into the three eye fields (a click, End, the
# old text rubbed out, the number typed), Apply, OK; then View > View Properties... on the new
# view, another eye height, OK. The screen is grabbed with the dialog open and at the end, and
# the document saved (File > Save As). The headless road (ViewPropsRoad in test_app) then opens
# the same document, takes the same steps and compares its dialog and window with the grabs
# and its view with the saved one. The screen points are those the headless run prints
# ("road: ...").
#   tests/app/real_view_props_road.sh [build folder]
source "$(dirname "$0")/../common/real_run.sh" "$@"
real_twin test_display AnalysisDisplayTest.REAL_WritesTheModelOfTheRealRun \
    ZD_ANALYSIS_MODEL_SHAPE=block ZD_ANALYSIS_MODEL_OUT="$OUT/block.zd" >/dev/null
[[ -s "$OUT/block.zd" ]] || real_fail "the block document was not written"
real_xvfb 1280x1024x24
real_program "$OUT/block.zd"
real_ready
field() {  # a click in the field at x y, its text rubbed out, the text typed
    X mousemove "$1" "$2" click 1
    X key End
    X key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
        BackSpace BackSpace BackSpace BackSpace
    local text="$3"
    if [[ "$text" == -* ]]; then X key minus; text="${text#-}"; fi
    X type --delay 30 "$text"
}
X mousemove 119 31 click 1                        # View
X mousemove 145 188 click 1                       # Isometric
X key ctrl+f                                      # Zoom All
X mousemove 119 31 click 1                        # View
X mousemove 150 312 click 1                       # New View...
real_wait_window '^New View$'
real_grab "$OUT/view_props_real-dialog.png"
field 513 522 6                                   # eye x
field 513 546 -8                                  # eye y
field 513 570 5                                   # eye z
X mousemove 805 512 click 1                       # Apply
X mousemove 805 441 click 1                       # OK
real_wait_gone '^New View$'
X mousemove 119 31 click 1                        # View
X mousemove 150 366 click 1                       # View Properties...
real_wait_window '^View Properties$'
field 513 570 9                                   # eye z
X mousemove 805 441 click 1                       # OK
real_wait_gone '^View Properties$'
X mousemove 1100 900
real_grab "$OUT/view_props_real-end.png"
X mousemove 17 31 click 1                         # File
XN mousemove 50 134 click 1                       # Save As...
real_file_dialog
XD type --delay 20 "$OUT/after.zd"
XD key Return
real_sync
real_wait_file "$OUT/after.zd"
real_quit n
real_closed_cleanly
real_twin test_app 'ViewPropsRoad.NewViewAndViewPropertiesTakeTypedEyePointsThroughRealInput' \
    ZD_VIEWPROPS_REAL_DOC="$OUT/block.zd" ZD_VIEWPROPS_REAL_GRABS="$OUT/view_props_real" \
    ZD_VIEWPROPS_REAL_AFTER="$OUT/after.zd"
real_done "the eye points typed into New View and View Properties give the headless dialog, window and saved view"
